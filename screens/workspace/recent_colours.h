#pragma once
// RecentColours: the last few colours the child chose, as big swatches beside the tool bar, so
// going back to one is one tap without the palette. The swatches are the object's children,
// made at creation (hidden until there is a colour to show) and laid out by a Grid on the same
// object; the newest comes first, the colour in use and the eraser are not among them. Until
// the child has chosen that many, bright colours of the palette fill the row, so the row (and
// the page beside it) never changes shape.
//
// Scene fields: panel (the Coloring), count (swatches, default 3).
// Described method: Chosen (a swatch's tap; its argument is the swatch).

#include <cstdint>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "screens/workspace/coloring.h"

namespace chromble {

class RecentColours : public engine::Component {
public:
    static constexpr const char* class_name = "RecentColours";
    static void describe(engine::ClassBuilder<RecentColours>& c);

    engine::Ref<Coloring> panel;
    std::int32_t count = 3;

    // The colour in use now (0-based index into the app state's table); the one before it
    // becomes the newest recent colour.
    void Note(std::int32_t colourIndex);
    void Chosen(engine::Object* swatch);
    // What the swatches show, first to last (0-based colour indices).
    const std::vector<std::int32_t>& shown() const { return shown_; }

protected:
    void on_create() override;

private:
    void Show();

    std::vector<std::int32_t> recent_;  // newest first
    std::vector<std::int32_t> shown_;
    std::int32_t current_ = -1;
};

}  // namespace chromble
