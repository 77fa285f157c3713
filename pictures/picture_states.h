#pragma once
// PictureStates: the saved state of each of the child's pictures, one file per picture in a
// folder of the data folder (<stem>.state, with its thumbnail <stem>.png beside it).
//
// save() only hands the state over: a worker thread encodes it and writes it with the
// engine's safe file write, so a frame never waits for the disk, and a crash or kill at any
// moment leaves the previous file or the new one. A newer save of the same picture replaces
// one still waiting. load() sees what was handed over even before it is on disk.
//
// A file that cannot be read (truncated, corrupt) is set aside as <stem>.state.broken with one
// log line and the picture opens blank; one written by a newer version, or for a picture of
// another size, is left as it is and ignored with a log line. A failed write (a full disk)
// keeps the previous file and is logged once until a write succeeds again.
//
// All methods may be called from any thread; the destructor writes what still waits.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/io/image.h"
#include "pictures/picture_key.h"
#include "pictures/picture_state.h"

namespace chromble {

class PictureStates {
public:
    static constexpr int kThumbnailSide = 320;

    explicit PictureStates(std::filesystem::path folder);
    ~PictureStates();
    PictureStates(const PictureStates&) = delete;
    PictureStates& operator=(const PictureStates&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path state_path(const PictureKey& key) const;
    std::filesystem::path thumbnail_path(const PictureKey& key) const;

    // Hands a valid state over for writing; returns at once. An invalid state is logged and dropped.
    void save(const PictureKey& key, PictureState state);
    // The picture's state as last handed over or, failing that, as on disk; nullopt when there
    // is none or it cannot be used for a width x height canvas (see above).
    std::optional<PictureState> load(const PictureKey& key, int width, int height);
    // The picture starts over: its files go (after any write still waiting is dropped).
    void forget(const PictureKey& key);
    // True when the picture has a state, handed over or on disk.
    bool has_work(const PictureKey& key);
    // The picture's thumbnail (the child's colours under the outline, at most kThumbnailSide
    // on its longer side): made from a state still waiting, else read from its small file; empty
    // when there is none. Never decodes a whole picture from the disk.
    engine::Image thumbnail(const PictureKey& key);

    struct Work {
        PictureKey key;
        std::filesystem::file_time_type modified;
    };
    // Every picture with a state, newest first (those still waiting count as newest).
    std::vector<Work> works();

    // Waits until everything handed over is written (tests, benchmarks, the end of the run).
    void wait_idle();

    struct Counts {
        std::uint64_t written = 0;
        std::uint64_t failed = 0;
    };
    Counts counts();

private:
    struct Job {
        bool forget = false;
        std::shared_ptr<const PictureState> state;
        std::uint64_t order = 0;
    };

    void run();
    void carry_out(const PictureKey& key, const Job& job);
    std::optional<PictureState> read_file(const PictureKey& key, int width, int height);

    std::filesystem::path folder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<PictureKey, Job> waiting_;
    std::optional<std::pair<PictureKey, Job>> writing_;
    std::uint64_t next_order_ = 0;
    bool stopping_ = false;
    bool failing_ = false;  // the last write failed (logged once per run of failures)
    Counts counts_;
    std::thread worker_;
};

}  // namespace chromble
