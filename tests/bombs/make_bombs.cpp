// Writes the hostile files the bomb tests feed the app: small on disk, huge or broken once
// decoded. Run by the test suite before those tests (nothing of this is kept in the repository).
// Usage: make_bombs OUT_FOLDER

#include <vorbis/vorbisenc.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void put_be32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}
void put_le32(Bytes& out, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(std::uint8_t(v >> s));
}
void put_le16(Bytes& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

void chunk(Bytes& png, const char* type, const Bytes& data) {
    put_be32(png, std::uint32_t(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    append(png, data);
    put_be32(png, std::uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

Bytes ihdr(std::uint32_t w, std::uint32_t h, bool interlaced) {
    Bytes d;
    put_be32(d, w);
    put_be32(d, h);
    d.insert(d.end(), {8, 6, 0, 0, std::uint8_t(interlaced ? 1 : 0)});  // 8-bit RGBA
    return d;
}

// A PNG around a zlib stream, the stream split into IDAT chunks of at most 1 MiB (the last
// `tail` bytes in one of their own, which a decoder reads only once the rows are done), and
// `empty_idats` empty IDAT chunks after them.
Bytes png_around(const Bytes& stream, std::uint32_t w, std::uint32_t h, bool interlaced = false,
                 bool junk_chunk_first = false, std::size_t empty_idats = 0, std::size_t tail = 0) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (junk_chunk_first) chunk(png, "abCd", {1, 2, 3});
    chunk(png, "IHDR", ihdr(w, h, interlaced));
    const std::size_t body = stream.size() - tail;
    for (std::size_t at = 0; at < body; at += 1u << 20)
        chunk(png, "IDAT", Bytes(stream.begin() + long(at), stream.begin() + long(std::min(body, at + (1u << 20)))));
    if (tail) chunk(png, "IDAT", Bytes(stream.end() - long(tail), stream.end()));
    for (std::size_t i = 0; i < empty_idats; ++i) chunk(png, "IDAT", {});
    chunk(png, "IEND", {});
    return png;
}

// Raw bytes of zeros compressed so that each mebibyte is an independent, identical block:
// gigabytes of inflated data cost a few kilobytes each in the file and nothing to make.
struct ZeroStream {
    Bytes head;   // zlib header + the first MiB
    Bytes block;  // any further MiB
};
ZeroStream zero_stream() {
    ZeroStream z;
    const Bytes mib(1u << 20, 0);
    Bytes out(1u << 20);
    z_stream s{};
    deflateInit(&s, 9);
    for (Bytes* target : {&z.head, &z.block}) {
        s.next_in = const_cast<Bytef*>(mib.data());
        s.avail_in = uInt(mib.size());
        s.next_out = out.data();
        s.avail_out = uInt(out.size());
        deflate(&s, Z_FULL_FLUSH);
        target->assign(out.begin(), out.end() - long(s.avail_out));
    }
    deflateEnd(&s);
    return z;
}

// zlib stream of `mib` MiB of zeros (rows and surplus alike), with the final empty block and
// the right Adler-32.
Bytes zeros(std::uint64_t mib) {
    static const ZeroStream z = zero_stream();
    Bytes out = z.head;
    for (std::uint64_t i = 1; i < mib; ++i) append(out, z.block);
    out.insert(out.end(), {0x03, 0x00});  // an empty final block with fixed codes
    // Adler-32 of n zero bytes: a stays 1, b is n mod 65521.
    const std::uint64_t n = mib << 20;
    put_be32(out, (std::uint32_t(n % 65521u) << 16) | 1u);
    return out;
}

// A stream of just the rows of a zeroed w x h RGBA picture, followed by `empty_blocks`
// 5-byte stored blocks that inflate to nothing, then (unless told otherwise) the final block
// and the right Adler-32.
Bytes rows_then_empty_blocks(std::uint32_t w, std::uint32_t h, std::size_t empty_blocks, bool final_block = true,
                             bool good_adler = true) {
    const Bytes raw(std::size_t(h) * (1 + 4 * std::size_t(w)), 0);
    Bytes out(compressBound(uLong(raw.size())) + 64);
    z_stream s{};
    deflateInit(&s, 9);
    s.next_in = const_cast<Bytef*>(raw.data());
    s.avail_in = uInt(raw.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FULL_FLUSH);  // ends byte-aligned, so stored blocks can follow
    out.resize(out.size() - s.avail_out);
    deflateEnd(&s);
    for (std::size_t i = 0; i < empty_blocks; ++i) out.insert(out.end(), {0x00, 0x00, 0x00, 0xff, 0xff});
    if (!final_block) return out;
    out.insert(out.end(), {0x03, 0x00});
    put_be32(out, std::uint32_t(adler32(1, raw.data(), uInt(raw.size()))) ^ (good_adler ? 0u : 0x00010000u));
    return out;
}

Bytes wav_8bit_mono(std::uint32_t rate, std::uint32_t file_bytes) {
    const std::uint32_t data = file_bytes - 44;
    Bytes w;
    w.insert(w.end(), {'R', 'I', 'F', 'F'});
    put_le32(w, 36 + data);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_le32(w, 16);
    put_le16(w, 1);
    put_le16(w, 1);
    put_le32(w, rate);
    put_le32(w, rate);
    put_le16(w, 1);
    put_le16(w, 8);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    put_le32(w, data);
    w.resize(file_bytes, 0x80);  // silence
    return w;
}

// Ogg Vorbis of `seconds` of silence, mono at 8 kHz, at the lowest quality: a few hundred
// kilobytes that promise minutes of sound.
Bytes ogg_silence(int seconds) {
    Bytes out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, 8000, -0.1f) != 0) return out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto take = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&os, &page)) take(page);
    const int step = 1024;
    for (long done = 0, total = long(seconds) * 8000; done <= total; done += step) {
        const int n = int(std::min<long>(step, total - done));
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            std::fill(buffer[0], buffer[0] + n, 0.0f);
        }
        vorbis_analysis_wrote(&vd, n);  // 0: the end
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) take(page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &page)) take(page);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool write(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) std::fprintf(stderr, "make_bombs: cannot write %s\n", path.c_str());
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bombs OUT_FOLDER\n");
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);
    // A 16 x 16 RGBA picture is 16 * 65 = 1040 bytes of rows; everything past them is surplus.
    bool ok = true;
    ok &= write(out / "surplus-1GiB.png", png_around(zeros(1024), 16, 16));
    ok &= write(out / "surplus-4GiB.png", png_around(zeros(4096), 16, 16));
    // A picture large enough that its surplus compresses to less than the picture: only
    // stopping at the last row catches it.
    ok &= write(out / "surplus-1GiB-large-picture.png", png_around(zeros(1024 + 5), 1024, 1024));
    ok &= write(out / "empty-blocks-3MiB-large-picture.png",
                png_around(rows_then_empty_blocks(1024, 1024, (3u << 20) / 5), 1024, 1024));
    ok &= write(out / "surplus-interlaced-256MiB.png", png_around(zeros(256), 5, 3, true));
    ok &= write(out / "bad-adler.png", png_around(rows_then_empty_blocks(64, 64, 0, true, false), 64, 64));
    Bytes bad_block = rows_then_empty_blocks(64, 64, 0, false);
    bad_block.insert(bad_block.end(), {0x07, 0x00, 0x00, 0x00});  // final block of the reserved type
    const Bytes bad_adler = rows_then_empty_blocks(64, 64, 0, true, false);
    const std::size_t many = (16u << 20) / 12;
    ok &= write(out / "bad-adler-late.png", png_around(bad_adler, 64, 64, false, false, 0, 6));
    ok &= write(out / "bad-adler-16MiB-of-chunks.png", png_around(bad_adler, 64, 64, false, false, many, 6));
    ok &= write(out / "bad-final-block.png", png_around(bad_block, 64, 64, false, false, 0, 4));
    ok &= write(out / "bad-final-block-16MiB-of-chunks.png", png_around(bad_block, 64, 64, false, false, many, 4));
    ok &= write(out / "bad-final-block-1000-chunks.png", png_around(bad_block, 64, 64, false, false, 1000, 4));
    ok &= write(out / "no-final-block.png", png_around(rows_then_empty_blocks(64, 64, 0, false), 64, 64));
    ok &= write(out / "empty-blocks-16MiB.png", png_around(rows_then_empty_blocks(16, 16, (16u << 20) / 5), 16, 16));
    ok &= write(out / "chunk-before-header.png", png_around(rows_then_empty_blocks(16, 16, 0), 16, 16, false, true));
    ok &= write(out / "wav-64MiB-8bit-mono-1000Hz.wav", wav_8bit_mono(1000, 64u << 20));
    ok &= write(out / "wav-8MiB-8bit-mono-1000Hz.wav", wav_8bit_mono(1000, 8u << 20));
    // Just over the longest clip allowed: an hour would take seconds to make.
    ok &= write(out / "ogg-11-minutes.ogg", ogg_silence(11 * 60));
    return ok ? 0 : 1;
}
