#pragma once
// PictureKey: which of the child's pictures a saved state belongs to: a colour-mode picture
// (its category and picture numbers) or a draw-mode page (its page number). Its stem names the
// picture's files in the data folder, so it holds digits and a fixed word only.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace chromble {

struct PictureKey {
    enum class Kind { Colour, Draw };
    static constexpr int kMaxNumber = 9999;

    Kind kind = Kind::Colour;
    int category = 0;  // colour: 1-based category
    int picture = 0;   // colour: 1-based picture; draw: 1-based page

    static PictureKey Colour(int category, int picture) { return {Kind::Colour, category, picture}; }
    static PictureKey DrawPage(int page) { return {Kind::Draw, 0, page}; }

    // Numbers within 1..kMaxNumber (a draw page has no category).
    bool valid() const;
    // "colour-03-07", "draw-0001"; empty for an invalid key.
    std::string stem() const;
    // The key a stem names; nullopt for anything stem() does not make.
    static std::optional<PictureKey> FromStem(std::string_view stem);

    auto operator<=>(const PictureKey&) const = default;
};

}  // namespace chromble
