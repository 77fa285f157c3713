#pragma once
// One entry of the content catalog: a category, a picture, a background, a paper, a sticker or
// a colour. Items are named with their number ("01", "02", ...).

#include <cstdint>
#include <string>

namespace chromble {

struct CatalogItem {
    std::int32_t id = 0;
    std::string name;
    std::string imageName;
};

}  // namespace chromble
