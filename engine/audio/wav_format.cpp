/*
 * Reads a WAV header by walking its chunks, and writes a minimal 16-bit PCM file. The reader goes
 * from chunk to chunk until it meets the samples, checking each size against the bytes that
 * remain; the fmt chunk must come first because its block size turns the data size into a frame
 * count. The writer emits one fmt and one data chunk through the put helpers, which mirror the
 * read helpers' byte order.
 */
#include "engine/audio/wav_format.h"

#include <cstring>

namespace engine {

namespace {

// Built from single bytes, so it works for any host byte order and alignment: 44 AC 00 00 gives
// 44100.
std::uint32_t read_u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t read_u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
bool tag_is(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_tag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

constexpr std::uint16_t format_pcm = 1;
constexpr std::uint16_t format_float = 3;
constexpr std::uint16_t format_extensible = 0xFFFE;

}  // namespace

AudioFormatResult read_wav_format(std::span<const std::uint8_t> bytes) {
    AudioFormatResult result;
    // Clears the format too, so a refusal after a valid fmt chunk does not return half a result.
    auto fail = [&](const char* why) {
        result.error = why;
        result.format = {};
        return result;
    };
    if (bytes.size() < 12 || !tag_is(bytes.data(), "RIFF") || !tag_is(bytes.data() + 8, "WAVE"))
        return fail("not a RIFF WAVE file");

    bool have_format = false;
    int bits = 0;
    int block_align = 0;
    std::size_t pos = 12;
    while (true) {
        // pos is at most bytes.size() here, so the subtraction cannot wrap. Fewer than 8 bytes
        // cannot hold a chunk's tag and size.
        if (bytes.size() - pos < 8) return fail(have_format ? "no data chunk" : "no fmt chunk");
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::uint32_t size = read_u32(chunk + 4);
        const std::size_t body = pos + 8;
        // Compares with the space left instead of adding size to body, so a huge size cannot
        // overflow the sum.
        if (size > bytes.size() - body) return fail("truncated");

        if (tag_is(chunk, "fmt ")) {
            if (size < 16) return fail("fmt chunk too short");
            const std::uint8_t* f = bytes.data() + body;
            std::uint16_t tag = read_u16(f);
            result.format.channels = read_u16(f + 2);
            // A rate too large for int turns negative and fails the range check below.
            result.format.sample_rate = static_cast<int>(read_u32(f + 4));
            block_align = read_u16(f + 12);
            bits = read_u16(f + 14);
            if (tag == format_extensible) {
                if (size < 40) return fail("extensible fmt chunk too short");
                tag = read_u16(f + 24);  // first two bytes of the sub-format GUID
            }
            const bool pcm = tag == format_pcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool flt = tag == format_float && (bits == 32 || bits == 64);
            if (!pcm && !flt) return fail("unsupported encoding (only PCM and float)");
            if (result.format.channels < 1 || result.format.channels > 8) return fail("bad channel count");
            if (result.format.sample_rate < 1000 || result.format.sample_rate > 384000)
                return fail("bad sample rate");
            // For 16-bit stereo this must be 2 * 16 / 8 = 4. With the checks above it also ensures
            // block_align is not zero, which the division in the data branch relies on.
            if (block_align != result.format.channels * bits / 8) return fail("bad block alignment");
            have_format = true;
        } else if (tag_is(chunk, "data")) {
            if (!have_format) return fail("data chunk before fmt chunk");
            // Rounds down to whole frames: 10 bytes at 4 per frame give 2, and 3 bytes give 0,
            // which is refused.
            result.format.frame_count = size / static_cast<std::uint32_t>(block_align);
            if (result.format.frame_count == 0) return fail("no samples");
            return result;
        }
        // Chunks are padded to an even size.
        pos = body + size + (size & 1u);
        // An odd-sized last chunk without its padding byte puts pos one past the end; stopping
        // here protects the subtraction at the top of the loop.
        if (pos > bytes.size()) return fail(have_format ? "no data chunk" : "no fmt chunk");
    }
}

std::vector<std::uint8_t> encode_wav_pcm16(std::span<const std::int16_t> samples, int channels,
                                           int sample_rate) {
    // Also keeps the division below from dividing by zero.
    if (channels < 1) channels = 1;
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    // Five samples in stereo make 2 frames and 8 bytes; the fifth is left out.
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(frames * channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // Counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the data
    // chunk's header, then the samples.
    put_u32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, format_pcm);
    put_u16(out, static_cast<std::uint16_t>(channels));
    put_u32(out, static_cast<std::uint32_t>(sample_rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    put_u32(out, static_cast<std::uint32_t>(sample_rate * channels * 2));
    put_u16(out, static_cast<std::uint16_t>(channels * 2));
    put_u16(out, 16);
    put_tag(out, "data");
    put_u32(out, data_bytes);
    // The cast keeps the bit pattern, so -1 is written as FF FF. Two bytes per sample keep the
    // chunk even, so no padding is needed.
    for (std::size_t i = 0; i < frames * channels; ++i) put_u16(out, static_cast<std::uint16_t>(samples[i]));
    return out;
}

}  // namespace engine
