// The auto throttle: saved on, a race rides on with no key held and only the brake lets go;
// saved off (or never chosen), nothing rides without the throttle.
#include <gtest/gtest.h>

#include <string>

#include "../case_names.h"
#include "../support/scripted_pointer.h"
#include "progress/settings.h"
#include "race_fixture.h"

namespace tr::test {
namespace {

struct AutoThrottleCase {
    const char* name;
    int saved;         // -1: never chosen
    const char* held;  // key held through the race, or none
    float vertical;    // the race's throttle input then
};
std::string caseName(const AutoThrottleCase& c) {
    return c.name;
}
void PrintTo(const AutoThrottleCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoThrottle : public RaceScene, public ::testing::WithParamInterface<AutoThrottleCase> {};

TEST_P(AutoThrottle, OnlyTheBrakeLetsGoOfAnAutoThrottle) {
    const AutoThrottleCase& c = GetParam();
    if (c.saved >= 0) eng::SavedStore::setInt(keys::AUTO_THROTTLE, c.saved);
    loadRace(GameType::Rally, 1);
    for (int i = 0; i < 600 && race().raceStatus != RaceStatus::Running; ++i) frames(1);
    ASSERT_EQ(race().raceStatus, RaceStatus::Running);
    if (*c.held) test_support::playFromNextFrame(engine, std::string("1 press ") + c.held + "\n");
    seconds(2);
    EXPECT_EQ(race().inputVertical < 0 ? -1.0f : race().inputVertical, c.vertical);
    EXPECT_EQ(bike().speed.z > 0, c.vertical > 0) << bike().speed.z;
}

INSTANTIATE_TEST_SUITE_P(Race, AutoThrottle,
                         ::testing::Values(AutoThrottleCase{"NeverChosenRidesNowhere", -1, "", 0},
                                           AutoThrottleCase{"OffRidesNowhere", 0, "", 0},
                                           AutoThrottleCase{"OnRidesWithNoKeyHeld", 1, "", 1},
                                           AutoThrottleCase{"OnWithTheThrottleHeldRides", 1, "Up",
                                                            1},
                                           AutoThrottleCase{"OnLetsGoForTheBrake", 1, "Down", -1}),
                         case_names::ByCaseName{});

}  // namespace
}  // namespace tr::test
