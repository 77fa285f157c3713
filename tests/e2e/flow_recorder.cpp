/*
 * Turns each user action into a line of script_ and, blur apart, into the matching input on the
 * AppRig, so the script keeps the order the app saw. Points come in with their origin at the top
 * left; press alone starts from an engine point and flips it first. shot copies the frame into
 * shots_, whose size also numbers the picture files and the steps named in failures. The script
 * and contact sheet gather in memory until finish, so a flow that stops early leaves its pictures
 * but no new script or sheet.
 */
#include "tests/e2e/flow_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/io/png.h"
#include "engine/render/screen_target.h"

namespace chromble::test {

namespace fs = std::filesystem;

namespace {
constexpr double frame_time = 1.0 / 60.0;

// %g keeps six significant digits, which hides float noise: 0.6f goes into the script as 0.6.
std::string number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}
}  // namespace

// Keeps a reference to the rig, so the rig must outlive the recorder.
FlowRecorder::FlowRecorder(AppRig& app, fs::path out) : app_(app), out_(std::move(out)) {
    std::error_code ignored;
    fs::remove_all(out_ / "shots", ignored);
    fs::create_directories(out_ / "shots");
    const engine::FrameSize size = app_.backend().frame_size();
    note("# The end-to-end flow as screen points, " + std::to_string(size.width) + "x" + std::to_string(size.height) +
         "; written by the headless flow test.");
}

// The last row is height - 1, so in an 800-pixel frame y = 0 becomes 799. The flip is its own
// inverse.
engine::Vec2 FlowRecorder::top_left(engine::Vec2 p) const {
    return {p.x, static_cast<float>(app_.backend().frame_size().height) - 1.0f - p.y};
}

bool FlowRecorder::press(std::string_view path) {
    // Looked up at the moment of the press, so the point fits the layout as it stands after
    // earlier steps.
    engine::ScreenTargetResult r = engine::locate_on_screen(app_.world(), path);
    if (!r) {
        ADD_FAILURE() << "step " << shots_.size() + 1 << ": press " << path << ": " << r.message;
        return false;
    }
    note("# press " + std::string(path));
    tap(top_left(r.target->point));
    return true;
}

void FlowRecorder::tap(engine::Vec2 p) {
    note("tap " + number(p.x) + " " + number(p.y));
    app_.tap(p.x, p.y);
}

void FlowRecorder::drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    note("drag " + number(from.x) + " " + number(from.y) + " " + number(to.x) + " " + number(to.y) + " " +
         number(static_cast<float>(seconds)));
    const float h = static_cast<float>(app_.backend().frame_size().height) - 1.0f;
    // The input queue counts y from the bottom, while the script line above keeps the caller's
    // top-left points.
    auto screen = [h](engine::Vec2 p) { return engine::Vec2{p.x, h - p.y}; };
    engine::Input& input = app_.runner().input();
    input.queue(engine::InputEvent::mouse_move(screen(from)));
    input.queue(engine::InputEvent::mouse_down(screen(from)));
    app_.step();
    // Rounded up and at least one: 0.11 s is 6.6 frames and gives 7 moves. The last has t = 1, so
    // the pointer is at the end point before the release.
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / frame_time)));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        input.queue(engine::InputEvent::mouse_move(screen(from + (to - from) * t)));
        app_.step();
    }
    input.queue(engine::InputEvent::mouse_up(screen(to)));
    app_.step();
}

void FlowRecorder::back_key() {
    note("key escape");
    app_.back_key();
}

void FlowRecorder::resize(int w, int h) {
    note("resize " + std::to_string(w) + " " + std::to_string(h));
    app_.backend().set_size({w, h});
    app_.step();
}

void FlowRecorder::blur() { note("blur"); }

void FlowRecorder::wait(double seconds) {
    note("wait " + number(static_cast<float>(seconds)));
    // Even a wait of zero steps once.
    app_.step(std::max(1, static_cast<int>(std::lround(seconds / frame_time))));
}

void FlowRecorder::shot(const std::string& step) {
    // Goes through wait, so the script gets the same pause before its shot line.
    wait(0.6);  // press bounces and panel tweens are over by then
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02zu-", shots_.size() + 1);
    const std::string name = prefix + step;
    const engine::FrameBuffer& frame = app_.runner().frame();
    engine::Image image;
    image.width = frame.width();
    image.height = frame.height();
    // A copy, as later steps draw new frames.
    image.rgba.assign(frame.data(), frame.data() + frame.byte_size());
    const engine::PngWriteResult written = engine::write_png(out_ / "shots" / (name + ".png"), image);
    EXPECT_TRUE(written) << name << ": " << written.reason;
    note("shot " + name + ".png");
    shots_.push_back(std::move(image));
    names_.push_back(name);
}

void FlowRecorder::finish() {
    std::ofstream script(out_ / "flow.txt");
    for (const std::string& line : script_) script << line << "\n";
    EXPECT_TRUE(script.good()) << out_ / "flow.txt";
    // make_flow_sheet reads the first shot, so it must not get an empty list.
    if (shots_.empty()) return;
    const engine::PngWriteResult sheet = engine::write_png(out_ / "flow-contact-sheet.png", make_flow_sheet(shots_));
    EXPECT_TRUE(sheet) << sheet.reason;
}

engine::Image make_flow_sheet(const std::vector<engine::Image>& shots, int columns, int shrink) {
    constexpr int gap = 12;
    const int tw = shots.front().width / shrink, th = shots.front().height / shrink;
    // Rounds up: 13 shots in 4 columns take 4 rows.
    const int rows = static_cast<int>((shots.size() + columns - 1) / columns);
    const int cols = std::min<int>(columns, static_cast<int>(shots.size()));
    engine::Image sheet;
    sheet.width = gap + cols * (tw + gap);
    sheet.height = gap + rows * (th + gap);
    sheet.rgba.assign(sheet.byte_size(), 225);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const engine::Image& shot = shots[i];
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const int x0 = gap + col * (tw + gap);
        // With 200-pixel thumbnails in two rows the sheet is 436 high; row 0 starts at 224 and row
        // 1 at 12, which leaves one gap at top and bottom.
        const int y0 = sheet.height - (gap + (row + 1) * (th + gap)) + gap;  // row 0 of an image is its bottom
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                // The mean of the shrink x shrink block: small text and thin lines stay readable.
                unsigned sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < shrink; ++dy)
                    for (int dx = 0; dx < shrink; ++dx) {
                        const std::uint8_t* p = shot.pixel(x * shrink + dx, y * shrink + dy);
                        for (int c = 0; c < 4; ++c) sum[c] += p[c];
                    }
                std::uint8_t* q = sheet.pixel(x0 + x, y0 + y);
                for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>(sum[c] / (shrink * shrink));
                // Opaque whatever alpha the frame held.
                q[3] = 255;
            }
    }
    return sheet;
}

}  // namespace chromble::test
