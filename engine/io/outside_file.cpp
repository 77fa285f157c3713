/*
 * Reads a whole file into a string under a size cap and reports each failure as a result value.
 * The type and size checks use the open descriptor, not the path, so the file tested is the file
 * read. A failure returns a fresh result, so partly read text never reaches the caller.
 */
#include "engine/io/outside_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace engine {

namespace {

OutsideFile refused(const std::filesystem::path& path, OutsideFileError error, std::string why) {
    OutsideFile out;
    out.error = error;
    out.reason = path.string() + ": " + why;
    out.why = std::move(why);
    return out;
}

// Closes the descriptor on every return path; copying is deleted because two owners would close
// the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

OutsideFile read_outside_file(const std::filesystem::path& path, std::size_t max_bytes) {
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one for good.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        const int err = errno;
        if (err == ENOENT) return refused(path, OutsideFileError::Missing, "no such file");
        // Opening a socket fails here with ENXIO, before fstat could tell its type.
        if (err == ENXIO || err == ENODEV || err == EISDIR)
            return refused(path, OutsideFileError::NotRegular, "not a regular file");
        return refused(path, OutsideFileError::CannotRead, std::string("cannot open: ") + std::strerror(err));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return refused(path, OutsideFileError::CannotRead, std::string("cannot read: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refused(path, OutsideFileError::NotRegular, "not a regular file");
    const auto too_large = [&] {
        return refused(path, OutsideFileError::TooLarge, log::concat("larger than ", max_bytes, " bytes"));
    };
    if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) return too_large();

    // The size said is only a hint: the file may grow while it is read, so one byte past the
    // cap is asked for to notice.
    OutsideFile out;
    const std::size_t limit = max_bytes + 1;
    // The spare byte lets an unchanged file reach its end without growing the buffer: 100 bytes
    // get 101, and the next read returns 0.
    out.text.resize(std::min(limit, static_cast<std::size_t>(st.st_size) + 1));
    std::size_t got = 0;
    while (got < limit) {
        // The buffer starts with at least one byte, so doubling makes room each time, up to the
        // limit.
        if (got == out.text.size()) out.text.resize(std::min(limit, 2 * out.text.size()));
        const ssize_t n = ::read(fd.get(), out.text.data() + got, out.text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            return refused(path, OutsideFileError::CannotRead, std::string("cannot read: ") + std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > max_bytes) return too_large();
    out.text.resize(got);
    if (const std::size_t nul = out.text.find('\0'); nul != std::string::npos)
        return refused(path, OutsideFileError::HasNul, log::concat("holds a NUL byte at byte ", nul));
    return out;
}

}  // namespace engine
