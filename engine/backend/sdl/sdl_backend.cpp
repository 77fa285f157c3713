#include "engine/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/backend/headless/recording_audio_device.h"
#include "engine/backend/sdl/opening_audio_device.h"
#include "engine/backend/sdl/sound_driver_choice.h"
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

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const SdlBackendOptions& options) {
    // A child's first tap on a window without focus must count, and the phone's back button
    // must reach the app as a key instead of closing it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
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
    const FrameSize size = options.size.width > 0 && options.size.height > 0 ? options.size : FrameSize{1280, 800};
    b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  size.width, size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!b->window_) {
        log::error("SDL: cannot open a window (", SDL_GetError(), ")");
        return nullptr;
    }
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
    log::info("SDL: window ", size.width, "x", size.height, ", renderer ", info.name,
              b->accelerated_ ? " (accelerated)" : " (software)", b->vsync_ ? ", vsync" : "");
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
                close_requested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) close_requested_ = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    update_size();
                    // SDL makes the window a new surface, which holds nothing; its address may
                    // well be the old one's, so the next present must not go by the address.
                    surface_ = nullptr;
                }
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
                if (int code = key_code_of(e.key.keysym.sym)) input.queue(InputEvent::key_press(code));
                break;
            default:
                break;
        }
    }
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
            for (int x = 0; x < area.w; ++x) {
                std::uint32_t p;
                std::memcpy(&p, src + 4 * x, 4);
                p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
                std::memcpy(out + 4 * x, &p, 4);
            }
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
