#pragma once
// BaseItem: one catalog entry — a two-digit id ("01", "02", ...), the kind word of its list and
// an image name. It is a component, so a selectable UI item can carry one, and also a plain
// record: the catalog's records are free-standing BaseItem values that are never attached.
//
// Copying gives a free-standing record with the same three texts (never the original's place
// in a scene).

#include <string>
#include <utility>

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace chromble {

class BaseItem : public engine::Component {
public:
    static constexpr const char* class_name = "BaseItem";
    template <class C> static void describe(engine::ClassBuilder<C>& c) {
        c.field("id", &BaseItem::id).field("name", &BaseItem::name).field("imageName", &BaseItem::imageName);
    }

    BaseItem() = default;
    BaseItem(std::string id_, std::string name_, std::string imageName_)
        : id(std::move(id_)), name(std::move(name_)), imageName(std::move(imageName_)) {}
    BaseItem(const BaseItem& other) : engine::Component(), id(other.id), name(other.name), imageName(other.imageName) {}
    BaseItem& operator=(const BaseItem& other) {
        id = other.id;
        name = other.name;
        imageName = other.imageName;
        return *this;
    }

    std::string id;         // "01", "02", ...
    std::string name;       // the list's kind word: "category", "animal", "backgrounds", ...
    std::string imageName;  // the same text as id in every catalog row

    // Unused hooks of the catalog's item types; each answers the empty text.
    virtual std::string getAtlasName() const { return {}; }
    virtual std::string getGridImageName() const { return {}; }
    virtual std::string getInGameImageName() const { return {}; }
};

}  // namespace chromble
