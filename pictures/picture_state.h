#pragma once
// PictureState: everything a child made of one picture — the canvas pixels (RGBA, row 0 at
// the bottom, as the canvas holds them), the background and paper chosen, and every sticker
// with its place — and its file form.
//
// File: "ChrPict\n", version, width, height, record size, pixel payload size (all 32-bit
// little-endian), the record (background, paper, stickers), the pixels packed with LZ4, and a
// CRC-32 of everything before it. Decoding checks every size against the limits before it
// allocates, so a truncated, corrupt or hostile file is refused, never half read.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace chromble {

struct PlacedSticker {
    std::string name;  // the sticker item's number ("07")
    float x = 0.0f;    // local position in the sticker layer
    float y = 0.0f;
    bool operator==(const PlacedSticker&) const = default;
};

struct PictureState {
    static constexpr int kMaxSide = 4096;
    static constexpr std::size_t kMaxStickers = 512;
    static constexpr std::size_t kMaxNameBytes = 16;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4
    std::string background;            // item number, empty for none
    std::string paper;
    std::vector<PlacedSticker> stickers;

    // Not stored: drawn over the pixels in the thumbnail (the outline the child sees on top of
    // the paint), same size as pixels, or null.
    std::shared_ptr<const std::vector<std::uint8_t>> overlay;

    // A size within the limits, pixels of that size, item names the catalog could have made.
    bool valid() const;
};

// Item names go into asset paths ("Stickers/" + name): digits and letters only.
bool is_item_name(std::string_view name);

enum class StateError { None, Truncated, Corrupt, NewerVersion, TooLarge };
std::string_view state_error_name(StateError error);

struct DecodedState {
    PictureState state;
    StateError error = StateError::None;
    std::string reason;
    explicit operator bool() const { return error == StateError::None; }
};

inline constexpr std::uint32_t kStateVersion = 1;

// What a file's first bytes say, when they are a state's: enough to judge whether it is for
// this app and this picture before reading the rest.
struct StateHeader {
    static constexpr std::size_t kBytes = 20;
    std::uint32_t version = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
std::optional<StateHeader> peek_state_header(std::span<const std::uint8_t> bytes);

// A checksum of what the child sees of a state (pixels and decorations): equal states, equal
// signatures, so a second save of an unchanged picture can be told apart without comparing.
std::uint32_t picture_signature(const PictureState& state);

// The file bytes of a valid state; empty for an invalid one.
std::vector<std::uint8_t> encode_state(const PictureState& state);
DecodedState decode_state(std::span<const std::uint8_t> bytes);
// The most bytes a file of a width x height picture can take (the bound the reader applies).
std::size_t max_state_bytes(int width, int height);

// The thumbnail of a state: the overlay blended over the pixels, box-averaged down so the
// longer side is at most max_side. RGBA, row 0 at the bottom; size in width/height.
struct Thumbnail {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};
Thumbnail make_thumbnail(const PictureState& state, int max_side);

}  // namespace chromble
