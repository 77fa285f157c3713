// The capture triggers: TakeScreenshot's names and log lines, and the camera button's flash
// and hidden buttons on their delayed calls.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "gallery/capture_screen_shot.h"
#include "tests/services_rig.h"

namespace chromble::test {
namespace {

using engine::log::Capture;
using engine::log::Level;

// Gives each test a fresh rig with its own app, world and clock, since GoogleTest builds a new
// fixture object per test, and lists the pictures saved through it.
class Triggers : public testing::Test {
protected:
    std::vector<std::string> pictures() const {
        std::vector<std::string> out;
        const fs::path album = rig.app.pictures_folder() / "Chromble";
        // A missing album gives an empty list; a directory_iterator on a missing folder would
        // throw.
        if (fs::exists(album))
            for (const auto& e : fs::directory_iterator(album)) out.push_back(e.path().filename().string());
        // The order of a directory listing is unspecified, so the names are sorted before tests
        // compare them.
        std::sort(out.begin(), out.end());
        return out;
    }
    ServicesRig rig;
};

TEST_F(Triggers, TakeScreenshotSavesIntoTheChrombleAlbumAndLogsEachFinishedSaveOnce) {
    rig.spawn(R"({ "objects": [ { "name": "Gallery", "components": [ { "type": "CaptureGalleryScreenshot" } ] } ] })");
    // Lets the component start and subscribe to the saver's events; a save before that would go
    // unheard.
    rig.step();
    Capture log;
    CaptureGalleryScreenshot* capture = CaptureGalleryScreenshot::Instance();
    ASSERT_NE(capture, nullptr);
    // Instance must find the component from the scene rather than make a second one.
    EXPECT_EQ(capture->object().name(), "Gallery");
    capture->TakeScreenshot();
    capture->TakeScreenshot();  // the same second: only the counter differs
    rig.step();
    // Each name holds date and time, then the counter, then the day again in day-month-year order:
    // 2024-03-05 comes back as 05-03-24.
    EXPECT_EQ(pictures(), (std::vector<std::string>{"Chromble 2024-03-05_14-07-09_1_05-03-24.png",
                                                    "Chromble 2024-03-05_14-07-09_2_05-03-24.png"}));
    int finished = 0;
    // The comparison binds tighter than the assignment, so each matching message adds 1.
    for (const std::string& m : log.messages(Level::Info)) finished += m == "Screenshot finished saving";
    EXPECT_EQ(finished, 2);
}

TEST_F(Triggers, ASaveThatCannotBeWrittenNeverLogsThatItFinished) {
    rig.spawn(R"({ "objects": [ { "name": "Gallery", "components": [ { "type": "CaptureGalleryScreenshot" } ] } ] })");
    rig.step();
    fs::create_directories(rig.app.pictures_folder());
    // A plain file takes the album's name, so the folder cannot be created and the save has to
    // fail.
    std::ofstream(rig.app.pictures_folder() / "Chromble") << "a file where the album should be";
    int failed = 0;
    ScreenshotManager::ScreenshotFailedSaving.Subscribe([&] { ++failed; });
    Capture log;
    CaptureGalleryScreenshot::Instance()->TakeScreenshot();
    rig.step();
    EXPECT_FALSE(log.contains(Level::Info, "Screenshot finished saving"));
    EXPECT_EQ(log.messages(Level::Warning).size(), 1u);
    EXPECT_EQ(failed, 1);
    // The counter must not stay raised by a failed save.
    EXPECT_EQ(ScreenshotManager::ScreenShotNumber(), 0);
}

TEST_F(Triggers, ASingletonMadeByItsFirstTakeScreenshotLogsNothingForThatSave) {
    Capture log;
    // The first call to Instance makes the object. It has not subscribed yet when the save
    // finishes, so the finished event reaches nobody.
    CaptureGalleryScreenshot::Instance()->TakeScreenshot();
    EXPECT_FALSE(log.contains(Level::Info, "Screenshot finished saving"));
    rig.step();
    CaptureGalleryScreenshot::Instance()->TakeScreenshot();
    // Checked without another step, as the event arrives while TakeScreenshot is still running.
    EXPECT_TRUE(log.contains(Level::Info, "Screenshot finished saving"));
    EXPECT_TRUE(CaptureGalleryScreenshot::Instance()->object().kept_across_loads());
}

TEST_F(Triggers, ADestroyedTriggerNoLongerHearsTheSaversEvents) {
    CaptureGalleryScreenshot* capture = CaptureGalleryScreenshot::Instance();
    rig.step();
    EXPECT_EQ(ScreenshotManager::ScreenshotFinishedSaving.HandlerCount(), 1u);
    rig.world->destroy(capture->object());
    rig.step();
    // The events are static and outlive the component, so a handler left behind would be called
    // for a destroyed object.
    EXPECT_EQ(ScreenshotManager::ScreenshotFinishedSaving.HandlerCount(), 0u);
    EXPECT_EQ(ScreenshotManager::ImageFinishedSaving.HandlerCount(), 0u);
}

// Adds a panel with a hidden flash, a home button and a camera button that carries the trigger.
// The camera lists itself among the buttons to hide, so its delayed calls must work while its own
// object is inactive.
class Flash : public Triggers {
protected:
    void SetUp() override {
        // The ids tie the trigger's fields to objects of the same scene text; the names serve only
        // the lookups below.
        panel = rig.spawn(R"({ "objects": [ { "name": "Final", "children": [
            { "name": "Flash", "id": "flash", "active": false },
            { "name": "Home", "id": "home" },
            { "name": "Camera", "id": "camera", "components": [
                { "type": "CaptureScreenShot", "cameraFlashObject": "flash", "buttons": ["home", "camera"],
                  "shutterSound": "Sounds/click" } ] } ] } ] })");
        ASSERT_NE(panel, nullptr);
        flash = panel->find_child("Flash");
        home = panel->find_child("Home");
        trigger = panel->find_child("Camera")->get_component<CaptureScreenShot>();
        // One step before any click, so that the trigger has started.
        rig.step();
    }
    // (flash on, buttons shown) now.
    std::pair<bool, bool> look() const { return {flash->active_self(), home->active_self()}; }

    // These pointers are borrowed from the rig's world, and a test that destroys an object must
    // not use its pointer again.
    engine::Object* panel = nullptr;
    engine::Object* flash = nullptr;
    engine::Object* home = nullptr;
    CaptureScreenShot* trigger = nullptr;
};

TEST_F(Flash, AClickFlashesForPointTwoSecondsAndHidesTheButtonsForPointThreeFive) {
    Capture log;
    // Moments are measured from the click, as the clock has already moved on during SetUp.
    const double t = rig.time();
    trigger->CameraBtnClick();
    EXPECT_TRUE(log.contains(Level::Info, "clicked"));
    struct Moment {
        double at;
        bool flash_on, buttons_shown;
    };
    // The points lie just before and just after 0.2 s, when the flash goes off, and 0.35 s, when
    // the buttons return. The last one shows that nothing changes later.
    const Moment moments[] = {{0.0, true, false}, {0.18, true, false}, {0.22, false, false},
                              {0.33, false, false}, {0.37, false, true}, {1.0, false, true}};
    for (const Moment& m : moments) {
        while (rig.time() < t + m.at) rig.step();
        EXPECT_EQ(look(), std::make_pair(m.flash_on, m.buttons_shown)) << "at t + " << m.at;
    }
    // The camera button hid itself too and came back with the others.
    EXPECT_TRUE(trigger->object().active_self());
}

TEST_F(Flash, ASecondClickDuringTheFlashAddsItsOwnPairAndTheFirstStillRunsAtItsTimes) {
    const double t = rig.time();
    trigger->CameraBtnClick();
    rig.run_for(0.1);
    trigger->CameraBtnClick();
    struct Moment {
        double at;
        bool flash_on, buttons_shown;
    };
    const Moment moments[] = {{0.15, true, false}, {0.22, false, false}, {0.28, false, false},
                              {0.37, false, true}, {0.43, false, true}, {0.47, false, true}};
    for (const Moment& m : moments) {
        while (rig.time() < t + m.at) rig.step();
        EXPECT_EQ(look(), std::make_pair(m.flash_on, m.buttons_shown)) << "at t + " << m.at;
    }
    // By 0.47 s both pairs have run, so no call may be left waiting.
    EXPECT_FALSE(trigger->is_invoking());
}

TEST_F(Flash, WithNoButtonsItOnlyFlashesAndTheShutterPlaysOverTheMusic) {
    rig.spawn(R"({ "objects": [ { "name": "SoundManager", "components": [
        { "type": "AudioSource", "clip": "Sounds/music", "loop": true }, { "type": "SoundManager" } ] } ] })");
    rig.step();
    // With an empty list there is nothing to hide, so home stays visible throughout.
    trigger->buttons.clear();
    trigger->CameraBtnClick();
    EXPECT_EQ(look(), std::make_pair(true, true));
    std::vector<std::string> playing;
    for (const engine::AudioEvent& e : rig.device.playing()) playing.push_back(e.clip);
    // Both clips are listed, so the shutter neither stops nor replaces the looping music.
    EXPECT_EQ(playing, (std::vector<std::string>{"Sounds/music", "Sounds/click"}));
    rig.run_for(0.25);
    EXPECT_EQ(look(), std::make_pair(false, true));
}

TEST_F(Flash, ATriggerDestroyedMidFlashCancelsItsDelayedCalls) {
    trigger->CameraBtnClick();
    // Destroys only the component; its object and the panel stay, so their state can still be
    // read.
    rig.world->destroy(*trigger);
    rig.run_for(0.5);
    // 0.5 s is past both due times. The flash is still on and home still hidden, which shows that
    // neither call ran.
    EXPECT_EQ(look(), std::make_pair(true, false));
}

}  // namespace
}  // namespace chromble::test
