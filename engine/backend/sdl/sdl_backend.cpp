#include "engine/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "engine/backend/headless/recording_audio_device.h"
#include "engine/render/red_blue_swap.h"
#include "engine/backend/sdl/opening_audio_device.h"
#include "engine/backend/sdl/sound_driver_choice.h"
#include "engine/backend/sdl/window_manager_check.h"
#include "engine/core/log.h"
#include "engine/input/key_code.h"

namespace engine {

namespace {

// The engine's code of a key, or 0 for keys the app does not read.
int key_code_of(SDL_Keycode key) {
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return key_code::escape;
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<int>(key);  // SDL letters are lowercase ASCII
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<int>(key);
    return 0;
}

constexpr double longest_frame = 0.1;  // a stall (window drag, debugger) never becomes one huge step

// A remembered place stays where it was while enough of the window shows on some display to
// take hold of it (a monitor may be gone since), shrunk to that display's usable area (without
// panels); else it is centred on the first display.
WindowPlace place_on_a_display(const WindowPlace& remembered) {
    constexpr int min_visible_width = 64, min_visible_height = 32;
    const SDL_Rect window{remembered.x, remembered.y, remembered.width, remembered.height};
    const int displays = std::max(1, SDL_GetNumVideoDisplays());
    for (int i = 0; i < displays; ++i) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0) continue;
        SDL_Rect shown{};
        if (SDL_IntersectRect(&window, &usable, &shown) && shown.w >= min_visible_width && shown.h >= min_visible_height)
            return {remembered.x, remembered.y, std::min(remembered.width, usable.w), std::min(remembered.height, usable.h),
                    remembered.maximised};
    }
    SDL_Rect usable{0, 0, remembered.width, remembered.height};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int width = std::clamp(remembered.width, 1, std::max(1, usable.w));
    const int height = std::clamp(remembered.height, 1, std::max(1, usable.h));
    return {usable.x + (usable.w - width) / 2, usable.y + (usable.h - height) / 2, width, height, remembered.maximised};
}

// The order a frame drawn straight into this window surface writes its pixels in; nullopt
// when the surface cannot take a frame as it is (another pixel size or layout, or a surface
// that must be locked).
std::optional<PixelOrder> frame_order_of(const SDL_Surface& surface) {
    if (SDL_MUSTLOCK(&surface) || surface.pixels == nullptr || surface.format->BytesPerPixel != 4) return std::nullopt;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    const std::uint32_t format = surface.format->format;
    // X11's and most compositors' surfaces keep the fourth byte for us, so alpha stays too.
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_XRGB8888) return PixelOrder::BGRA;
    if (format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_XBGR8888) return PixelOrder::RGBA;
#endif
    return std::nullopt;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const SdlBackendOptions& options) {
    // A child's first tap on a window without focus must count, and the phone's back button
    // must reach the app as a key instead of closing it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The window's close is then its own event, which kiosk mode may refuse; SDL_QUIT stays
    // the platform's end of the app (a signal), which nothing refuses.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A kiosk window that shrank to an icon on Alt+Tab would show the desktop behind it.
    if (options.kiosk) SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
#ifndef __ANDROID__
    // The engine draws every frame itself; the window only shows it, at its own size, through
    // the window surface (X11 shared memory) with no GL context, whose creation (a driver load,
    // and without a GPU llvmpipe's threads) took most of the start. "software" here means that
    // surface and no SDL renderer; SDL_RENDER_DRIVER in the environment still picks a renderer.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error("SDL: cannot start video (", SDL_GetError(), ")");
        return nullptr;
    }
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    // The sound device opens on its own thread once the first frame is shown: neither the
    // window nor the first frame waits for it or shares the processor with it.
    if (leave_out_alsa_without_a_card()) log::info("AUDIO: no sound card; only sound servers are asked");
    auto opening = std::make_unique<OpeningAudioDevice>(false);
    b->opening_audio_ = opening.get();
    b->audio_ = std::move(opening);
    FrameSize size = options.size.width > 0 && options.size.height > 0 ? options.size : FrameSize{1280, 800};
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (options.place) {
        const WindowPlace place = place_on_a_display(*options.place);
        size = {place.width, place.height};
        x = place.x;
        y = place.y;
        if (place.maximised) flags |= SDL_WINDOW_MAXIMIZED;
    }
    const bool fullscreen = options.fullscreen || options.kiosk;
    // A full-screen window is shown once it covers the screen, not first as a window.
    if (fullscreen) flags = (flags & ~SDL_WINDOW_SHOWN) | SDL_WINDOW_HIDDEN;
    b->kiosk_ = options.kiosk;
    b->window_ = SDL_CreateWindow(options.title.c_str(), x, y, size.width, size.height, flags);
    if (!b->window_) {
        log::error("SDL: cannot open a window (", SDL_GetError(), ")");
        return nullptr;
    }
    b->no_window_manager_ = lacks_window_manager(b->window_);
    // The window's own place, for the next run; maximised, it is the one asked for, which the
    // window comes back to.
    b->windowed_place_ = {x, y, size.width, size.height, false};
    if (x == SDL_WINDOWPOS_CENTERED) {
        SDL_Rect bounds{0, 0, size.width, size.height};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(b->window_)), &bounds);
        b->windowed_place_.x = bounds.x + (bounds.w - size.width) / 2;
        b->windowed_place_.y = bounds.y + (bounds.h - size.height) / 2;
    }
    if (!(flags & SDL_WINDOW_MAXIMIZED)) b->note_windowed_place(false);
    b->previous_windowed_place_ = b->windowed_place_;
    if (fullscreen) {
        b->set_fullscreen(true);
        SDL_ShowWindow(b->window_);
    }
    if (options.kiosk) SDL_SetWindowKeyboardGrab(b->window_, SDL_TRUE);
    // Without a GPU renderer the frame goes straight into the window surface: SDL's software
    // renderer would copy it into a texture of its own and convert all of it into that same
    // surface on every present, however little changed.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool surface_only = driver != nullptr && SDL_strcasecmp(driver, "software") == 0;  // as SDL matches it
    if (!surface_only) {
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!b->renderer_) log::info("SDL: no accelerated renderer (", SDL_GetError(), "), showing frames through the window surface");
    }
    SDL_RendererInfo info{};
    info.name = "window surface";
    if (b->renderer_) SDL_GetRendererInfo(b->renderer_, &info);
    else if (!SDL_GetWindowSurface(b->window_)) {
        log::error("SDL: the window has no surface to show frames in (", SDL_GetError(), ")");
        return nullptr;
    }
    b->accelerated_ = b->renderer_ && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    // The software renderer says vsync when asked but cannot wait for it: pace it as without.
    b->vsync_ = b->accelerated_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (options.frames_per_second > 0.0) b->min_frame_seconds_ = 1.0 / options.frames_per_second;
    log::info("SDL: window ", size.width, "x", size.height, options.kiosk ? ", kiosk" : fullscreen ? ", full screen" : "",
              ", renderer ", info.name, b->accelerated_ ? " (accelerated)" : " (software)", b->vsync_ ? ", vsync" : "");
    b->update_size();

    return b;
}

SdlBackend::~SdlBackend() {
    // The window goes first, so that it is gone from the screen at once: closing the sound
    // device can take a while (SDL's ALSA driver waits up to 0.1 s for its card watcher).
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    audio_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Only the last subsystem's end shuts SDL's shared helpers (D-Bus and the like).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlBackend::set_window_size(FrameSize size) {
    if (size.width > 0 && size.height > 0) SDL_SetWindowSize(window_, size.width, size.height);
}

void SdlBackend::set_fullscreen(bool on) {
    if (on == fullscreen()) return;
    note_windowed_place(false);  // what leaving full screen comes back to
    if (no_window_manager_) {
        // Nobody would act on SDL's request: the window covers its display itself.
        covers_display_ = on;
        if (on) {
            SDL_Rect bounds{0, 0, windowed_place_.width, windowed_place_.height};
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
    } else if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning("SDL: cannot ", on ? "enter" : "leave", " full screen (", SDL_GetError(), ")");
    }
    // Not every window manager (nor a display without one) gives the window its own size back.
    if (!on && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) {
        int top = 0, left = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
        SDL_SetWindowSize(window_, windowed_place_.width, windowed_place_.height);
        SDL_SetWindowPosition(window_, windowed_place_.x + left, windowed_place_.y + top);  // SDL's: the inside's
    }
    update_size();  // the size event follows; the next frame is already drawn at the new size
}

bool SdlBackend::fullscreen() const {
    return covers_display_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlBackend::refuse_close() {
    window_closed_ = false;
    return !end_requested_;
}

WindowPlace SdlBackend::usable_display_area() const {
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable);
    return {usable.x, usable.y, usable.w, usable.h, false};
}

std::optional<WindowPlace> SdlBackend::window_place() const {
    WindowPlace place = windowed_place_;
    place.maximised = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
    return place;
}

// The window manager puts a new window's frame (title bar and border) where the window asks to
// be, while SDL tells where its inside is: the place kept is the frame's, or each run would
// open a title bar lower.
WindowPlace SdlBackend::frame_place() const {
    WindowPlace place{};
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        place.x -= left;
        place.y -= top;
    }
    return place;
}

void SdlBackend::note_windowed_place(bool maximising) {
    const WindowPlace now = frame_place();
    if (maximising) {
        // The window system may report the maximised size a poll before it says the window
        // is maximised; the place before that one is the window's own.
        if (now.width == windowed_place_.width && now.height == windowed_place_.height) windowed_place_ = previous_windowed_place_;
        return;
    }
    if (fullscreen() || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) return;
    if (now.width <= 0 || now.height <= 0 || now == windowed_place_) return;
    previous_windowed_place_ = windowed_place_;
    windowed_place_ = now;
}

void SdlBackend::update_size() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    window_size_ = {w, h};
    if (renderer_) {
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
    } else {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    }
    if (w <= 0 || h <= 0) {
        w = window_size_.width;
        h = window_size_.height;
    }
    size_ = {std::max(w, 1), std::max(h, 1)};
    // SDL makes the window a new surface after a size change, which may well sit at the old
    // one's address: forget that one, so the next frame is drawn into the new one whole.
    surface_ = nullptr;
}

Vec2 SdlBackend::to_screen(float window_x, float window_y) const {
    // Output pixels may be denser than window coordinates (high-DPI screens).
    const float sx = window_size_.width > 0 ? static_cast<float>(size_.width) / window_size_.width : 1.0f;
    const float sy = window_size_.height > 0 ? static_cast<float>(size_.height) / window_size_.height : 1.0f;
    return {window_x * sx, static_cast<float>(size_.height - 1) - window_y * sy};
}

int SdlBackend::small_finger_id(long long sdl_finger, bool allocate) {
    auto it = finger_ids_.find(sdl_finger);
    if (it != finger_ids_.end()) return it->second;
    if (!allocate) return -1;
    int id = 0;
    while (std::any_of(finger_ids_.begin(), finger_ids_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    finger_ids_[sdl_finger] = id;
    return id;
}

void SdlBackend::poll_events(Input& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                end_requested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) window_closed_ = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) update_size();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED)
                    note_windowed_place(false);
                if (e.window.event == SDL_WINDOWEVENT_MAXIMIZED) note_windowed_place(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.release_all();
                // The window system lost what was shown: show the last frame again, no redraw.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    if (renderer_) show();
                    else if (surface_) SDL_UpdateWindowSurface(window_);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                input.queue(e.type == SDL_MOUSEBUTTONDOWN
                                ? InputEvent::mouse_down(to_screen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)))
                                : InputEvent::mouse_up(to_screen(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
                break;
            case SDL_MOUSEMOTION:
                input.queue(InputEvent::mouse_move(to_screen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const bool down = e.type == SDL_FINGERDOWN;
                const int id = small_finger_id(static_cast<long long>(e.tfinger.fingerId), down);
                if (id < 0) break;  // a finger that went down before the window saw it
                // Finger coordinates are 0..1 across the window.
                const Vec2 p = to_screen(e.tfinger.x * static_cast<float>(window_size_.width - 1),
                                         e.tfinger.y * static_cast<float>(window_size_.height - 1));
                const TouchPhase phase = down ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                input.queue(InputEvent::touch(id, phase, p));
                if (e.type == SDL_FINGERUP) finger_ids_.erase(static_cast<long long>(e.tfinger.fingerId));
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) {
                    if (!kiosk_) set_fullscreen(!fullscreen());
                    break;
                }
                if (int code = key_code_of(e.key.keysym.sym)) input.queue(InputEvent::key_press(code));
                break;
            default:
                break;
        }
    }
}

void SdlBackend::prepare_frame(FrameBuffer& frame) {
    if (!renderer_) {
        // SDL makes the surface again here after a resize, and only here: the old one's memory,
        // which the frame may still view, stays until then.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        const std::optional<PixelOrder> order = surface ? frame_order_of(*surface) : std::nullopt;
        if (order && surface->w == size_.width && surface->h == size_.height) {
            auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
            const auto pitch = static_cast<std::size_t>(surface->pitch);
            if (surface != surface_ || !frame.views(pixels, surface->w, surface->h, pitch, true, *order))
                frame.view(pixels, surface->w, surface->h, pitch, true, *order);
            surface_ = surface;
            surface_missing_said_ = false;
            return;
        }
    }
    Backend::prepare_frame(frame);
}

void SdlBackend::present(const FrameBuffer& frame) {
    const PixelRect whole{0, 0, frame.width(), frame.height()};
    present_changed(frame, {&whole, 1});
}

void SdlBackend::present_changed(const FrameBuffer& frame, std::span<const PixelRect> changed) {
    if (frame.empty()) return;
    if (renderer_) present_to_texture(frame, changed);
    else present_to_surface(frame, changed);
    if (opening_audio_) {
        opening_audio_->start();
        opening_audio_ = nullptr;
    }
}

void SdlBackend::present_to_texture(const FrameBuffer& frame, std::span<const PixelRect> changed) {
    if (!texture_ || texture_size_.width != frame.width() || texture_size_.height != frame.height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width(), frame.height());
        if (!texture_) {
            log::error("SDL: cannot create the frame texture (", SDL_GetError(), ")");
            texture_size_ = {};
            return;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        texture_size_ = {frame.width(), frame.height()};
        const PixelRect whole{0, 0, frame.width(), frame.height()};
        upload(frame, whole);  // a new texture holds nothing yet
    } else {
        for (const PixelRect& r : changed) upload(frame, r);
    }
    show();
}

void SdlBackend::upload(const FrameBuffer& frame, PixelRect r) {
    r = r.intersected({0, 0, frame.width(), frame.height()});
    if (r.empty()) return;
    // Only the locked rectangle is written, every pixel of it; the rest of the texture stays.
    // The frame's row 0 is the bottom of the screen; the texture's row 0 is the top.
    const int h = frame.height();
    const SDL_Rect area{r.x0, h - r.y1, r.width(), r.height()};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &area, &pixels, &pitch) != 0) {
        log::error("SDL: cannot lock the frame texture (", SDL_GetError(), ")");
        return;
    }
    auto* dst = static_cast<std::uint8_t*>(pixels);
    const std::size_t bytes = 4 * static_cast<std::size_t>(r.width());
    for (int i = 0; i < r.height(); ++i)
        std::memcpy(dst + static_cast<std::size_t>(pitch) * i, frame.row(r.y1 - 1 - i) + 4 * static_cast<std::size_t>(r.x0),
                    bytes);
    SDL_UnlockTexture(texture_);
}

void SdlBackend::present_to_surface(const FrameBuffer& frame, std::span<const PixelRect> changed) {
    if (!frame.owns_pixels()) {
        // Drawn in the window surface itself: only the window system is told what changed. A
        // surface SDL dropped since (a resize) shows nothing; the next frame is drawn whole.
        if (!surface_ || !frame.views(static_cast<std::uint8_t*>(surface_->pixels), surface_->w, surface_->h,
                                      static_cast<std::size_t>(surface_->pitch), true, frame.order()))
            return;
        rects_.clear();
        for (const PixelRect& changed_rect : changed) {
            const PixelRect r = changed_rect.intersected({0, 0, frame.width(), frame.height()});
            if (!r.empty()) rects_.push_back({r.x0, frame.height() - r.y1, r.width(), r.height()});
        }
        if (read_back_on_) read_back_surface(*surface_);
        if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);  // made again by SDL after a resize
    if (!surface) {
        // Said once until a surface comes back, not at every frame of an animation.
        if (!surface_missing_said_) log::error("SDL: the window has no surface to show the frame in (", SDL_GetError(), ")");
        surface_missing_said_ = true;
        surface_ = nullptr;
        return;
    }
    surface_missing_said_ = false;
    // A new surface holds nothing yet, and a frame of another size than the window (drawn just
    // before a resize arrived) is shown where it overlaps.
    const bool whole = surface != surface_ || surface->w != frame.width() || surface->h != frame.height();
    surface_ = surface;
    // The frame's top rows meet the surface's top rows (the frame's row 0 is the bottom).
    const PixelRect all{0, std::max(0, frame.height() - surface->h), std::min(frame.width(), surface->w), frame.height()};
    rects_.clear();
    for (const PixelRect& changed_rect : whole ? std::span<const PixelRect>(&all, 1) : changed) {
        const PixelRect r = changed_rect.intersected(all);
        if (r.empty()) continue;
        const SDL_Rect area{r.x0, frame.height() - r.y1, r.width(), r.height()};
        write_rows(frame, r, *surface, area);
        rects_.push_back(area);
    }
    if (read_back_on_) read_back_surface(*surface);
    if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

void SdlBackend::write_rows(const FrameBuffer& frame, PixelRect r, SDL_Surface& surface, SDL_Rect area) {
    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    auto* dst = static_cast<std::uint8_t*>(surface.pixels) + static_cast<std::size_t>(surface.pitch) * area.y +
                4 * static_cast<std::size_t>(area.x);
    const std::uint32_t format = surface.format->format;
    for (int i = 0; i < area.h; ++i) {
        const std::uint8_t* src = frame.row(r.y1 - 1 - i) + 4 * static_cast<std::size_t>(r.x0);
        std::uint8_t* out = dst + static_cast<std::size_t>(surface.pitch) * i;
        if (format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_XBGR8888) {
            std::memcpy(out, src, 4 * static_cast<std::size_t>(area.w));
        } else if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_XRGB8888) {
            // X11's and most compositors' surfaces: the same bytes with red and blue swapped.
            copy_swapping_red_blue(src, out, static_cast<std::size_t>(area.w));
        } else {
            SDL_ConvertPixels(area.w, 1, SDL_PIXELFORMAT_RGBA32, src, 4 * area.w, format, out, surface.pitch);
        }
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
}

void SdlBackend::read_back_surface(const SDL_Surface& surface) {
    if (read_back_.width() != surface.w || read_back_.height() != surface.h) read_back_.resize(surface.w, surface.h);
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::size_t>(surface.pitch) * y;
        if (SDL_ConvertPixels(surface.w, 1, surface.format->format, row, surface.pitch, SDL_PIXELFORMAT_RGBA32,
                              read_back_.row(surface.h - 1 - y), 4 * surface.w) != 0) {
            log::warning("SDL: cannot read back the window (", SDL_GetError(), ")");
            return;
        }
    }
}

void SdlBackend::show() {
    if (!texture_) return;
    // The copy covers the whole window and replaces every pixel (no blending), so clearing
    // first would only write the window's 4 MB once more; a GPU renderer still clears, which
    // spares tiled GPUs reading the old picture back.
    if (accelerated_) SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    if (read_back_on_) read_back_window();
    SDL_RenderPresent(renderer_);
}

void SdlBackend::read_back_window() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    const std::size_t pitch = static_cast<std::size_t>(w) * 4;
    read_back_rows_.resize(pitch * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, read_back_rows_.data(),
                             static_cast<int>(pitch)) != 0) {
        log::warning("SDL: cannot read back the window (", SDL_GetError(), ")");
        return;
    }
    if (read_back_.width() != w || read_back_.height() != h) read_back_.resize(w, h);
    for (int y = 0; y < h; ++y)
        std::memcpy(read_back_.row(h - 1 - y), read_back_rows_.data() + pitch * static_cast<std::size_t>(y), pitch);
}

double SdlBackend::wait_for_event(double timeout_seconds) {
    const unsigned long long start = SDL_GetPerformanceCounter();
    // SDL sleeps in the window system's own wait here (no polling), so a still window costs
    // nothing until an event or the timeout comes. The event stays queued for the next poll.
    if (!(timeout_seconds < 24.0 * 3600.0)) {
        SDL_WaitEvent(nullptr);
    } else if (timeout_seconds > 0.0) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(timeout_seconds * 1000.0)));
    }
    const unsigned long long now = SDL_GetPerformanceCounter();
    const double waited = static_cast<double>(now - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    // The frame after a sleep runs at once and counts as one ordinary frame; the sleep itself
    // goes to the world's clocks as idle time.
    const unsigned long long frame_ticks =
        static_cast<unsigned long long>(min_frame_seconds_ * static_cast<double>(SDL_GetPerformanceFrequency()));
    last_frame_counter_ = now > frame_ticks ? now - frame_ticks : 0;
    return waited;
}

double SdlBackend::next_frame() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    unsigned long long now = SDL_GetPerformanceCounter();
    if (last_frame_counter_ == 0) {
        last_frame_counter_ = now;
        return min_frame_seconds_;
    }
    double elapsed = static_cast<double>(now - last_frame_counter_) / frequency;
    // Some drivers claim vsync without waiting for it (virtual displays), so pace anyway; with
    // a real vsync the frame is already long enough and this does not sleep.
    if (elapsed < min_frame_seconds_ * (vsync_ ? 0.5 : 1.0)) {
        SDL_Delay(static_cast<Uint32>((min_frame_seconds_ - elapsed) * 1000.0));
        now = SDL_GetPerformanceCounter();
        elapsed = static_cast<double>(now - last_frame_counter_) / frequency;
    }
    last_frame_counter_ = now;
    return std::clamp(elapsed, 1e-4, longest_frame);
}

}  // namespace engine
