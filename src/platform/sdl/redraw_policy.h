#pragma once
// Decides whether a prepared frame is drawn, and how much of it. A frame that would look like
// the one on screen is not. A frame whose only change is decorative motion (see
// DecorativeMotion) waits until a decorative interval has passed since the last drawing; where
// the window's buffers keep their pixels, only the box the motion covers (where it stood and
// where it stands) is then drawn again. Any other change is drawn whole at once: input answers
// in the frame it comes. Asked by the SDL backend once per frame.
#include <algorithm>
#include <cstdint>

namespace eng::gl {

// A box of window pixels, x0/y0 inclusive and x1/y1 exclusive, y up from the bottom row.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // The smallest box holding both (an empty box adds nothing).
    static PixelBox unite(const PixelBox& a, const PixelBox& b) {
        if (a.empty()) return b;
        if (b.empty()) return a;
        return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                std::max(a.y1, b.y1)};
    }
    bool operator==(const PixelBox&) const = default;
};

class RedrawPolicy {
  public:
    // Decorative motion is drawn this many times a second at most.
    static constexpr double DECORATIVE_FPS = 15;

    // A prepared frame: `full` hashes the whole frame, `steady` all but where decorative
    // things stand, and `moving` is where they stand on screen (empty when nothing is
    // decorative).
    struct Frame {
        std::uint64_t full = 0, steady = 0;
        PixelBox moving;
    };
    enum class Draw { Nothing, Whole, Region };
    struct Decision {
        Draw draw = Draw::Whole;
        PixelBox region;  // for Draw::Region: the pixels to draw again
    };

    // A buffer drawn into holds what was presented this many drawings before (one when the
    // swap copies, two when two buffers take turns): a box drawn alone must cover where the
    // motion stood in each of them, and everything else in them must be the same.
    static constexpr int SWAP_BUFFERS = 2;

    // Only when `on` are boxes drawn alone (the window's buffers must keep their pixels
    // across swaps); otherwise decorative motion is drawn whole at its rate.
    explicit RedrawPolicy(bool partial = false) : partial_(partial) {}

    // `now` in seconds.
    Decision decide(const Frame& frame, double now) const;
    // The frame was drawn (and will be presented).
    void drawn(const Frame& frame, double now);

  private:
    bool partial_;
    int count_ = 0;             // drawings so far, up to SWAP_BUFFERS
    Frame last_[SWAP_BUFFERS];  // the latest first
    double at_ = 0;
};

}  // namespace eng::gl
