#pragma once
// Decides whether a prepared frame is drawn. A frame that would look like the one on screen
// is not. A frame whose only change is decorative motion (see DecorativeMotion) waits until
// a decorative interval has passed since the last drawing, so a menu at rest costs a
// fraction of the frame cap. Any other change is drawn at once: input answers in the frame
// it comes. Asked by the SDL backend once per frame.
#include <cstdint>

namespace eng::gl {

class RedrawPolicy {
  public:
    // Decorative motion is drawn this many times a second at most.
    static constexpr double DECORATIVE_FPS = 15;

    // `full` hashes the whole frame, `steady` all but where decorative things stand; `now`
    // in seconds.
    bool shouldDraw(std::uint64_t full, std::uint64_t steady, double now) const;
    // The frame was drawn (and will be presented).
    void drawn(std::uint64_t full, std::uint64_t steady, double now);

  private:
    bool any_ = false;
    std::uint64_t full_ = 0, steady_ = 0;
    double at_ = 0;
};

}  // namespace eng::gl
