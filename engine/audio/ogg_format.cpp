/*
 * Lets libvorbisfile read a byte span as if it were a file, and takes the channel count, sample
 * rate and length from it. The read, seek and tell callbacks share a MemoryFile, whose position
 * stays between 0 and the span's size. read_ogg_format opens the stream, checks its facts and
 * releases the decoder state before returning.
 */
#include "engine/audio/ogg_format.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

size_t read_memory(void* out, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const std::size_t want = size * count;
    // pos never passes the end, so the subtraction cannot wrap; at the end n is 0, which the
    // library takes as end of file.
    const std::size_t n = std::min(want, f->bytes.size() - f->pos);
    std::memcpy(out, f->bytes.data() + f->pos, n);
    f->pos += n;
    return n / size;
}

int seek_memory(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(f->pos);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(f->bytes.size());
    else if (whence != SEEK_SET) return -1;
    const ogg_int64_t target = base + offset;
    // A target equal to the size is allowed, since the library seeks to the end to find the
    // length. A refused seek leaves pos as it was.
    if (target < 0 || target > static_cast<ogg_int64_t>(f->bytes.size())) return -1;
    f->pos = static_cast<std::size_t>(target);
    return 0;
}

long tell_memory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

}  // namespace

AudioFormatResult read_ogg_format(std::span<const std::uint8_t> bytes) {
    AudioFormatResult result;
    MemoryFile file{bytes, 0};
    // The close callback is null because the bytes belong to the caller.
    ov_callbacks callbacks{read_memory, seek_memory, nullptr, tell_memory};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
        result.error = "not an Ogg Vorbis file";
        return result;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1000 || info->rate > 384000) {
        result.error = "bad Vorbis header";
    } else if (frames <= 0) {
        result.error = "no samples";
    } else {
        result.format.channels = info->channels;
        result.format.sample_rate = static_cast<int>(info->rate);
        result.format.frame_count = frames;
    }
    // Must come after the last use of info, which points into vf.
    ov_clear(&vf);
    return result;
}

}  // namespace engine
