#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

namespace {

nlohmann::json read_json(const std::string& relative) {
    const char* root = std::getenv("CHROMBLE_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/" + relative);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
}

// The app scene carries the colour table on its tagged app-state object, the same table as the
// content's colour list: 31 entries, the last one the white eraser.
TEST(AppScene, CarriesTheColourTableOnTheTaggedAppState) {
    nlohmann::json scene = read_json("assets/scenes/1.json");
    nlohmann::json table = read_json("assets/data/colors.json");
    ASSERT_FALSE(scene.is_discarded());
    ASSERT_FALSE(table.is_discarded());

    const nlohmann::json* colors = nullptr;
    int tagged = 0;
    for (const auto& o : scene["objects"]) {
        if (o.value("tag", "") != "GameManager") continue;
        ++tagged;
        for (const auto& c : o["components"])
            if (c.value("type", "") == "GameManager" && c.contains("colors")) colors = &c["colors"];
    }
    EXPECT_EQ(tagged, 1);
    ASSERT_NE(colors, nullptr);
    ASSERT_GE(colors->size(), 31u);
    ASSERT_EQ(colors->size(), table["colors"].size());
    for (std::size_t i = 0; i < colors->size(); ++i)
        EXPECT_EQ((*colors)[i].get<std::vector<double>>(), table["colors"][i]["rgba"].get<std::vector<double>>())
            << "colour number " << i + 1;
    EXPECT_EQ((*colors)[30].get<std::vector<double>>(), (std::vector<double>{1, 1, 1, 1}));
}

}  // namespace
