/*
 * Runs a whole Runner without a real window and checks what comes out of it. Most tests use
 * HeadlessRun, which puts together scratch folders, options, a headless backend and an optional
 * script; a test then adds objects or a scene drawer, calls run or step, and reads the stop
 * reason, frame count, log, presented picture or written files. Objects must be in the world
 * before the run starts, because the probe records only frames it lives through. The backend
 * belongs to the runner, so it may be inspected only while the runner exists.
 */
#include "engine/runner.h"

#include <gtest/gtest.h>

#include <fstream>

#include <poll.h>
#include <unistd.h>

#include "engine/audio/audio_source.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/io/catalogue.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/io/png.h"
#include "engine/io/window_place.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "tests/scratch_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Writes down what the Input service shows on each frame, as a component sees it.
class InputProbe : public Component {
public:
    static constexpr const char* class_name = "InputProbe";
    // No fields are described, as the probe is added from code and not read from a scene.
    static void describe(ClassBuilder<InputProbe>&) {}
    // Values are copied frame by frame, since the Input service shows only the current frame.
    struct Seen {
        std::int64_t frame;
        bool down, held, up;
        Vec2 mouse;
        bool escape;
    };
    // In a probe added before the run, entry i belongs to frame i + 1: the first frame is number
    // 1.
    std::vector<Seen> seen;

protected:
    void on_frame() override {
        Input* in = world().service<Input>();
        // Button 0 is the one a script's tap presses, and key 27 is what its "key back" sends.
        seen.push_back({world().time().frame_count(), in->mouse_button_down(0), in->mouse_button(0),
                        in->mouse_button_up(0), in->mouse_position(), in->key_down(27)});
    }
};

// Owns a scratch folder and deletes it with all its contents at the end. Declare it before
// whatever writes there, so that it is destroyed after the writer.
struct TempFolder {
    fs::path path;
    TempFolder() : path(chromble::test::fresh_test_folder("runner")) {}
    ~TempFolder() { fs::remove_all(path); }
};

void write_text(const fs::path& file, const std::string& text) {
    // An ofstream does not create missing folders and would only set its fail bit, leaving no
    // file.
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text can be read as soon as
    // the function returns.
    std::ofstream(file) << text;
}

Script script(const std::string& text) {
    ScriptParseResult r = parse_script(text, "test");
    // EXPECT and not ASSERT: the latter returns without a value and does not compile in a function
    // that returns one.
    EXPECT_TRUE(r.ok()) << r.error;
    return r.script;
}

// A headless runner on an empty asset tree (scene 0 missing: an empty world).
struct HeadlessRun {
    // Declared before the runner and so destroyed after it. The runner still writes its
    // preferences into the data folder while it is being destroyed.
    TempFolder assets, data;
    // Borrowed from the runner, which owns the backend; it dangles once runner is reset.
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Runner> runner;
    HeadlessRun(const std::string& text, FrameSize size = {64, 32}, std::optional<std::int64_t> frames = {},
                int first_frame_fd = -1) {
        RunOptions o;
        o.first_frame_fd = first_frame_fd;
        o.headless = true;
        o.size = size;
        o.frames = frames;
        o.asset_root = assets.path;
        o.data_dir = data.path;
        auto b = std::make_unique<HeadlessBackend>(size);
        // Has to be taken before the move below, which leaves b empty.
        backend = b.get();
        std::optional<Script> s;
        // Empty text means no script at all, not a script without commands, so such a run ends by
        // its frame limit or a request.
        if (!text.empty()) s = script(text);
        // Covers only the construction. Tests that look at messages from the run make a capture of
        // their own.
        log::Capture quiet;
        runner = std::make_unique<Runner>(o, std::move(b), s);
    }
};

TEST(Runner, ScriptTapReachesComponentsOnTheRightFramesWithYFlipped) {
    HeadlessRun run("wait 0.05\ntap 7 3\nkey back");
    InputProbe& probe = run.runner->world().create_object("Probe").add_component<InputProbe>();
    log::Capture quiet;
    EXPECT_EQ(run.runner->run(), 0);
    EXPECT_EQ(run.runner->stop_reason(), Runner::Stop::ScriptEnded);
    // At 60 frames a second 0.05 s is three frames of waiting. The tap then presses on frame 4 and
    // releases on frame 5, and the back key falls on frame 6.
    EXPECT_EQ(run.runner->frames_run(), 6);
    ASSERT_EQ(probe.seen.size(), 6u);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(probe.seen[i].held || probe.seen[i].up || probe.seen[i].escape) << i;
    EXPECT_EQ(probe.seen[3].frame, 4);
    EXPECT_TRUE(probe.seen[3].down && probe.seen[3].held);
    // A script counts y from the top, Input from the bottom: row 3 of 32 becomes 32 - 1 - 3 = 28.
    EXPECT_EQ(probe.seen[3].mouse, (Vec2{7, 32 - 1 - 3}));
    EXPECT_TRUE(probe.seen[4].up);
    // On the frame of the release the button is up and no longer held, so the two states never
    // overlap.
    EXPECT_FALSE(probe.seen[4].held || probe.seen[4].down);
    EXPECT_TRUE(probe.seen[5].escape);
}

// A 20 x 10 button on a 64 x 32 screen, one pixel per world unit: its centre (10, 5) right
// and up of the screen's middle is pixel (42, 21) from the bottom left.
void add_button(World& w) {
    Object& cam = w.create_object("Camera");
    cam.set_position({0, 0, -10});
    // Half the visible height: 16 shows 32 units on 32 pixels, and the screen's 2:1 shape gives 64
    // units on 64 pixels across.
    cam.add_component<Camera>().orthographic_size = 16;
    Object& panel = w.create_object("Panel");
    // The parent gives the path "Panel/Play" and lets a test switch the button off through the
    // panel alone.
    Object& play = w.create_object("Play", &panel);
    play.set_position({10, 5, 0});
    // Spans pixels 32 to 52 across and 16 to 26 up, so a press in the middle is well inside.
    play.add_component<BoxCollider>().size = {20, 10, 0};
}

TEST(Runner, ScriptPressTapsTheMiddleOfTheNamedObjectOrFailsTheRunWithItsLine) {
    {
        // The key line after the press gives the run further frames, so that the release can be
        // seen on the second one.
        HeadlessRun run("press Panel/Play\nkey u");
        add_button(run.runner->world());
        InputProbe& probe = run.runner->world().create_object("Probe").add_component<InputProbe>();
        log::Capture quiet;
        EXPECT_EQ(run.runner->run(), 0);
        // Stops the test here if frames are missing, before the vector is indexed.
        ASSERT_GE(probe.seen.size(), 2u);
        EXPECT_TRUE(probe.seen[0].down);
        EXPECT_EQ(probe.seen[0].mouse, (Vec2{42, 21}));
        EXPECT_TRUE(probe.seen[1].up);
    }
    {
        HeadlessRun run("wait 0.05\npress Panel/Play\nkey u");
        add_button(run.runner->world());
        // Only the parent is switched off. The press must still refuse the child, and name the
        // parent as the reason.
        run.runner->world().find_object("Panel")->set_active(false);
        // The variable hides the namespace for plain uses only. Before a double colon just
        // namespaces and types are looked up, so log::Level below still works.
        log::Capture log;
        EXPECT_EQ(run.runner->run(), 1);
        // Different from ScriptEnded, and the exit code is 1 instead of 0, so a caller can tell a
        // failed script from one that played through.
        EXPECT_EQ(run.runner->stop_reason(), Runner::Stop::ScriptFailed);
        EXPECT_EQ(run.runner->frames_run(), 4);  // three frames of waiting, then the failed press
        EXPECT_TRUE(log.contains(log::Level::Error,
                                 "script test line 2: press Panel/Play: object 'Panel/Play' is inactive (Panel is off)"))
            << (log.messages(log::Level::Error).empty() ? "" : log.messages(log::Level::Error).front());
    }
}

TEST(Runner, ShotWritesTheDrawnFrameAsPngTheWayAPersonReadsIt) {
    TempFolder out;
    // The folder "shots" does not exist yet; writing the picture has to create it.
    const fs::path file = out.path / "shots/frame.png";
    HeadlessRun run("down 10 5\nshot " + file.string() + "\nquit\n");
    // Draws grey, and red at the pointer while the button is held.
    run.runner->set_scene_drawer([&](World& w, FrameBuffer& f) {
        // Clearing on every frame keeps red from an earlier pointer position out of the shot.
        f.clear({40, 40, 40, 255});
        Input* in = w.service<Input>();
        if (in->mouse_button(0))
            f.set_pixel(static_cast<int>(in->mouse_position().x), static_cast<int>(in->mouse_position().y), {255, 0, 0, 255});
    });
    log::Capture quiet;
    EXPECT_EQ(run.runner->run(), 0);
    EXPECT_EQ(run.runner->frames_run(), 2);
    PngReadResult png = read_png(file);
    ASSERT_TRUE(png) << png.reason;
    ASSERT_EQ(png.image.width, 64);
    ASSERT_EQ(png.image.height, 32);
    // Row 0 of the image is its bottom, so the script's (10, 5) from the top is row 26.
    const std::uint8_t* red = png.image.pixel(10, 26);
    EXPECT_EQ((Color32{red[0], red[1], red[2], red[3]}), (Color32{255, 0, 0, 255}));
    // Row 5 from the bottom is where the red pixel would land in an upside-down picture, so grey
    // here proves the orientation.
    const std::uint8_t* grey = png.image.pixel(10, 5);
    EXPECT_EQ((Color32{grey[0], grey[1], grey[2], grey[3]}), (Color32{40, 40, 40, 255}));
    // The presented frame counts rows from the bottom too, so the same coordinates must find the
    // same pixel as in the file.
    EXPECT_EQ(run.backend->presented().pixel(10, 26), (Color32{255, 0, 0, 255}));
}

TEST(Runner, RelativeShotLandsInTheWorkingFolderAndAnExistingFileIsNeverReplaced) {
    TempFolder cwd;
    // The working folder belongs to the whole process, so it is remembered here and put back for
    // the tests that follow.
    const fs::path before = fs::current_path();
    fs::current_path(cwd.path);
    write_text(cwd.path / "taken.png", "keep me");
    {
        HeadlessRun run("shot new.png\nshot taken.png\n");
        log::Capture capture;
        EXPECT_EQ(run.runner->run(), 1);  // a shot that could not be written fails the run
        // Only the second shot fails; the first one is written even though the run as a whole
        // returns 1.
        EXPECT_EQ(run.runner->failed_shots(), 1);
        EXPECT_FALSE(capture.messages(log::Level::Error).empty());
    }
    // Must come before cwd goes out of scope, or the process would stand in a deleted folder.
    fs::current_path(before);
    EXPECT_TRUE(read_png(cwd.path / "new.png"));
    std::ifstream in(cwd.path / "taken.png");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The old bytes are compared, since a file of that name would exist whether or not it had been
    // overwritten.
    EXPECT_EQ(content, "keep me");
}

TEST(Runner, StopsAfterTheFrameLimitOrWhenTheAppOrWindowAsks) {
    {
        HeadlessRun run("", {64, 32}, 5);
        EXPECT_EQ(run.runner->run(), 0);
        EXPECT_EQ(run.runner->frames_run(), 5);
        EXPECT_EQ(run.runner->stop_reason(), Runner::Stop::FrameLimit);
        EXPECT_EQ(run.backend->presented_count(), 1);  // an empty world: still after its first frame
    }
    {
        // Ten seconds would be 600 frames, so the limit of 3 clearly decides.
        HeadlessRun run("wait 10", {64, 32}, 3);  // the limit comes before the end of the script
        run.runner->run();
        EXPECT_EQ(run.runner->frames_run(), 3);
    }
    {
        HeadlessRun run("", {64, 32}, 100);
        // step returns true while the run goes on, which lets a test act between two frames.
        EXPECT_TRUE(run.runner->step());
        run.runner->application().request_quit();
        EXPECT_FALSE(run.runner->step());
        EXPECT_EQ(run.runner->stop_reason(), Runner::Stop::QuitRequested);
        EXPECT_FALSE(run.runner->step());  // over is over
        // The step that notices the request still counts as a frame, the one after the end does
        // not: 1 + 1 + 0.
        EXPECT_EQ(run.runner->frames_run(), 2);
    }
    {
        HeadlessRun run("", {64, 32}, 100);
        run.backend->request_close();
        EXPECT_FALSE(run.runner->step());
        EXPECT_EQ(run.runner->stop_reason(), Runner::Stop::WindowClosed);
    }
}

TEST(Runner, AQuitGuardDecidesTheAppsQuitAndTheWindowsCloseButNotThePlatformsEnd) {
    HeadlessRun run("", {64, 32}, 100);
    Application& app = run.runner->application();
    std::vector<QuitCause> asked;
    app.set_quit_guard([&](QuitCause cause) {
        asked.push_back(cause);
        // False refuses to quit, so a request the guard is asked about must leave the run going.
        return false;
    });
    app.request_quit();
    EXPECT_TRUE(run.runner->step());
    run.backend->request_close();
    EXPECT_TRUE(run.runner->step());
    EXPECT_FALSE(run.backend->close_requested());  // the window stays
    EXPECT_TRUE(run.runner->step());
    // Three steps but two questions: a refused request is used up and is not asked again on the
    // next frame.
    EXPECT_EQ(asked, (std::vector<QuitCause>{QuitCause::App, QuitCause::WindowClose}));

    app.end_run();  // a grown-up let the app quit
    // end_run goes past the guard, which is still set and would say no.
    EXPECT_FALSE(run.runner->step());
    EXPECT_EQ(run.runner->stop_reason(), Runner::Stop::QuitRequested);

    HeadlessRun signalled("", {64, 32}, 100);
    bool guard_asked = false;
    // The comma sets the flag and then returns false, so the guard would refuse if it were asked.
    signalled.runner->application().set_quit_guard([&](QuitCause) { return guard_asked = true, false; });
    signalled.backend->request_end();
    EXPECT_FALSE(signalled.runner->step());
    // An end asked for by the platform reports the same reason as a closed window, though the
    // guard has no say in it.
    EXPECT_EQ(signalled.runner->stop_reason(), Runner::Stop::WindowClosed);
    EXPECT_FALSE(guard_asked);
}

// A backend with a window whose place the runner keeps for the next run.
class PlacedBackend : public HeadlessBackend {
public:
    explicit PlacedBackend(WindowPlace place) : HeadlessBackend({64, 32}), place_(place) {}
    // A fixed place stands in for a window the user has moved, and shows that the value goes
    // through unchanged.
    std::optional<WindowPlace> window_place() const override { return place_; }

private:
    WindowPlace place_;
};

TEST(Runner, KeepsTheWindowsPlaceInTheStateFolderOfItsDataFolder) {
    TempFolder assets, data;
    RunOptions o;
    o.asset_root = assets.path;
    o.data_dir = data.path;
    o.frames = 1;
    const WindowPlace place{30, 40, 900, 600, false};
    {
        log::Capture quiet;
        // The backend is passed in, so no real window opens although headless is left off.
        Runner runner(o, std::make_unique<PlacedBackend>(place), std::nullopt);
        EXPECT_EQ(runner.application().state_folder(), data.path / "state");
        runner.run();
    }
    // Read after the runner is gone, as a following run would find it.
    EXPECT_EQ(read_window_place(data.path / "state" / window_place_file_name), place);
}

// What can be read from fd until the writer closes it (or nothing is waiting after 1 s).
std::string read_until_closed(int fd) {
    std::string got;
    char buffer[64];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // Gives up after 1000 ms without data, or on an error. The marker makes the comparison
        // fail with a readable text instead of hanging the test.
        if (::poll(&p, 1, 1000) <= 0) return got + "<no end>";
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Zero is the end of the pipe, reached only when every write end is closed; a read error
        // stops the loop too.
        if (n <= 0) return got;
        got.append(buffer, static_cast<std::size_t>(n));
    }
}

TEST(Runner, ReportsTheFirstPresentOnItsFileDescriptorOnceAndClosesIt) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        // The runner takes over ends[1] and closes it, so the test closes only the read end
        // itself.
        HeadlessRun run("", {64, 32}, 3, ends[1]);
        pollfd p{ends[0], POLLIN, 0};
        // A timeout of 0 returns at once, and 0 ready descriptors means the pipe is empty and
        // still open.
        EXPECT_EQ(::poll(&p, 1, 0), 0);  // nothing before a frame is shown
        run.runner->run();
        EXPECT_EQ(run.backend->presented_count(), 1);
        EXPECT_EQ(read_until_closed(ends[0]), "first frame\n");  // and closed with the runner still there
    }
    ::close(ends[0]);

    // A run that ends before it shows anything closes it too, so a parent never waits forever.
    ASSERT_EQ(::pipe(ends), 0);
    { HeadlessRun run("", {64, 32}, 1, ends[1]); }
    // Nothing was run, so no line is sent. Destroying the runner alone has to close the write end;
    // otherwise the marker would appear.
    EXPECT_EQ(read_until_closed(ends[0]), "");
    ::close(ends[0]);
}

TEST(Runner, LoadsSceneZeroWithItsSoundsAndRecordsWhatPlays) {
    TempFolder assets;
    fs::create_directories(assets.path / "Sounds");
    std::vector<std::int16_t> samples(500, 0);
    // One channel at 1000 samples a second makes the 500 samples last 0.5 s.
    std::vector<std::uint8_t> wav = encode_wav_pcm16(samples, 1, 1000);
    std::ofstream(assets.path / "Sounds/music.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    write_text(assets.path / "scenes/0.json", R"({ "objects": [
        { "name": "Music", "components": [
            { "type": "AudioSource", "clip": "Sounds/music", "playOnAwake": true, "volume": 0.5 } ] } ] })");

    RunOptions o;
    o.headless = true;
    o.asset_root = assets.path;
    TempFolder data;
    o.data_dir = data.path;
    // The clip should end about frame 31, so 40 frames leave room for the End event.
    o.frames = 40;
    auto b = std::make_unique<HeadlessBackend>(FrameSize{32, 32});
    HeadlessBackend* backend = b.get();
    log::Capture quiet;
    Runner runner(o, std::move(b), std::nullopt);
    runner.run();
    ASSERT_NE(runner.world().find_object("Music"), nullptr);
    const std::vector<AudioEvent>& ev = backend->recorder().events();
    // Exactly one start and one end. ASSERT protects the two indexed reads below.
    ASSERT_EQ(ev.size(), 2u);
    // The scene appears at the end of frame 1 (time 0); the 0.5 s clip ends 30 frames later.
    EXPECT_EQ(ev[0].kind, AudioEvent::Kind::Play);
    EXPECT_EQ(ev[0].clip, "Sounds/music");
    EXPECT_EQ(ev[0].volume, 0.5f);
    EXPECT_EQ(ev[0].time, 0.0);
    EXPECT_EQ(ev[1].kind, AudioEvent::Kind::End);
    // Compared with a tolerance because the time is a floating-point value.
    EXPECT_NEAR(ev[1].time, 0.5, 1e-9);
    EXPECT_EQ(runner.preferences().file(), Preferences::file_in(data.path));
}

TEST(Runner, HeadlessRunOfASceneWritesTheRenderedFrameAsShotPng) {
    TempFolder assets, data, out;
    // A 2x2 red picture as a sprite of 8 x 4 world units, up and to the left of the centre of
    // a camera that shows 64 x 32 units on the 64 x 32 screen: one unit, one pixel.
    std::vector<std::uint8_t> red(2 * 2 * 4);
    // Sets the first and last of each four bytes, red and alpha; green and blue stay zero from the
    // vector's construction.
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    fs::create_directories(assets.path / "Pictures");
    std::vector<std::uint8_t> png = encode_png(red, 2, 2);
    std::ofstream(assets.path / "Pictures/red.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The sprite's centre (-20, 8) from the middle of the screen is pixel (32 - 20, 16 + 8) = (12,
    // 24) from the bottom left. Half its size, 4 by 2, on each side gives columns 8 to 15 and rows
    // 22 to 25, which are rows 6 to 9 from the top.
    write_text(assets.path / "scenes/0.json", R"({ "objects": [
        { "name": "Camera", "components": [
            { "type": "Camera", "orthographicSize": 16, "backgroundColor": [0, 0, 1, 1] } ] },
        { "name": "Sprite", "position": [-20, 8, 5], "components": [
            { "type": "SpriteRenderer", "texture": "Pictures/red", "size": [8, 4] } ] } ] })");

    RunOptions o;
    o.headless = true;
    o.size = {64, 32};
    o.asset_root = assets.path;
    o.data_dir = data.path;
    const fs::path file = out.path / "scene.png";
    log::Capture quiet;
    Runner runner(o, std::make_unique<HeadlessBackend>(o.size), script("wait 0.1\nshot " + file.string()));
    EXPECT_EQ(runner.run(), 0);
    // The wait of 0.1 s takes six frames and the shot falls on the seventh.
    EXPECT_EQ(runner.frames_run(), 7);

    PngReadResult shot = read_png(file);
    ASSERT_TRUE(shot) << shot.reason;
    auto at = [&](int x, int y_from_top) {
        // Turns a row from the top into the image's own count from the bottom: 8 becomes 32 - 1 -
        // 8 = 23.
        const std::uint8_t* p = shot.image.pixel(x, shot.image.height - 1 - y_from_top);
        return Color32{p[0], p[1], p[2], p[3]};
    };
    // The sprite covers x 8..15 and, from the top, rows 6..9.
    EXPECT_EQ(at(12, 8), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(at(8, 6), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(at(15, 9), (Color32{255, 0, 0, 255}));
    // This point and the next two lie one pixel above, below and to the right of the sprite, so a
    // shift or a wrong size by a single pixel fails.
    EXPECT_EQ(at(12, 5), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(at(12, 10), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(at(16, 8), (Color32{0, 0, 255, 255}));
    // A flipped picture would have the sprite on rows 22 to 25 from the top and show red here.
    EXPECT_EQ(at(12, 23), (Color32{0, 0, 255, 255}));  // not upside down
}

TEST(Runner, PreferencesSetDuringARunAreOnDiskAfterIt) {
    HeadlessRun run("", {16, 16}, 2);
    run.runner->run();
    // Set after run has returned, so only the runner's destruction can bring it to disk.
    run.runner->preferences().set_int("Prol", 1);
    // A copy, because the preferences go away with the runner and the path is needed after that.
    const fs::path file = run.runner->preferences().file();
    EXPECT_EQ(file, Preferences::file_in(run.data.path));
    run.runner.reset();
    // A fresh object reads the file again, and the default of 0 would show through if nothing had
    // been saved.
    EXPECT_EQ(Preferences(file).get_int("Prol", 0), 1);
}

TEST(Runner, CreateRefusesABadScriptBeforeAnythingOpens) {
    TempFolder dir;
    write_text(dir.path / "bad.txt", "wait 1\nwiggle 3\n");
    RunOptions o;
    o.headless = true;
    o.script = dir.path / "bad.txt";
    log::Capture capture;
    Runner::Created c = Runner::create(o);
    EXPECT_FALSE(c.runner);
    // 2 is for a run that could not start; a script that fails while running returns 1.
    EXPECT_EQ(c.exit_code, 2);
    // Comparing the whole list also shows that nothing else was reported. Lines count from 1, and
    // the good first line is passed over.
    EXPECT_EQ(capture.messages(log::Level::Error),
              (std::vector<std::string>{"script " + (dir.path / "bad.txt").string() + " line 2: unknown command 'wiggle'"}));
}

TEST(Runner, CreateChoosesTheLanguageOrRefusesOneWithoutACatalogue) {
    RunOptions o;
    o.headless = true;
    o.frames = 1;
    o.language = "xx";
    {
        log::Capture capture;
        Runner::Created c = Runner::create(o);
        EXPECT_FALSE(c.runner);
        EXPECT_EQ(c.exit_code, 2);
        ASSERT_EQ(capture.messages(log::Level::Error).size(), 1u);
        // Only the start is compared, so the list of languages may grow at its end without
        // breaking the test.
        EXPECT_TRUE(capture.messages(log::Level::Error)[0].starts_with("chromble: no catalogue for language 'xx' for --lang; shipped: en ar de"));
    }
    // Each pair is the language asked for and the one in use: fr_CA falls back to fr, and en is
    // reported as the empty name.
    for (const auto& [asked, chosen] : {std::pair{"fr_CA", "fr"}, std::pair{"en", ""}, std::pair{"hi", "hi"}}) {
        o.language = asked;
        log::Capture quiet;
        Runner::Created c = Runner::create(o);
        EXPECT_TRUE(c.runner) << asked;
        EXPECT_EQ(catalogue::language(), chosen);
    }
    // The chosen catalogue is global, and the loop leaves hi in use; without this, later tests in
    // the same process would see it.
    catalogue::use({}, "");
}

}  // namespace
}  // namespace engine
