// The colour table the app scene holds: 30 palette colours and the eraser.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "tests/content/asset_tree.h"

namespace {

struct Colour {
    float r, g, b, a;
};

// A missing or broken file is recorded as a failure and gives an empty table, so callers must
// assert the size before they index.
std::vector<Colour> read_table() {
    std::ifstream in(chromble::content::testing::asset_root() / "data" / "colors.json");
    EXPECT_TRUE(in) << "assets/data/colors.json is missing";
    // With exceptions turned off, bad JSON comes back as a discarded value, tested below.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "assets/data/colors.json is not JSON";
    std::vector<Colour> out;
    if (j.is_discarded() || !j.contains("colors")) return out;
    for (const auto& e : j["colors"]) {
        const auto& v = e.at("rgba");
        out.push_back({v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>(), v.at(3).get<float>()});
    }
    return out;
}

// The byte the paint colour gets (clamped, x 255, rounded half to even).
int to_byte(float c) { return static_cast<int>(std::nearbyint(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// Measured on the bytes that get painted, so two floats that round to the same byte are at
// distance 0. Alpha is left out; black to white is about 441.7.
double byte_distance(const Colour& a, const Colour& b) {
    const double dr = to_byte(a.r) - to_byte(b.r), dg = to_byte(a.g) - to_byte(b.g), db = to_byte(a.b) - to_byte(b.b);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

TEST(ColourTable, HoldsThirtyPaletteColoursAndTheWhiteEraser) {
    const auto t = read_table();
    ASSERT_EQ(t.size(), 31u);
    for (const Colour& c : t) {
        for (float v : {c.r, c.g, c.b}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
        EXPECT_EQ(c.a, 1.0f) << "palette colours are opaque";
    }
    // Index 30 is the 31st entry, just past the palette; the size assert above makes the access
    // valid.
    const Colour& eraser = t[30];
    EXPECT_EQ(eraser.r, 1.0f);
    EXPECT_EQ(eraser.g, 1.0f);
    EXPECT_EQ(eraser.b, 1.0f);
    EXPECT_EQ(eraser.a, 1.0f);
}

TEST(ColourTable, PaletteColoursAreDistinctAndIncludeBlackWhiteAndSkinTones) {
    const auto t = read_table();
    ASSERT_GE(t.size(), 30u);
    // The eraser is left out: it is white like one of the palette colours, and their distance of 0
    // would fail the check below.
    const std::vector<Colour> palette(t.begin(), t.begin() + 30);
    double closest = 1e9;
    for (std::size_t i = 0; i < palette.size(); ++i)
        for (std::size_t j = i + 1; j < palette.size(); ++j) closest = std::min(closest, byte_distance(palette[i], palette[j]));
    // Greys 23 levels apart in each channel are 39.8 apart and fail; at 24 levels the distance is
    // 41.6 and they pass.
    EXPECT_GE(closest, 40.0) << "two palette colours are hard to tell apart";

    auto has = [&](Colour want) {
        // Byte distances are roots of whole numbers, so below 1.0 means that all three bytes are
        // equal.
        return std::any_of(palette.begin(), palette.end(), [&](const Colour& c) { return byte_distance(c, want) < 1.0; });
    };
    EXPECT_TRUE(has({0, 0, 0, 1})) << "no black";
    EXPECT_TRUE(has({1, 1, 1, 1})) << "no white";

    // Skin tones: warm (red over green over blue), moderately saturated, from light to deep.
    int skin = 0;
    for (const Colour& c : palette) {
        const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        const float saturation = hi > 0 ? (hi - lo) / hi : 0;
        // For example, (0.9, 0.7, 0.55) has saturation 0.35 / 0.9 = 0.39 and red 0.2 above green,
        // so it counts.
        if (c.r > c.g && c.g > c.b && saturation > 0.2f && saturation < 0.65f && (c.r - c.g) < 0.3f) ++skin;
    }
    EXPECT_GE(skin, 3) << "too few skin tones";
}

// The app scene carries its own copy of the table (the app state's `colors`); the two must
// not drift apart.
TEST(ColourTable, TheAppSceneCarriesTheSameTable) {
    const auto scene_path = chromble::content::testing::asset_root() / "scenes" / "1.json";
    if (!std::filesystem::exists(scene_path)) GTEST_SKIP() << "no app scene yet";
    std::ifstream in(scene_path);
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false, /*ignore_comments=*/true);
    ASSERT_FALSE(scene.is_discarded()) << "assets/scenes/1.json is not JSON";
    // Stays null, and so fails the array check, unless a GameManager with colours is found. If
    // there are several, the last one is used.
    nlohmann::json colors;
    for (const auto& object : scene.value("objects", nlohmann::json::array()))
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "GameManager" && component.contains("colors")) colors = component["colors"];
    ASSERT_TRUE(colors.is_array()) << "the app scene's GameManager has no colour table";
    const auto table = read_table();
    // Equal sizes must hold before the loop, which indexes both tables by one counter.
    ASSERT_EQ(colors.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Messages count from one, so the eraser is reported as colour 31.
        const auto& c = colors[i];
        EXPECT_FLOAT_EQ(c.at(0).get<float>(), table[i].r) << "colour " << i + 1;
        EXPECT_FLOAT_EQ(c.at(1).get<float>(), table[i].g) << "colour " << i + 1;
        EXPECT_FLOAT_EQ(c.at(2).get<float>(), table[i].b) << "colour " << i + 1;
        EXPECT_FLOAT_EQ(c.at(3).get<float>(), table[i].a) << "colour " << i + 1;
    }
}

}  // namespace
