/*
 * Keeps pictures on disk through one worker thread, with memory answering for the disk until a
 * write is done. save() and forget() put a job in waiting_ under the picture's key; run() moves
 * the oldest to writing_, and carry_out() does the file work. load(), has_work() and thumbnail()
 * look in waiting_, then writing_, then on disk, from newest to oldest. mutex_ guards the jobs,
 * the counts and the flags, while copying pixels, scaling and file access happen outside it.
 */
#include "pictures/picture_states.h"

#include <algorithm>
#include <fstream>

#include "engine/core/log.h"
#include "engine/io/file_write.h"
#include "engine/io/png.h"

namespace chromble {

namespace fs = std::filesystem;

namespace {

std::optional<std::vector<std::uint8_t>> read_bytes(const fs::path& path, std::size_t limit, std::string& why) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    if (size > limit) {
        why = "larger than a state can be";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that would not open fails here too, as does one that has shrunk since file_size. An
    // empty file gives an empty vector, which decode_state calls truncated.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        why = "cannot be read";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

PictureStates::PictureStates(fs::path folder) : folder_(std::move(folder)) {
    // A save killed before its rename leaves its temporary file; another instance's save in
    // progress keeps its own (it holds the lock).
    engine::remove_leftover_temporaries(folder_);
    worker_ = std::thread([this] { run(); });
}

PictureStates::~PictureStates() {
    {
        // Set under the mutex, so the worker cannot test stopping_, miss the notice and then sleep
        // on. join() lasts until run() has emptied waiting_.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

// works() turns this name back into a key, so the extension and stem it looks for must match.
fs::path PictureStates::state_path(const PictureKey& key) const { return folder_ / (key.stem() + ".state"); }
fs::path PictureStates::thumbnail_path(const PictureKey& key) const { return folder_ / (key.stem() + ".png"); }

void PictureStates::save(const PictureKey& key, PictureState state) {
    if (!key.valid() || !state.valid()) {
        engine::log::error("Pictures: a state that is not whole was not kept (", key.valid() ? key.stem() : "no picture", ")");
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A picture saved again replaces its entry and takes a new order number, which puts it at
        // the back of the queue. The state is moved in and const from here on, so the worker and
        // readers share it without a copy.
        waiting_[key] = Job{false, std::make_shared<const PictureState>(std::move(state)), next_order_++};
    }
    wake_.notify_one();
}

void PictureStates::forget(const PictureKey& key) {
    if (!key.valid()) return;
    {
        std::lock_guard lock(mutex_);
        // Replaces a save still waiting. One already being written runs to its end, and this job
        // then removes its files.
        waiting_[key] = Job{true, nullptr, next_order_++};
    }
    wake_.notify_one();
}

std::optional<PictureState> PictureStates::load(const PictureKey& key, int width, int height) {
    if (!key.valid()) return std::nullopt;
    std::shared_ptr<const PictureState> handed;
    {
        std::lock_guard lock(mutex_);
        const Job* job = nullptr;
        // waiting_ comes before writing_: a newer save may wait while an older one is being
        // written, and the newer one counts.
        if (auto it = waiting_.find(key); it != waiting_.end())
            job = &it->second;
        else if (writing_ && writing_->first == key)
            job = &writing_->second;
        if (job) {
            if (job->forget) return std::nullopt;
            handed = job->state;
        }
    }
    if (handed) {
        if (handed->width != width || handed->height != height) return std::nullopt;
        PictureState copy = *handed;
        // The file holds no overlay, so a state from memory is returned without one too.
        copy.overlay = nullptr;
        return copy;
    }
    return read_file(key, width, height);
}

std::optional<PictureState> PictureStates::read_file(const PictureKey& key, int width, int height) {
    const fs::path path = state_path(key);
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    const std::string name = path.filename().string();
    auto set_aside = [&](std::string_view why) {
        fs::path aside = path;
        aside += ".broken";
        std::error_code move_ec;
        fs::rename(path, aside, move_ec);
        engine::log::warning("Pictures: ", name, " ", why, "; set aside as ", aside.filename().string(),
                             ", the picture opens blank");
    };

    std::string why;
    auto bytes = read_bytes(path, max_state_bytes(width, height), why);
    if (!bytes) {
        // Too large for this canvas: another picture size or a newer version, if its header says so.
        std::ifstream in(path, std::ios::binary);
        // Only the first 20 bytes are read. A newer version or another size is ignored below; a
        // header that fits this canvas goes on to decode_state, which refuses so few bytes, and
        // the file is set aside.
        std::vector<std::uint8_t> head(StateHeader::kBytes);
        if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size())) ||
            !peek_state_header(head)) {
            set_aside(why);
            return std::nullopt;
        }
        bytes = std::move(head);
    }
    if (auto header = peek_state_header(*bytes)) {
        if (header->version > kStateVersion) {
            engine::log::warning("Pictures: ", name, " was written by a newer version (", header->version, "); ignored");
            return std::nullopt;
        }
        // A side of 0 or above 4096 is damage rather than another picture's size; such a file goes
        // on to decode_state, is refused and set aside.
        const bool sized = header->width >= 1 && header->height >= 1 && header->width <= PictureState::kMaxSide &&
                           header->height <= PictureState::kMaxSide;
        if (header->version == kStateVersion && sized &&
            (header->width != static_cast<std::uint32_t>(width) || header->height != static_cast<std::uint32_t>(height))) {
            engine::log::warning("Pictures: ", name, " is for a ", header->width, " x ", header->height, " picture, this one is ",
                                 width, " x ", height, "; ignored");
            return std::nullopt;
        }
    }
    DecodedState decoded = decode_state(*bytes);
    if (!decoded) {
        // Reached by a file of 12 to 19 bytes: too short for peek_state_header, long enough for
        // decode_state to find a newer version.
        if (decoded.error == StateError::NewerVersion) {
            engine::log::warning("Pictures: ", name, " ", decoded.reason, "; ignored");
            return std::nullopt;
        }
        set_aside(std::string(state_error_name(decoded.error)) + " (" + decoded.reason + ")");
        return std::nullopt;
    }
    // decoded.state is a member, so without std::move the return would copy the pixels.
    return std::move(decoded.state);
}

bool PictureStates::has_work(const PictureKey& key) {
    if (!key.valid()) return false;
    {
        std::lock_guard lock(mutex_);
        if (auto it = waiting_.find(key); it != waiting_.end()) return !it->second.forget;
        if (writing_ && writing_->first == key) return !writing_->second.forget;
    }
    std::error_code ec;
    return fs::exists(state_path(key), ec);
}

engine::Image PictureStates::thumbnail(const PictureKey& key) {
    if (!key.valid()) return {};
    std::shared_ptr<const PictureState> handed;
    {
        std::lock_guard lock(mutex_);
        if (auto it = waiting_.find(key); it != waiting_.end()) {
            if (it->second.forget) return {};
            handed = it->second.state;
        } else if (writing_ && writing_->first == key) {
            if (writing_->second.forget) return {};
            handed = writing_->second.state;
        }
    }
    if (handed) {
        Thumbnail t = make_thumbnail(*handed, kThumbnailSide);
        return engine::Image{t.width, t.height, std::move(t.rgba)};
    }
    std::error_code ec;
    if (!fs::exists(thumbnail_path(key), ec)) return {};
    engine::PngLimits limits;
    limits.max_width = limits.max_height = kThumbnailSide;
    limits.max_file_bytes = 4u << 20;
    engine::PngReadResult png = engine::read_png(thumbnail_path(key), limits);
    return png ? std::move(png.image) : engine::Image{};
}

std::vector<PictureStates::Work> PictureStates::works() {
    std::map<PictureKey, fs::file_time_type> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // Passes over the thumbnails and the files set aside, whose extension is .broken.
        if (p.extension() != ".state") continue;
        auto key = PictureKey::FromStem(p.stem().string());
        std::error_code time_ec;
        auto modified = it->last_write_time(time_ec);
        if (key && !time_ec) found[*key] = modified;
    }
    {
        std::lock_guard lock(mutex_);
        const auto now = fs::file_time_type::clock::now();
        auto apply = [&](const PictureKey& key, const Job& job) {
            if (job.forget)
                found.erase(key);
            else
                found[key] = now;
        };
        // The job being written is the older one, so it goes first: with a save in writing_ and a
        // forget in waiting_ the picture is added, then erased. The other way round it would be
        // listed again.
        if (writing_) apply(writing_->first, writing_->second);
        for (const auto& [key, job] : waiting_) apply(key, job);
    }
    std::vector<Work> out;
    out.reserve(found.size());
    for (const auto& [key, modified] : found) out.push_back({key, modified});
    // Pictures with equal times, such as those handed over, stay in the order of their keys.
    std::stable_sort(out.begin(), out.end(), [](const Work& a, const Work& b) { return a.modified > b.modified; });
    return out;
}

void PictureStates::wait_idle() {
    std::unique_lock lock(mutex_);
    // A job leaves waiting_ before its files are written, so an empty waiting_ alone does not mean
    // idle.
    idle_.wait(lock, [&] { return waiting_.empty() && !writing_; });
}

PictureStates::Counts PictureStates::counts() {
    std::lock_guard lock(mutex_);
    return counts_;
}

void PictureStates::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) break;  // stopping, and everything is written
        // The longest waiting first, so a picture painted without pause cannot hold others back.
        auto oldest = std::min_element(waiting_.begin(), waiting_.end(),
                                       [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
        // This and the erase happen under one lock, so readers find the job in one place or the
        // other. The copy shares the state.
        writing_.emplace(oldest->first, oldest->second);
        waiting_.erase(oldest);
        // carry_out() takes mutex_ itself and would deadlock if it were still held. writing_ can
        // be read without it here, as this thread alone changes it.
        lock.unlock();
        carry_out(writing_->first, writing_->second);
        lock.lock();
        writing_.reset();
        if (waiting_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

void PictureStates::carry_out(const PictureKey& key, const Job& job) {
    std::error_code ec;
    if (job.forget) {
        fs::remove(state_path(key), ec);
        fs::remove(thumbnail_path(key), ec);
        return;
    }
    const std::vector<std::uint8_t> bytes = encode_state(*job.state);
    // Done at each save, so a folder deleted meanwhile comes back. An error here is not looked at,
    // since the write below then fails and reports it.
    fs::create_directories(folder_, ec);
    engine::FileWriteResult written = bytes.empty() ? engine::FileWriteResult{engine::FileWriteError::WriteFailed, "cannot be encoded"}
                                                    : engine::write_file_atomically(state_path(key), bytes);
    if (written) {
        // The thumbnail is made only once its state is on disk, so a failed state write leaves the
        // old thumbnail with the old state.
        const Thumbnail thumb = make_thumbnail(*job.state, kThumbnailSide);
        const std::vector<std::uint8_t> png = engine::encode_png(thumb.rgba, thumb.width, thumb.height,
                                                                 engine::PngCompression::Fast);
        if (!png.empty()) written = engine::write_file_atomically(thumbnail_path(key), png);
    }
    // Three failures and then a success give one warning, one info line, and counts of 3 failed
    // and 1 written.
    std::lock_guard lock(mutex_);
    if (written) {
        ++counts_.written;
        if (failing_) engine::log::info("Pictures: keeping pictures works again (", key.stem(), ")");
        failing_ = false;
        return;
    }
    ++counts_.failed;
    if (!failing_)
        engine::log::warning("Pictures: cannot keep ", key.stem(), " in ", folder_.string(), " (", written.reason,
                             "); the state kept before stays, the child paints on");
    failing_ = true;
}

}  // namespace chromble
