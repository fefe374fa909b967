// Turns about an axis: a turn of zero, answered without the sine and cosine, carries the same
// bits as the library's own answer, signed zeros included.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "../case_names.h"
#include "platform/math.h"

namespace {

// Compares the engine's turn, given in degrees about an axis of any length, with the library's
// turn in radians about the unit axis. Each case must match in all four components bit for bit.
struct TurnCase {
    const char* name;
    float degrees;
    eng::Vec3 axis;
};
using case_names::caseName;
using case_names::PrintTo;

class AngleAxisTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(AngleAxisTest, GivesTheLibraryTurnToTheBit) {
    const TurnCase& c = GetParam();
    const eng::Quat got = eng::angleAxis(c.degrees, c.axis);
    // The library needs a unit axis, so the reference divides by the length: (3, -4, 12) by 13.
    const eng::Quat expected =
        glm::angleAxis(c.degrees * eng::DEG2RAD, c.axis / glm::length(c.axis));
    // Bit patterns are compared because == treats 0 and -0 as equal.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got[i]), std::bit_cast<std::uint32_t>(expected[i]))
            << "component " << i << ": " << got[i] << " against " << expected[i];
}

// 1e-44 degrees is not zero, but in radians it is about 1.7e-46, under half the smallest float,
// and rounds to zero.
INSTANTIATE_TEST_SUITE_P(
    Math, AngleAxisTest,
    ::testing::Values(TurnCase{"ZeroAboutX", 0, {1, 0, 0}},
                      TurnCase{"MinusZeroAboutX", -0.0f, {1, 0, 0}},
                      TurnCase{"ZeroAboutANegativeAxis", 0, {0, -1, 0}},
                      TurnCase{"MinusZeroAboutANegativeAxis", -0.0f, {0, 0, -1}},
                      TurnCase{"ZeroAboutALongSlantedAxis", 0, {3, -4, 12}},
                      TurnCase{"TooSmallToTurnInRadians", 1e-44f, {0, 1, 0}},
                      TurnCase{"QuarterTurnAboutY", 90, {0, 1, 0}},
                      TurnCase{"BackwardsAboutASlantedAxis", -33.5f, {1, 1, 0}}),
    case_names::ByCaseName{});

}  // namespace
