// Keeping the child's pictures: handing a 580 x 781 state over (what a frame pays), writing it
// on the worker (encode, safe write, thumbnail), opening it again from the disk, and the frame
// in which a tap on the main menu's My pictures opens the screen over 500 kept pictures.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/bench_names.h"
#include "bench/menu_app.h"
#include "engine/core/log.h"
#include "engine/io/file_write.h"
#include "engine/io/png.h"
#include "pictures/picture_states.h"
#include "screens/pictures/my_pictures.h"

namespace chromble::bench {

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 580, kHeight = 781;

// A painted page: white, with bands of colour and a few noisy strokes, as a child leaves it.
PictureState Painted(std::uint32_t seed) {
    // The fields not set here keep their defaults. The buffer starts as opaque white, so the loops
    // below only have to write the pixels that differ.
    PictureState s;
    s.width = kWidth;
    s.height = kHeight;
    s.pixels.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 255);
    // Unsigned arithmetic wraps at 32 bits, so each seed gives a fixed noise sequence and a rerun
    // paints the same page.
    std::uint32_t x = seed * 2654435761u + 7;
    for (int y = 0; y < kHeight; ++y)
        for (int px = 0; px < kWidth; ++px) {
            std::uint8_t* p = &s.pixels[(static_cast<std::size_t>(y) * kWidth + px) * 4];
            // Cells are 90 pixels wide and 60 high, and those whose column and row numbers add up
            // to a multiple of 3 are coloured. At y = 60, px = 180 the sum is 1 + 2 = 3, so that
            // pixel is painted. Alpha is left at 255.
            if ((y / 60 + px / 90) % 3 == 0) p[0] = 230, p[1] = 26, p[2] = 36;
            // Diagonal one-pixel lines. The generator advances only on these pixels, and its top
            // byte is used because the low bits of such a generator repeat with short periods.
            if (((px + y) % 37) == 0) x = x * 1664525u + 1013904223u, p[1] = static_cast<std::uint8_t>(x >> 24);
        }
    s.stickers = {{"07", 10, 20}, {"03", -40, 100}};
    s.background = "02";
    return s;
}

// The timed part is the copy of the page and the call to save. The wait for the worker is paused
// out of the timing, so one iteration's write does not run into the next hand-over.
void SaveHandOver(benchmark::State& state) {
    engine::log::Capture quiet;
    const std::string dir = make_temp_dir("chromble-bench-keep");
    {
        PictureStates states(dir);
        const PictureState page = Painted(1);
        for (auto _ : state) {
            PictureState copy = page;  // the keeper's copy of the canvas and its decorations
            states.save(PictureKey::Colour(1, 1), std::move(copy));
            state.PauseTiming();
            states.wait_idle();
            state.ResumeTiming();
        }
    }
    fs::remove_all(dir);
}

// Runs the steps of a save one after the other on the benchmark's own thread. Both file names are
// the same in each iteration, so from the second one on the writes replace existing files.
void SaveOnWorker(benchmark::State& state) {
    engine::log::Capture quiet;
    const std::string dir = make_temp_dir("chromble-bench-keep");
    const PictureState page = Painted(2);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> file = encode_state(page);
        engine::write_file_atomically(fs::path(dir) / "colour-01-01.state", file);
        const Thumbnail t = make_thumbnail(page, PictureStates::kThumbnailSide);
        engine::write_file_atomically(fs::path(dir) / "colour-01-01.png",
                                      engine::encode_png(t.rgba, t.width, t.height, engine::PngCompression::Fast));
        bytes = file.size();
    }
    state.counters["state_bytes"] = static_cast<double>(bytes);
    fs::remove_all(dir);
}

void Reopen(benchmark::State& state) {
    engine::log::Capture quiet;
    const std::string dir = make_temp_dir("chromble-bench-keep");
    {
        // The writer lives in its own block, because the store that is timed must find a finished
        // file. There is no wait_idle here, so the load depends on the writer's destruction
        // completing the pending save.
        PictureStates writer(dir);
        writer.save(PictureKey::Colour(1, 1), Painted(3));
    }
    PictureStates states(dir);
    for (auto _ : state) benchmark::DoNotOptimize(states.load(PictureKey::Colour(1, 1), kWidth, kHeight));
    fs::remove_all(dir);
}

// A data folder with `count` kept pictures (copies of one state and its thumbnail), a moment apart.
std::string DataWithPictures(int count) {
    const std::string data = make_temp_dir("chromble-bench-mypictures");
    const fs::path folder = fs::path(data) / PictureStore::kFolderName;
    {
        PictureStates states(folder);
        states.save(PictureKey::Colour(1, 1), Painted(4));
    }
    const auto now = fs::file_time_type::clock::now();
    // Starts at 1 because the saved original already stands for picture 0. Twelve keys share each
    // first number: i = 11 gives (1, 12), i = 12 gives (2, 1), and i = 499 gives (42, 8), so no
    // two copies collide.
    for (int i = 1; i < count; ++i) {
        const PictureKey key = PictureKey::Colour(1 + i / 12, 1 + i % 12);
        fs::copy_file(folder / "colour-01-01.state", folder / (key.stem() + ".state"));
        fs::copy_file(folder / "colour-01-01.png", folder / (key.stem() + ".png"));
        // Picture i is dated i seconds before now, so the copies have distinct times in a known
        // order. Only the state file is dated, not the thumbnail.
        fs::last_write_time(folder / (key.stem() + ".state"), now - std::chrono::seconds(i));
    }
    return data;
}

void OpenMyPictures(benchmark::State& state) {
    engine::log::Capture quiet;
    const int count = static_cast<int>(state.range(0));
    const std::string data = DataWithPictures(count);
    {
        // A folder passed in is not deleted by MenuApp, so it is removed below, after the inner
        // block has destroyed the app.
        MenuApp app(data);
        if (!app.runner) {
            state.SkipWithError(app.why.c_str());
            return;
        }
        for (auto _ : state) {
            if (!app.timed_tap(state, on_screen(app.nav(), GameState::MainMenu, "MyPictures"))) return;
            auto* screen = dynamic_cast<MyPictures*>(app.nav().VisiblePanel(GameState::MyPictures));
            // Checks the number of entries as well as the screen, since a screen over fewer
            // pictures would give a flattering time.
            if (!screen || screen->entries().size() != static_cast<std::size_t>(count)) {
                state.SkipWithError("the tap did not open My pictures over every picture");
                return;
            }
            // Goes back to the main menu so the next iteration finds the button again. This is not
            // timed: only the seconds that timed_tap reports count.
            app.nav().PopMenu();
            app.runner->step();
            quiet.clear();
        }
    }
    fs::remove_all(data);
}

// Initialising this constant registers the benchmarks before main runs. The last one needs
// UseManualTime because timed_tap sets the iteration time itself, and its Arg is the picture count
// read through state.range(0).
const bool registered = [] {
    benchmark::RegisterBenchmark(kKeepHandOverName, SaveHandOver)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kKeepWorkerName, SaveOnWorker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kKeepReopenName, Reopen)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kMyPicturesOpenName, OpenMyPictures)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

}  // namespace chromble::bench
