/*
 * Plays user actions into the app frame by frame while building a matching text script in memory.
 * Taps, drags, the back key and resizes first go through settle(), which steps the app until the
 * picture rests and may add an expected picture to the script; then the action is noted and run.
 * shot() settles too, and shares last_frame_ with settle() so that an unchanged screen is not
 * expected twice. Script points start at the top left, while engine points and image rows count
 * from the bottom. flow.txt is written only by finish(), which also joins the stored shots into
 * one sheet.
 */
#include "tests/e2e/flow_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/io/png.h"
#include "engine/render/screen_target.h"
#include "tests/tap.h"

namespace chromble::test {

namespace fs = std::filesystem;

namespace {
// Converts between frame counts and script seconds in settle(), drag() and wait().
constexpr double frame_time = 1.0 / 60.0;

// %g keeps up to six significant digits and drops trailing zeros, so 640 is written as "640" and
// 0.05 as "0.05".
std::string number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}
}  // namespace

// The picture folders are emptied first, so a shorter run leaves no pictures of a longer earlier
// one among its own.
FlowRecorder::FlowRecorder(AppRig& app, fs::path out) : app_(app), out_(std::move(out)) {
    std::error_code ignored;
    fs::remove_all(out_ / "shots", ignored);
    fs::remove_all(out_ / "screenshots", ignored);
    fs::remove_all(out_ / "frames", ignored);
    fs::create_directories(out_ / "frames");
    fs::create_directories(out_ / "shots");
    fs::create_directories(out_ / "screenshots");
    const engine::FrameSize size = app_.backend().frame_size();
    note("# The end-to-end flow as screen points, " + std::to_string(size.width) + "x" + std::to_string(size.height) +
         "; written by the headless flow test.");
}

// With 800 rows, y 0 becomes 799 and y 799 becomes 0; the flip is its own inverse.
engine::Vec2 FlowRecorder::top_left(engine::Vec2 p) const {
    return {p.x, static_cast<float>(app_.backend().frame_size().height) - 1.0f - p.y};
}

// Ends after three frames in a row equal to the one before, or after 90 frames, so an animation
// that never rests cannot hang the flow.
void FlowRecorder::settle() {
    constexpr int still_frames = 3, most_frames = 90;
    const engine::FrameBuffer& frame = app_.runner().frame();
    // Takes a copy, since `frame` refers to the runner's buffer, which is read again after the
    // next step.
    auto now = [&] { return std::vector<std::uint8_t>(frame.data(), frame.data() + frame.byte_size()); };
    std::vector<std::uint8_t> before = now();
    int still = 0, frames = 0;
    while (still < still_frames && frames < most_frames) {
        app_.step();
        ++frames;
        std::vector<std::uint8_t> after = now();
        still = after == before ? still + 1 : 0;
        before = std::move(after);
    }
    // The frames spent here go into the script as time: the shortest settle, 3 frames, gives "wait
    // 0.05".
    note("wait " + number(static_cast<float>(frames * frame_time)));
    if (before == last_frame_) return;
    // The window run waits for this picture before it goes on.
    char name[16];
    std::snprintf(name, sizeof name, "%03d.png", ++expects_);
    engine::Image image;
    image.width = frame.width();
    image.height = frame.height();
    image.rgba = before;
    const engine::PngWriteResult written = engine::write_png(out_ / "frames" / name, image);
    EXPECT_TRUE(written) << name << ": " << written.reason;
    note("expect " + std::string(name));
    last_frame_ = std::move(before);
}

// Settling comes before the lookup, because a widget still moving would give a point it has left
// by the time of the tap.
bool FlowRecorder::press(std::string_view path) {
    settle();
    SCOPED_TRACE("step " + std::to_string(shots_.size() + 1));
    const std::optional<engine::Vec2> p = press_point(app_.world(), path);
    if (!p) return false;
    note("# press " + std::string(path));
    tap_now(top_left(*p));
    return true;
}

void FlowRecorder::tap(engine::Vec2 p) {
    settle();
    tap_now(p);
}

// Does not settle, so press() can tap the point it has just looked up; expects a top-left point.
void FlowRecorder::tap_now(engine::Vec2 p) {
    note("tap " + number(p.x) + " " + number(p.y));
    app_.tap(p.x, p.y);
}

void FlowRecorder::drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    settle();
    note("drag " + number(from.x) + " " + number(from.y) + " " + number(to.x) + " " + number(to.y) + " " +
         number(static_cast<float>(seconds)));
    const float h = static_cast<float>(app_.backend().frame_size().height) - 1.0f;
    auto screen = [h](engine::Vec2 p) { return engine::Vec2{p.x, h - p.y}; };
    engine::Input& input = app_.runner().input();
    input.queue(engine::InputEvent::mouse_move(screen(from)));
    input.queue(engine::InputEvent::mouse_down(screen(from)));
    app_.step();
    // 0.5 seconds gives 30 moves, and a zero duration still gives one; the press and the release
    // add a frame each.
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / frame_time)));
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 makes t end at 1, so the pointer reaches `to` before the release.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        input.queue(engine::InputEvent::mouse_move(screen(from + (to - from) * t)));
        app_.step();
    }
    input.queue(engine::InputEvent::mouse_up(screen(to)));
    app_.step();
}

void FlowRecorder::back_key() {
    settle();
    note("key escape");
    app_.back_key();
}

void FlowRecorder::resize(int w, int h) {
    settle();  // the last tap has answered before the window turns
    note("resize " + std::to_string(w) + " " + std::to_string(h));
    app_.backend().set_size({w, h});
    app_.step();
}

void FlowRecorder::blur() { note("blur"); }

// Does not settle, so the delay is the one asked for, rounded to whole frames and at least one:
// 0.7 seconds runs 42 frames.
void FlowRecorder::wait(double seconds) {
    note("wait " + number(static_cast<float>(seconds)));
    app_.step(std::max(1, static_cast<int>(std::lround(seconds / frame_time))));
}

void FlowRecorder::shot(const std::string& step) {
    settle();
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02zu-", shots_.size() + 1);
    const std::string name = prefix + step;
    const engine::FrameBuffer& frame = app_.runner().frame();
    engine::Image image;
    image.width = frame.width();
    image.height = frame.height();
    image.rgba.assign(frame.data(), frame.data() + frame.byte_size());
    const engine::PngWriteResult written = engine::write_png(out_ / "shots" / (name + ".png"), image);
    EXPECT_TRUE(written) << name << ": " << written.reason;
    note("shot " + name + ".png");
    // Has to copy the pixels before the next line moves `image` away.
    last_frame_ = image.rgba;
    shots_.push_back(std::move(image));
    names_.push_back(name);
}

// Writes the last stored shot, not the present screen, so a shot() must come first.
void FlowRecorder::keep_as_screenshot(const std::string& name) {
    ASSERT_FALSE(shots_.empty());
    const engine::PngWriteResult written = engine::write_png(out_ / "screenshots" / (name + ".png"), shots_.back());
    EXPECT_TRUE(written) << name << ": " << written.reason;
}

void FlowRecorder::finish() {
    std::ofstream script(out_ / "flow.txt");
    for (const std::string& line : script_) script << line << "\n";
    EXPECT_TRUE(script.good()) << out_ / "flow.txt";
    std::ofstream(out_ / "saved.txt") << saved_ << "\n";
    // make_flow_sheet() reads the first shot for its slot size, so it cannot take an empty list.
    if (shots_.empty()) return;
    const engine::PngWriteResult sheet = engine::write_png(out_ / "flow-contact-sheet.png", make_flow_sheet(shots_));
    EXPECT_TRUE(sheet) << sheet.reason;
}

// `shots` must not be empty, and the first must measure at least `shrink` pixels each way, as the
// slot size is used as a divisor.
engine::Image make_flow_sheet(const std::vector<engine::Image>& shots, int columns, int shrink) {
    constexpr int gap = 12;
    // Slots fit the first shot scaled down; a shot of another size (a resized window) is
    // scaled down by a whole factor until it fits its slot, and centred in it.
    const int tw = shots.front().width / shrink, th = shots.front().height / shrink;
    // Rounds up, so a part-filled last row counts: 5 shots in 4 columns make 2 rows.
    const int rows = static_cast<int>((shots.size() + columns - 1) / columns);
    const int cols = std::min<int>(columns, static_cast<int>(shots.size()));
    engine::Image sheet;
    sheet.width = gap + cols * (tw + gap);
    sheet.height = gap + rows * (th + gap);
    sheet.rgba.assign(sheet.byte_size(), 225);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const engine::Image& shot = shots[i];
        // Each side is rounded up and the larger factor wins. In a 320 x 200 slot a 1024 x 768
        // shot gets 4 and becomes 256 x 192; the 1 keeps a small shot from being enlarged.
        const int f = std::max({1, (shot.width + tw - 1) / tw, (shot.height + th - 1) / th});
        const int w = shot.width / f, h = shot.height / f;
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const int x0 = gap + col * (tw + gap) + (tw - w) / 2;
        // Two rows of 200-pixel slots make a sheet 436 high: the first row starts at 224 and the
        // second at 12, so the first shots appear at the top.
        const int y0 = sheet.height - (row + 1) * (th + gap) + (th - h) / 2;  // row 0 of an image is its bottom
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The mean of the f x f block: small text and thin lines stay readable.
                unsigned sum[3] = {0, 0, 0};
                // The block stays inside the shot because w and h were rounded down; leftover
                // pixels at the right and top edges are dropped.
                for (int dy = 0; dy < f; ++dy)
                    for (int dx = 0; dx < f; ++dx) {
                        const std::uint8_t* p = shot.pixel(x * f + dx, y * f + dy);
                        for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    }
                std::uint8_t* q = sheet.pixel(x0 + x, y0 + y);
                for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>(sum[c] / static_cast<unsigned>(f * f));
                q[3] = 255;
            }
    }
    return sheet;
}

}  // namespace chromble::test
