#pragma once
// Screen capture files: a finished frame (RGBA, row 0 at the bottom) written as a PNG under a
// name. The file appears complete or not at all, and an existing file is NEVER replaced.
//
// ScreenCapture is the World service the app talks to: request("x.png", done) during a frame;
// once the frame is drawn the runner hands the frame to write_pending(), which writes one file
// per request and tells each request's `done` how it went. A taken name gives way to the next
// free one ("x-2.png", "x-3.png", ...), so a picture is never dropped for its name.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class CaptureError {
    None,
    BadFrame,     // size not positive, or the buffer is not width * height * 4 bytes
    BadName,      // empty name, or a name that ends in a folder
    Exists,       // a file of that name is already there; it was left untouched
    WriteFailed,  // folder not creatable, disk full, ...; no partial file is left
};

struct CaptureResult {
    std::filesystem::path path;  // where the file went (or would have gone)
    CaptureError error = CaptureError::None;
    std::string reason;
    explicit operator bool() const { return error == CaptureError::None; }
};

// How a name becomes a path.
enum class CaptureNaming {
    // An absolute name stays as it is; a relative one is joined to the folder.
    Desktop,
    // Every name is appended to the folder as text, even one starting with '/': the device's
    // capture works that way, and gallery paths like "/../../../../DCIM/Album/x.png" rely on it.
    AppendToFolder,
};

class CaptureWriter {
public:
    // `folder` is where relative names land: the user's Pictures folder on the desktop, the
    // data folder on Android. Empty means the working folder.
    explicit CaptureWriter(std::filesystem::path folder = {}, CaptureNaming naming = CaptureNaming::Desktop)
        : folder_(std::move(folder)), naming_(naming) {}

    const std::filesystem::path& folder() const { return folder_; }
    void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }
    CaptureNaming naming() const { return naming_; }
    void set_naming(CaptureNaming naming) { naming_ = naming; }

    // The path `name` is written to (see CaptureNaming). The name is used as given: ".."
    // steps are resolved by the file system, not removed.
    std::filesystem::path resolve(std::string_view name) const;

    // What write does when the name is taken (a file, a folder or a symlink, never followed).
    enum class IfTaken { Refuse, NextFreeName };
    static constexpr int max_free_name_tries = 1000;

    // Encodes and writes the frame. Missing folders on the way are created. With NextFreeName a
    // taken "x.png" is written as "x-2.png", else "x-3.png", ...; the result's path says which.
    // On failure logs one warning "Capture: <path>: <reason>" and returns the error.
    CaptureResult write(std::span<const std::uint8_t> rgba, int width, int height, std::string_view name,
                        IfTaken if_taken = IfTaken::Refuse) const;

private:
    std::filesystem::path folder_;
    CaptureNaming naming_;
};

class ScreenCapture {
public:
    // Told once how a request went, right after its file was written or refused.
    using Done = std::function<void(const CaptureResult&)>;

    CaptureWriter& writer() { return writer_; }
    const CaptureWriter& writer() const { return writer_; }

    // Asks for the frame being drawn to be written under `name` (or the next free name) once
    // it is complete.
    void request(std::string name, Done done = {}) { requests_.push_back({std::move(name), std::move(done)}); }
    bool has_requests() const { return !requests_.empty(); }

    // Writes the finished frame once per pending request, in request order, and clears them.
    std::vector<CaptureResult> write_pending(std::span<const std::uint8_t> rgba, int width, int height);

private:
    struct Request {
        std::string name;
        Done done;
    };
    CaptureWriter writer_;
    std::vector<Request> requests_;
};

}  // namespace engine
