// The rider's flag on the main menu: the saved choice read safely, shown on the main button,
// and changed through the choice panel.
#include <gtest/gtest.h>

#include <string>

#include "../case_names.h"
#include "content/library.h"
#include "menu_scene_fixture.h"
#include "menus/button_responder_flag.h"
#include "progress/progress_keys.h"

namespace tr::test {
namespace {

using eng::SavedStore;

struct FlagCase {
    const char* name;
    int saved;
    int shown;
    bool logged;
};
std::string caseName(const FlagCase& c) {
    return c.name;
}
void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedFlagTest : public MenuScene, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(SavedFlagTest, TheMainButtonShowsAFlagThatExists) {
    const FlagCase& c = GetParam();
    SavedStore::setInt(keys::SELECTED_FLAG, c.saved);
    load("MainMenu");
    EXPECT_EQ(SavedStore::getInt(keys::SELECTED_FLAG), c.shown);
    EXPECT_EQ(object("FlagButton").getComponent<eng::Picture>()->texture,
              content::flag(c.shown - 1));
    EXPECT_EQ(log.contains("ButtonResponderFlag: saved flag"), c.logged);
}

INSTANTIATE_TEST_SUITE_P(MainMenu, SavedFlagTest,
                         ::testing::Values(FlagCase{"NoneChosenYetIsTheSecond", 0, 2, false},
                                           FlagCase{"TheFirstIsKept", 1, 1, false},
                                           FlagCase{"TheLastIsKept", FLAG_COUNT, FLAG_COUNT, false},
                                           FlagCase{"OnePastTheLastIsTheSecond", 17, 2, true},
                                           FlagCase{"ANegativeIsTheSecond", -3, 2, true}),
                         case_names::ByCaseName{});

class FlagChoiceTest : public MenuScene {};

TEST_F(FlagChoiceTest, TheMainButtonOpensAndClosesThePanelAndAChoiceIsSaved) {
    load("MainMenu");
    EXPECT_FALSE(shown("FlagSelector"));
    click("FlagButton");
    EXPECT_TRUE(shown("FlagSelector"));
    click("FlagButton");
    EXPECT_FALSE(shown("FlagSelector"));
    click("FlagButton");
    click("Flag7");
    EXPECT_FALSE(shown("FlagSelector"));
    EXPECT_EQ(SavedStore::getInt(keys::SELECTED_FLAG), 7);
    // Pressing and letting go keeps showing the chosen flag, not the one of the scene.
    play("1 pointer down " + centreOf("FlagButton") + "\n5 pointer move 5 5\n6 pointer up\n");
    frames(8);
    EXPECT_EQ(object("FlagButton").getComponent<eng::Picture>()->texture, content::flag(6));
}

TEST_F(FlagChoiceTest, EscapeClosesThePanelAndKeysChooseAFlag) {
    load("MainMenu");
    click("FlagButton");
    key("Escape");
    EXPECT_FALSE(shown("FlagSelector"));
    EXPECT_FALSE(shown("QuitPanel"));
    click("FlagButton");
    // The first flag has the focus; two steps right is the third.
    key("Right");
    key("Right");
    key("Return");
    EXPECT_EQ(SavedStore::getInt(keys::SELECTED_FLAG), 3);
    EXPECT_FALSE(shown("FlagSelector"));
}

}  // namespace
}  // namespace tr::test
