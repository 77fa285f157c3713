#pragma once
// AlbumThumbnails: small copies of the pictures saved into the album, made once and kept in a
// folder of the data folder (<album file name>, a PNG of at most kSide on its longer side), so
// a screen of cards never decodes a whole saved picture. Missing ones are made by a worker
// thread on request; the screen asks which became ready since it last looked.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace chromble {

class AlbumThumbnails {
public:
    static constexpr int kSide = 320;

    explicit AlbumThumbnails(std::filesystem::path cache_folder);
    ~AlbumThumbnails();
    AlbumThumbnails(const AlbumThumbnails&) = delete;
    AlbumThumbnails& operator=(const AlbumThumbnails&) = delete;

    std::filesystem::path cached_path(const std::filesystem::path& picture) const;
    // Queues the picture's thumbnail to be made unless it is cached or already queued.
    void request(const std::filesystem::path& picture);
    // The pictures whose thumbnails were made (or could not be) since the last call.
    std::vector<std::filesystem::path> take_finished();
    void wait_idle();

private:
    void run();

    std::filesystem::path folder_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::filesystem::path> queue_;
    std::vector<std::filesystem::path> finished_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace chromble
