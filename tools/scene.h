#pragma once
// A simple scene around a subject that alone leaves most of the page empty: the ground it
// stands on (a meadow of rolling hills, or a table top for food), the sun and a cloud in the
// sky above. Everything is drawn behind the subject: its lines stop at the subject's outline.

#include "tools/grid.h"

namespace chromble::content {

enum class Ground { none, meadow, table };

struct SceneSettings {
    float line_width = 12.0f;
    int margin = 36;          // kept free on every side
    Ground ground = Ground::meadow;
    bool sky = true;          // a sun and a cloud where the sky has room for them
    int min_depth = 150;      // the least ground below the subject
    int max_depth = 290;
    bool draw_ground = true;  // false: the layout only
    int road = 0;         // rows of a road along the subject's foot (0: none)
    bool flying = false;  // the subject flies over the ground instead of standing on it
    bool planted = false; // the subject grows out of the ground: its foot is the ground's line
};

// Moves the subject in `lines` (rows bottom first) up or down to leave room for the scene and
// draws it. Returns false, drawing nothing, when the subject is too tall for any ground.
bool add_scene(Mask& lines, const SceneSettings& settings);

}  // namespace chromble::content
