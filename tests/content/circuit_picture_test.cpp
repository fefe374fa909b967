// The route map's drawn circuit: every side of the closed line is drawn (the closing one from
// the last waypoint back to the first included), the inside stays clear, and waypoints off the
// map are cut at the picture's edge instead of writing past it.
#include "content/circuit_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float MAP = 200;
constexpr int SIDE = content::CIRCUIT_PICTURE_PIXELS;

int alphaAt(const eng::Texture& t, int x, int y) {
    return t.rgba[static_cast<size_t>((y * t.width + x) * 4 + 3)];
}

TEST(CircuitPicture, DrawsEverySideOfASquareIncludingTheClosingOneAndLeavesTheInsideClear) {
    // Map corners ±50 land on pixels 40 and 120 of the 160-pixel picture.
    const std::vector<eng::Vec2> square{{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
    const auto tex = content::circuitPicture(square, MAP);
    ASSERT_EQ(tex->width, SIDE);
    ASSERT_EQ(tex->height, SIDE);
    ASSERT_EQ(tex->rgba.size(), static_cast<size_t>(SIDE * SIDE * 4));
    EXPECT_FALSE(tex->repeat);
    EXPECT_GT(alphaAt(*tex, 80, 40), 0) << "first side";
    EXPECT_GT(alphaAt(*tex, 120, 80), 0) << "second side";
    EXPECT_GT(alphaAt(*tex, 80, 120), 0) << "third side";
    EXPECT_GT(alphaAt(*tex, 40, 80), 0) << "closing side, last waypoint back to the first";
    EXPECT_EQ(alphaAt(*tex, 80, 80), 0) << "inside";
    EXPECT_EQ(alphaAt(*tex, 80, 44), 0) << "just inside the first side: the line is 3 pixels";
    EXPECT_EQ(alphaAt(*tex, 5, 5), 0) << "outside";
}

TEST(CircuitPicture, CutsALineThatLeavesTheMapAtThePicturesEdge) {
    const std::vector<eng::Vec2> acrossAndBeyond{{-150, 0}, {150, 0}};
    const auto tex = content::circuitPicture(acrossAndBeyond, MAP);
    ASSERT_EQ(tex->rgba.size(), static_cast<size_t>(SIDE * SIDE * 4));
    EXPECT_GT(alphaAt(*tex, 0, SIDE / 2), 0);
    EXPECT_GT(alphaAt(*tex, SIDE - 1, SIDE / 2), 0);
    EXPECT_EQ(alphaAt(*tex, SIDE / 2, SIDE / 4), 0);
}

TEST(CircuitPicture, WithoutWaypointsIsAClearPicture) {
    const auto tex = content::circuitPicture({}, MAP);
    ASSERT_EQ(tex->rgba.size(), static_cast<size_t>(SIDE * SIDE * 4));
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) ASSERT_EQ(alphaAt(*tex, x, y), 0) << x << "," << y;
}

}  // namespace
