// The direct level buttons start their level in the race without looking at its rank, and
// only the first eight do anything.
#include <gtest/gtest.h>

#include "../case_names.h"
#include "menu_fixture.h"
#include "menus/button_responder_dummy_maps.h"
#include "scenes/scene_kit.h"

namespace tr::test {
namespace {

using case_names::caseName;
using case_names::PrintTo;

// The flag rides picks both expected results, the scene and the saved level, so a refused press
// has to leave both untouched.
struct DirectCase {
    const char* name;
    int buttonNumber;
    bool rides;
};

class DirectLevelButton : public LevelScreenScene,
                          public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectLevelButton, StartsOnlyTheFirstEightLevels) {
    const DirectCase& c = GetParam();
    openUpTo(1);
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    // None of the cases uses button 1, so a saved level still at 1 proves that the press wrote
    // nothing.
    eng::SavedStore::setInt(keys::SELECTED_LEVEL, 1);
    load("LevelSelection");
    eng::GameObject& ui = scenes::canvas("DirectButtons", 20);
    eng::GameObject& obj = scenes::uiElement(ui, "Direct", scenes::MIDDLE, {0, 200}, {120, 60});
    // The number is set before the frame runs and the click arrives, so the press already sees the
    // case's value.
    obj.addComponent<ButtonResponderDummyMaps>().buttonNumber = c.buttonNumber;
    frames(1);
    click(obj);
    // A lap race opened from its ordinary level button goes to LevelReview first; here button 8
    // must land in GamePlay with 8 saved, while button 9 stays on LevelSelection with 1.
    EXPECT_EQ(eng::Scenes::current(), c.rides ? "GamePlay" : "LevelSelection");
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_LEVEL), c.rides ? c.buttonNumber : 1);
}

// Levels 8 and 9 sit on either side of the upper limit, and 0 lies just below the first level.
INSTANTIATE_TEST_SUITE_P(LevelSelection, DirectLevelButton,
                         ::testing::Values(DirectCase{"LockedLevelEightRides", 8, true},
                                           DirectCase{"LevelThreeRides", 3, true},
                                           DirectCase{"LevelNineDoesNothing", 9, false},
                                           DirectCase{"LevelZeroDoesNothing", 0, false}),
                         case_names::ByCaseName());

}  // namespace
}  // namespace tr::test
