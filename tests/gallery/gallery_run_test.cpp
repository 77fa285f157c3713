// Whole runs of the app on the headless backend with their own data folder: a picture taken in
// one run lands in the album under the data folder with number 1, in the next run with 2.

#include <gtest/gtest.h>

#include "main/all_components.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/io/png.h"
#include "engine/runner.h"
#include "tests/services_rig.h"

namespace chromble::test {
namespace {

std::vector<std::string> run_and_take_screenshot(const fs::path& data) {
    ResetAppSingletons();
    engine::RunOptions options;
    options.headless = true;
    options.data_dir = data;
    options.first_scene = 1;  // past the agreement gate
    {
        engine::Runner runner(options, std::make_unique<engine::HeadlessBackend>(engine::FrameSize{64, 40}),
                              std::nullopt);
        for (int i = 0; i < 6 && runner.world().scene() != 1; ++i) runner.step();
        EXPECT_EQ(runner.world().scene(), 1);
        CaptureGalleryScreenshot::Instance()->TakeScreenshot();
        runner.step();
    }
    ResetAppSingletons();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data / "Pictures" / "Chromble")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// "Chromble yyyy-MM-dd_HH-mm-ss_<n>_dd-MM-yy.png" -> n
int number_of(const std::string& name) {
    const std::size_t end = name.rfind('_');
    const std::size_t start = name.rfind('_', end - 1);
    return std::stoi(name.substr(start + 1, end - start - 1));
}

TEST(GalleryRun, EachRunSavesTheNextNumberIntoTheAlbumUnderItsDataFolder) {
    register_all_components(engine::component_registry());
    TempFolder data;
    std::vector<std::string> first = run_and_take_screenshot(data.path);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].rfind("Chromble ", 0), 0u);
    EXPECT_EQ(number_of(first[0]), 1);
    std::vector<std::string> both = run_and_take_screenshot(data.path);
    ASSERT_EQ(both.size(), 2u);
    std::vector<int> numbers{number_of(both[0]), number_of(both[1])};
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
    engine::PngReadResult png = engine::read_png(data.path / "Pictures" / "Chromble" / first[0]);
    ASSERT_TRUE(png) << png.reason;
    EXPECT_EQ(png.image.width, 64);
    EXPECT_EQ(png.image.height, 40);
}

}  // namespace
}  // namespace chromble::test
