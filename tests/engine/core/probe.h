/*
 * Gives the engine tests components that can be watched from outside and a loader that serves
 * assets from disk. Fields and methods become reachable from scene files and by-name calls through
 * describe(), once the types are in the component registry. Lifecycle hooks append to one shared
 * journal, which a test has to clear before relying on it. The loader hands itself to the scene
 * reader, so a template named inside another file comes back through the same load().
 */
#pragma once
// Test components: a probe that records every lifecycle call into a shared journal, and a
// holder with one field of every kind a scene file can set.

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/asset_resolver.h"
#include "engine/core/component_registry.h"
#include "engine/core/method_binding.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"

namespace probe {

// "<object name>.<hook>" entries, in call order.
inline std::vector<std::string>& journal() {
    // A static local of an inline function is one object for the whole program, so probes and
    // tests in different source files see the same list. It outlives a single test; entries stay
    // until cleared.
    static std::vector<std::string> lines;
    return lines;
}

class Probe : public engine::Component {
public:
    static constexpr const char* class_name = "Probe";
    static void describe(engine::ClassBuilder<Probe>& c) {
        // These strings are the names that scene files and by-name calls must use. Members left
        // out, such as pings, can be reached from C++ alone.
        c.field("label", &Probe::label)
            .field("other", &Probe::other)
            .method("Ping", &Probe::Ping)
            .method("Echo", &Probe::Echo)
            .method("Count", &Probe::Count)
            .method("Pick", &Probe::Pick);
    }

    std::string label;
    engine::Ref<engine::Object> other;
    int pings = 0;
    std::vector<std::string> echoes;
    int counted = 0;
    engine::Object* picked = nullptr;
    // Turning this off keeps the two per-frame hooks out of the journal while the other hooks
    // still record.
    bool record_frames = true;

    void Ping() { record("Ping"); ++pings; }
    void Echo(const std::string& text) { echoes.push_back(text); }
    void Count(int n) { counted += n; }
    void Pick(engine::Object* o) { picked = o; }
    void Hidden() { ++pings; }  // not described

protected:
    void on_create() override { record("create"); }
    void on_enable() override { record("enable"); }
    void on_first_frame() override { record("first_frame"); }
    void on_frame() override {
        if (record_frames) record("frame");
    }
    void on_fixed_step() override {
        if (record_frames) record("fixed");
    }
    void on_disable() override { record("disable"); }
    void on_destroy() override { record("destroy"); }

private:
    // The name is read at the time of the call, so create on an object named "a" adds "a.create".
    void record(const char* what) { journal().push_back(object().name() + "." + what); }
};

// sleepy is the third name but has the value 7, so taking a name's position for its value would
// give a wrong result.
enum class Mood : std::int32_t { calm = 0, busy = 1, sleepy = 7 };

class TestAsset : public engine::Asset {};

// One field of every authored kind.
class Holder : public engine::Component {
public:
    static constexpr const char* class_name = "Holder";
    static void describe(engine::ClassBuilder<Holder>& c) {
        c.field("flag", &Holder::flag)
            .field("count", &Holder::count)
            .field("byte", &Holder::byte)
            .field("speed", &Holder::speed)
            .field("text", &Holder::text)
            .field("point", &Holder::point)
            .field("place", &Holder::place)
            .field("tint", &Holder::tint)
            .field("paint", &Holder::paint)
            .field("mood", &Holder::mood, {{"calm", Mood::calm}, {"busy", Mood::busy}, {"sleepy", Mood::sleepy}})
            .field("level", &Holder::level)
            .field("sizes", &Holder::sizes)
            .field("palette", &Holder::palette)
            .field("target", &Holder::target)
            .field("targets", &Holder::targets)
            .field("probe", &Holder::probe)
            .field("picture", &Holder::picture)
            .field("panel", &Holder::panel)
            .field("onClick", &Holder::onClick);
    }

    bool flag = false;
    std::int32_t count = 0;
    std::uint8_t byte = 0;
    float speed = 0.0f;
    std::string text;
    engine::Vec2 point;
    engine::Vec3 place;
    engine::Color tint;
    engine::Color32 paint;
    Mood mood = Mood::calm;
    Mood level = Mood::calm;  // by number only
    std::vector<std::int32_t> sizes;
    std::vector<engine::Color> palette;
    engine::Ref<engine::Object> target;
    std::vector<engine::Ref<engine::Object>> targets;
    engine::Ref<Probe> probe;
    engine::AssetPtr<TestAsset> picture;
    engine::AssetPtr<engine::Template> panel;
    engine::MethodBinding onClick;
    int not_described = 0;
};

// Test fixtures call this before each test, so the registry is handed the same types repeatedly in
// one run.
inline void register_test_components() {
    engine::component_registry().add<Probe>();
    engine::component_registry().add<Holder>();
}

// Reads templates and scenes from a folder of JSON files ("<root>/<path>.json") and hands out
// a TestAsset for any path under "pictures/"; counts the loads it was asked for.
class FolderAssets : public engine::AssetResolver {
public:
    explicit FolderAssets(std::string root) : root_(std::move(root)) {}

    std::shared_ptr<engine::Asset> load(std::string_view path, engine::TypeId type) override {
        // Counted before the cache lookup, so cached and failed requests count too.
        ++loads;
        std::string key(path);
        if (type == engine::type_id<engine::Template>()) {
            if (auto it = templates.find(key); it != templates.end()) return it->second;
            // The template enters the cache after its read has finished. A file that names itself
            // therefore misses the cache and reaches the reader again while the first read is
            // still open. A failed read is not cached and returns null without the warning below.
            auto t = engine::read_scene_file_at(root_ + "/" + key + ".json", key, this);
            if (t) templates[key] = t;
            return t;
        }
        // rfind with position 0 is a starts-with test: "pictures/cat" passes, "nowhere/cat" falls
        // through to the warning.
        if (type == engine::type_id<TestAsset>() && key.rfind("pictures/", 0) == 0) {
            auto a = std::make_shared<TestAsset>();
            a->set_asset_path(key);
            return a;
        }
        engine::log::warning("Assets: \"", key, "\" not found");
        return nullptr;
    }

    std::map<std::string, std::shared_ptr<engine::Template>> templates;
    int loads = 0;

private:
    std::string root_;
};

inline std::string fixtures() {
    // Without the variable the path is relative, so the tests must then run from the source root.
    const char* root = std::getenv("CHROMBLE_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/engine/core/fixtures";
}

}  // namespace probe
