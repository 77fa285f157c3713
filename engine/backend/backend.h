#pragma once
// What a platform backend provides to the runner. Backends live beside each other in
// engine/backend/<name>/ and implement every item; the headless backend is a complete one in
// memory, not a stand-in, so any run can use it.
//
//   1. Events      poll_events(input): queue what the platform reported since the last call
//                  (mouse button 0, pointer moves, touches with small finger ids, key presses:
//                  27 for Escape and back, lowercase letters) in screen pixels with the origin
//                  at the bottom left; note a request to close the window.
//   2. Frame size  frame_size(): the size in pixels the next frame is drawn at; it follows
//                  window resizes as of the last poll.
//   3. Present     prepare_frame(frame): before drawing, make frame the size of frame_size(),
//                  in memory of its own or, where the backend can show it from there, in the
//                  backend's own (a window surface; FrameBuffer::view). present(frame): show a
//                  finished frame (row 0 at the bottom). The window scales a frame of another
//                  size than its own; memory keeps it as it is.
//   4. Audio       audio_device(): the device that sounds (or records) voices; valid for the
//                  backend's life.
//   5. Clock       next_frame(): wait as the backend paces frames and return the length of the
//                  frame about to run, in seconds.
//   6. Stillness   wait_for_event(timeout): after a frame in which nothing changed, sleep until
//                  the platform has an event or timeout seconds passed; present_changed(frame,
//                  rects): show a frame of which only those rectangles differ from the last one.
//   7. Window      refuse_close(): keep the window open on a close the app may refuse (kiosk
//                  mode); window_place(): where the window is, for the next run to open there.
//
// A backend never calls into the World; the runner (engine/runner.h) wires them together.

#include <optional>
#include <span>
#include <string_view>

#include "engine/audio/audio_device.h"
#include "engine/input/input.h"
#include "engine/io/window_place.h"
#include "engine/math/rect.h"
#include "engine/render/frame_buffer.h"

namespace engine {

struct FrameSize {
    int width = 0;
    int height = 0;
    bool operator==(const FrameSize&) const = default;
};

class Backend {
public:
    virtual ~Backend() = default;

    // A short name for log lines: "sdl", "headless".
    virtual std::string_view name() const = 0;

    // Queues the platform's events into input; call once at the start of every frame.
    virtual void poll_events(Input& input) = 0;
    // True once the user closed the window (or the platform asked the app to end).
    virtual bool close_requested() const = 0;
    // Forgets a close of the window, so the window stays, for an app that may refuse it (kiosk
    // mode) and then decides. Returns false, and the close stays, when the platform itself
    // asked the app to end (a signal, the session ending): that one is never refused.
    virtual bool refuse_close() = 0;
    // The window's own place and size (not full screen) for the next run; nullopt without a
    // window.
    virtual std::optional<WindowPlace> window_place() const { return std::nullopt; }

    virtual FrameSize frame_size() const = 0;
    // Readies frame for drawing the next frame at frame_size(). Its pixels stay as they were
    // while its memory and size do (FrameBuffer::generation tells a change).
    virtual void prepare_frame(FrameBuffer& frame) {
        const FrameSize size = frame_size();
        if (!frame.owns_pixels() || frame.width() != size.width || frame.height() != size.height)
            frame.resize(size.width, size.height);
    }
    virtual void present(const FrameBuffer& frame) = 0;
    // As present, when only `changed` (frame pixels) differs from the frame presented last,
    // at the same size. Backends that can upload less do; the rest present it all.
    virtual void present_changed(const FrameBuffer& frame, std::span<const PixelRect> changed) {
        (void)changed;
        present(frame);
    }

    virtual AudioDevice& audio_device() = 0;

    // Returns the coming frame's length in seconds (> 0), after waiting if the backend paces
    // frames in real time.
    virtual double next_frame() = 0;
    // Called instead of running frames on a still screen: returns once the platform has an
    // event for the next poll, or after timeout_seconds (infinity: no timeout), with the real
    // seconds it slept. A backend without real time (headless) returns 0 at once.
    virtual double wait_for_event(double timeout_seconds) {
        (void)timeout_seconds;
        return 0.0;
    }
};

}  // namespace engine
