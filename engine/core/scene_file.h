#pragma once
// Scene and template files (JSON; format in engine/core/README.md).
//
// A file that is not sound — a syntax error, an unknown key, component or field, a value of
// the wrong type, a reference to an id that is not in the file, a duplicate id, children
// nested deeper than max_depth, more than max_objects objects or the component limits, a NUL
// byte, a file over max_bytes — gives
// ONE error line naming the file and the place in it and loads nothing:
//
//   [error] Scene file "scenes/1" at /objects/0/components/1/speed: expected a number

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/template.h"

namespace engine {

class AssetResolver;

struct SceneFileLimits {
    int max_depth = 32;             // levels of "children" below a root object
    std::size_t max_objects = 10000;
    std::size_t max_components_per_object = 256;
    std::size_t max_components = 50000;
    std::size_t max_bytes = 8u << 20;
};

// Reads the text of a file into a new template. `file` names it in error lines (the asset
// path or file name). Asset paths in it are loaded through `assets` (may be null: such fields
// stay empty, with a warning). Component classes come from component_registry().
// Returns null after logging the one error line. A file that refers back to itself through
// templates is refused the same way.
std::shared_ptr<Template> read_scene_file(std::string_view text, const std::string& file, AssetResolver* assets,
                                          const SceneFileLimits& limits = {});

// Reads a file from disk (a convenience for tools and tests); a file that cannot be opened
// is logged and gives null.
std::shared_ptr<Template> read_scene_file_at(const std::string& disk_path, const std::string& file,
                                             AssetResolver* assets, const SceneFileLimits& limits = {});

}  // namespace engine
