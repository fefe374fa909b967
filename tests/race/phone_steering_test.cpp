// How a phone steers the race: by tilt when its tilt reaches the game, else with the
// on-screen arrows, held by a second finger while the first keeps the pedal down.
#include <gtest/gtest.h>

#include <string>

#include "../case_names.h"
#include "../support/scripted_pointer.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "race_fixture.h"

namespace tr::test {
namespace {

struct PhoneCase {
    const char* name;
    bool tiltSensor;
    bool arrowsShown;
    // The gesture after the pedal is down: a second finger on the right arrow, or the device
    // tilted right.
    bool tilted;
    bool steersRight;
};
std::string caseName(const PhoneCase& c) {
    return c.name;
}
void PrintTo(const PhoneCase& c, std::ostream* os) {
    *os << c.name;
}

class PhoneSteering : public RaceScene, public ::testing::WithParamInterface<PhoneCase> {
  protected:
    // Past the count-down and the start boost, before the first bend.
    static constexpr int STEER_FRAME = 540;
    std::string device() const {
        return std::string("1 mobile 1\n1 tiltsensor ") + (GetParam().tiltSensor ? "1" : "0") +
               "\n";
    }
};

TEST_P(PhoneSteering, TheBikeSteersWithTheInputThePhoneHasAndKeepsItsSpeed) {
    const PhoneCase& c = GetParam();
    // The platform is known from the first frame's input, before the race starts.
    test_support::playFromNextFrame(engine, device());
    loadRace(GameType::Rally, 1);
    eng::GameObject* pedal = eng::findObject("Throttle");
    eng::GameObject* right = eng::findObject("SteerRight");
    ASSERT_NE(pedal, nullptr);
    ASSERT_NE(right, nullptr);
    // The first finger lands on the pedal once the buttons have started and stays there; the
    // gesture comes on the straight after the start.
    test_support::playFromNextFrame(
        engine,
        device() + "5 touch begin 1 " + test_support::middleOf(*pedal) + "\n" +
            std::to_string(STEER_FRAME) + " " +
            (c.tilted ? "tilt 0.5 0 -0.8" : "touch begin 2 " + test_support::middleOf(*right)) +
            "\n");
    frames(STEER_FRAME - 1);
    ASSERT_EQ(race().raceStatus, RaceStatus::Running);
    EXPECT_EQ(right->activeInHierarchy(), c.arrowsShown);
    const float speed = bike().speed.z;
    const float x = bike().transform().position().x;
    ASSERT_GT(speed, 0) << "the pedal rides";
    seconds(1);
    EXPECT_EQ(bike().transform().position().x > x + 1, c.steersRight)
        << "moved from " << x << " to " << bike().transform().position().x;
    EXPECT_GE(bike().speed.z, speed) << "steering costs no speed";
}

INSTANTIATE_TEST_SUITE_P(
    Race, PhoneSteering,
    ::testing::Values(PhoneCase{"WithATiltSensorTheTiltSteers", true, false, true, true},
                      PhoneCase{"WithATiltSensorNoArrowIsThereToHold", true, false, false, false},
                      PhoneCase{"WithoutOneASecondFingerOnAnArrowSteers", false, true, false,
                                true}),
    case_names::ByCaseName{});

}  // namespace
}  // namespace tr::test
