/*
 * Adds PictureStore to the registry that scene files' components come from.
 */
#include "pictures/pictures_components.h"

#include "pictures/picture_store.h"

namespace chromble {

void register_pictures_components(engine::ComponentRegistry& registry) { registry.add<PictureStore>(); }

}  // namespace chromble
