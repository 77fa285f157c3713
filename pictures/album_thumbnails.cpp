/*
 * Turns saved pictures into small PNG files on one worker thread. request queues a path, run takes
 * it off and writes the copy, and take_finished hands over the paths dealt with. One mutex guards
 * the queue, the finished list and both flags; wake_ rouses the worker and idle_ whoever is in
 * wait_idle.
 */
#include "pictures/album_thumbnails.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/file_write.h"
#include "engine/io/png.h"
#include "pictures/picture_state.h"

namespace chromble {

namespace fs = std::filesystem;

AlbumThumbnails::AlbumThumbnails(fs::path cache_folder) : folder_(std::move(cache_folder)) {
    engine::remove_leftover_temporaries(folder_);  // of thumbnails whose write was killed
    // Started after the clean-up, so no temporary file of this worker can be taken for a leftover.
    worker_ = std::thread([this] { run(); });
}

AlbumThumbnails::~AlbumThumbnails() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();  // a thumbnail not made now is made the next time it is shown
    }
    wake_.notify_all();
    // A thumbnail already in progress is completed first, so destruction may wait for one decode
    // and write.
    worker_.join();
}

// Keyed by file name alone, so pictures of the same name in two folders would share one copy.
fs::path AlbumThumbnails::cached_path(const fs::path& picture) const { return folder_ / picture.filename(); }

void AlbumThumbnails::request(const fs::path& picture) {
    {
        std::lock_guard lock(mutex_);
        // A picture in progress has already left the queue, so a new request queues it again.
        if (std::find(queue_.begin(), queue_.end(), picture) != queue_.end()) return;
        queue_.push_back(picture);
    }
    wake_.notify_one();
}

std::vector<fs::path> AlbumThumbnails::take_finished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

void AlbumThumbnails::wait_idle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last picture leaves it before its thumbnail is made.
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

void AlbumThumbnails::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        const fs::path picture = queue_.front();
        queue_.pop_front();
        busy_ = true;
        // Decoding and writing run without the mutex, so request and take_finished need not wait
        // for them.
        lock.unlock();
        std::error_code ec;
        if (!fs::exists(cached_path(picture), ec)) {
            // The whole picture is decoded here, off the frame, once; cards read the small copy.
            engine::PngReadResult png = engine::read_png(picture);
            if (png) {
                PictureState whole;
                whole.width = png.image.width;
                whole.height = png.image.height;
                whole.pixels = std::move(png.image.rgba);
                const Thumbnail t = make_thumbnail(whole, kSide);
                const auto bytes = engine::encode_png(t.rgba, t.width, t.height, engine::PngCompression::Fast);
                fs::create_directories(folder_, ec);
                if (auto r = engine::write_file_atomically(cached_path(picture), bytes); !r)
                    engine::log::warning("Pictures: no thumbnail of ", picture.filename().string(), " (", r.reason, ")");
            }
        }
        lock.lock();
        busy_ = false;
        // A picture that was already cached is reported too, without being decoded.
        finished_.push_back(picture);
        if (queue_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace chromble
