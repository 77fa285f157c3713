/*
 * Passes the authored scene number straight to the world, once, with no check here.
 */
#include "app/load_scene_on_start.h"

#include "engine/core/world.h"

namespace chromble {

void LoadSceneOnStart::on_first_frame() { world().load_scene(scene); }

}  // namespace chromble
