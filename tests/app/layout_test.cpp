// Every screen a child meets, at the window shapes the app runs in: each button that shows is
// inside the window, big enough for a fingertip and clear of every other button; on the
// workspace at rest and the final screen, clear of the page too. Upright, every button is at
// least 12 % of the window's width and the page as wide as the window lets it be.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/collider.h"
#include "engine/render/screen_target.h"
#include "tests/app/app_rig.h"
#include "ui/button.h"
#include "ui/ui_root.h"
#include "ui/widget.h"
#include "screens/workspace/page_frame.h"

namespace chromble::test {
namespace {

// The smallest button, in pixels of the 1280 x 800 layout; upright, as a share of the width
// (96 is that share of 800).
constexpr float kMinButton = 96.0f;
constexpr float kMinButtonShare = 0.12f;
// Upright, the page takes at least this much of the window, and this much of its width.
constexpr float kMinPageShare = 0.55f;
constexpr float kMinPageWidth = 0.8f;

struct Screen {
    const char* name;
    std::vector<const char*> presses;    // what a child taps to get here from the last screen
    std::vector<const char*> must_show;  // buttons this screen is for
    bool page_clear = false;             // no button over the page (pop-ups and the fan-out open over it)
};

// In the order a child goes through them; each row starts where the one above left off.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> s = {
        {"gate", {}, {"Gate/Accept"}},
        {"main menu", {"Gate/Accept"},
         {"MainMenu/Content/Play", "MainMenu/Content/MyPictures", "MainMenu/Content/Privacy", "MainMenu/Content/RateUs"}},
        {"my pictures", {"MainMenu/Content/MyPictures"}, {"MyPictures/Content/Back"}},
        {"privacy", {"MyPictures/Content/Back", "MainMenu/Content/Privacy"}, {"PrivacyPolicy/Content/Card/Ok"}},
        {"mode choice", {"PrivacyPolicy/Content/Card/Ok", "MainMenu/Content/Play"},
         {"SelectionScene/Content/Coloring", "SelectionScene/Content/Draw", "SelectionScene/Content/Back"}},
        {"categories", {"SelectionScene/Content/Coloring"},
         {"CategorySelection/Content/Items/01", "CategorySelection/Content/Items/06", "CategorySelection/Content/Back"}},
        {"pictures", {"CategorySelection/Content/Items/01"},
         {"ImageSelection/Content/Animals/01", "ImageSelection/Content/Animals/12", "ImageSelection/Content/Back"}},
        {"workspace", {"ImageSelection/Content/Animals/01"},
         {"Tools/colors", "Tools/redo", "Buttons/previous", "Buttons/stickers", "Buttons/next", "Settings/Menu"},
         true},
        // While a pop-up is open a tap anywhere else only closes it: the buttons around it are covered.
        {"colours", {"Tools/colors"}, {"colors/Grid/01", "colors/Grid/30", "colors/Cross"}},
        {"shapes", {"colors/Cross", "Tools/brush"}, {"brush/Grid/01", "brush/Grid/10", "brush/Cross"}},
        {"sizes", {"brush/Cross", "Tools/size"}, {"size/Grid/3", "size/Grid/24", "size/Cross"}},
        {"patterns", {"size/Cross", "Tools/patterns"}, {"patterns/Grid/01", "patterns/Grid/06", "patterns/Cross"}},
        {"backgrounds", {"patterns/Cross", "Buttons/backgrounds"},
         {"backgrounds/Grid/01", "backgrounds/Grid/00", "backgrounds/Cross"}},
        {"papers", {"backgrounds/Cross", "Buttons/papers"}, {"papers/Grid/01", "papers/Grid/00", "papers/Cross"}},
        {"stickers", {"papers/Cross", "Buttons/stickers"},
         {"stickers/Grid/01", "stickers/Grid/20", "stickers/Cross"}},
        {"clear", {"stickers/Cross", "Tools/trash"}, {"trash/Keep", "trash/Clear"}},
        {"settings", {"trash/Keep", "Settings/Menu"},
         {"Settings/home", "Settings/restart", "Settings/sound", "Settings/camera", "Settings/Menu"}},
        {"final", {"Settings/Menu", "Buttons/next"},
         {"FinalButtons/previous", "FinalButtons/home", "FinalButtons/camera"},
         true},
    };
    return s;
}

// A button as it shows: its art's rectangle in screen pixels (origin bottom left).
struct Shown {
    std::string path;
    float x0, y0, x1, y1;
};

std::string path_of(const engine::Object& o) {
    return o.parent() ? path_of(*o.parent()) + "/" + o.name() : o.name();
}

bool is_within(const engine::Object* o, const engine::Object& ancestor) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// The buttons a tap can reach: active, under a UI camera, and not hidden under something else
// (a pop-up's frame, a folded fan-out's top button). A backdrop that fills the window is the
// pop-up's way out, not a target.
std::vector<Shown> shown_buttons(AppRig& app) {
    const engine::World& world = app.world();
    const engine::FrameSize f = app.backend().frame_size();
    const engine::ScreenHitTest* hits = world.service<engine::ScreenHitTest>();
    std::vector<Shown> out;
    for (ui::Button* b : world.find_all<ui::Button>()) {
        const engine::Object& o = b->object();
        const ui::Widget* w = o.get_component<ui::Widget>();
        const ui::UiRoot* root = w ? w->ui_root() : nullptr;
        const engine::Camera* cam = root ? root->camera() : nullptr;
        if (!cam || !o.active_in_hierarchy()) continue;
        const engine::Rect r = w->world_rect();
        const float z = o.position().z;
        const engine::Vec3 a = cam->world_to_screen_point({r.x, r.y, z});
        const engine::Vec3 c = cam->world_to_screen_point({r.x + r.width, r.y + r.height, z});
        Shown s{path_of(o), std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
        if (s.x0 <= 0.0f && s.y0 <= 0.0f && s.x1 >= f.width && s.y1 >= f.height) continue;
        const engine::Vec2 middle{(s.x0 + s.x1) / 2, (s.y0 + s.y1) / 2};
        const engine::Collider* hit = hits ? hits->collider_at(middle) : engine::topmost_collider_at(world, middle);
        if (!hit || !is_within(&hit->object(), o)) continue;
        out.push_back(std::move(s));
    }
    return out;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() + 1 && s.compare(s.size() - tail.size(), tail.size(), tail) == 0 &&
           s[s.size() - tail.size() - 1] == '/';
}

// The canvas's page on the screen (pixels from the bottom left), as the paper over it follows it.
engine::Rect page_on_screen(AppRig& app) {
    for (const PageFrame* frame : app.world().find_all<PageFrame>())
        if (frame->padding == 0.0f) return frame->PageOnScreen();
    return {};
}

// What is wrong with the screen as it shows now, one line a fault; empty when it is right.
std::vector<std::string> faults(AppRig& app, const Screen& screen) {
    const engine::FrameSize f = app.backend().frame_size();
    const bool upright = f.height > f.width;
    const float scale = std::min(f.width / 1280.0f, f.height / 800.0f);  // pixels per layout pixel
    const float min_button = upright ? kMinButtonShare * static_cast<float>(f.width) : kMinButton * scale;
    const float slack = 0.5f;
    const std::vector<Shown> shown = shown_buttons(app);
    std::vector<std::string> out;
    auto fault = [&](const std::string& what) { out.push_back(std::string(screen.name) + ": " + what); };
    for (const char* want : screen.must_show)
        if (std::none_of(shown.begin(), shown.end(), [&](const Shown& s) { return ends_with(s.path, want); }))
            fault(std::string(want) + " is not there to tap");
    const engine::Rect page = screen.page_clear ? page_on_screen(app) : engine::Rect{};
    if (screen.page_clear && !(page.width > 0.0f && page.height > 0.0f)) fault("the page is not there");
    if (screen.page_clear && upright) {
        const float share = page.width * page.height / (static_cast<float>(f.width) * static_cast<float>(f.height));
        std::ostringstream m;
        m << "the page is " << page.width << " x " << page.height << ", " << 100.0f * share << " % of the window";
        if (share < kMinPageShare || page.width < kMinPageWidth * static_cast<float>(f.width)) fault(m.str());
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Shown& s = shown[i];
        if (page.width > 0.0f && std::min(s.x1, page.xMax()) - std::max(s.x0, page.x) > slack &&
            std::min(s.y1, page.yMax()) - std::max(s.y0, page.y) > slack) {
            std::ostringstream m;
            m << s.path << " lies over the page [" << page.x << ", " << page.y << "] - [" << page.xMax() << ", "
              << page.yMax() << "]";
            fault(m.str());
        }
        if (s.x0 < -slack || s.y0 < -slack || s.x1 > f.width + slack || s.y1 > f.height + slack)
        {
            std::ostringstream m;
            m << s.path << " reaches out of the window: [" << s.x0 << ", " << s.y0 << "] - [" << s.x1 << ", " << s.y1 << "]";
            fault(m.str());
        }
        const float across = std::min(s.x1 - s.x0, s.y1 - s.y0);
        if (across < min_button - slack) {
            std::ostringstream m;
            m << s.path << " is " << across << " pixels across, less than " << min_button;
            fault(m.str());
        }
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& t = shown[j];
            if (std::min(s.x1, t.x1) - std::max(s.x0, t.x0) > slack && std::min(s.y1, t.y1) - std::max(s.y0, t.y0) > slack)
                fault(s.path + " overlaps " + t.path);
        }
    }
    return out;
}

class Layout : public ::testing::TestWithParam<engine::FrameSize> {};

TEST_P(Layout, EveryScreenShowsItsButtonsWholeLargeAndApart) {
    AppRig app(0, GetParam());
    app.step(30);
    const engine::FrameSize f = app.backend().frame_size();
    engine::Rect workspace_page;
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        for (const char* path : screen.presses) {
            ASSERT_TRUE(app.press(path));
            app.step(40);  // pop-ups, panels and the fan-out finish their tweens
        }
        for (const std::string& m : faults(app, screen)) ADD_FAILURE() << m;
        const std::string name = screen.name;
        if (name == "workspace") workspace_page = page_on_screen(app);
        if (name != "final") continue;
        // The finished picture stays where it was painted (where the final screen's buttons need
        // more room than the tools, as at 4:3, it only shrinks in place), and only the final
        // screen's buttons show: the tools are gone, the recent colours too.
        const engine::Rect final_page = page_on_screen(app);
        EXPECT_GE(final_page.x, workspace_page.x - 0.5f);
        EXPECT_GE(final_page.y, workspace_page.y - 0.5f);
        EXPECT_LE(final_page.xMax(), workspace_page.xMax() + 0.5f);
        EXPECT_LE(final_page.yMax(), workspace_page.yMax() + 0.5f);
        if (f.width * 10 >= f.height * 16 || f.height > f.width) {
            EXPECT_EQ(final_page, workspace_page);
        }
        for (const Shown& s : shown_buttons(app))
            EXPECT_NE(s.path.find("/Final/"), std::string::npos) << "final: " << s.path << " still shows";
    }
}

// A tablet turned upright on the workspace and back: the page takes the new room each time
// (upright, the portrait arrangement's) and comes back to where it was.
TEST(LayoutTurned, WorkspacePageFollowsTheRoomAsTheWindowTurns) {
    AppRig app(0, {1280, 800});
    app.step(30);
    const Screen* workspace = nullptr;
    for (const Screen& screen : screens()) {
        for (const char* path : screen.presses) {
            ASSERT_TRUE(app.press(path));
            app.step(40);
        }
        if (std::string(screen.name) == "workspace") {
            workspace = &screen;
            break;
        }
    }
    ASSERT_NE(workspace, nullptr);
    const engine::Rect landscape = page_on_screen(app);
    app.backend().set_size({800, 1280});
    app.step(5);
    for (const std::string& m : faults(app, *workspace)) ADD_FAILURE() << "upright: " << m;
    EXPECT_GE(page_on_screen(app).width, 800.0f * kMinPageWidth);
    app.backend().set_size({1280, 800});
    app.step(5);
    for (const std::string& m : faults(app, *workspace)) ADD_FAILURE() << "back: " << m;
    EXPECT_EQ(page_on_screen(app), landscape);
}

std::string shape_name(const ::testing::TestParamInfo<engine::FrameSize>& i) {
    return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
}

// A 16:10 tablet, 16:9, a wide phone, 4:3, a tablet and a phone held upright.
INSTANTIATE_TEST_SUITE_P(WindowShapes, Layout,
                         ::testing::Values(engine::FrameSize{1280, 800}, engine::FrameSize{1920, 1080},
                                           engine::FrameSize{2340, 1080}, engine::FrameSize{1024, 768},
                                           engine::FrameSize{800, 1280}, engine::FrameSize{1080, 1920}),
                         shape_name);

}  // namespace
}  // namespace chromble::test
