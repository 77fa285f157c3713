#pragma once
// Where the built asset tree is, for the tests that read it, and the skip rule: the tests
// skip only when the tree was never built (no content stamp and no pictures at all).

#include <cstdlib>
#include <filesystem>
#include <string>

namespace chromble::content::testing {

inline std::filesystem::path asset_root() {
    const char* source = std::getenv("CHROMBLE_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "assets";
}

// True when scripts/content has produced (or begun to produce) the tree.
inline bool asset_tree_built() {
    const auto root = asset_root();
    return std::filesystem::exists(root / ".content-stamp") || std::filesystem::exists(root / "Drawings");
}

}  // namespace chromble::content::testing

#define SKIP_UNLESS_ASSET_TREE_BUILT()                                                                  \
    do {                                                                                                \
        if (!::chromble::content::testing::asset_tree_built())                                          \
            GTEST_SKIP() << "the asset tree was never built: run scripts/content (scripts/test does)"; \
    } while (0)
