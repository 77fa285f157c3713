/*
 * Writes a finished RGBA frame as a PNG at a path built from a folder and a name, and clears away
 * the folders it made if the write fails. ScreenCapture queues names during a frame, then
 * write_pending passes each to CaptureWriter::write, which resolves the path, checks name and
 * frame, makes folders, encodes and places the file. Failures go through one helper that logs the
 * reason and returns it as a value.
 */
#include "engine/io/capture.h"

#include "engine/core/log.h"
#include "engine/io/file_write.h"
#include "engine/io/png.h"

namespace engine {

namespace fs = std::filesystem;

fs::path CaptureWriter::resolve(std::string_view name) const {
    if (naming_ == CaptureNaming::AppendToFolder && !folder_.empty()) {
        // Joined as text because operator/ would drop the folder for a name starting with '/'.
        // Folder "/data/app" and name "/../x.png" give "/data/app/../x.png".
        std::string text = folder_.string();
        if (!name.empty() && name.front() != '/' && text.back() != '/') text += '/';
        return fs::path(text + std::string(name));
    }
    fs::path p{std::string(name)};
    if (p.is_absolute() || folder_.empty()) return p;
    return folder_ / p;
}

namespace {
CaptureResult failed(fs::path path, CaptureError error, std::string reason) {
    log::warning("Capture: ", path.string(), ": ", reason);
    return {std::move(path), error, std::move(reason)};
}

// The folders a write makes on its way to the file, removed again if the file is not written.
class MadeFolders {
public:
    // Creates `folder` and whatever above it is missing.
    std::error_code make(const fs::path& folder) {
        std::error_code ec;
        // Walks up before anything is created, so made_ lists the absent folders, deepest first,
        // which is the order the destructor needs. symlink_status makes a dangling link count as
        // present.
        for (fs::path p = folder; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
            made_.push_back(p);
            // The root is its own parent, so the walk would not end without this.
            if (p == p.parent_path()) break;
        }
        fs::create_directories(folder, ec);
        return ec;
    }
    void keep() { made_.clear(); }
    // Deepest first; a folder something else has put a file in meanwhile stays.
    ~MadeFolders() {
        std::error_code ec;
        for (const fs::path& p : made_)
            if (fs::is_directory(fs::symlink_status(p, ec)) && fs::is_empty(p, ec)) fs::remove(p, ec);
    }

private:
    std::vector<fs::path> made_;
};
}  // namespace

namespace {
// "x.png" -> "x-<n>.png"; a name without extension gets the number at its end.
std::string numbered(const fs::path& path, int n) {
    const std::string stem = path.stem().string(), ext = path.extension().string();
    return stem + "-" + std::to_string(n) + ext;
}
}  // namespace

CaptureResult CaptureWriter::write(std::span<const std::uint8_t> rgba, int width, int height,
                                   std::string_view name, IfTaken if_taken) const {
    fs::path path = resolve(name);
    if (name.empty() || name.back() == '/' || path.filename() == "." || path.filename() == "..")
        return failed(path, CaptureError::BadName, "not a file name");
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4)
        return failed(path, CaptureError::BadFrame,
                      log::concat("bad frame: ", rgba.size(), " bytes for ", width, "x", height));

    std::error_code ec;
    // Lives until write returns: a return before keep() removes the folders made here if they are
    // still empty.
    MadeFolders folders;
    if (fs::path parent = path.parent_path(); !parent.empty() && !fs::is_directory(parent, ec)) {
        if (std::error_code made = folders.make(parent))
            return failed(path, CaptureError::WriteFailed, "cannot create folder: " + made.message());
    }
    std::vector<std::uint8_t> png = encode_png(rgba, width, height, PngCompression::Fast);
    if (png.empty()) return failed(path, CaptureError::WriteFailed, "cannot encode PNG");
    FileWriteResult written = write_new_file(path, png);
    // The existence test is the write itself, which never replaces: nothing races it.
    const fs::path asked = path;
    // Only a taken name leads to another try; a different error ends the loop. n runs from 2 to
    // 1000, and the PNG encoded above serves every try.
    for (int n = 2; written.error == FileWriteError::Exists && if_taken == IfTaken::NextFreeName &&
                    n <= max_free_name_tries;
         ++n) {
        // Numbered from the asked name, so the third try is "x-3.png", not "x-2-3.png".
        path = asked.parent_path() / numbered(asked, n);
        written = write_new_file(path, png);
    }
    if (written.error == FileWriteError::Exists)
        return failed(path, CaptureError::Exists, "already exists; not overwritten");
    if (!written) return failed(path, CaptureError::WriteFailed, written.reason);
    folders.keep();
    log::info("Capture: wrote ", path.string());
    return {std::move(path), CaptureError::None, {}};
}

std::vector<CaptureResult> ScreenCapture::write_pending(std::span<const std::uint8_t> rgba, int width, int height) {
    // Taken out of the member first, so a done callback that calls request() adds to the next
    // batch instead of changing the vector being looped over.
    std::vector<Request> pending = std::move(requests_);
    requests_.clear();
    std::vector<CaptureResult> results;
    results.reserve(pending.size());
    for (const Request& r : pending) {
        results.push_back(writer_.write(rgba, width, height, r.name, CaptureWriter::IfTaken::NextFreeName));
        if (r.done) r.done(results.back());
    }
    return results;
}

}  // namespace engine
