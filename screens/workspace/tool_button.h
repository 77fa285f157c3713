#pragma once
// ToolButton: one tool of the workspace's tool bar, declared by one entry under the bar: its
// object name (the pop-up it opens is named alike, and tests find it by it), its icon, the
// draw mode it selects or marks, and anything else a tap does. It makes its own round plate,
// icon and ring (a child named "Mark"), so an entry is a few lines; the bar's Grid gives it its
// place, and the page keeps clear of wherever the grid puts it.
//
// A tap opens the pop-up named like the button when `opens` is set, else selects `mode` when
// one is named; then it calls `onClick`. The ring shows while the canvas is in `mode` (a tool
// that opens a pop-up of that mode's choices too) or while colour number `colour` paints.
//
// A tool with showsColour carries a dot (a child named "Colour") in the colour that paints, so
// the child sees it without opening the palette.
//
// Scene fields: icon (texture), mode (a draw mode's name as kDrawModeNames gives it; empty for
// none), opens (bool), colour (colour number, 0 for none), showsColour (bool), onClick
// (bindings).
// Described method: Chosen (what a tap does).

#include <cstdint>
#include <optional>
#include <string>

#include "canvas/draw_mode.h"
#include "engine/core/asset.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "ui/bindings.h"

namespace engine {
class Texture2D;
}

namespace chromble {

class ToolButton : public engine::Component {
public:
    static constexpr const char* class_name = "ToolButton";
    static void describe(engine::ClassBuilder<ToolButton>& c);

    engine::AssetPtr<engine::Texture2D> icon;
    std::string mode;
    bool opens = false;
    std::int32_t colour = 0;
    bool showsColour = false;
    ui::Bindings onClick;

    void Chosen();
    // The draw mode named by `mode`; none when it is empty or names no mode (logged once, at
    // creation).
    std::optional<DrawMode> selects() const { return mode_; }
    // Shows the ring when this tool is the one in use.
    void ShowMark(DrawMode current, std::int32_t colourIndex);
    // The icon becomes `picture` (a chosen shape or pattern), tinted.
    void ShowIcon(const engine::AssetPtr<engine::Texture2D>& picture, engine::Color tint);
    // The dot of a tool that shows the colour in use.
    void ShowColour(engine::Color32 paint);

protected:
    void on_create() override;

private:
    std::optional<DrawMode> mode_;
};

}  // namespace chromble
