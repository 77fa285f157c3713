#pragma once
// Items are named with their number ("01", "12"): a tap handler reads the number from the
// tapped object's name.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace chromble {

// The whole name as a decimal integer ("07" is 7, "-2" is -2); none for anything else, an
// empty name and an out-of-range number included.
inline std::optional<std::int32_t> ItemNumber(std::string_view name) {
    std::int32_t value = 0;
    const char* end = name.data() + name.size();
    auto [stop, error] = std::from_chars(name.data(), end, value);
    if (name.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace chromble
