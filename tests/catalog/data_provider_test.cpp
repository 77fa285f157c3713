// The catalog's lists, binding records to UI items, and item numbers.

#include <gtest/gtest.h>

#include "catalog/data_provider.h"
#include "catalog/decoration_list.h"
#include "engine/core/world.h"

namespace chromble {
namespace {

// The builders need no object, so plain function pointers can hold them and one test can run over
// all the lists. kind is the word that each record of the list carries as its name.
struct ListCase {
    const char* what;
    CatalogArray (*build)();
    std::size_t count;
    const char* kind;
};

// Kind words are compared exactly: the backgrounds carry a plural word, while the categories carry
// a singular one.
const ListCase lists[] = {
    {"categories", DataProvider::GetCategoriesData, 6, "category"},
    {"animals", DataProvider::GetAnimalsDrawingData, 12, "animal"},
    {"cars", DataProvider::GetCarsData, 12, "car"},
    {"dinosaurs", DataProvider::GetDinosaursData, 12, "dinosaur"},
    {"flowers", DataProvider::GetFlowersData, 12, "flower"},
    {"planes", DataProvider::GetPlanesData, 12, "plane"},
    {"food", DataProvider::GetFoodData, 12, "food"},
    {"backgrounds", DataProvider::GetBackgroundsData, 10, "backgrounds"},
    {"stickers", DataProvider::GetStickersData, 20, "sticker"},
    {"papers", DataProvider::GetPapersData, 9, "paper"},
    {"colours", DataProvider::GetColorsData, 30, "color"},
};

TEST(DataProvider, EveryListCountsFromOneInTwoDigitsWithItsKindWord) {
    for (const ListCase& l : lists) {
        const CatalogArray items = l.build();
        // A wrong size ends the test here, before the loop compares ids against a list of
        // unexpected length.
        ASSERT_EQ(items.size(), l.count) << l.what;
        for (std::size_t k = 0; k < items.size(); ++k) {
            // Padding stops at two digits: index 8 gives 09 and index 9 gives 10.
            const std::string id = (k + 1 < 10 ? "0" : "") + std::to_string(k + 1);
            EXPECT_EQ(items[k].id, id) << l.what << " " << k;
            EXPECT_EQ(items[k].imageName, id) << l.what << " " << k;
            EXPECT_EQ(items[k].name, l.kind) << l.what << " " << k;
        }
    }
    // Literal ids on both sides of the padding check the rule without the expression used in the
    // loop.
    EXPECT_EQ(DataProvider::GetBackgroundsData()[9].id, "10");
    EXPECT_EQ(DataProvider::GetPapersData()[4].id, "05");
}

// Both arrays are alive at once, so different addresses mean separate storage. The write to a then
// shows that neither b nor a later call shares its records.
TEST(DataProvider, EachCallBuildsANewArray) {
    CatalogArray a = DataProvider::GetStickersData();
    CatalogArray b = DataProvider::GetStickersData();
    EXPECT_NE(a.data(), b.data());
    a[0].id = "changed";
    EXPECT_EQ(b[0].id, "01");
    EXPECT_EQ(DataProvider::GetStickersData()[0].id, "01");
}

TEST(DataProvider, UnusedNameHooksAnswerNothing) {
    // The record is filled in, so the empty answers below do not come from blank fields.
    const CatalogItem item("01", "car", "01");
    EXPECT_EQ(item.getAtlasName(), "");
    EXPECT_EQ(item.getGridImageName(), "");
    EXPECT_EQ(item.getInGameImageName(), "");
}

// A UI list of `count` items named "01"..., each with a CatalogItem, except the positions in
// `bare` (an object without the component) and `empty` (no object).
struct UiList {
    // Declared before items, so the world is destroyed after the references to its objects.
    engine::World world;
    std::vector<engine::Ref<engine::Object>> items;
    UiList(std::size_t count, std::vector<std::size_t> empty = {}, std::vector<std::size_t> bare = {}) {
        for (std::size_t i = 0; i < count; ++i) {
            // Tested before bare, so a position in both lists ends up without an object. The null
            // reference still takes a slot, which keeps later items at their own index.
            if (std::find(empty.begin(), empty.end(), i) != empty.end()) {
                items.emplace_back(nullptr);
                continue;
            }
            engine::Object& o = world.create_object(std::to_string(i));
            if (std::find(bare.begin(), bare.end(), i) == bare.end()) o.add_component<CatalogItem>();
            items.emplace_back(&o);
        }
    }
    // Keeps three outcomes apart: a dash for no object or no component, an empty string for a
    // component that no record has filled, and otherwise the record's id.
    std::string id(std::size_t i) const {
        auto* item = items[i] ? items[i]->get_component<CatalogItem>() : nullptr;
        return item ? item->id : "-";
    }
};

// A hole uses up its record instead of shifting the rest: with position 3 empty, position 4 still
// gets 05 and record 04 goes nowhere. The shorter side ends the pairing, so 8 items leave two
// records over, and 12 items leave the last two with a blank id.
TEST(DecorationList, PairsPositionWithRecordAndPassesOverHoles) {
    struct Case {
        const char* what;
        std::size_t items;
        std::vector<std::size_t> empty, bare;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"as many items as records", 10, {}, {}, {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}},
        {"an empty position 3", 10, {3}, {}, {"01", "02", "03", "-", "05", "06", "07", "08", "09", "10"}},
        {"an item without the component", 4, {}, {1}, {"01", "-", "03", "04"}},
        {"8 items for 10 records", 8, {}, {}, {"01", "02", "03", "04", "05", "06", "07", "08"}},
        {"12 items for 10 records", 12, {}, {}, {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "", ""}},
    };
    const CatalogArray backgrounds = DataProvider::GetBackgroundsData();
    for (const Case& c : cases) {
        UiList list(c.items, c.empty, c.bare);
        applyGameStateOnDecorationList(list.items, backgrounds);
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < c.items; ++i) ids.push_back(list.id(i));
        EXPECT_EQ(ids, c.ids) << c.what;
        // This guards against an empty position 0 alone. The component is read without a check, so
        // a case must not list 0 in bare.
        if (list.items[0]) {
            const auto* first = list.items[0]->get_component<CatalogItem>();
            EXPECT_EQ(first->name, "backgrounds") << c.what;
            EXPECT_EQ(first->imageName, "01") << c.what;
        }
    }
}

// The whole text has to be digits. A leading zero is fine, so 07 is 7, but a sign, a space, a
// letter or no text at all is refused. 99999999999 is above the 32-bit maximum of 2147483647 and
// is refused, not wrapped.
TEST(ItemNumber, NamesAreDecimalNumbers) {
    struct Case {
        const char* name;
        bool ok;
        std::int32_t number;
    };
    const Case cases[] = {{"07", true, 7},  {"11", true, 11}, {"1", true, 1},  {"0", true, 0},
                          {"x7", false, 0}, {"7x", false, 0}, {"", false, 0},  {"-3", false, 0},
                          {" 7", false, 0}, {"99999999999", false, 0}};
    for (const Case& c : cases) {
        // No accepted name can give -1, since signs are refused, so this value shows whether a
        // refused name left n alone.
        std::int32_t n = -1;
        EXPECT_EQ(parse_item_number(c.name, n), c.ok) << '"' << c.name << '"';
        if (c.ok) EXPECT_EQ(n, c.number) << c.name;
        else EXPECT_EQ(n, -1) << c.name;
    }
}

}  // namespace
}  // namespace chromble
