#pragma once
// How the platform takes part in a frame. Core knows nothing of windows, input devices or
// pixels; the runner registers hooks with World::add_frame_hooks and World::step calls them
// in registration order.

namespace engine {

class World;

class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    // Start of the frame, before any component runs: poll input, deliver host messages.
    virtual void begin_frame(World&) {}
    // End of the frame, after deferred destruction and any scene load: draw the cameras.
    virtual void render(World&) {}
    // After every hook's render: read back the drawn frame (screen capture), present it.
    virtual void end_frame(World&) {}
};

}  // namespace engine
