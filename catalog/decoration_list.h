#pragma once
// Binding catalog records to a panel's UI items by position: item i receives a copy of record
// i. An empty position or an object without a CatalogItem is passed over (its record stays
// unbound); the shorter of the two lists ends the binding.

#include <vector>

#include "catalog/catalog_item.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace chromble {

void applyGameStateOnDecorationList(const std::vector<engine::Ref<engine::Object>>& gameObjects,
                                    const CatalogArray& dataArray);

// The number an item's object name stands for ("07" -> 7), or false for a name that is not a
// plain decimal number.
bool parse_item_number(std::string_view name, std::int32_t& number);

}  // namespace chromble
