#pragma once
// CatalogItem: the type of every catalog record, and the component every selectable UI item of
// the content lists carries (category and picture grids, backgrounds, papers, stickers,
// colours). A UI item receives a copy of its record's texts with makeClone.

#include <vector>

#include "catalog/base_item.h"

namespace chromble {

class CatalogItem : public BaseItem {
public:
    static constexpr const char* class_name = "CatalogItem";
    static void describe(engine::ClassBuilder<CatalogItem>& c) { BaseItem::describe(c); }

    using BaseItem::BaseItem;

    // Copies id, name and imageName of cloneObject into this item.
    void makeClone(const CatalogItem& cloneObject) {
        id = cloneObject.id;
        name = cloneObject.name;
        imageName = cloneObject.imageName;
    }
};

using CatalogArray = std::vector<CatalogItem>;

}  // namespace chromble
