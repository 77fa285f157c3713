#pragma once
// The desktop backend: one resizable SDL window, SDL events as input and SDL2_mixer for sound.
// Without a GPU renderer (the default on the desktop) frames are drawn straight into the
// window surface (X11 shared memory), in its rows and pixel order, and a present only tells
// the window system which rectangles changed; with one (SDL_RENDER_DRIVER), a streaming
// texture takes the changed rectangles of each frame with their rows flipped (the frame is
// bottom-up, the texture top-down). On a still screen it sleeps in
// SDL's event wait. F11 toggles full screen (the desktop's size, no border), except in kiosk
// mode, which stays full screen. SDL headers stay in the .cpp files.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class OpeningAudioDevice;

struct SdlBackendOptions {
    FrameSize size{1280, 800};  // landscape by default; the window's size when `place` is not given
    // Where the window was last time: it opens there again while that still shows on a
    // display (shrunk to fit it), else centred at that size.
    std::optional<WindowPlace> place;
    bool fullscreen = false;
    // Full screen that F11 does not leave, holding the keyboard (no Alt+Tab or Super key out
    // to the desktop) while the window has focus.
    bool kiosk = false;
    std::string title = "Chromble";
    // Without vsync (or on a renderer that lacks it) the clock sleeps to this rate.
    double frames_per_second = 60.0;
};

class SdlBackend : public Backend {
public:
    // Opens the window, the renderer and the sound device. Returns null, with an error line
    // naming SDL's reason, when no window can be opened (no display). A missing sound device
    // is not fatal: sounds are then recorded silently, as headless runs do.
    static std::unique_ptr<SdlBackend> create(const SdlBackendOptions& options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    std::string_view name() const override { return "sdl"; }
    void poll_events(Input& input) override;
    bool close_requested() const override { return window_closed_ || end_requested_; }
    bool refuse_close() override;
    std::optional<WindowPlace> window_place() const override;
    FrameSize frame_size() const override { return size_; }
    void prepare_frame(FrameBuffer& frame) override;
    void present(const FrameBuffer& frame) override;
    void present_changed(const FrameBuffer& frame, std::span<const PixelRect> changed) override;
    AudioDevice& audio_device() override { return *audio_; }
    double next_frame() override;
    double wait_for_event(double timeout_seconds) override;

    // Asks the window system for a new window size, as a person dragging its border would;
    // frame_size() follows once the change arrives as an event.
    void set_window_size(FrameSize size);

    // Full screen on the window's display, or back to the window's own place and size.
    void set_fullscreen(bool on);
    bool fullscreen() const;
    // The part of the window's display that windows may take (without panels).
    WindowPlace usable_display_area() const;

    // True when the renderer is a hardware one.
    bool accelerated() const { return accelerated_; }

    // Diagnostics: when on, every present also reads back what the renderer drew into the
    // window (row 0 at the bottom, like the frame), so tests can check the picture the window
    // shows. Costs a read-back per frame; off by default.
    void set_read_back(bool on) { read_back_on_ = on; }
    const FrameBuffer& read_back() const { return read_back_; }

private:
    SdlBackend() = default;
    void update_size();
    // Follows the window's own place and size while it is neither full screen nor maximised.
    void note_windowed_place(bool maximising);
    WindowPlace frame_place() const;
    // Screen pixels, origin bottom left, from window coordinates (origin top left).
    Vec2 to_screen(float window_x, float window_y) const;
    int small_finger_id(long long sdl_finger, bool allocate);
    void read_back_window();
    void upload(const FrameBuffer& frame, PixelRect rect);
    void show();  // the texture into the window
    // With a renderer: the changed rectangles into the frame texture, then shown.
    void present_to_texture(const FrameBuffer& frame, std::span<const PixelRect> changed);
    // Without a renderer: the changed rectangles into the window surface, then shown.
    void present_to_surface(const FrameBuffer& frame, std::span<const PixelRect> changed);
    static void write_rows(const FrameBuffer& frame, PixelRect rect, SDL_Surface& surface, SDL_Rect area);
    void read_back_surface(const SDL_Surface& surface);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window surface last written; SDL owns it
    bool surface_missing_said_ = false;
    std::vector<SDL_Rect> rects_;
    FrameSize texture_size_;
    FrameSize size_;
    FrameSize window_size_;
    bool accelerated_ = false;
    bool vsync_ = false;
    bool window_closed_ = false;  // the window's close button or Alt+F4: refusable
    bool end_requested_ = false;  // SDL_QUIT: a signal or the session ending
    bool kiosk_ = false;
    bool no_window_manager_ = false;
    bool covers_display_ = false;  // full screen by the window's own place and size
    WindowPlace windowed_place_;
    WindowPlace previous_windowed_place_;
    double min_frame_seconds_ = 1.0 / 60.0;
    unsigned long long last_frame_counter_ = 0;
    std::unique_ptr<AudioDevice> audio_;
    OpeningAudioDevice* opening_audio_ = nullptr;  // audio_ until its opening starts, after the first present
    bool read_back_on_ = false;
    FrameBuffer read_back_;
    std::vector<std::uint8_t> read_back_rows_;
    // SDL's finger ids are large and device specific; the engine's are small, the lowest free
    // number at touch-down, as phones number them.
    std::unordered_map<long long, int> finger_ids_;
};

}  // namespace engine
