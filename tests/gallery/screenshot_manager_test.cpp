// The gallery saver: file names, the counter preference, the desktop album under the Pictures
// folder, and on the simulated Android platform the DCIM album and the "scanMedia" polling of
// a fake host gallery class.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/core/log.h"
#include "tests/services_rig.h"

namespace chromble::test {
namespace {

using engine::log::Capture;
using engine::log::Level;

// Something to run the saver's routines on, as the capture trigger does.
class RoutineHost : public engine::Component {
public:
    // Only a Component can own a routine here, so this class adds no behaviour and describes no
    // members; save() and the SaveExisting test start the saver's routines on it.
    static constexpr const char* class_name = "RoutineHost";
    static void describe(engine::ClassBuilder<RoutineHost>&) {}
};

// The host gallery class: answers "scanMedia" from a list (the last answer repeats) and
// writes down when it was asked about which path.
struct FakeGallery {
    // Must hold at least one entry, since the index is capped at answers.size() - 1. Tests may
    // replace the list after install(), because the lambda reads it at each call.
    std::vector<bool> answers{true};
    std::vector<std::pair<double, std::string>> calls;
    // When set, the method throws before it records anything, so a failing scan leaves calls
    // untouched.
    bool throws = false;
    void install(ServicesRig& rig) {
        // Captures this fake and the rig by reference; both have to outlive the host's use of the
        // method.
        rig.host.add_method(ScreenshotManager::GalleryClass, "scanMedia", [this, &rig](const engine::HostArgs& args) {
            if (throws) throw std::runtime_error("media scanner gone");
            calls.emplace_back(rig.time(), args.at(0));
            // The call was already recorded above, hence calls.size() - 1. With {false, false,
            // true} the third call reads index 2 and gets true, and a fourth would still read
            // index 2.
            const bool answer = answers[std::min(calls.size() - 1, answers.size() - 1)];
            return engine::HostValue{answer};
        });
    }
};

// Fixture that runs the saver against a rig with its own clock, preferences and folders. save()
// only starts the routine; the file is written when a test steps the rig, and the handlers set in
// SetUp() record the outcome. Tests then compare those records with the album's contents, the
// stored counter and the log.
class Saver : public testing::Test {
protected:
    void SetUp() override {
        host = &rig.world->create_object("Saver").add_component<RoutineHost>();
        // Each handler stores the rig time rather than counting, so one list shows both how often
        // an event came and when.
        ScreenshotManager::ScreenshotFinishedSaving.Subscribe([this] { events.push_back(rig.time()); });
        ScreenshotManager::ImageFinishedSaving.Subscribe([this] { images.push_back(rig.time()); });
        ScreenshotManager::ScreenshotFailedSaving.Subscribe([this] { failures.push_back(rig.time()); });
    }
    // Name is the stem: the saver adds the counter and the short date, so the default with number
    // 1 becomes "Chromble 2024-03-05_14-07-09_1_05-03-24.png". The second argument to Save is the
    // album folder.
    void save(bool callback = true, const std::string& name = "Chromble 2024-03-05_14-07-09") {
        host->start_routine(ScreenshotManager::Save(name, "Chromble", callback));
    }
    // A missing folder counts as empty, because directory_iterator would throw on it. The result
    // is sorted since the iteration order is unspecified and tests compare whole lists.
    std::vector<fs::path> files_in(const fs::path& folder) const {
        std::vector<fs::path> out;
        if (!fs::exists(folder)) return out;
        for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    ServicesRig rig;
    RoutineHost* host = nullptr;
    FakeGallery gallery;
    std::vector<double> events, images, failures;
};

struct NameCase {
    engine::LocalTime time;
    std::int32_t number;
    const char* expected;
};

// The same time is used twice: DateTime puts it in the stem with a four-digit year, and FileName
// appends day, month and a two-digit year after the number. Year 2100 therefore ends in "00" and
// 2009 in "09", while the counter is not padded.
TEST(SaverNames, FileNamesUseTheCounterAndTwoDigitDateFields) {
    const NameCase cases[] = {
        {{2024, 3, 5, 14, 7, 9}, 7, "Chromble 2024-03-05_14-07-09_7_05-03-24.png"},
        {{2009, 12, 31, 23, 59, 58}, 1, "Chromble 2009-12-31_23-59-58_1_31-12-09.png"},
        {{2100, 1, 1, 0, 0, 0}, 12345, "Chromble 2100-01-01_00-00-00_12345_01-01-00.png"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(ScreenshotManager::FileName("Chromble " + ScreenshotManager::DateTime(c.time), c.number, c.time),
                  c.expected);
}

// Both routines are started before any step, so they share one second and the names can differ
// only by the counter. Each must take its number at the time of writing; taken at the start, both
// would get 1.
TEST_F(Saver, TheCounterStartsAtOneAndTwoSavesInOneSecondDiffer) {
    EXPECT_FALSE(rig.prefs->has_key("screenShotNumber"));
    save();
    save();
    EXPECT_FALSE(rig.prefs->has_key("screenShotNumber"));  // counted once written
    rig.step();
    EXPECT_EQ(ScreenshotManager::ScreenShotNumber(), 2);
    EXPECT_EQ(files_in(rig.app.pictures_folder() / "Chromble"),
              (std::vector<fs::path>{"Chromble 2024-03-05_14-07-09_1_05-03-24.png",
                                     "Chromble 2024-03-05_14-07-09_2_05-03-24.png"}));
}

TEST_F(Saver, OffAndroidTheEventComesOnceTheFileIsWrittenAndNoHostIsAsked) {
    gallery.install(rig);
    Capture log;
    save(true);
    EXPECT_TRUE(events.empty());  // nothing is written before the frame is drawn
    rig.step();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(rig.written.size(), 1u);
    // A second file is due here, but without the callback flag the event count has to stay at one,
    // even after two seconds.
    save(false);
    rig.run_for(2.0);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(gallery.calls.empty());
    EXPECT_TRUE(log.contains(Level::Info, "Save screenshot Chromble 2024-03-05_14-07-09_1_05-03-24.png"));
    EXPECT_FALSE(log.contains(Level::Info, "Android platform detected"));
}

// The expected timeline from t0 is scans at 0, 0.5 and 1.0 seconds, the last answered true, then
// the event at about 1.5. Running for three seconds leaves room for a fourth scan, which the exact
// count of three would expose.
TEST_F(Saver, OnAndroidItPollsScanMediaEveryHalfSecondUntilTrueThenRaisesHalfASecondLater) {
    rig.simulate_android();
    gallery.answers = {false, false, true};
    gallery.install(rig);
    // The DCIM folder must not exist beforehand, so finding the file there later shows that the
    // saver creates the folders itself.
    ASSERT_FALSE(fs::exists(rig.dcim()));
    Capture log;
    rig.step();
    const double t0 = rig.time();
    save(true);
    rig.run_for(3.0);

    const std::string name = "Chromble 2024-03-05_14-07-09_1_05-03-24.png";
    // The host receives the path with its "/.." steps unresolved, so it is compared as text. The
    // file itself is looked up through rig.dcim(), which leads to the same folder.
    const std::string path = rig.data_folder().string() + "/../../../../DCIM/Chromble/" + name;
    ASSERT_EQ(gallery.calls.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Routines resume only on frames, so a wait can end up to about a frame late; one and a
        // half frames of slack absorbs that.
        EXPECT_NEAR(gallery.calls[i].first, t0 + 0.5 * static_cast<double>(i), 1.5 * ServicesRig::frame) << i;
        EXPECT_EQ(gallery.calls[i].second, path);
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0], gallery.calls[2].first + 0.5, 1.5 * ServicesRig::frame);
    EXPECT_EQ(files_in(rig.dcim() / "Chromble"), (std::vector<fs::path>{name}));
    EXPECT_TRUE(log.contains(Level::Info, "Android platform detected"));
}

TEST_F(Saver, OnAndroidAFailingGalleryClassEndsTheSaveWithALogLineAndNoEvent) {
    rig.simulate_android();
    struct Case {
        const char* name;
        bool install, throws;
    };
    for (const Case& c : {Case{"class missing", false, false}, Case{"scanMedia throws", true, true}}) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier round installed, so that "class missing" really has no class and
        // the throwing case starts from a fresh method.
        rig.host.remove_class(ScreenshotManager::GalleryClass);
        gallery.throws = c.throws;
        if (c.install) gallery.install(rig);
        Capture log;
        save(true);
        rig.run_for(2.0);
        EXPECT_TRUE(events.empty());
        // Exactly one error and no warning: the failure is reported once, and polling does not go
        // on to log it again during the two seconds.
        EXPECT_EQ(log.messages(Level::Error).size(), 1u);
        EXPECT_TRUE(log.messages(Level::Warning).empty());
    }
}

TEST_F(Saver, SaveWithoutCallbackNeverRaisesOnAndroidEither) {
    rig.simulate_android();
    gallery.install(rig);
    save(false);
    rig.run_for(2.0);
    // Answered true at once, but the file is only there for the second call, after which the
    // routine ends at its next resumption.
    EXPECT_EQ(gallery.calls.size(), 2u);
    EXPECT_TRUE(events.empty());
}

TEST_F(Saver, ACaptureNeverOverwritesAnExistingFile) {
    // This is the very name the first save would choose, given the default stem and an unset
    // counter.
    const fs::path taken = rig.app.pictures_folder() / "Chromble" / "Chromble 2024-03-05_14-07-09_1_05-03-24.png";
    fs::create_directories(taken.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // save starts.
    std::ofstream(taken) << "the child's earlier picture";
    Capture log;
    save();
    rig.step();
    std::ifstream in(taken);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "the child's earlier picture");
    // The picture is not dropped: it takes the next free name.
    ASSERT_EQ(rig.written.size(), 1u);
    ASSERT_TRUE(rig.written[0]) << rig.written[0].reason;
    // The "-2" goes before the extension and is separate from the counter, which is still 1 in the
    // name and is stored as 1 below.
    EXPECT_EQ(rig.written[0].path.filename(), "Chromble 2024-03-05_14-07-09_1_05-03-24-2.png");
    EXPECT_TRUE(log.messages(Level::Warning).empty());
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(ScreenshotManager::ScreenShotNumber(), 1);
}

// Each case occupies the wanted name with something other than a plain file. A dangling symlink is
// the subtle one: fs::exists follows links and reports false, so a check with it would take the
// name as free and the write would create the link's target.
TEST_F(Saver, ATakenNameIsNeverWrittenThroughNorReplacedWhateverHoldsIt) {
    const fs::path album = rig.app.pictures_folder() / "Chromble";
    const std::string name = "Chromble 2024-03-05_14-07-09_1_05-03-24.png";
    fs::create_directories(album / "elsewhere");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> take;
    } cases[] = {
        {"a symlink to a file", [&](const fs::path& p) { std::ofstream(album / "elsewhere/target") << "x";
                                                          fs::create_symlink(album / "elsewhere/target", p); }},
        {"a dangling symlink", [&](const fs::path& p) { fs::create_symlink(album / "elsewhere/nothing", p); }},
        {"a folder", [&](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(album))
            if (e.path().filename() != "elsewhere") fs::remove_all(e.path());
        // The target is left over from the first case only; fs::remove just returns false when
        // there is nothing to delete.
        fs::remove(album / "elsewhere/target");
        // Without this reset the second round would ask for number 2 and miss the occupied name,
        // which carries number 1.
        rig.prefs->delete_key("screenShotNumber");
        rig.written.clear();
        c.take(album / name);
        save();
        rig.step();
        ASSERT_EQ(rig.written.size(), 1u);
        ASSERT_TRUE(rig.written[0]) << rig.written[0].reason;
        EXPECT_EQ(rig.written[0].path.filename(), "Chromble 2024-03-05_14-07-09_1_05-03-24-2.png");
        EXPECT_FALSE(fs::exists(album / "elsewhere/nothing"));
        // Only the symlink-to-file case creates the target. Its content must still be "x", which
        // shows that nothing was written through the link.
        if (fs::exists(album / "elsewhere/target")) {
            std::ifstream in(album / "elsewhere/target");
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "x");
        }
    }
}

TEST_F(Saver, TheCounterWrapsToOneAndNeverNamesAFileWithANegativeNumber) {
    struct Case {
        // A stored value below 1 or at the 32-bit maximum leads to 1; others go up by one, as 41
        // to 42. The lowest value is spelled -2147483647 - 1 because 2147483648 does not fit a
        // 32-bit int.
        std::int32_t stored, next;
    } cases[] = {{0, 1}, {1, 2}, {41, 42}, {2147483646, 2147483647}, {2147483647, 1}, {-5, 1}, {-2147483647 - 1, 1}};
    for (const Case& c : cases) EXPECT_EQ(ScreenshotManager::NextNumber(c.stored), c.next) << c.stored;

    // The same wrap through a real save: the maximum is stored, the file gets number 1, and 1 is
    // what the preference holds afterwards.
    rig.prefs->set_int("screenShotNumber", 2147483647);
    save();
    rig.step();
    ASSERT_EQ(rig.written.size(), 1u);
    EXPECT_EQ(rig.written[0].path.filename(), "Chromble 2024-03-05_14-07-09_1_05-03-24.png");
    EXPECT_EQ(ScreenshotManager::ScreenShotNumber(), 1);
}

TEST_F(Saver, AnUnwritableAlbumLogsOneLineSaysItFailedAndDoesNotCount) {
    fs::create_directories(rig.app.pictures_folder());
    // A plain file sits where the album folder belongs, so the folder cannot be created and each
    // save fails.
    std::ofstream(rig.app.pictures_folder() / "Chromble") << "a file where the album should be";
    rig.prefs->set_int("screenShotNumber", 6);
    Capture log;
    save();
    save();
    rig.step();
    EXPECT_EQ(log.messages(Level::Warning).size(), 2u);  // one line per save
    EXPECT_TRUE(log.messages(Level::Error).empty());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(failures.size(), 2u);
    // Failed saves use up no number: two attempts leave the stored 6 as it was.
    EXPECT_EQ(ScreenshotManager::ScreenShotNumber(), 6);
    save(false);  // nobody asked: nobody is told
    rig.step();
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_EQ(files_in(rig.app.pictures_folder()), (std::vector<fs::path>{"Chromble"}));
    rig.step();
    // The rig's list also holds failed writes: two saves with callback and one without make three,
    // and the extra step adds none.
    EXPECT_EQ(rig.written.size(), 3u);  // each tried once, not again every frame
}

// Off Android there is nothing to register, so the event comes while start_routine is still
// running, with no step needed. On Android the given path goes to scanMedia unchanged until it
// answers true. Both runs raise ImageFinishedSaving, which brings images to two, and the
// screenshot event stays silent.
TEST_F(Saver, SaveExistingRegistersThatFileAndRaisesItsOwnEvent) {
    gallery.install(rig);
    host->start_routine(ScreenshotManager::SaveExisting("/sdcard/DCIM/Chromble/x.png", true));
    EXPECT_EQ(images.size(), 1u);
    EXPECT_TRUE(gallery.calls.empty());

    rig.simulate_android();
    gallery.answers = {false, true};
    host->start_routine(ScreenshotManager::SaveExisting("/sdcard/DCIM/Chromble/x.png", true));
    rig.run_for(2.0);
    ASSERT_EQ(gallery.calls.size(), 2u);
    EXPECT_EQ(gallery.calls[1].second, "/sdcard/DCIM/Chromble/x.png");
    EXPECT_EQ(images.size(), 2u);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace chromble::test
