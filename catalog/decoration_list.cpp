/*
 * Copies catalog records onto scene items by position and reads numbers back out of item names.
 */
#include "catalog/decoration_list.h"

#include <charconv>

namespace chromble {

void applyGameStateOnDecorationList(const std::vector<engine::Ref<engine::Object>>& gameObjects,
                                    const CatalogArray& dataArray) {
    // Stops at the shorter list. A null item is passed over without shifting the records after it.
    for (std::size_t i = 0; i < dataArray.size() && i < gameObjects.size(); ++i) {
        engine::Object* item = gameObjects[i].get();
        if (!item) continue;
        if (CatalogItem* slot = item->get_component<CatalogItem>()) slot->makeClone(dataArray[i]);
    }
}

bool parse_item_number(std::string_view name, std::int32_t& number) {
    // from_chars alone would accept a minus sign, so "-1" is refused here.
    if (name.empty() || name.front() < '0' || name.front() > '9') return false;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole name must be digits and fit: "07" gives 7, while "7a" or an overflow leaves
    // `number` untouched.
    if (error != std::errc() || end != name.data() + name.size()) return false;
    number = value;
    return true;
}

}  // namespace chromble
