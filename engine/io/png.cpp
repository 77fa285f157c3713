#include "engine/io/png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/io/file_write.h"

namespace engine {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Everything the libpng callbacks touch lives here, outside the frame that calls setjmp, so
// nothing with a destructor is skipped by a longjmp and nothing needs to be volatile.
struct ByteRange {
    std::size_t begin, end;
};

struct DecodeState {
    std::span<const std::uint8_t> bytes;
    bool stream_fault = false;      // libpng warned about the compressed stream: an error here
    char fault[200] = {};           // that warning
    std::vector<ByteRange> idat;    // where the compressed picture lies in `bytes`
    char message[256] = {};
    Image image;
    std::vector<png_bytep> rows;
    // Progress, as the callbacks report it.
    bool have_info = false;
    bool rows_done = false;         // the last row of the last pass has come
    bool ended = false;             // IEND read
    int last_pass = 0;              // the last pass that holds any pixels
    std::size_t idat_fed = 0;       // compressed picture bytes handed to libpng so far
    std::size_t idat_fed_at_rows_done = 0;
    std::size_t idat_cursor = 0;    // first IDAT range not wholly fed yet
};

struct EncodeState {
    std::vector<std::uint8_t> out;
    char message[256] = {};
    std::vector<png_const_bytep> rows;
};

// libpng requires an error handler not to return. The text is copied into the state's fixed buffer
// first, cut to 255 characters if longer, because decode_png reads it after the jump.
[[noreturn]] void on_decode_error(png_structp png, png_const_charp message) {
    auto* state = static_cast<DecodeState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message ? message : "");
    png_longjmp(png, 1);
}

[[noreturn]] void on_encode_error(png_structp png, png_const_charp message) {
    auto* state = static_cast<EncodeState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message ? message : "");
    png_longjmp(png, 1);
}

// Warnings (unknown profiles, odd but readable chunks) do not stop a picture from loading;
// anything wrong with the compressed picture does: a bad checksum or a damaged block after the
// last row reaches the reader only as a warning, and data beyond the last row as well.
void on_decode_warning(png_structp png, png_const_charp message) {
    if (!message) return;
    std::string_view text(message);
    for (std::string_view fault : {"IDAT", "compressed data", "image data", "ADLER", "zlib", "inflate"})
        if (text.find(fault) != text.npos) {
            auto* state = static_cast<DecodeState*>(png_get_error_ptr(png));
            if (!state->stream_fault) std::snprintf(state->fault, sizeof state->fault, "%s", message);
            state->stream_fault = true;
            return;
        }
}

void on_warning(png_structp, png_const_charp) {}

// What may follow the last row in the compressed picture: the end of the stream (a few bytes)
// and what an encoder's final flush leaves. More is data nobody asked for, and inflating it is
// how a small file ties up the decoder for seconds.
constexpr std::size_t kStreamEndSlack = 1024;
// Bytes handed to libpng at a time: the most it may inflate past the last row before the
// feeding stops, and few enough calls to cost nothing.
constexpr std::size_t kFeedBytes = 4096;

// The raw (filtered) bytes of the picture the header declares: one filter byte per row of
// each pass, then its pixels.
std::uint64_t declared_raw_bytes(png_uint_32 width, png_uint_32 height, int bit_depth, int color_type,
                                 bool interlaced) {
    const int channels = color_type == PNG_COLOR_TYPE_PALETTE  ? 1
                         : color_type == PNG_COLOR_TYPE_GRAY   ? 1
                         : color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : color_type == PNG_COLOR_TYPE_RGB    ? 3
                                                               : 4;
    const std::uint64_t bits = std::uint64_t(channels) * std::uint64_t(bit_depth);
    auto pass_bytes = [&](std::uint64_t w, std::uint64_t h) { return w == 0 || h == 0 ? 0 : h * (1 + (w * bits + 7) / 8); };
    if (!interlaced) return pass_bytes(width, height);
    std::uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) total += pass_bytes(PNG_PASS_COLS(width, pass), PNG_PASS_ROWS(height, pass));
    return total;
}

// A deflate stream holds at most its raw data plus five bytes per stored block of up to
// 65535 bytes, plus the zlib header and checksum: compressed data beyond that cannot be a
// picture of the declared size, and is refused before any of it is inflated.
std::uint64_t max_compressed_bytes(std::uint64_t raw) { return raw + 5 * (raw / 65535 + 1) + 6 + kStreamEndSlack; }

void write_to_memory(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<EncodeState*>(png_get_io_ptr(png));
    // A failed allocation must not unwind through libpng's C frames.
    try {
        state->out.insert(state->out.end(), data, data + length);
    } catch (...) {
        png_error(png, "out of memory");
    }
}

// libpng must be given a flush function along with a custom write function, as its default one
// expects a stdio file. Memory has nothing to flush.
void flush_nothing(png_structp) {}

// PNG stores its integers with the high byte first: 00 00 01 02 gives 258 on any machine.
std::uint32_t read_be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

struct ChunkScan {
    PngError error = PngError::None;
    std::string reason;
};

// Walks the chunk list and checks every chunk's CRC before libpng sees the data. libpng checks
// a chunk's CRC only after consuming it, so a damaged IDAT would otherwise surface as a
// compression error (or not at all, for chunks it skips).
// Ancillary chunks (text, profiles) over the chunk limit are refused here too: libpng skips
// some kinds unread, which no limit of its own covers.
// `idat` receives where the IDAT chunks' data lies.
ChunkScan scan_chunks(std::span<const std::uint8_t> bytes, const PngLimits& limits, std::vector<ByteRange>& idat) {
    std::size_t at = 8;
    for (std::size_t count = 0;; ++count) {
        if (count == limits.max_chunks)
            return {PngError::Corrupt, log::concat("corrupt: more than ", limits.max_chunks, " chunks")};
        if (bytes.size() - at < 8)
            return {PngError::Truncated, log::concat("truncated (no complete chunk header at byte ", at, ")")};
        std::uint32_t length = read_be32(bytes.data() + at);
        if (length > 0x7FFFFFFFu)
            return {PngError::Corrupt, log::concat("corrupt: chunk length ", length, " at byte ", at)};
        const std::uint8_t* type = bytes.data() + at + 4;
        std::string name(reinterpret_cast<const char*>(type), 4);
        for (char c : name)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                return {PngError::Corrupt, log::concat("corrupt: bad chunk type at byte ", at)};
        if (bytes.size() - at - 8 < std::size_t(length) + 4)
            return {PngError::Truncated, log::concat("truncated (", name, " chunk at byte ", at, " needs ",
                                                     std::size_t(length) + 12, " bytes, file ends after ",
                                                     bytes.size() - at, ")")};
        if (name[0] >= 'a' && name[0] <= 'z' && length > limits.max_chunk_bytes)
            return {PngError::Corrupt, log::concat("corrupt: ", name, " chunk at byte ", at, " holds ", length,
                                                   " bytes, over the limit of ", limits.max_chunk_bytes)};
        uLong crc = crc32(0L, type, length + 4);
        if (static_cast<std::uint32_t>(crc) != read_be32(type + 4 + length))
            return {PngError::BadCrc, log::concat("bad CRC in ", name, " chunk at byte ", at)};
        if (name == "IDAT" && length > 0) idat.push_back({at + 8, at + 8 + length});
        at += std::size_t(length) + 12;
        if (name == "IEND") return {};
    }
}

void on_info(png_structp png, png_infop info) {
    auto* s = static_cast<DecodeState*>(png_get_progressive_ptr(png));
    png_uint_32 width = 0, height = 0;
    int bit_depth = 0, color_type = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, &interlace, nullptr, nullptr);

    if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bit_depth == 16) png_set_scale_16(png);
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(color_type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) png_error(png, "unexpected row layout");
    s->last_pass = 0;
    if (interlace != PNG_INTERLACE_NONE)
        for (int pass = 0; pass < passes; ++pass)
            if (PNG_PASS_COLS(width, pass) > 0 && PNG_PASS_ROWS(height, pass) > 0) s->last_pass = pass;

    s->image.width = static_cast<int>(width);
    s->image.height = static_cast<int>(height);
    s->image.rgba.resize(s->image.byte_size());
    s->rows.resize(height);
    // Row 0 of the image is the bottom of the picture: the file's first row goes last.
    for (png_uint_32 y = 0; y < height; ++y) s->rows[y] = s->image.pixel(0, static_cast<int>(height - 1 - y));
    s->have_info = true;
}

void on_row(png_structp png, png_bytep row, png_uint_32 row_number, int pass) {
    auto* s = static_cast<DecodeState*>(png_get_progressive_ptr(png));
    if (row_number >= s->rows.size()) png_error(png, "row out of range");
    if (row) png_progressive_combine_row(png, s->rows[row_number], row);
    if (pass == s->last_pass && row_number + 1 == s->rows.size() && !s->rows_done) {
        s->rows_done = true;
        s->idat_fed_at_rows_done = s->idat_fed;
    }
}

void on_end(png_structp png, png_infop) { static_cast<DecodeState*>(png_get_progressive_ptr(png))->ended = true; }

// IDAT bytes within [from, to) of the file; slices come in file order, so a cursor over the
// IDAT list keeps this linear in the number of chunks.
std::size_t idat_bytes_in(DecodeState& s, std::size_t from, std::size_t to) {
    std::size_t n = 0;
    while (s.idat_cursor < s.idat.size() && s.idat[s.idat_cursor].end <= from) ++s.idat_cursor;
    for (std::size_t i = s.idat_cursor; i < s.idat.size() && s.idat[i].begin < to; ++i)
        n += std::min(s.idat[i].end, to) - std::max(s.idat[i].begin, from);
    return n;
}

[[noreturn]] void stream_error(png_structp png, DecodeState* s) {
    std::snprintf(s->message, sizeof s->message, "damaged or extra compressed data (%s)", s->fault);
    png_longjmp(png, 1);
}

// The frame that owns the setjmp: no locals with destructors, all state behind `s`.
// The file is fed to libpng's progressive reader a little at a time, so that inflating stops
// where the picture does: once the last row has come, at most the end of the stream may
// follow, and an error in the stream is an error wherever it lies.
bool run_decode(png_structp png, png_infop info, DecodeState* s, const PngLimits& limits) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_progressive_read_fn(png, s, on_info, on_row, on_end);
    png_set_user_limits(png, static_cast<png_uint_32>(limits.max_width),
                        static_cast<png_uint_32>(limits.max_height));
    png_set_chunk_malloc_max(png, limits.max_chunk_bytes);
    png_set_chunk_cache_max(png, 256);
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_benign_errors(png, 0);

    for (std::size_t at = 0; at < s->bytes.size() && !s->ended;) {
        const std::size_t n = std::min(kFeedBytes, s->bytes.size() - at);
        png_process_data(png, info, const_cast<png_bytep>(s->bytes.data() + at), n);
        s->idat_fed += idat_bytes_in(*s, at, at + n);
        at += n;
        if (s->stream_fault) stream_error(png, s);
        if (s->rows_done && s->idat_fed - s->idat_fed_at_rows_done > kStreamEndSlack + kFeedBytes)
            png_error(png, "extra compressed data after the last row");
    }
    if (s->stream_fault) stream_error(png, s);
    if (!s->have_info || !s->rows_done) png_error(png, "Not enough image data");
    if (!s->ended) png_error(png, "no end chunk");
    return true;
}

// Expects s->rows to hold one pointer per row, top row first, each to width * 4 bytes. As in
// run_decode, a libpng error jumps back to the setjmp and gives false.
bool run_encode(png_structp png, png_infop info, EncodeState* s, int width, int height,
                PngCompression compression) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, s, write_to_memory, flush_nothing);
    // Fast trades file size for speed with a low zlib level and one fixed filter instead of a
    // choice per row. The pixels are the same either way, since PNG is lossless.
    if (compression == PngCompression::Fast) {
        png_set_compression_level(png, 3);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The cast is there because libpng's signature takes non-const rows; writing only reads them.
    png_write_rows(png, const_cast<png_bytepp>(s->rows.data()), static_cast<png_uint_32>(height));
    png_write_end(png, info);
    return true;
}

// The one place where read failures are logged. check_png and file_failure build their own result
// types from its reason, so a failure gets one log line whichever way it is reported.
PngReadResult decode_failure(std::string_view name, PngError error, std::string reason) {
    log::warning("PNG: ", name, ": ", reason);
    PngReadResult result;
    result.error = error;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

std::string_view png_error_name(PngError error) {
    switch (error) {
        case PngError::None: return "no error";
        case PngError::CannotOpen: return "cannot open";
        case PngError::Empty: return "empty file";
        case PngError::FileTooLarge: return "file too large";
        case PngError::NotPng: return "not a PNG";
        case PngError::DimensionsTooLarge: return "dimensions too large";
        case PngError::Truncated: return "truncated";
        case PngError::BadCrc: return "bad CRC";
        case PngError::Corrupt: return "corrupt";
        case PngError::WriteFailed: return "write failed";
    }
    return "?";
}

namespace {

// Everything known without inflating: the signature, IHDR first with a size within the
// limits, every chunk whole with a good CRC, and no more compressed data than the declared
// picture can hold.
ChunkScan check_bytes(std::span<const std::uint8_t> bytes, const PngLimits& limits, std::vector<ByteRange>& idat,
                      std::uint32_t& width, std::uint32_t& height) {
    if (bytes.empty()) return {PngError::Empty, "empty file"};
    if (bytes.size() > limits.max_file_bytes)
        return {PngError::FileTooLarge,
                log::concat("file too large (", bytes.size(), " bytes, limit ", limits.max_file_bytes, ")")};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return {PngError::NotPng, "not a PNG file (bad signature)"};
    if (bytes.size() < 8 + 8 + 13 + 4) return {PngError::Truncated, "truncated (no complete IHDR chunk)"};
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0 || read_be32(bytes.data() + 8) != 13)
        return {PngError::Corrupt, "corrupt: no IHDR chunk first"};
    // Refuse oversized pictures from the header alone, before anything is allocated.
    width = read_be32(bytes.data() + 16);
    height = read_be32(bytes.data() + 20);
    if (width == 0 || height == 0 || width > std::uint32_t(limits.max_width) || height > std::uint32_t(limits.max_height))
        return {PngError::DimensionsTooLarge, log::concat("dimensions ", width, "x", height, " outside 1x1..",
                                                          limits.max_width, "x", limits.max_height)};
    if (ChunkScan scan = scan_chunks(bytes, limits, idat); scan.error != PngError::None) return scan;
    std::uint64_t compressed = 0;
    for (const ByteRange& r : idat) compressed += r.end - r.begin;
    const std::uint64_t raw = declared_raw_bytes(width, height, bytes[24], bytes[25], bytes[28] != 0);
    if (compressed > max_compressed_bytes(raw))
        return {PngError::Corrupt, log::concat("corrupt: extra compressed data (", compressed, " bytes for a ", width,
                                               "x", height, " picture of ", raw, " bytes)")};
    return {};
}

}  // namespace

PngCheckResult check_png(std::span<const std::uint8_t> bytes, std::string_view name, const PngLimits& limits) {
    PngCheckResult out;
    std::vector<ByteRange> idat;
    std::uint32_t w = 0, h = 0;
    if (ChunkScan scan = check_bytes(bytes, limits, idat, w, h); scan.error != PngError::None) {
        out.error = scan.error;
        out.reason = decode_failure(name, scan.error, std::move(scan.reason)).reason;
        return out;
    }
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return out;
}

PngReadResult decode_png(std::span<const std::uint8_t> bytes, std::string_view name, const PngLimits& limits) {
    DecodeState state;
    state.bytes = bytes;
    std::uint32_t w = 0, h = 0;
    if (ChunkScan scan = check_bytes(bytes, limits, state.idat, w, h); scan.error != PngError::None)
        return decode_failure(name, scan.error, std::move(scan.reason));

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, on_decode_error, on_decode_warning);
    if (!png) return decode_failure(name, PngError::Corrupt, "cannot create decoder");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return decode_failure(name, PngError::Corrupt, "cannot create decoder");
    }
    bool ok = run_decode(png, info, &state, limits);
    png_destroy_read_struct(&png, &info, nullptr);

    if (!ok) {
        std::string message = state.message;
        if (message.find("CRC") != std::string::npos)
            return decode_failure(name, PngError::BadCrc, "bad CRC: " + message);
        if (message.find("exceeds user limit") != std::string::npos)
            return decode_failure(name, PngError::DimensionsTooLarge, "dimensions too large: " + message);
        if (message.find("Not enough") != std::string::npos)
            return decode_failure(name, PngError::Truncated, "truncated: " + message);
        return decode_failure(name, PngError::Corrupt, "corrupt: " + message);
    }
    PngReadResult result;
    result.image = std::move(state.image);
    return result;
}

namespace {
PngFileBytes file_failure(std::string_view name, PngError error, std::string reason) {
    PngFileBytes out;
    out.error = error;
    out.reason = decode_failure(name, error, std::move(reason)).reason;
    return out;
}
}  // namespace

PngFileBytes read_png_file(const std::filesystem::path& path, const PngLimits& limits) {
    const std::string name = path.string();
    // Non-blocking, so that a FIFO in the way is refused below instead of hanging the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return file_failure(name, PngError::CannotOpen, std::string("cannot open: ") + std::strerror(errno));
    struct stat st {};
    // fstat asks about the file already opened, so the type and size checked here belong to the
    // same file that is read below, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return file_failure(name, PngError::CannotOpen, "cannot open: not a regular file");
    }
    if (st.st_size == 0) {
        ::close(fd);
        return file_failure(name, PngError::Empty, "empty file");
    }
    if (static_cast<std::uintmax_t>(st.st_size) > limits.max_file_bytes) {
        ::close(fd);
        return file_failure(name, PngError::FileTooLarge,
                              log::concat("file too large (", st.st_size, " bytes, limit ", limits.max_file_bytes, ")"));
    }
    // Sized from fstat, so bytes appended to the file after that are not read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        // read may return fewer bytes than asked, hence the loop. An interrupted call is retried,
        // while end of file or any other error ends the loop with what has arrived.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);  // a file that shrank while being read decodes as truncated
    PngFileBytes out;
    out.bytes = std::move(bytes);
    return out;
}

PngReadResult read_png(const std::filesystem::path& path, const PngLimits& limits) {
    PngFileBytes file = read_png_file(path, limits);
    // Already logged by read_png_file, so the error is only moved into the other result type.
    if (!file) {
        PngReadResult failed;
        failed.error = file.error;
        failed.reason = std::move(file.reason);
        return failed;
    }
    return decode_png(file.bytes, path.string(), limits);
}

std::vector<std::uint8_t> encode_png(std::span<const std::uint8_t> rgba, int width, int height,
                                     PngCompression compression) {
    // With both sides at most 65535, the byte count is at most about 17 billion, which fits a
    // 64-bit size_t.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
        log::warning("PNG: cannot encode a ", width, "x", height, " picture");
        return {};
    }
    const std::size_t stride = std::size_t(width) * 4;
    // An exact match is required because the row pointers below are computed from width and height
    // alone; a shorter buffer would be read past its end.
    if (rgba.size() != stride * std::size_t(height)) {
        log::warning("PNG: cannot encode: ", rgba.size(), " bytes for a ", width, "x", height, " picture");
        return {};
    }
    EncodeState state;
    state.rows.resize(std::size_t(height));
    // PNG wants the top row first while the input has it last, so the order is flipped by pointers
    // and no pixels are copied. With height 3, rows 0, 1 and 2 point at input rows 2, 1 and 0.
    for (int y = 0; y < height; ++y) state.rows[std::size_t(y)] = rgba.data() + stride * std::size_t(height - 1 - y);
    // Only a starting guess to save reallocations: a 100 x 100 picture has 40000 bytes and
    // reserves 11024. The vector still grows if the result is larger.
    state.out.reserve(rgba.size() / 4 + 1024);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, on_encode_error, on_warning);
    if (!png) {
        log::warning("PNG: cannot create encoder");
        return {};
    }
    png_infop info = png_create_info_struct(png);
    // If the info structure could not be created, run_encode is skipped and the write structure is
    // still destroyed below; state.message is then empty unless libpng reported an error.
    bool ok = info && run_encode(png, info, &state, width, height, compression);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) {
        log::warning("PNG: cannot encode: ", state.message);
        return {};
    }
    // out is a member of a local object, so a plain return would copy the whole file; the move
    // hands it over.
    return std::move(state.out);
}

PngWriteResult write_png(const std::filesystem::path& path, std::span<const std::uint8_t> rgba, int width,
                         int height) {
    std::vector<std::uint8_t> bytes = encode_png(rgba, width, height);
    // A finished PNG holds at least its signature, so an empty vector can only mean that encoding
    // failed. encode_png has logged the cause, and the existing file at path is left untouched.
    if (bytes.empty()) return {PngError::WriteFailed, "cannot encode"};
    FileWriteResult written = write_file_atomically(path, bytes);
    if (!written) {
        log::warning("PNG: ", path.string(), ": cannot write: ", written.reason);
        return {PngError::WriteFailed, written.reason};
    }
    return {};
}

}  // namespace engine
