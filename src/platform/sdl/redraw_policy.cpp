#include "platform/sdl/redraw_policy.h"

namespace eng::gl {

RedrawPolicy::Decision RedrawPolicy::decide(const Frame& frame, double now) const {
    if (count_ == 0) return {Draw::Whole, {}};
    if (frame.full == last_[0].full) return {Draw::Nothing, {}};
    if (frame.steady != last_[0].steady) return {Draw::Whole, {}};
    // A hair of slack, so a decorative interval that ends on a frame boundary is not
    // pushed to the next frame by rounding.
    constexpr double SLACK = 1e-4;
    if (now - at_ < 1.0 / DECORATIVE_FPS - SLACK) return {Draw::Nothing, {}};
    if (!partial_ || count_ < SWAP_BUFFERS) return {Draw::Whole, {}};
    // What moved must be cleared where it stood in the buffer drawn into and drawn where it is.
    PixelBox region = frame.moving;
    for (const Frame& earlier : last_) {
        if (earlier.steady != frame.steady) return {Draw::Whole, {}};
        region = PixelBox::unite(region, earlier.moving);
    }
    if (region.empty()) return {Draw::Whole, {}};
    return {Draw::Region, region};
}

void RedrawPolicy::drawn(const Frame& frame, double now) {
    for (int i = SWAP_BUFFERS - 1; i > 0; --i) last_[i] = last_[i - 1];
    last_[0] = frame;
    if (count_ < SWAP_BUFFERS) ++count_;
    at_ = now;
}

}  // namespace eng::gl
