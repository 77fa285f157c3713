/*
 * Checks that scene files turn into templates with the right values, and that a broken file is
 * refused as a whole with one error line saying where and why. Most inputs are fixture files read
 * through a folder of assets; the very large ones, and one with a NUL byte, are built in the test.
 * A log capture is opened before the read, so a test can compare the messages as well as the
 * result. The bindings test goes one step further and instantiates the template in a world, where
 * references and method calls can be followed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/engine/core/probe.h"

using engine::log::Capture;
using engine::log::Level;
using probe::Holder;
using probe::Probe;

namespace {

// Gives each test its own asset source over the fixture folder. The component types are registered
// before any file is read, since files name them as text, and the journal is emptied so that a
// test can show that reading ran no hooks.
class SceneFile : public ::testing::Test {
protected:
    void SetUp() override {
        probe::register_test_components();
        probe::journal().clear();
    }
    probe::FolderAssets assets{probe::fixtures()};
};

TEST_F(SceneFile, ReadsEveryKindOfValue) {
    Capture capture;
    auto t = engine::read_scene_file_at(probe::fixtures() + "/every_kind.json", "every_kind", &assets);
    ASSERT_NE(t, nullptr);
    // Not even a warning is allowed: a complete file must load in silence.
    EXPECT_TRUE(capture.entries().empty());
    ASSERT_EQ(t->roots().size(), 1u);
    const engine::Object& o = *t->roots()[0];
    EXPECT_EQ(o.name(), "Everything");
    EXPECT_EQ(o.tag(), "Sample");
    EXPECT_EQ(o.layer(), 5);
    EXPECT_FALSE(o.active_self());
    EXPECT_EQ(o.local_position(), (engine::Vec3{1.5f, -2, 3}));
    EXPECT_EQ(o.local_scale(), (engine::Vec3{2, 2, 1}));
    const engine::Object* leaf = o.child(0);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->name(), "Leaf");

    const Holder* h = o.get_component<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->count, -42);
    // 255 is the top of the range for this field; the byte_out_of_range case below covers a value
    // outside it.
    EXPECT_EQ(h->byte, 255);
    EXPECT_EQ(h->speed, 0.25f);
    EXPECT_EQ(h->text, "héllo 加载");
    EXPECT_EQ(h->point, (engine::Vec2{3, 4}));
    EXPECT_EQ(h->place, (engine::Vec3{5, 6, 7}));
    EXPECT_EQ(h->tint, (engine::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(h->paint, (engine::Color32{255, 128, 0, 64}));
    EXPECT_EQ(h->mood, probe::Mood::sleepy);
    EXPECT_EQ(h->level, probe::Mood::busy);
    EXPECT_EQ(h->sizes, (std::vector<std::int32_t>{10, 20, 30}));
    ASSERT_EQ(h->palette.size(), 2u);
    EXPECT_EQ(h->palette[1], (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(h->target.get(), leaf);
    ASSERT_EQ(h->targets.size(), 3u);
    EXPECT_EQ(h->targets[0].get(), leaf);
    // An empty entry keeps its place in the list, so the reference after it stays at index 2.
    EXPECT_EQ(h->targets[1].get(), nullptr);
    // A reference may point back at the object that holds it.
    EXPECT_EQ(h->targets[2].get(), &o);
    // A field typed as a component takes the component itself, here the Probe on the leaf, where
    // target above takes the object.
    EXPECT_EQ(h->probe.get(), leaf->get_component<Probe>());
    ASSERT_NE(h->picture, nullptr);
    EXPECT_EQ(h->picture->asset_path(), "pictures/cat");
    EXPECT_EQ(h->panel, nullptr);

    // This Probe is off in the file. Its own flag is kept in the template, apart from the object's
    // active flag checked above.
    const Probe* second = o.get_component<Probe>();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->enabled());
    EXPECT_EQ(second->other.get(), leaf);
    EXPECT_TRUE(probe::journal().empty());  // nothing runs in a template
}

struct BadFile {
    const char* file;
    // Either a line and column, when the text cannot be parsed, or the slash-separated path of the
    // offending value. When it is empty, the test expects no " at " part in the message.
    const char* place;  // where the error line points
    const char* why;    // a piece of the reason
    // The case for too many objects lowers this to 3 so that its fixture can stay small; the
    // others keep 10000.
    std::size_t max_objects = 10000;
};

class BadSceneFile : public SceneFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFile, GivesOneErrorLineAndLoadsNothing) {
    const BadFile& c = GetParam();
    engine::SceneFileLimits limits;
    limits.max_objects = c.max_objects;
    Capture capture;
    // The file name is also passed as the name of the scene, and this is the name the error line
    // must quote.
    auto t = engine::read_scene_file_at(probe::fixtures() + "/bad/" + c.file, c.file, &assets, limits);
    EXPECT_EQ(t, nullptr);
    // Exactly one entry: reading stops at the first error and adds no follow-up messages.
    ASSERT_EQ(capture.entries().size(), 1u) << c.file;
    const engine::log::Entry& e = capture.entries()[0];
    EXPECT_EQ(e.level, Level::Error);
    // For layer_out_of_range.json this builds: Scene file "layer_out_of_range.json" at
    // /objects/0/layer: with a space after the last colon.
    const std::string prefix =
        std::string("Scene file \"") + c.file + "\"" + (*c.place ? std::string(" at ") + c.place : "") + ": ";
    // rfind from position 0 can match at the very start only, so this tests for a prefix; the
    // reason may stand anywhere in the message.
    EXPECT_EQ(e.message.rfind(prefix, 0), 0u) << e.message;
    EXPECT_NE(e.message.find(c.why), std::string::npos) << e.message;
    EXPECT_TRUE(probe::journal().empty());
}

// One fixture per rule of the format. Paths count from 0, so /objects/1/id is the id of the second
// object. In too_many_objects.json the error sits on a child, which shows that children count
// towards the limit along with the top-level objects.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, BadSceneFile,
    ::testing::Values(
        BadFile{"syntax_error.json", "line 1, column 30", "syntax error"},
        BadFile{"empty.json", "line 1, column 1", "syntax error"},
        BadFile{"not_an_object.json", "/", "expected {\"objects\""},
        BadFile{"unknown_top_key.json", "/extra", "unknown key"},
        BadFile{"unknown_object_key.json", "/objects/0/colour", "unknown key"},
        BadFile{"unknown_component.json", "/objects/0/components/0/type", "unknown component \"Nope\""},
        BadFile{"component_without_type.json", "/objects/0/components/0", "needs a \"type\""},
        BadFile{"unknown_field.json", "/objects/0/components/0/bogus", "\"Probe\" has no field \"bogus\""},
        BadFile{"wrong_type.json", "/objects/0/components/0/speed", "expected a number"},
        BadFile{"fraction_for_integer.json", "/objects/0/components/0/count", "expected a whole number"},
        BadFile{"byte_out_of_range.json", "/objects/0/components/0/byte", "from 0 to 255"},
        BadFile{"unknown_enum_name.json", "/objects/0/components/0/mood", "unknown name \"grumpy\""},
        BadFile{"short_colour.json", "/objects/0/components/0/palette/1", "expected a colour"},
        BadFile{"dangling_reference.json", "/objects/0/components/0/target", "no object or component with id \"ghost\""},
        BadFile{"reference_without_component.json", "/objects/0/components/0/probe", "has no component"},
        BadFile{"duplicate_id.json", "/objects/1/id", "used twice"},
        BadFile{"layer_out_of_range.json", "/objects/0/layer", "0 to 31"},
        BadFile{"short_position.json", "/objects/0/position", "3 numbers"},
        BadFile{"children_not_a_list.json", "/objects/0/children", "expected a list"},
        BadFile{"too_many_objects.json", "/objects/2/children/0", "more than 3 objects", 3},
        BadFile{"too_deep.json",
                "/objects/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/"
                "children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/"
                "children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/"
                "children/0/children/0/children/0/children/0/children/0/children/0/children/0",
                "deeper than 32 levels"},
        BadFile{"deep_value.json", "/", "nested deeper than"},
        BadFile{"binding_to_undescribed_method.json", "/objects/0/components/1/onClick",
                "no component on \"a\" has a method \"Hidden\""},
        BadFile{"binding_argument_not_taken.json", "/objects/0/components/1/onClick", "taking an object"},
        BadFile{"binding_number_argument.json", "/objects/0/components/1/onClick", "taking an object or a text"},
        BadFile{"binding_unknown_key.json", "/objects/0/components/0/onClick/when", "unknown key"},
        BadFile{"missing.json", "", "cannot open"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        // GoogleTest allows letters, digits and underscores in a parameter name, so the extension
        // is cut at the first dot: empty.json becomes empty. The names must also differ, so no two
        // cases can use the same file.
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        return name;
    });

TEST_F(SceneFile, BindingsFindTheDescribedMethodAndFollowCopies) {
    auto t = engine::read_scene_file_at(probe::fixtures() + "/bindings.json", "bindings", &assets);
    ASSERT_NE(t, nullptr);
    engine::World world;
    // The roots come back in file order, and the checks below rely on that: the button first, then
    // the panel.
    std::vector<engine::Object*> roots = world.instantiate_all(*t);
    ASSERT_EQ(roots.size(), 2u);
    engine::Object* button = roots[0];
    engine::Object* panel = roots[1];
    Probe* panel_probe = panel->get_component<Probe>();

    // An object id takes the first component describing the method: the Probe, not the Holder.
    const engine::MethodBinding& pick = button->get_component<Holder>()->onClick;
    EXPECT_EQ(pick.target.get(), panel_probe);
    // The argument is the button in the world, not the one in the template: instantiating moved
    // the reference over to the copy.
    EXPECT_EQ(pick.argument.get(), button);
    EXPECT_TRUE(pick.call());
    EXPECT_EQ(panel_probe->picked, button);

    const engine::MethodBinding& ping = button->child(0)->get_component<Holder>()->onClick;
    // call() reports whether the method ran, and the counter on the panel shows that it ran once.
    EXPECT_TRUE(ping.call());
    EXPECT_EQ(panel_probe->pings, 1);

    // A method that takes a text gets the argument as written, even where it is also an id.
    const engine::MethodBinding& says = button->child(1)->get_component<Holder>()->onClick;
    EXPECT_EQ(says.target.get(), panel_probe);
    EXPECT_TRUE(says.call());
    EXPECT_EQ(panel_probe->echoes, std::vector<std::string>{"button"});

    // A copy of the button alone keeps its outside target and points its argument at itself.
    engine::Object* copy = world.instantiate(*button);
    const engine::MethodBinding& copied = copy->get_component<Holder>()->onClick;
    EXPECT_EQ(copied.target.get(), panel_probe);
    // The button is part of what was copied, so the reference to it is redirected to the new one.
    // The panel is outside, so that reference stays as it was.
    EXPECT_EQ(copied.argument.get(), copy);

    panel->destroy();
    // The panel goes away during this step, so panel_probe must not be used after it. copied stays
    // valid, because the copy that holds it is still alive.
    world.step(0.01);
    EXPECT_FALSE(copied.call());  // the target is gone: skipped
}

TEST_F(SceneFile, AFileOverTheSizeBoundIsRefusedUnread) {
    engine::SceneFileLimits limits;
    limits.max_bytes = 16;
    Capture capture;
    // The text is well formed and 40 bytes long, so the bound of 16 is the one reason to refuse
    // it. Being refused before it is read, it has no better place to report than the root.
    EXPECT_EQ(engine::read_scene_file(R"({"objects": [ {"name": "long enough"} ]})", "big", nullptr, limits), nullptr);
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].message, "Scene file \"big\" at /: the file is larger than 16 bytes");
}

// Files made in the test: far larger than fixtures should be, or holding bytes an editor hides.
std::string objects_file(std::size_t objects, std::size_t components_each) {
    // Builds the text for the given counts. objects_file(2, 0) gives {"objects": [{}, {}]}, and
    // with one component each, every pair of braces holds "components": [{"type": "Probe"}].
    std::string component = R"({"type": "Probe"})";
    std::string text = R"({"objects": [)";
    for (std::size_t i = 0; i < objects; ++i) {
        // The comma goes before every item but the first, since JSON allows none after the last;
        // the component loop does the same.
        text += i ? ", {" : "{";
        if (components_each) {
            text += R"("components": [)";
            for (std::size_t k = 0; k < components_each; ++k) text += (k ? ", " : "") + component;
            text += "]";
        }
        text += "}";
    }
    return text + "]}";
}

TEST_F(SceneFile, LimitsOnObjectsComponentsAndBytesHold) {
    struct Case {
        const char* what;
        std::string text;
        // Lowered to 5 in the case that tests it; the other cases use 50000, well above what they
        // contain, so that a different rule is the one to fail.
        std::size_t max_components;
        const char* line;  // the whole error line
    };
    // Each case goes just past one limit or well beyond it. Index 10000 is the 10001st object.
    // With two components each, the first two objects use four of the five allowed,
    // /objects/2/components/0 is the fifth, and components/1 is one too many. The NUL case passes
    // its length explicitly, because a string built from the bare literal would end at the NUL,
    // which is byte 16.
    const Case cases[] = {
        {"a long list of objects", objects_file(200000, 0), 50000,
         "Scene file \"made\" at /objects/10000: more than 10000 objects in one file"},
        {"many components on one object", objects_file(1, 257), 50000,
         "Scene file \"made\" at /objects/0/components: more than 256 components on one object"},
        {"many components in the file", objects_file(3, 2), 5,
         "Scene file \"made\" at /objects/2/components/1: more than 5 components in one file"},
        {"bytes after a NUL", std::string("{\"objects\": []}\0{garbage", 25), 50000,
         "Scene file \"made\" at line 1, column 16: a NUL byte; a scene file is text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneFileLimits limits;
        limits.max_components = c.max_components;
        Capture capture;
        EXPECT_EQ(engine::read_scene_file(c.text, "made", &assets, limits), nullptr);
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].message, c.line);
    }
    // At the limits a file still loads.
    engine::SceneFileLimits limits;
    // Three objects with two components each make exactly 6, the same text that failed above with
    // a limit of 5.
    limits.max_components = 6;
    EXPECT_NE(engine::read_scene_file(objects_file(3, 2), "made", &assets, limits), nullptr);
    // 256 components on one object is the most allowed, one fewer than in the failing case, and
    // the other limits are left at their defaults.
    EXPECT_NE(engine::read_scene_file(objects_file(1, 256), "made", &assets), nullptr);
}

TEST_F(SceneFile, ATemplateThatNamesItselfIsCutOff) {
    Capture capture;
    // Loading goes through the assets, so a template named inside the file is read while the outer
    // read is still under way. Without the cut-off, a file that names itself would be read again
    // and again without end.
    auto loop = engine::load_asset<engine::Template>(assets, "templates/Loop");
    // The inner read is refused; the outer one loads with that reference left empty.
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->roots()[0]->get_component<Holder>()->panel, nullptr);
    EXPECT_TRUE(capture.contains(Level::Error,
                                 "Scene file \"templates/Loop\" at /: the file refers back to itself through templates"));
}

TEST_F(SceneFile, AMissingAssetLeavesTheFieldEmptyAndTheFileLoads) {
    Capture capture;
    // A missing asset is milder than a bad reference inside the file: dangling_reference.json is
    // refused with an error, while here the object and its Holder load with a single warning and a
    // null picture.
    auto t = engine::read_scene_file(
        R"({"objects": [ {"name": "a", "components": [ {"type": "Holder", "picture": "nowhere/cat"} ]} ]})", "inline",
        &assets);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->roots()[0]->get_component<Holder>()->picture, nullptr);
    EXPECT_EQ(capture.messages(Level::Warning).size(), 1u);
    EXPECT_TRUE(capture.messages(Level::Error).empty());
}

}  // namespace
