// Going back one screen: from each screen that offers a way back, its Back button, Escape and
// the pad's east button lead to the screen before it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../case_names.h"
#include "menu_fixture.h"

namespace tr::test {
namespace {

enum class Way { Button, Escape, PadEast };

struct BackCase {
    const char* name;
    const char* screen;
    Way way;
    const char* button;  // the Back button's object, for Way::Button
    const char* expected;
    friend void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }
};

std::string caseName(const BackCase& c) {
    return c.name;
}

class BackNavigation : public LevelScreenScene, public ::testing::WithParamInterface<BackCase> {};

// A key or pad press in the very frame a screen first answers is not taken: a player's first
// press comes a few frames after the screen shows.
constexpr int SETTLE_FRAMES = 5;

TEST_P(BackNavigation, LeadsToTheScreenBefore) {
    const BackCase& c = GetParam();
    openUpTo(1);
    load(c.screen);
    frames(SETTLE_FRAMES);
    switch (c.way) {
        case Way::Button:
            click(c.button);
            break;
        case Way::Escape:
            key("Escape");
            break;
        case Way::PadEast:
            play("1 cancel\n");
            frames(3);
            break;
    }
    frames(2);
    EXPECT_EQ(eng::Scenes::current(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BackNavigation,
    ::testing::Values(
        BackCase{"LevelSelectionBackButton", "LevelSelection", Way::Button, "Back", "MainMenu"},
        BackCase{"LevelSelectionEscape", "LevelSelection", Way::Escape, "", "MainMenu"},
        BackCase{"LevelSelectionPadEast", "LevelSelection", Way::PadEast, "", "MainMenu"},
        BackCase{"LevelPreviewBackButton", "LevelReview", Way::Button, "Back", "LevelSelection"},
        BackCase{"LevelPreviewEscape", "LevelReview", Way::Escape, "", "LevelSelection"},
        BackCase{"VehicleScreenEscape", "VehicleSelection", Way::Escape, "", "LevelSelection"},
        BackCase{"VehicleScreenPadEast", "VehicleSelection", Way::PadEast, "", "LevelSelection"},
        BackCase{"RecordsEscape", "Records", Way::Escape, "", "MainMenu"},
        BackCase{"RecordsPadEast", "Records", Way::PadEast, "", "MainMenu"},
        BackCase{"HelpBackButton", "Help", Way::Button, "HelpBack", "MainMenu"},
        BackCase{"HelpEscape", "Help", Way::Escape, "", "MainMenu"},
        BackCase{"OptionsBackButton", "Options", Way::Button, "OptionsBack", "MainMenu"},
        BackCase{"OptionsEscape", "Options", Way::Escape, "", "MainMenu"}),
    case_names::ByCaseName());

}  // namespace
}  // namespace tr::test
