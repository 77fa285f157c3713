/*
 * Turns PNG data into bottom-up RGBA images and back through libpng. Reading goes from
 * read_png_file to decode_png, which tests size, signature, dimensions and chunk CRCs before
 * run_decode lets libpng work; check_png makes similar tests and decompresses nothing. Writing
 * goes from write_png through encode_png to write_file_atomically. libpng reports errors by a long
 * jump, so a state object owned by the caller of run_decode or run_encode carries the buffers and
 * the message across it. Failures are logged and come back as a PngError with a reason, or as an
 * empty vector from encode_png.
 */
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
    std::size_t position = 0;
    // Set just before the read callback raises its error, so decode_png can report truncation
    // without relying on the message text.
    bool ran_out = false;
    bool extra_image_data = false;  // libpng found compressed data beyond the last row
    std::vector<ByteRange> idat;    // where the compressed picture lies in `bytes`
    char message[256] = {};
    Image image;
    std::vector<png_bytep> rows;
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
// data after the picture's last row does.
void on_decode_warning(png_structp png, png_const_charp message) {
    if (!message) return;
    std::string_view text(message);
    // The two cases are recognized by libpng's wording. Only a flag is set here; run_decode turns
    // it into an error once reading is done.
    if (text.find("Too much image data") != text.npos || text.find("Extra compressed data") != text.npos)
        static_cast<DecodeState*>(png_get_error_ptr(png))->extra_image_data = true;
}

void on_warning(png_structp, png_const_charp) {}

// Compressed bytes of the picture libpng has not read yet. Once every row is decoded only the
// end of the stream may be left (a few bytes); more is data nobody asked for, and inflating
// it is how a small file ties up the decoder for seconds.
std::size_t unread_image_data(const DecodeState& s) {
    std::size_t left = 0;
    // Ranges already passed add nothing, the one being read adds its rest, and later ones count
    // whole. With the position at 3000, ranges 100 to 5000 and 5012 to 6000 leave 2000 + 988 =
    // 2988 bytes.
    for (const ByteRange& r : s.idat)
        if (r.end > s.position) left += r.end - std::max(r.begin, s.position);
    return left;
}
constexpr std::size_t kStreamEndSlack = 1024;

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<DecodeState*>(png_get_io_ptr(png));
    // position never exceeds the size, so the subtraction cannot wrap, while position + length
    // could. png_error does not return, so the copy below runs only when enough bytes remain.
    if (length > state->bytes.size() - state->position) {
        state->ran_out = true;
        png_error(png, "unexpected end of data");
    }
    std::memcpy(out, state->bytes.data() + state->position, length);
    state->position += length;
}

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
    // Skips the signature. Callers have already checked that at least 8 bytes exist, which keeps
    // the unsigned subtraction below from wrapping; after that, each step moves on only past a
    // chunk that fits.
    std::size_t at = 8;
    while (true) {
        if (bytes.size() - at < 8)
            return {PngError::Truncated, log::concat("truncated (no complete chunk header at byte ", at, ")")};
        std::uint32_t length = read_be32(bytes.data() + at);
        // The PNG format limits a chunk length to 2^31 - 1.
        if (length > 0x7FFFFFFFu)
            return {PngError::Corrupt, log::concat("corrupt: chunk length ", length, " at byte ", at)};
        const std::uint8_t* type = bytes.data() + at + 4;
        std::string name(reinterpret_cast<const char*>(type), 4);
        for (char c : name)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                return {PngError::Corrupt, log::concat("corrupt: bad chunk type at byte ", at)};
        // The 8 header bytes are known to be there, so this asks for the data plus the 4-byte CRC.
        // Widening length to size_t first keeps the sum from wrapping at 32 bits.
        if (bytes.size() - at - 8 < std::size_t(length) + 4)
            return {PngError::Truncated, log::concat("truncated (", name, " chunk at byte ", at, " needs ",
                                                     std::size_t(length) + 12, " bytes, file ends after ",
                                                     bytes.size() - at, ")")};
        // A lowercase first letter marks a chunk as ancillary in PNG. Critical chunks such as IDAT
        // are not held to this limit.
        if (name[0] >= 'a' && name[0] <= 'z' && length > limits.max_chunk_bytes)
            return {PngError::Corrupt, log::concat("corrupt: ", name, " chunk at byte ", at, " holds ", length,
                                                   " bytes, over the limit of ", limits.max_chunk_bytes)};
        // The CRC covers the type and the data but not the length field, hence length + 4 bytes
        // starting at the type.
        uLong crc = crc32(0L, type, length + 4);
        if (static_cast<std::uint32_t>(crc) != read_be32(type + 4 + length))
            return {PngError::BadCrc, log::concat("bad CRC in ", name, " chunk at byte ", at)};
        if (name == "IDAT") idat.push_back({at + 8, at + 8 + length});
        // Length, type and CRC take 4 bytes each. An IHDR at byte 8 with 13 data bytes puts the
        // next chunk at 8 + 13 + 12 = 33.
        at += std::size_t(length) + 12;
        // The walk succeeds only by reaching IEND; bytes after it are not examined.
        if (name == "IEND") return {};
    }
}

// The frame that owns the setjmp: no locals with destructors, all state behind `s`.
bool run_decode(png_structp png, png_infop info, DecodeState* s, const PngLimits& limits) {
    // setjmp returns 0 on the first pass. A png_error raised by any later call jumps back here
    // with 1, and the decode ends as failed with the message in the state.
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_read_fn(png, s, read_from_memory);
    png_set_user_limits(png, static_cast<png_uint_32>(limits.max_width),
                        static_cast<png_uint_32>(limits.max_height));
    // These two bound what ancillary chunks can cost: the first the memory for one chunk, the
    // second how many of them libpng keeps.
    png_set_chunk_malloc_max(png, limits.max_chunk_bytes);
    png_set_chunk_cache_max(png, 256);
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bit_depth = 0, color_type = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, &interlace, nullptr, nullptr);

    // The transformations from here on bring every color type to 8-bit RGBA: palettes become RGB,
    // small gray depths grow to 8 bits, 16-bit samples are scaled down and gray is spread over
    // three channels. They must all be requested before png_read_update_info.
    if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bit_depth == 16) png_set_scale_16(png);
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Opaque alpha is added only if the file has neither an alpha channel nor a tRNS chunk; with
    // tRNS, the alpha was already requested above.
    if (!(color_type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Lets png_read_image run all the passes of an interlaced file over the same rows, which is
    // why the whole image is kept in memory.
    png_set_interlace_handling(png);
    // Makes the info structure describe the transformed rows, so the row size tested next is the
    // output size and not the file's.
    png_read_update_info(png, info);

    // The row pointers below are width * 4 bytes apart. A longer row would overwrite its neighbor
    // or run past the buffer, so any other size stops here.
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) png_error(png, "unexpected row layout");

    s->image.width = static_cast<int>(width);
    s->image.height = static_cast<int>(height);
    // byte_size works from width and height, so both must be set before this, and the buffer must
    // have its final size before pointers into it are taken.
    s->image.rgba.resize(s->image.byte_size());
    s->rows.resize(height);
    // Row 0 of the image is the bottom of the picture: the file's first row goes last.
    for (png_uint_32 y = 0; y < height; ++y) s->rows[y] = s->image.pixel(0, static_cast<int>(height - 1 - y));
    png_read_image(png, s->rows.data());
    // This must come before png_read_end, which reads on through the file and would move the
    // position past the data being counted.
    if (unread_image_data(*s) > kStreamEndSlack) png_error(png, "extra compressed data after the last row");
    png_read_end(png, nullptr);
    // A warning does not stop libpng, so the flag is tested after the last call that could set it.
    if (s->extra_image_data) png_error(png, "extra compressed data after the last row");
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

// Passing means the header and chunk structure are sound, not that the compressed data will
// decode, since nothing is inflated here.
PngCheckResult check_png(std::span<const std::uint8_t> bytes, std::string_view name, const PngLimits& limits) {
    PngCheckResult out;
    auto fail = [&](PngError error, std::string reason) {
        out.error = error;
        out.reason = decode_failure(name, error, std::move(reason)).reason;
        return out;
    };
    if (bytes.empty()) return fail(PngError::Empty, "empty file");
    if (bytes.size() > limits.max_file_bytes)
        return fail(PngError::FileTooLarge,
                    log::concat("file too large (", bytes.size(), " bytes, limit ", limits.max_file_bytes, ")"));
    // 8 signature bytes, 8 of chunk header and 13 of IHDR data make 29, so the fixed offsets read
    // below, up to byte 23, lie inside the input.
    if (bytes.size() < 8 + 8 + 13 || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return fail(PngError::NotPng, "not a PNG file (bad signature)");
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return fail(PngError::Corrupt, "corrupt: no IHDR chunk first");
    // Refuse oversized pictures from the header alone, before anything is allocated.
    const std::uint32_t w = read_be32(bytes.data() + 16), h = read_be32(bytes.data() + 20);
    // The comparison is unsigned, so a stored width of 0xFFFFFFFF counts as huge and not as -1.
    // Once it passes, both values fit the int fields set at the end.
    if (w == 0 || h == 0 || w > std::uint32_t(limits.max_width) || h > std::uint32_t(limits.max_height))
        return fail(PngError::DimensionsTooLarge, log::concat("dimensions ", w, "x", h, " outside 1x1..",
                                                              limits.max_width, "x", limits.max_height));
    // Filled only because scan_chunks needs somewhere to put the ranges; decode_png is the one
    // that uses them.
    std::vector<ByteRange> idat;
    if (ChunkScan scan = scan_chunks(bytes, limits, idat); scan.error != PngError::None)
        return fail(scan.error, std::move(scan.reason));
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return out;
}

PngReadResult decode_png(std::span<const std::uint8_t> bytes, std::string_view name, const PngLimits& limits) {
    if (bytes.empty()) return decode_failure(name, PngError::Empty, "empty file");
    if (bytes.size() > limits.max_file_bytes)
        return decode_failure(name, PngError::FileTooLarge,
                              log::concat("file too large (", bytes.size(), " bytes, limit ",
                                          limits.max_file_bytes, ")"));
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return decode_failure(name, PngError::NotPng, "not a PNG file (bad signature)");
    // Refuse oversized pictures from the header alone, before libpng allocates anything.
    if (bytes.size() >= 8 + 8 + 8 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        // Width and height follow the IHDR type at bytes 16 and 20. Input too short for them, or
        // with another chunk first, skips this test and is left to scan_chunks and libpng.
        std::uint32_t w = read_be32(bytes.data() + 16), h = read_be32(bytes.data() + 20);
        if (w == 0 || h == 0 || w > std::uint32_t(limits.max_width) || h > std::uint32_t(limits.max_height))
            return decode_failure(name, PngError::DimensionsTooLarge,
                                  log::concat("dimensions ", w, "x", h, " outside 1x1..", limits.max_width, "x",
                                              limits.max_height));
    }

    // Declared before the libpng structures and outlives them, because they keep a pointer to it
    // for the error and read callbacks.
    DecodeState state;
    state.bytes = bytes;
    if (ChunkScan scan = scan_chunks(bytes, limits, state.idat); scan.error != PngError::None)
        return decode_failure(name, scan.error, std::move(scan.reason));

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, on_decode_error, on_decode_warning);
    if (!png) return decode_failure(name, PngError::Corrupt, "cannot create decoder");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return decode_failure(name, PngError::Corrupt, "cannot create decoder");
    }
    bool ok = run_decode(png, info, &state, limits);
    // Runs after success and failure alike, so the reasons below can be built and returned without
    // further cleanup. The message and pixels belong to state and survive it.
    png_destroy_read_struct(&png, &info, nullptr);

    if (!ok) {
        std::string message = state.message;
        // The flag is tested first because it is certain; the cases after it go by words in
        // libpng's message, and a text that matches none of them is reported as Corrupt.
        if (state.ran_out)
            return decode_failure(name, PngError::Truncated,
                                  log::concat("truncated (data ends after ", bytes.size(), " bytes)"));
        if (message.find("CRC") != std::string::npos)
            return decode_failure(name, PngError::BadCrc, "bad CRC: " + message);
        if (message.find("exceeds user limit") != std::string::npos)
            return decode_failure(name, PngError::DimensionsTooLarge, "dimensions too large: " + message);
        if (message.find("Not enough image data") != std::string::npos)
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
