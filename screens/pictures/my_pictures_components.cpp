/*
 * Adds the MyPictures component class to the registry that the caller passes in.
 */
#include "screens/pictures/my_pictures_components.h"

#include "screens/pictures/my_pictures.h"

namespace chromble {

void register_my_pictures_components(engine::ComponentRegistry& registry) { registry.add<MyPictures>(); }

}  // namespace chromble
