#pragma once
// Named interface rectangles in screen pixels, for the layout tests: whether two overlap or
// one lies inside another, and how to print one in a failure message.
#include <string>

#include "platform/ui.h"

namespace test_support {

struct ScreenPiece {
    std::string name;
    eng::Rect rect;
};

// Rectangles that only share an edge (within half a pixel) do not overlap.
inline bool overlap(const eng::Rect& a, const eng::Rect& b) {
    constexpr float TOUCH = 0.5f;
    return a.x + TOUCH < b.x + b.w && b.x + TOUCH < a.x + a.w && a.y + TOUCH < b.y + b.h &&
           b.y + TOUCH < a.y + a.h;
}

// Within half a pixel of `outer` on every side.
inline bool inside(const eng::Rect& inner, const eng::Rect& outer) {
    constexpr float EDGE = 0.5f;
    return inner.x >= outer.x - EDGE && inner.y >= outer.y - EDGE &&
           inner.x + inner.w <= outer.x + outer.w + EDGE &&
           inner.y + inner.h <= outer.y + outer.h + EDGE;
}

inline std::string describe(const ScreenPiece& p) {
    const eng::Rect& r = p.rect;
    return p.name + " (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
           std::to_string(r.w) + " x " + std::to_string(r.h) + ")";
}

}  // namespace test_support
