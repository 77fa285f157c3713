#pragma once
// The test process's own scratch folder: made with mkdtemp under the system's temporary folder
// the first time a test asks for one, and removed with everything in it when the process ends.
// Parallel runs and clones on one machine never share a folder, and a name cannot be taken
// over by another user. Each rig takes a fresh folder inside it.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace chromble::test {

inline const std::filesystem::path& process_scratch_folder() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "chromble-test-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder could be made: " + pattern);
            path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            // A test may have taken its own rights away from a folder to see a write fail.
            for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// A new, empty folder in the process's scratch folder, named from `stem`.
inline std::filesystem::path fresh_test_folder(std::string_view stem) {
    static std::atomic<int> count{0};
    std::filesystem::path p = process_scratch_folder() / (std::string(stem) + "-" + std::to_string(count++));
    std::filesystem::create_directories(p);
    return p;
}

}  // namespace chromble::test
