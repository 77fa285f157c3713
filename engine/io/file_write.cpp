#include "engine/io/file_write.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes and reports close()'s own error: on some file systems a late write error shows
    // up only here.
    int close_checked() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

std::string errno_text(int err) { return std::strerror(err); }

FileWriteResult fail(FileWriteError error, std::string reason) { return {error, std::move(reason)}; }

fs::path folder_of(const fs::path& path) {
    fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes, sets the mode and flushes an open temporary file.
FileWriteResult fill(int fd, std::span<const std::uint8_t> bytes, mode_t mode) {
    if (!write_all(fd, bytes)) return fail(FileWriteError::WriteFailed, errno_text(errno));
    if (::fchmod(fd, mode) != 0) return fail(FileWriteError::WriteFailed, errno_text(errno));
    if (::fsync(fd) != 0) return fail(FileWriteError::WriteFailed, errno_text(errno));
    return {};
}

// After a rename or link the new name lives in the folder's own data; flush that too.
void sync_folder(const fs::path& folder) {
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return;
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS)
        log::warning("File: cannot flush folder ", folder.string(), ": ", errno_text(errno));
}

FileWriteResult check_folder(const fs::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return fail(FileWriteError::NoFolder, "folder " + folder.string() + ": " + errno_text(errno));
    if (!S_ISDIR(st.st_mode)) return fail(FileWriteError::NoFolder, folder.string() + " is not a folder");
    return {};
}

// A named temporary file beside `path`: ".<name>.XXXXXX", locked (flock) so that a cleaner in
// another process can tell a save in progress from the leftover of a killed one. The lock is
// held by a duplicate of the file's own descriptor, which stays open until the name is placed.
struct NamedTemporary {
    UniqueFd lock;  // declared first: released only after the name below is gone or placed
    UniqueFd fd;
    std::string path;
    bool linked_or_renamed = false;
    ~NamedTemporary() {
        if (!path.empty() && !linked_or_renamed) ::unlink(path.c_str());
    }
};

// A cleaner may take the new file between its creation and the lock. The lock is taken on the
// created descriptor itself (never by opening the name again, which a cleaner may have freed
// or, worse, handed to another file), and a file that lost its name meanwhile is dropped for a
// fresh one.
void (*temporary_created_hook)(const char*) = nullptr;

FileWriteResult create_named_temporary(const fs::path& path, NamedTemporary& temp) {
    std::string pattern = (folder_of(path) / ("." + path.filename().string() + ".XXXXXX")).string();
    constexpr int attempts = 64;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
        if (fd < 0) return fail(FileWriteError::CannotCreate, errno_text(errno));
        UniqueFd file(fd);
        if (temporary_created_hook) temporary_created_hook(buffer.data());
        if (::flock(file.get(), LOCK_EX) != 0) return fail(FileWriteError::CannotCreate, errno_text(errno));
        struct stat held {}, named {};
        if (::fstat(file.get(), &held) != 0) return fail(FileWriteError::CannotCreate, errno_text(errno));
        const bool still_ours = held.st_nlink > 0 && ::lstat(buffer.data(), &named) == 0 &&
                                named.st_ino == held.st_ino && named.st_dev == held.st_dev;
        if (!still_ours) continue;  // a cleaner took it; its name is not ours to unlink
        UniqueFd lock(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
        if (!lock) {
            ::unlink(buffer.data());
            return fail(FileWriteError::CannotCreate, errno_text(errno));
        }
        temp.lock.reset(lock.release());
        temp.fd.reset(file.release());
        temp.path = buffer.data();
        return {};
    }
    return fail(FileWriteError::CannotCreate, "temporary files keep disappearing");
}

bool name_taken(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

FileWriteResult exists_result(const fs::path& path) {
    return fail(FileWriteError::Exists, path.string() + " already exists");
}

enum class Outcome { Done, Unsupported };

// O_TMPFILE + linkat through /proc: the file has no name until it is complete.
FileWriteResult new_file_unnamed(const fs::path& path, std::span<const std::uint8_t> bytes, mode_t mode,
                                 Outcome& outcome) {
    outcome = Outcome::Done;
    UniqueFd fd(::open(folder_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (!fd) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
            outcome = Outcome::Unsupported;
            return fail(FileWriteError::CannotCreate, "unnamed temporary files not supported");
        }
        return fail(FileWriteError::CannotCreate, errno_text(errno));
    }
    if (FileWriteResult r = fill(fd.get(), bytes, mode); !r) return r;
    std::string proc = "/proc/self/fd/" + std::to_string(fd.get());
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        int err = errno;
        if (err == EEXIST) return exists_result(path);
        if (err == ENOENT || err == EPERM || err == EOPNOTSUPP || err == EXDEV) {
            outcome = Outcome::Unsupported;  // no /proc, or no hard links here
            return fail(FileWriteError::PlaceFailed, errno_text(err));
        }
        return fail(FileWriteError::PlaceFailed, errno_text(err));
    }
    if (fd.close_checked() != 0) {
        // The name exists but the data may not have reached the disk; do not leave it.
        int err = errno;
        ::unlink(path.c_str());
        return fail(FileWriteError::WriteFailed, errno_text(err));
    }
    return {};
}

FileWriteResult new_file_named(const fs::path& path, std::span<const std::uint8_t> bytes, mode_t mode,
                               bool use_link, Outcome& outcome) {
    outcome = Outcome::Done;
    NamedTemporary temp;
    if (FileWriteResult r = create_named_temporary(path, temp); !r) return r;
    if (FileWriteResult r = fill(temp.fd.get(), bytes, mode); !r) return r;
    if (temp.fd.close_checked() != 0) return fail(FileWriteError::WriteFailed, errno_text(errno));
    if (use_link) {
        if (::link(temp.path.c_str(), path.c_str()) != 0) {
            int err = errno;
            if (err == EEXIST) return exists_result(path);
            if (err == EPERM || err == EOPNOTSUPP) outcome = Outcome::Unsupported;
            return fail(FileWriteError::PlaceFailed, errno_text(err));
        }
        // The temporary name goes; the destructor unlinks it.
        return {};
    }
    if (::renameat2(AT_FDCWD, temp.path.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        int err = errno;
        if (err == EEXIST) return exists_result(path);
        return fail(FileWriteError::PlaceFailed, errno_text(err));
    }
    temp.linked_or_renamed = true;
    return {};
}

}  // namespace

void set_temporary_created_hook(void (*hook)(const char* path)) { temporary_created_hook = hook; }

int remove_leftover_temporaries(const fs::path& folder, std::string_view of_name) {
    constexpr std::size_t kSuffix = 6;  // mkostemp's XXXXXX
    auto is_temporary = [&](std::string_view name) {
        if (name.size() < 1 + 1 + 1 + kSuffix || name.front() != '.' || name[name.size() - kSuffix - 1] != '.') return false;
        const std::string_view suffix = name.substr(name.size() - kSuffix);
        if (!std::all_of(suffix.begin(), suffix.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            return false;
        const std::string_view target = name.substr(1, name.size() - kSuffix - 2);
        return of_name.empty() ? !target.empty() : target == of_name;
    };
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!is_temporary(it->path().filename().string())) continue;
        const std::string path = it->path().string();
        UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (!fd) continue;
        // Unlinked while the lock is held, and only if the name still leads to the locked file:
        // a save that renamed it meanwhile, or a fresh file under the same name, is not touched.
        struct stat held {}, named {};
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(fd.get(), &held) == 0 && S_ISREG(held.st_mode) &&
            ::lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev &&
            ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

FileWriteResult write_file_atomically(const fs::path& path, std::span<const std::uint8_t> bytes, mode_t mode) {
    fs::path folder = folder_of(path);
    if (FileWriteResult r = check_folder(folder); !r) return r;
    NamedTemporary temp;
    if (FileWriteResult r = create_named_temporary(path, temp); !r) return r;
    if (FileWriteResult r = fill(temp.fd.get(), bytes, mode); !r) return r;
    if (temp.fd.close_checked() != 0) return fail(FileWriteError::WriteFailed, errno_text(errno));
    if (::rename(temp.path.c_str(), path.c_str()) != 0)
        return fail(FileWriteError::PlaceFailed, errno_text(errno));
    temp.linked_or_renamed = true;
    sync_folder(folder);
    return {};
}

FileWriteResult write_new_file(const fs::path& path, std::span<const std::uint8_t> bytes, mode_t mode,
                               NewFileMethod method) {
    fs::path folder = folder_of(path);
    if (FileWriteResult r = check_folder(folder); !r) return r;
    if (path.filename().empty() || path.filename() == "." || path.filename() == "..")
        return fail(FileWriteError::CannotCreate, "no file name in " + path.string());
    // Only a fast way out; the link or rename below is what really refuses to replace.
    if (name_taken(path)) return exists_result(path);

    Outcome outcome = Outcome::Done;
    FileWriteResult result;
    switch (method) {
        case NewFileMethod::UnnamedTemporary:
            result = new_file_unnamed(path, bytes, mode, outcome);
            break;
        case NewFileMethod::LinkTemporary:
            result = new_file_named(path, bytes, mode, true, outcome);
            break;
        case NewFileMethod::RenameNoReplace:
            result = new_file_named(path, bytes, mode, false, outcome);
            break;
        case NewFileMethod::Auto:
            result = new_file_unnamed(path, bytes, mode, outcome);
            if (!result && outcome == Outcome::Unsupported) result = new_file_named(path, bytes, mode, true, outcome);
            if (!result && outcome == Outcome::Unsupported) result = new_file_named(path, bytes, mode, false, outcome);
            break;
    }
    if (result) sync_folder(folder);
    return result;
}

}  // namespace engine
