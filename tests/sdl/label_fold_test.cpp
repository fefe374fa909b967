// A label scaled along one axis folds: its text keeps its size along the other axis and is
// squeezed into the box it fills now, about that box's centre; an even scale (a pop-in, a
// pressed button) draws its text exactly as before. Built only with the windowed backend; no
// GL context is needed.
#ifdef THROTTLE_WINDOWED
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../case_names.h"
#include "platform/sdl/ui_renderer.h"

namespace {

using eng::Rect;
using eng::Vec2;
using eng::gl::labelFold;

// The box a 200x40 label fills unfolded, at (100, 300).
constexpr Rect UNFOLDED{100, 300, 200, 40};

// The box the element's rectangle gives at `axes` (it scales about its centre pivot).
Rect drawnAt(Vec2 axes) {
    const float w = UNFOLDED.w * axes.x, h = UNFOLDED.h * axes.y;
    return {UNFOLDED.x + (UNFOLDED.w - w) * 0.5f, UNFOLDED.y + (UNFOLDED.h - h) * 0.5f, w, h};
}

struct FoldCase {
    const char* name;
    Vec2 axes;
    float size;
    Vec2 fold;
    friend void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }
};

std::string caseName(const FoldCase& c) {
    return c.name;
}

class LabelFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(LabelFold, KeepsTheTextSizeAlongTheLongerAxisAndSqueezesIntoTheDrawnBox) {
    const FoldCase& c = GetParam();
    const auto f = labelFold(c.axes);
    EXPECT_FLOAT_EQ(f.size, c.size);
    EXPECT_FLOAT_EQ(f.fold.x, c.fold.x);
    EXPECT_FLOAT_EQ(f.fold.y, c.fold.y);
    // Text laid out across the whole unfolded box lands across the whole drawn box.
    const Rect drawn = drawnAt(c.axes);
    const Rect laidOut = f.layoutBox(drawn);
    const Vec2 low = f.place(drawn, Vec2(laidOut.x, laidOut.y));
    const Vec2 high = f.place(drawn, Vec2(laidOut.x + laidOut.w, laidOut.y + laidOut.h));
    EXPECT_NEAR(low.x, drawn.x, 1e-3f);
    EXPECT_NEAR(low.y, drawn.y, 1e-3f);
    EXPECT_NEAR(high.x, drawn.x + drawn.w, 1e-3f);
    EXPECT_NEAR(high.y, drawn.y + drawn.h, 1e-3f);
    // Along the axis that keeps its scale the text is laid out where it is drawn.
    if (c.fold.x == 1) {
        EXPECT_FLOAT_EQ(laidOut.w, drawn.w);
    }
    if (c.fold.y == 1) {
        EXPECT_FLOAT_EQ(laidOut.h, drawn.h);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, LabelFold,
    ::testing::Values(FoldCase{"FoldingShutVertically", {1, 0.25f}, 1, {1, 0.25f}},
                      FoldCase{"FoldingUnderAGrownCanvas", {1.5f, 0.3f}, 1.5f, {1, 0.2f}},
                      FoldCase{"FoldingShutSideways", {0.5f, 2}, 2, {0.25f, 1}},
                      FoldCase{"EvenPopIn", {0.4f, 0.4f}, 0.4f, {1, 1}}),
    case_names::ByCaseName());

TEST(LabelFoldEven, LeavesEveryGlyphCornerWhereItWasLaidOut) {
    for (const float s : {0.02f, 0.37f, 1.0f, 1.9f}) {
        const auto f = labelFold(Vec2(s, s));
        EXPECT_FALSE(f.folded()) << s;
        EXPECT_EQ(f.size, s);
        const Rect drawn = drawnAt(Vec2(s, s));
        const Rect laidOut = f.layoutBox(drawn);
        EXPECT_EQ(laidOut.x, drawn.x);
        EXPECT_EQ(laidOut.h, drawn.h);
        const Vec2 corner(123.456f, 789.012f);
        const Vec2 placed = f.place(drawn, corner);
        EXPECT_EQ(placed.x, corner.x);
        EXPECT_EQ(placed.y, corner.y);
    }
}

}  // namespace
#endif
