// The world-bend curve the vertex shader applies, and the pure parts of the device input
// (stick dead zone, pad throttle, tilt orientation). Built only with the windowed backend.
#ifdef THROTTLE_WINDOWED
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/sdl/bend_curve.h"
#include "platform/sdl/input_devices.h"

namespace {

namespace bend = eng::bend;
using eng::Vec3;

constexpr Vec3 CAMERA{0, 3.6f, -8.5f};

TEST(BendCurve, NothingMovesUpToTheBiasOrBehindTheCamera) {
    const bend::Amounts a{1, 0.01f, 40};
    for (float z : {-50.0f, -8.5f, 0.0f, 31.5f})
        EXPECT_EQ(bend::offset({5, 0, z}, CAMERA, a), Vec3(0)) << "z " << z;
    EXPECT_NE(bend::offset({5, 0, 40.0f}, CAMERA, a), Vec3(0));
}

TEST(BendCurve, GrowsWithTheSquareOfTheDistanceBeyondTheBias) {
    const bend::Amounts a{1, 0.01f, 10};
    const Vec3 near = bend::offset({0, 0, CAMERA.z + 10 + 50}, CAMERA, a);
    const Vec3 far = bend::offset({0, 0, CAMERA.z + 10 + 100}, CAMERA, a);
    EXPECT_NEAR(far.x / near.x, 4, 1e-4);
    EXPECT_NEAR(far.y / near.y, 4, 1e-4);
    EXPECT_NEAR(near.x, bend::VERTICAL_SCALE * 2500, 1e-4);
    EXPECT_NEAR(near.y, -0.01f * bend::HORIZONTAL_SCALE * 2500, 1e-5);
}

TEST(BendCurve, SignsAndScaleFollowTheAmounts) {
    struct Case {
        bend::Amounts a;
        float sx, sy;  // expected signs (or 0)
    };
    const Vec3 p{0, 0, 150};
    for (const Case& c :
         {Case{{1, 0, 0}, 1, 0}, Case{{-1, 0, 0}, -1, 0}, Case{{0, 0.01f, 0}, 0, -1},
          Case{{0, -0.01f, 0}, 0, 1}, Case{{0, 0, 0}, 0, 0}}) {
        const Vec3 o = bend::offset(p, CAMERA, c.a);
        EXPECT_EQ((o.x > 0) - (o.x < 0), static_cast<int>(c.sx));
        EXPECT_EQ((o.y > 0) - (o.y < 0), static_cast<int>(c.sy));
        EXPECT_EQ(o.z, 0);
    }
    const Vec3 half = bend::offset(p, CAMERA, {0.5f, 0, 0}),
               full = bend::offset(p, CAMERA, {1, 0, 0});
    EXPECT_NEAR(full.x, 2 * half.x, 1e-4);
}

TEST(BendCurve, TheGameBendsAreVisibleButGentle) {
    // A full bend at 100 units past the bias shifts the road by roughly half its 44 width;
    // the game's downward bend drops the road ahead by a few units at 200.
    const Vec3 side = bend::offset({0, 0, CAMERA.z + 100}, CAMERA, {1, 0, 0});
    EXPECT_GT(side.x, 10);
    EXPECT_LT(side.x, 44);
    const Vec3 drop = bend::offset({0, 0, CAMERA.z + 200}, CAMERA, {0, 0.01f, 0});
    EXPECT_LT(drop.y, -2);
    EXPECT_GT(drop.y, -20);
}

TEST(BendCurve, TheShaderUsesTheSameConstants) {
    const std::string glsl = bend::glslFunction();
    char buf[64];
    for (float k : {bend::VERTICAL_SCALE, bend::HORIZONTAL_SCALE, bend::MAX_DISTANCE}) {
        std::snprintf(buf, sizeof buf, "%.9g", k);
        EXPECT_NE(glsl.find(buf), std::string::npos) << buf;
    }
}

TEST(PadInput, StickDeadZoneAndTriggersBeforeTheStick) {
    EXPECT_EQ(eng::sdl::stickValue(3000), 0.0f);
    EXPECT_EQ(eng::sdl::stickValue(-3000), 0.0f);
    EXPECT_NEAR(eng::sdl::stickValue(32767), 1.0f, 1e-4);
    EXPECT_NEAR(eng::sdl::stickValue(-32768), -1.0f, 1e-4);
    EXPECT_GT(eng::sdl::stickValue(16384), 0.3f);
    EXPECT_EQ(eng::sdl::padVertical(0, 0.8f, 0.5f), 0.8f) << "right trigger is the throttle";
    EXPECT_EQ(eng::sdl::padVertical(0.6f, 0, 0), -0.6f) << "left trigger brakes";
    EXPECT_EQ(eng::sdl::padVertical(0, 0, -0.7f), 0.7f)
        << "stick up (negative in SDL) is the throttle";
}

TEST(Tilt, SensorReadingsTurnWithTheScreen) {
    const float g = SDL_STANDARD_GRAVITY;
    const float flat[3] = {0, 0, g};
    EXPECT_NEAR(eng::sdl::tiltFromSensor(flat, SDL_ORIENTATION_PORTRAIT).z, -1, 1e-5);
    // Right edge of a portrait phone dipped: gravity pulls toward +x of the screen.
    const float rightDown[3] = {-g, 0, 0};
    EXPECT_NEAR(eng::sdl::tiltFromSensor(rightDown, SDL_ORIENTATION_PORTRAIT).x, 1, 1e-5);
    // The same reading on a phone held in landscape is a tilt along the screen's y.
    const float sideways[3] = {0, -g, 0};
    EXPECT_NEAR(eng::sdl::tiltFromSensor(sideways, SDL_ORIENTATION_LANDSCAPE).x, -1, 1e-5);
    EXPECT_NEAR(eng::sdl::tiltFromSensor(sideways, SDL_ORIENTATION_LANDSCAPE_FLIPPED).x, 1, 1e-5);
}

}  // namespace
#endif
