// The help screen's controls name the inputs the device has: a mouse rider learns to slide from
// the pedal onto an arrow, a phone is told how it steers with or without its tilt.
#include "menus/help_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../case_names.h"

namespace tr::test {
namespace {

struct ControlsCase {
    const char* name;
    bool phone;
    bool tiltSensor;
    std::vector<std::string> named;
    std::vector<std::string> notNamed;
};
std::string caseName(const ControlsCase& c) {
    return c.name;
}
void PrintTo(const ControlsCase& c, std::ostream* os) {
    *os << c.name;
}

class HelpControls : public ::testing::TestWithParam<ControlsCase> {};

TEST_P(HelpControls, TheControlsTextNamesTheInputsOfTheDevice) {
    const ControlsCase& c = GetParam();
    const std::string text = HelpScreen::controlsFor(c.phone, c.tiltSensor);
    for (const std::string& word : c.named)
        EXPECT_NE(text.find(word), std::string::npos) << "\"" << word << "\" in: " << text;
    for (const std::string& word : c.notNamed)
        EXPECT_EQ(text.find(word), std::string::npos) << "\"" << word << "\" in: " << text;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, HelpControls,
    ::testing::Values(
        ControlsCase{"AComputerHasKeysAMouseAndAPad",
                     false,
                     true,
                     {"Keyboard:", "Mouse:", "slide onto an arrow", "Auto throttle", "Gamepad:"},
                     {"tilt"}},
        ControlsCase{
            "APhoneTiltsAndHasNoKeys", true, true, {"tilt the device"}, {"Keyboard", "Mouse"}},
        ControlsCase{"APhoneWithoutTiltHoldsTheArrows",
                     true,
                     false,
                     {"arrow to steer", "second finger"},
                     {"tilt", "Keyboard"}}),
    case_names::ByCaseName());

}  // namespace
}  // namespace tr::test
