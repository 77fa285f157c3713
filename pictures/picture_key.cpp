/*
 * Converts between picture numbers and file stems, strictly in both directions: stem refuses
 * invalid keys, and FromStem parses a name, then rebuilds it from the key and accepts only an
 * exact match.
 */
#include "pictures/picture_key.h"

#include <cstdio>

namespace chromble {

namespace {

bool in_range(int n) { return n >= 1 && n <= PictureKey::kMaxNumber; }

// Exactly `digits` decimal digits, taken off the front of text.
std::optional<int> take_number(std::string_view& text, std::size_t digits) {
    if (text.size() < digits) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        // Signs and spaces are refused too. Callers ask for at most four digits, so value stays
        // below 10000.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    text.remove_prefix(digits);
    return value;
}

// Two digits up to 99, four beyond: 7 becomes 07 and 100 becomes 0100.
std::size_t width_of(int n) { return n > 99 ? 4 : 2; }

}  // namespace

bool PictureKey::valid() const {
    if (kind == Kind::Draw) return category == 0 && in_range(picture);
    return in_range(category) && in_range(picture);
}

std::string PictureKey::stem() const {
    if (!valid()) return {};
    // The longest stem, colour-9999-9999, has 16 characters.
    char buffer[32];
    if (kind == Kind::Draw)
        std::snprintf(buffer, sizeof buffer, "draw-%04d", picture);
    else
        std::snprintf(buffer, sizeof buffer, "colour-%0*d-%0*d", static_cast<int>(width_of(category)), category,
                      static_cast<int>(width_of(picture)), picture);
    return buffer;
}

std::optional<PictureKey> PictureKey::FromStem(std::string_view stem) {
    const std::string_view original = stem;
    std::optional<PictureKey> key;
    if (stem.starts_with("draw-")) {
        stem.remove_prefix(5);
        if (auto page = take_number(stem, 4); page && stem.empty()) key = DrawPage(*page);
    } else if (stem.starts_with("colour-")) {
        stem.remove_prefix(7);
        const std::size_t dash = stem.find('-');
        if (dash == std::string_view::npos) return std::nullopt;
        std::string_view first = stem.substr(0, dash), second = stem.substr(dash + 1);
        // Length picks the width, so "0100" reads as 100. A three-digit part gives up two digits,
        // and the one left over fails the empty check.
        auto category = take_number(first, first.size() == 4 ? 4 : 2);
        auto picture = take_number(second, second.size() == 4 ? 4 : 2);
        // "colour-0007-07" still passes here as 7 and 7, but its stem is "colour-07-07", so the
        // comparison below rejects it.
        if (category && picture && first.empty() && second.empty()) key = Colour(*category, *picture);
    }
    // Only the one spelling stem() makes, so two files never name the same picture.
    if (key && key->valid() && key->stem() == original) return key;
    return std::nullopt;
}

}  // namespace chromble
