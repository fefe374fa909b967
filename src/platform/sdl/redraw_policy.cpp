#include "platform/sdl/redraw_policy.h"

namespace eng::gl {

bool RedrawPolicy::shouldDraw(std::uint64_t full, std::uint64_t steady, double now) const {
    if (!any_) return true;
    if (full == full_) return false;
    if (steady != steady_) return true;
    // A hair of slack, so a decorative interval that ends on a frame boundary is not
    // pushed to the next frame by rounding.
    constexpr double SLACK = 1e-4;
    return now - at_ >= 1.0 / DECORATIVE_FPS - SLACK;
}

void RedrawPolicy::drawn(std::uint64_t full, std::uint64_t steady, double now) {
    any_ = true;
    full_ = full;
    steady_ = steady;
    at_ = now;
}

}  // namespace eng::gl
