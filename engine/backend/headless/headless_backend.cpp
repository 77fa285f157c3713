#include "engine/backend/headless/headless_backend.h"

#include <cmath>
#include <cstring>

namespace engine {

HeadlessBackend::HeadlessBackend(FrameSize size, double frame_time)
    : size_(size.width > 0 && size.height > 0 ? size : default_size),
      frame_time_(frame_time > 0.0 && std::isfinite(frame_time) ? frame_time : default_frame_time) {}

void HeadlessBackend::present(const FrameBuffer& frame) {
    if (presented_.width() != frame.width() || presented_.height() != frame.height())
        presented_.resize(frame.width(), frame.height());
    if (!frame.empty()) std::memcpy(presented_.data(), frame.data(), frame.byte_size());
    ++presented_count_;
}

}  // namespace engine
