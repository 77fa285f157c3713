#include "engine/backend/headless/headless_backend.h"

#include <cmath>

namespace engine {

HeadlessBackend::HeadlessBackend(FrameSize size, double frame_time)
    : size_(size.width > 0 && size.height > 0 ? size : default_size),
      frame_time_(frame_time > 0.0 && std::isfinite(frame_time) ? frame_time : default_frame_time) {}

void HeadlessBackend::present(const FrameBuffer& frame) {
    // A shot or a test that reads the frame reads it from the presenter; a copy per frame
    // would cost more than drawing a still one.
    presented_ = &frame;
    ++presented_count_;
}

}  // namespace engine
