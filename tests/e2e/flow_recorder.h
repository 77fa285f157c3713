#pragma once
// Drives the app through a flow like a child (taps on widgets found by object path, drags,
// the back key) and keeps a record of it:
//
//   <out>/shots/NN-step.png     the screen at every step
//   <out>/flow-contact-sheet.png every step side by side, in order
//   <out>/frames/NNN.png        the settled screen before each tap (the window run waits for
//                               it, so its taps never outrun the app)
//   <out>/screenshots/NAME.png  the steps kept for the app's listing (dist/screenshots/)
//   <out>/saved.txt             how many pictures the flow saved into the album
//   <out>/flow.txt              the flow as a run script of screen points (taps, drags, keys,
//                               waits, shots), which the X window test replays with real
//                               input events and whose shots it compares with the screen
//
// Every tap goes to the point engine::locate_on_screen gives for the object, so a layout that
// moves a button moves the tap with it; a press that cannot be placed fails the test. Before
// every tap, drag, key and resize the screen settles, as a child waits for it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/image.h"
#include "engine/math/vector.h"
#include "tests/app/app_rig.h"

namespace chromble::test {

class FlowRecorder {
public:
    // Clears <out>/shots.
    FlowRecorder(AppRig& app, std::filesystem::path out);

    // Taps the object at `path` (engine/render/screen_target.h); false (and a test failure
    // naming the step) when it cannot be tapped.
    bool press(std::string_view path);
    // A tap at a screen point, origin top left.
    void tap(engine::Vec2 p);
    // Press at `from`, move in a straight line over `seconds`, release (origin top left).
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds);
    void back_key();
    // The window becomes w x h (the headless screen at once; the window run resizes its window).
    void resize(int w, int h);
    // Focus goes to another window. Headless there is no focus; the window run moves it away,
    // and the next tap must count all the same.
    void blur();
    // Lets `seconds` of frames pass (tweens end, delayed calls run).
    void wait(double seconds);
    // Lets the screen settle, then keeps it as the next step's picture.
    void shot(const std::string& step);
    // Runs frames until the screen has stood still for a few of them (a pop-up has opened, a
    // bounce is over), as a child waits for the screen before the next tap.
    void settle();

    // Keeps the last shot as <out>/screenshots/NAME.png too (the app's listing pictures).
    void keep_as_screenshot(const std::string& name);
    // How many pictures the flow saved into the album: the window run must save as many.
    void note_saved(std::size_t pictures) { saved_ = pictures; }

    // The record files: the script, the contact sheet, the count of saved pictures. Call once
    // at the end.
    void finish();

    const std::vector<engine::Image>& shots() const { return shots_; }
    const std::filesystem::path& out() const { return out_; }

private:
    engine::Vec2 top_left(engine::Vec2 engine_point) const;
    void tap_now(engine::Vec2 p);
    void note(const std::string& line) { script_.push_back(line); }

    AppRig& app_;
    std::filesystem::path out_;
    std::vector<std::string> script_;
    std::vector<engine::Image> shots_;
    std::vector<std::string> names_;
    std::size_t saved_ = 0;
    int expects_ = 0;
    std::vector<std::uint8_t> last_frame_;  // what the window run was last told to expect
};

// Thumbnails of `shots` (each scaled down by `shrink`) in rows of `columns`, in order, on a
// light grey sheet with a gap between them. All shots must have one size.
engine::Image make_flow_sheet(const std::vector<engine::Image>& shots, int columns = 4, int shrink = 4);

}  // namespace chromble::test
