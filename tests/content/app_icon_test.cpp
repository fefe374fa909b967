// The game's icon as the window system and the icon theme take it: rows from the top, clear
// outside its rounded corners, and the SVG drawing the same picture.
#include "content/app_icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace content::test {
namespace {

struct Pixel {
    int r, g, b, a;
};

Pixel at(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                    static_cast<std::size_t>(x)) *
                   4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

class AppIconSizes : public ::testing::TestWithParam<int> {};

TEST_P(AppIconSizes, IsClearAtTheCornersWithTheSkyOnTop) {
    const int size = GetParam();
    const auto rgba = appIconRgba(size);
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size * size * 4));
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
        EXPECT_EQ(at(rgba, size, x, y).a, 0) << x << "," << y;
    // The first row is the top: the dark sky, bluer than red, above the ground and road.
    const Pixel sky = at(rgba, size, size / 4, size / 8);
    const Pixel ground = at(rgba, size, size / 20 + 1, size * 3 / 4);
    EXPECT_EQ(sky.a, 255);
    EXPECT_GT(sky.b, sky.g);
    EXPECT_EQ(ground.a, 255);
    EXPECT_GT(ground.g, ground.b);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppIconSizes, ::testing::Values(16, 32, 64, 512));

TEST(AppIconSvg, IsOneWholeDocumentWithFiniteNumbers) {
    const std::string svg = appIconSvg();
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    for (const char* bad : {"nan", "inf", "=\"\""})
        EXPECT_EQ(svg.find(bad), std::string::npos) << svg;
}

}  // namespace
}  // namespace content::test
