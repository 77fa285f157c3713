/*
 * Packs a picture into the bytes of its file, reads such bytes back, and derives a checksum and a
 * thumbnail from a picture. encode_state lays down header, record and pixels in the order in which
 * decode_state takes them apart, through helpers that mirror each other, so a changed field has to
 * change on both sides. PictureState::valid() guards encoding and thumbnails, while decoding tests
 * each number as it comes to it. The functions share constants but no changing state.
 */
#include "pictures/picture_state.h"

#include <lz4.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace chromble {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic{'C', 'h', 'r', 'P', 'i', 'c', 't', '\n'};
constexpr std::size_t kHeaderBytes = kMagic.size() + 5 * 4;
// Roomy for a valid record: two names of at most 1 + 16 bytes, a 4-byte count and 512 stickers of
// at most 17 + 8 bytes come to 34 + 4 + 12800 = 12838 bytes.
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

// Low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t get32(const std::uint8_t* p) {
    // Each byte is widened to 32 bits before its shift; as a plain int, a top byte of 128 or more
    // would be shifted into the sign bit.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void put_name(std::vector<std::uint8_t>& out, const std::string& name) {
    out.push_back(static_cast<std::uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

void put_float(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    put32(out, bits);
}

// Every name carries its length in one byte, enough for the 16 that valid() allows, and the
// stickers carry their count. With no names and no stickers the record is 1 + 1 + 4 = 6 bytes.
std::vector<std::uint8_t> encode_record(const PictureState& state) {
    std::vector<std::uint8_t> out;
    put_name(out, state.background);
    put_name(out, state.paper);
    put32(out, static_cast<std::uint32_t>(state.stickers.size()));
    for (const PlacedSticker& s : state.stickers) {
        put_name(out, s.name);
        put_float(out, s.x);
        put_float(out, s.y);
    }
    return out;
}

// Reads the record; false on anything encode_record does not make.
class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool name(std::string& out) {
        if (at_ >= bytes_.size()) return false;
        const std::size_t n = bytes_[at_++];
        // Compared with what is left before a byte is taken: if the length says 3 and two bytes
        // remain, the read fails.
        if (n > PictureState::kMaxNameBytes || bytes_.size() - at_ < n) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        // Empty passes, since background and paper may be absent; decode_record turns it down for
        // a sticker.
        return out.empty() || is_item_name(out);
    }
    bool u32(std::uint32_t& out) {
        if (bytes_.size() - at_ < 4) return false;
        out = get32(bytes_.data() + at_);
        at_ += 4;
        return true;
    }
    bool real(float& out) {
        std::uint32_t bits = 0;
        if (!u32(bits)) return false;
        std::memcpy(&out, &bits, 4);
        return out == out && out > -1e6f && out < 1e6f;  // finite, on or near the page
    }
    bool done() const { return at_ == bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    // Never passes bytes_.size(): each read checks what is left before it moves on, so
    // bytes_.size() - at_ cannot wrap below zero.
    std::size_t at_ = 0;
};

// On false, state may be partly filled; decode_state then drops it.
bool decode_record(std::span<const std::uint8_t> bytes, PictureState& state) {
    RecordReader r(bytes);
    std::uint32_t count = 0;
    if (!r.name(state.background) || !r.name(state.paper) || !r.u32(count) || count > PictureState::kMaxStickers)
        return false;
    state.stickers.resize(count);
    for (PlacedSticker& s : state.stickers)
        if (!r.name(s.name) || s.name.empty() || !r.real(s.x) || !r.real(s.y)) return false;
    // Bytes left over mean that the header's record size and the record's contents disagree.
    return r.done();
}

// x / 255 for x up to 255 * 255, as the compiler's division gives it.
inline unsigned div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// One row of the thumbnail's picture: the paint under the outline's colour by the outline's
// alpha, and the larger of the two alphas. The writer makes a thumbnail every second while
// the child paints; on SSE2 two pixels go at once.
void mix_under_outline(const std::uint8_t* paint, const std::uint8_t* over, std::uint16_t* out, std::size_t pixels) {
    // Both loops use the same formula, so the result does not depend on SSE2. Each product is
    // rounded down on its own: paint 100 under outline 100 at alpha 128 gives 50 + 49 = 99. The
    // sum stays within 255, as its parts are at most a and 255 - a.
    std::size_t x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), one = _mm_set1_epi16(1);
    const __m128i alpha_lanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    for (; x + 2 <= pixels; x += 2) {
        const __m128i p = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(paint + 4 * x)), zero);
        const __m128i o = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(over + 4 * x)), zero);
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(o, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        // div255 in 16-bit lanes: for the largest product, 65025 + 1 + 254 = 65280 still fits. The
        // shifts are logical, so products above 32767 are not taken for negative numbers.
        const auto div = [&](__m128i v) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
        };
        const __m128i colour = _mm_add_epi16(div(_mm_mullo_epi16(o, a)), div(_mm_mullo_epi16(p, _mm_sub_epi16(full, a))));
        const __m128i alpha = _mm_max_epi16(a, p);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x),
                         _mm_or_si128(_mm_and_si128(alpha_lanes, alpha), _mm_andnot_si128(alpha_lanes, colour)));
    }
#endif
    for (; x < pixels; ++x) {
        const std::size_t i = 4 * x;
        const unsigned a = over[i + 3];
        for (int c = 0; c < 3; ++c) out[i + c] = static_cast<std::uint16_t>(div255(over[i + c] * a) + div255(paint[i + c] * (255 - a)));
        out[i + 3] = static_cast<std::uint16_t>(std::max<unsigned>(a, paint[i + 3]));
    }
}

// The largest picture, 4096 x 4096, takes 67108864 bytes, which also fits the int that LZ4 wants.
std::size_t pixel_bytes(int width, int height) { return static_cast<std::size_t>(width) * height * 4; }

bool side_ok(std::uint32_t side) { return side >= 1 && side <= PictureState::kMaxSide; }

std::uint32_t crc_of(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most uInt bytes per call.
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1u << 30);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
        at += n;
    }
    return static_cast<std::uint32_t>(crc);
}

DecodedState failed(StateError error, std::string reason) {
    DecodedState out;
    out.error = error;
    out.reason = std::move(reason);
    return out;
}

}  // namespace

bool is_item_name(std::string_view name) {
    if (name.empty() || name.size() > PictureState::kMaxNameBytes) return false;
    // Plain ranges rather than isalnum, which depends on the locale and must not be given a
    // negative char. Dots and slashes fail, so a name stays a single path component.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

bool PictureState::valid() const {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    if (pixels.size() != pixel_bytes(width, height) || stickers.size() > kMaxStickers) return false;
    if ((!background.empty() && !is_item_name(background)) || (!paper.empty() && !is_item_name(paper))) return false;
    // make_thumbnail reads the overlay at the pixels' own offsets, so it has to be just as large.
    if (overlay && overlay->size() != pixels.size()) return false;
    return std::all_of(stickers.begin(), stickers.end(), [](const PlacedSticker& s) { return is_item_name(s.name); });
}

std::string_view state_error_name(StateError error) {
    switch (error) {
        case StateError::None: return "ok";
        case StateError::Truncated: return "truncated";
        case StateError::Corrupt: return "corrupt";
        case StateError::NewerVersion: return "written by a newer version";
        case StateError::TooLarge: return "too large";
    }
    return "unknown";
}

std::optional<StateHeader> peek_state_header(std::span<const std::uint8_t> bytes) {
    // The 20 bytes end after the height, 8 short of the full header. The values come back
    // unchecked; the caller has to judge them.
    if (bytes.size() < StateHeader::kBytes || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return std::nullopt;
    const std::uint8_t* h = bytes.data() + kMagic.size();
    return StateHeader{get32(h), get32(h + 4), get32(h + 8)};
}

// LZ4's worst case is n + n / 255 + 16 bytes. For 100 x 100 pixels that is 40000 + 156 + 16 =
// 40172; with 28 for the header, 65536 for the record and 4 for the CRC the limit is 105740.
std::size_t max_state_bytes(int width, int height) {
    const int packed = LZ4_compressBound(static_cast<int>(pixel_bytes(width, height)));
    return kHeaderBytes + kMaxRecordBytes + static_cast<std::size_t>(packed) + 4;
}

// crc32_combine gives the checksum of size, record and pixels laid end to end without copying them
// together. The size counts because a 2 x 3 and a 3 x 2 picture can hold the same bytes. The
// overlay stays out.
std::uint32_t picture_signature(const PictureState& state) {
    const std::vector<std::uint8_t> record = encode_record(state);
    const std::uint32_t size[2] = {static_cast<std::uint32_t>(state.width), static_cast<std::uint32_t>(state.height)};
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(size), sizeof size);
    crc = crc32(crc, record.data(), static_cast<uInt>(record.size()));
    return static_cast<std::uint32_t>(crc32_combine(crc, crc_of(state.pixels), static_cast<z_off_t>(state.pixels.size())));
}

std::vector<std::uint8_t> encode_state(const PictureState& state) {
    if (!state.valid()) return {};
    const std::vector<std::uint8_t> record = encode_record(state);
    const int raw = static_cast<int>(state.pixels.size());
    // LZ4 wants room for the worst case, about the picture's size, and writes only what it
    // packs: the room is left unwritten (a zero-filled one would be resident at every save).
    const int bound = LZ4_compressBound(raw);
    const std::unique_ptr<char[]> room(new char[static_cast<std::size_t>(bound)]);
    const int packed = LZ4_compress_default(reinterpret_cast<const char*>(state.pixels.data()), room.get(), raw, bound);
    if (packed <= 0) return {};
    std::vector<std::uint8_t> out(kHeaderBytes);
    out.reserve(kHeaderBytes + record.size() + static_cast<std::size_t>(packed) + 4);
    std::copy(kMagic.begin(), kMagic.end(), out.begin());
    out.insert(out.end(), record.begin(), record.end());
    out.insert(out.end(), room.get(), room.get() + packed);
    std::vector<std::uint8_t> header;
    put32(header, kStateVersion);
    put32(header, static_cast<std::uint32_t>(state.width));
    put32(header, static_cast<std::uint32_t>(state.height));
    put32(header, static_cast<std::uint32_t>(record.size()));
    put32(header, static_cast<std::uint32_t>(packed));
    std::copy(header.begin(), header.end(), out.begin() + kMagic.size());
    // Has to come after the header is copied in, since the CRC covers it. crc_of runs over the
    // bytes before put32 appends its four.
    put32(out, crc_of(out));
    return out;
}

DecodedState decode_state(std::span<const std::uint8_t> bytes) {
    // Only the magic and the version are needed at first: a newer version may lay out the rest
    // differently, so its number is judged before any other field is read.
    if (bytes.size() < kMagic.size() + 4) return failed(StateError::Truncated, "shorter than its header");
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return failed(StateError::Corrupt, "not a picture state");
    const std::uint32_t version = get32(bytes.data() + kMagic.size());
    if (version > kStateVersion)
        return failed(StateError::NewerVersion, "version " + std::to_string(version) + ", this app reads up to " +
                                                    std::to_string(kStateVersion));
    if (version == 0) return failed(StateError::Corrupt, "version 0");
    if (bytes.size() < kHeaderBytes) return failed(StateError::Truncated, "shorter than its header");
    const std::uint8_t* h = bytes.data() + kMagic.size() + 4;
    const std::uint32_t width = get32(h), height = get32(h + 4), record = get32(h + 8), payload = get32(h + 12);
    if (!side_ok(width) || !side_ok(height))
        return failed(StateError::TooLarge, "a " + std::to_string(width) + " x " + std::to_string(height) + " picture");
    const std::size_t raw = pixel_bytes(static_cast<int>(width), static_cast<int>(height));
    if (record > kMaxRecordBytes || payload == 0 || payload > static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(raw))))
        return failed(StateError::Corrupt, "sizes out of bounds");
    // Both sizes are bounded by now, so the sum cannot overflow. A record of 6 and a payload of 9
    // make 28 + 6 + 9 + 4 = 47 bytes: 46 is truncated, 48 corrupt.
    const std::size_t total = kHeaderBytes + record + payload + 4;
    if (bytes.size() < total) return failed(StateError::Truncated, "ends early");
    if (bytes.size() > total) return failed(StateError::Corrupt, "bytes after its end");
    if (crc_of(bytes.first(total - 4)) != get32(bytes.data() + total - 4)) return failed(StateError::Corrupt, "bad CRC");

    DecodedState out;
    PictureState& state = out.state;
    state.width = static_cast<int>(width);
    state.height = static_cast<int>(height);
    if (!decode_record(bytes.subspan(kHeaderBytes, record), state)) return failed(StateError::Corrupt, "bad record");
    state.pixels.resize(raw);
    const int got = LZ4_decompress_safe(reinterpret_cast<const char*>(bytes.data() + kHeaderBytes + record),
                                        reinterpret_cast<char*>(state.pixels.data()), static_cast<int>(payload),
                                        static_cast<int>(raw));
    // A negative result means malformed LZ4 data; a smaller one would leave the end of the picture
    // unfilled.
    if (got != static_cast<int>(raw)) return failed(StateError::Corrupt, "bad pixel data");
    return out;
}

Thumbnail make_thumbnail(const PictureState& state, int max_side) {
    Thumbnail t;
    if (!state.valid() || max_side < 1) return t;
    // The longer side over max_side, rounded up: 1000 x 600 at 320 gives (1000 + 319) / 320 = 4
    // and a thumbnail of 250 x 150. Rounded down, 3 would leave a side of 333.
    const int step = std::max(1, (std::max(state.width, state.height) + max_side - 1) / max_side);
    t.width = std::max(1, state.width / step);
    t.height = std::max(1, state.height / step);
    t.rgba.resize(pixel_bytes(t.width, t.height));
    // Columns beyond the last whole block are left out: a width of 1023 at step 4 makes 255
    // blocks, so 1020 columns are used.
    const std::size_t used = static_cast<std::size_t>(t.width) * step * 4;  // of each row, in bytes
    // Without an overlay one row of zeros serves for every row: at alpha 0 mix_under_outline gives
    // back the paint unchanged.
    const std::vector<std::uint8_t> clear = state.overlay ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>(used);
    std::vector<std::uint16_t> mixed(used);
    std::vector<std::uint32_t> column_sums(used);  // a block's rows added up, per pixel
    const unsigned count = static_cast<unsigned>(step * step);
    for (int ty = 0; ty < t.height; ++ty) {
        std::fill(column_sums.begin(), column_sums.end(), 0u);
        for (int y = ty * step; y < ty * step + step; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * state.width * 4;
            mix_under_outline(state.pixels.data() + row, state.overlay ? state.overlay->data() + row : clear.data(),
                              mixed.data(), used / 4);
            for (std::size_t i = 0; i < used; ++i) column_sums[i] += mixed[i];
        }
        for (int tx = 0; tx < t.width; ++tx) {
            // 32 bits are enough: the largest block is 4096 x 4096, and 255 * 4096 * 4096 =
            // 4278190080 is below 4294967296.
            unsigned sum[4] = {0, 0, 0, 0};
            for (int x = tx * step; x < tx * step + step; ++x)
                for (int c = 0; c < 4; ++c) sum[c] += column_sums[static_cast<std::size_t>(x) * 4 + c];
            std::uint8_t* out = &t.rgba[(static_cast<std::size_t>(ty) * t.width + tx) * 4];
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(sum[c] / count);
        }
    }
    return t;
}

}  // namespace chromble
