// Kiosk mode: the child's ways out of the app go to the grown-up gate; only a grown-up's right
// answer ends the run.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/kiosk_quit.h"
#include "engine/core/log.h"
#include "tests/app/app_rig.h"
#include "tests/app/gate_answer.h"
#include "ui/grown_up_gate.h"

namespace chromble::test {
namespace {

using engine::log::Capture;
using engine::log::Level;

// Answers the open gate by taps on its keys; false when none is open.
TEST(KioskQuit, TheBackKeyOnTheFirstScreensAndTheWindowsCloseAskAGrownUp) {
    struct Case {
        const char* way_out;
        int scene;  // 0 the agreement gate, 1 the main menu
        bool window_close;
        const char* logged;
    } cases[] = {
        {"back key on the main menu", 1, false, "Kiosk: quitting needs a grown-up (the app asked to quit)"},
        {"back key on the agreement gate", 0, false, "Kiosk: quitting needs a grown-up (the app asked to quit)"},
        {"the window's close", 1, true, "Kiosk: quitting needs a grown-up (the window was closed)"},
    };
    for (const Case& c : cases) {
        AppRig app(c.scene);
        GuardQuitForKiosk(app.world(), app.runner().application());
        Capture capture;
        if (c.window_close) {
            app.backend().request_close();
            app.step();
        } else {
            app.back_key();
        }
        app.step();
        EXPECT_EQ(app.runner().stop_reason(), engine::Runner::Stop::Running) << c.way_out;
        EXPECT_FALSE(app.runner().application().quit_requested()) << c.way_out;
        const std::vector<std::string> lines = capture.messages(Level::Info);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(c.logged); }), 1)
            << c.way_out;
        // The gate is open; a wrong answer closes it and the app goes on.
        ASSERT_TRUE(answer_gate(app, false)) << c.way_out;
        app.step();
        EXPECT_EQ(ui::GrownUpGate::Open(app.world()), nullptr);
        EXPECT_EQ(app.runner().stop_reason(), engine::Runner::Stop::Running) << c.way_out;
        // Asked again, the back key closes the gate and only the gate.
        app.back_key();
        app.step();
        ASSERT_NE(ui::GrownUpGate::Open(app.world()), nullptr) << c.way_out;
        app.back_key();
        app.step();
        EXPECT_EQ(ui::GrownUpGate::Open(app.world()), nullptr) << c.way_out;
        EXPECT_EQ(app.runner().stop_reason(), engine::Runner::Stop::Running) << c.way_out;
        // A grown-up's answer ends the run.
        app.back_key();
        app.step();
        ASSERT_TRUE(answer_gate(app, true)) << c.way_out;
        app.step();
        EXPECT_TRUE(app.runner().application().quit_requested()) << c.way_out;
    }
}

}  // namespace
}  // namespace chromble::test
