// Where the sky backdrop has to be drawn: from just under the ground's outline up, and
// everywhere when the ground does not cover the bottom of the screen. Built only with the
// windowed backend; pure arithmetic, no GL.
#ifdef THROTTLE_WINDOWED
#include "platform/sdl/sky_floor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "../case_names.h"

namespace {

using eng::Mat4;
using eng::Vec3;
using eng::gl::GroundPiece;
using eng::gl::SkyView;

constexpr float FOV = 60;
constexpr float ASPECT = 16.0f / 9.0f;
constexpr float HEIGHT = 2;

// The renderer's camera: left-handed world, looking along +z, pitched down by `pitch`.
SkyView view(float pitchDegrees, eng::bend::Amounts bend = {}) {
    const Vec3 pos{0, HEIGHT, 0};
    const Mat4 camWorld = glm::translate(Mat4(1), pos) *
                          glm::rotate(Mat4(1), glm::radians(pitchDegrees), Vec3(1, 0, 0));
    const Mat4 viewM = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(camWorld);
    const Mat4 proj = glm::perspective(glm::radians(FOV), ASPECT, 0.3f, 1500.0f);
    return {proj * viewM, pos, bend};
}

// A flat ground from just behind the camera out to `length`, `halfWidth` to each side.
GroundPiece ground(float halfWidth, float length = 1000) {
    return {Mat4(1), {-halfWidth, -0.1f, -5}, {halfWidth, 0, length}, true};
}

// The screen height of a point straight ahead on the ground at `z`, camera level.
float aheadAt(float z) {
    return -(HEIGHT / z) / std::tan(glm::radians(FOV / 2));
}

TEST(SkyFloor, WithoutGroundTheSkyMayShowAnywhere) {
    EXPECT_EQ(eng::gl::skyFloor({}, view(0)), -1.0f);
}

TEST(SkyFloor, AWideGroundLeavesTheSkyJustAboveItsOutline) {
    const float floor = eng::gl::skyFloor({ground(340)}, view(0));
    // The side edges leave the screen lowest, where 340 units fill half the view's width.
    const float sideExit = 340 / (std::tan(glm::radians(FOV / 2)) * ASPECT);
    EXPECT_NEAR(floor, aheadAt(sideExit), 2e-3f);
    EXPECT_LT(floor, aheadAt(1000)) << "lower than the far edge straight ahead";
}

TEST(SkyFloor, PiecesEndToEndCountTogether) {
    GroundPiece farther = ground(340);
    farther.model = glm::translate(Mat4(1), Vec3(0, 0, 1000));
    const float one = eng::gl::skyFloor({ground(340)}, view(0));
    const float two = eng::gl::skyFloor({ground(340), farther}, view(0));
    EXPECT_LE(two, one + 1e-6f) << "the lowest outline of any piece counts";
}

struct UncoveredCase {
    const char* name;
    float halfWidth;
    float pitch;
    friend void PrintTo(const UncoveredCase& c, std::ostream* os) { *os << c.name; }
};

std::string caseName(const UncoveredCase& c) {
    return c.name;
}

class SkyFloorUncovered : public ::testing::TestWithParam<UncoveredCase> {};

TEST_P(SkyFloorUncovered, LeavesTheWholeScreenToTheSky) {
    EXPECT_EQ(eng::gl::skyFloor({ground(GetParam().halfWidth)}, view(GetParam().pitch)), -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkyFloorUncovered,
                         ::testing::Values(UncoveredCase{"camera_looking_up", 340, -40},
                                           UncoveredCase{"ground_narrower_than_the_view", 1, 20}),
                         case_names::ByCaseName());

TEST(SkyFloor, ABendDownLowersTheFloor) {
    const float flat = eng::gl::skyFloor({ground(340)}, view(5));
    const float bent = eng::gl::skyFloor({ground(340)}, view(5, {0, 0.05f, 20}));
    EXPECT_LT(bent, flat);
    GroundPiece unbending = ground(340);
    unbending.bends = false;
    EXPECT_NEAR(eng::gl::skyFloor({unbending}, view(5, {0, 0.05f, 20})), flat, 1e-6f)
        << "a mesh that does not bend keeps its outline";
}

}  // namespace
#endif
