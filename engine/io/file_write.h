#pragma once
// Crash-safe file writes. Both functions write the whole content to a temporary file in the
// target's folder, flush it to disk, put it in place in one step and flush the folder, so a
// crash or power cut at any moment leaves either the old state or the complete new file, and
// a failure never leaves a temporary file behind.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace engine {

enum class FileWriteError {
    None,
    Exists,        // write_new_file: something already has that name; nothing was written
    NoFolder,      // the target's folder does not exist or is not a folder
    CannotCreate,  // the temporary file could not be created (permissions, read-only disk)
    WriteFailed,   // writing or flushing failed (disk full, I/O error)
    PlaceFailed,   // the final rename or link failed
};

struct FileWriteResult {
    FileWriteError error = FileWriteError::None;
    std::string reason;  // e.g. "No space left on device"; empty on success
    explicit operator bool() const { return error == FileWriteError::None; }
};

// Replaces `path` (or creates it) with `bytes` through a temporary file and a rename.
// `mode` is the permission of the new file.
FileWriteResult write_file_atomically(const std::filesystem::path& path,
                                      std::span<const std::uint8_t> bytes, mode_t mode = 0644);

// How write_new_file puts the file in place. Auto picks the best the file system supports;
// the others exist so each way can be tested.
enum class NewFileMethod {
    Auto,
    UnnamedTemporary,  // O_TMPFILE, then linked under its name: nothing is ever visible early
    LinkTemporary,     // named temporary file, hard-linked under its name, then unlinked
    RenameNoReplace,   // named temporary file, renameat2(RENAME_NOREPLACE)
};

// Creates `path` with `bytes`, NEVER replacing an existing file (or symlink, or folder): when
// the name is taken the result is FileWriteError::Exists and nothing changes on disk.
FileWriteResult write_new_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                               mode_t mode = 0644, NewFileMethod method = NewFileMethod::Auto);

// Removes the temporary files that saves killed mid-write left in `folder` (only those of the
// file named `of_name`, when given): ".<name>.XXXXXX" regular files. A save in progress, in
// this process or in another instance on the same folder, holds the lock on its temporary
// file, and that one is left alone. Returns how many were removed.
int remove_leftover_temporaries(const std::filesystem::path& folder, std::string_view of_name = {});

// For tests: called with the path of each named temporary file right after it is created and
// before it is locked, the moment in which another instance's cleaner may take it. Null: none.
void set_temporary_created_hook(void (*hook)(const char* path));

}  // namespace engine
