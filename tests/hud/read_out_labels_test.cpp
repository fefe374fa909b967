// The race's read-out strip in a running race of each game type: every read-out shows what the
// race and the bike say, and no label has two writers (a live label is never also one of the
// bike's dashboard read-outs, which would overwrite it every frame).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../case_names.h"
#include "../race/race_fixture.h"
#include "hud/vu_text_updater.h"
#include "platform/ui.h"

namespace tr::test {
namespace {

using case_names::caseName;
using case_names::PrintTo;

// Loads a race of each game type, lets it run, and compares the labels under the bike's read-out
// layer with text worked out from the race and bike at that moment. The StripCase table says which
// labels must show, what each must read and which must not be seen. SetUp only prepares the world,
// so a test calls loadRace with its game type before it uses race() or bike(). The last suite
// reuses StripCase for the two target games, sets the race clock to the value below, and watches
// the colour of the clock label.
constexpr float LAST_SECONDS_AT = 9.5f;
// Two and a half seconds: the blink turns every half second.
constexpr int BLINK_WATCH_FRAMES = 150;

// The text is a function because ranks, laps and counts are known only once the race has run; it
// is called at the moment of comparison.
struct Expected {
    const char* label;
    std::function<std::string(const GamePlay&, const Player&)> text;
};

// A label in shown must exist, be active and match its text. One in absent may be missing
// altogether or merely hidden.
struct StripCase {
    const char* name;
    GameType gameType;
    std::vector<Expected> shown;
    std::vector<const char*> absent;
};

class ReadOutStrip : public RaceScene, public ::testing::WithParamInterface<StripCase> {
  protected:
    void SetUp() override { prepareRaceWorld(true, true); }
    // Null means there is no read-out layer or no label of that name, and each test decides
    // whether that is a failure.
    eng::GameObject* find(const std::string& name) {
        return bike().readOutLayer ? bike().readOutLayer->findDeep(name) : nullptr;
    }
};

TEST_P(ReadOutStrip, EachReadOutShowsTheRaceAndTheBike) {
    const StripCase& c = GetParam();
    loadRace(c.gameType, 1);
    seconds(6);
    for (const Expected& e : c.shown) {
        eng::GameObject* obj = find(e.label);
        ASSERT_NE(obj, nullptr) << e.label;
        EXPECT_TRUE(obj->activeInHierarchy()) << e.label << " is hidden";
        const auto* label = obj->getComponent<eng::Label>();
        ASSERT_NE(label, nullptr) << e.label;
        // No frame runs between reading the label and working out the expected text, so even
        // changing values can be compared exactly.
        EXPECT_EQ(label->text, e.text(race(), bike())) << e.label;
    }
    for (const char* name : c.absent) {
        eng::GameObject* obj = find(name);
        EXPECT_TRUE(!obj || !obj->activeInHierarchy()) << name << " shows in this game type";
    }
}

// The clock refreshes ten times a second of real time, so it may lag the race by that much.
TEST_P(ReadOutStrip, TheClockShowsTheRaceClockWithinItsRefreshPeriod) {
    const GameType gameType = GetParam().gameType;
    loadRace(gameType, 1);
    seconds(6);
    // The two target games show their time in "Clock" and the other types in "RaceClock", so the
    // name to look up depends on the type.
    const bool target = gameType == GameType::HP || gameType == GameType::SmashAndCrash;
    eng::GameObject* clock = find(target ? "Clock" : "RaceClock");
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(clock->activeInHierarchy());
    const std::string shown = clock->getComponent<eng::Label>()->text;
    bool near = false;
    // The label is not parsed. Each time from 0.2 seconds before the race clock to 0.2 after it,
    // in steps of 0.01, is formatted with timerText, and one match is enough. Looking both ways
    // serves a clock that counts up or down.
    constexpr float LAG = 0.2f;
    for (float t = race().gameTime - LAG; t <= race().gameTime + LAG; t += 0.01f)
        near = near || Player::timerText(t) == shown;
    EXPECT_TRUE(near) << shown << " at a race clock of " << race().gameTime;
}

TEST_P(ReadOutStrip, NoLiveLabelIsAlsoADashboardReadOutOfTheBike) {
    loadRace(GetParam().gameType, 1);
    frames(3);
    ASSERT_TRUE(bike().readOutLayer);
    // A bike may lack some of these labels, so the loop below tests each pointer before using it.
    const std::vector<eng::Label*> dashboard = {bike().positionLabel.get(),
                                                bike().superscriptLabel.get(),
                                                bike().lapLabel.get(), bike().lapCaption.get()};
    // Two writers are found by comparing game objects: a VuTextUpdater on the same object as a
    // dashboard label would write the same text.
    for (auto* live : bike().readOutLayer->getComponentsInChildren<VuTextUpdater>(true))
        for (eng::Label* own : dashboard)
            EXPECT_FALSE(own && &own->gameObject() == &live->gameObject())
                << live->gameObject().name << " has two writers";
}

std::string rankText(const GamePlay&, const Player& b) {
    return std::to_string(b.rank);
}
// Uses the game's own rankSuffix, so this checks that the strip agrees with it, not that the
// suffix itself is right.
std::string suffixText(const GamePlay&, const Player& b) {
    return Vehicle::rankSuffix(b.rank);
}
// The opponents do not include the player, hence the one added: 15 opponents give "/16".
std::string fieldText(const GamePlay& g, const Player&) {
    return "/" + std::to_string(g.totalOpponents + 1);
}
std::string lapText(const GamePlay& g, const Player& b) {
    return "LAP: " + Player::lapText(b.lap, g.totalLaps);
}
std::string nitroText(const GamePlay& g, const Player&) {
    return std::to_string(g.nitroCount);
}
// The lambda keeps the pointer and not a copy of the characters, so pass only string literals or
// other text that lives as long as the table.
auto fixed(const char* text) {
    return [text](const GamePlay&, const Player&) { return std::string(text); };
}

// The lap race and the knock-out show position and lap, while the two target games show a count
// and a captioned clock instead. The absent lists check that neither group's read-outs leak into
// the other.
INSTANTIATE_TEST_SUITE_P(
    GameTypes, ReadOutStrip,
    ::testing::Values(StripCase{"LapRace",
                                GameType::Rally,
                                {{"Position", rankText},
                                 {"Superscript", suffixText},
                                 {"FieldSize", fieldText},
                                 {"PositionCaption", fixed("position")},
                                 {"Lap", lapText},
                                 {"NitroCount", nitroText}},
                                {"Clock", "Count", "CountCaption"}},
                      StripCase{"KnockOut",
                                GameType::KnockOut,
                                {{"Position", rankText},
                                 {"Superscript", suffixText},
                                 {"FieldSize", fieldText},
                                 {"Lap", lapText},
                                 {"NitroCount", nitroText}},
                                {"Clock", "Count"}},
                      StripCase{"PoliceChase",
                                GameType::HP,
                                {{"CountCaption", fixed("takedowns")},
                                 {"Count",
                                  [](const GamePlay& g, const Player& b) {
                                      // The total here is the bike's totalOpponents, not the
                                      // race's field of the same name.
                                      return std::to_string(g.totalDestroyed) + "/" +
                                             std::to_string(b.totalOpponents);
                                  }},
                                 {"TimeCaption", fixed("TIME")},
                                 {"NitroCount", nitroText}},
                                {"Position", "Superscript", "FieldSize", "Lap", "RaceClock"}},
                      StripCase{"SmashGame",
                                GameType::SmashAndCrash,
                                {{"CountCaption", fixed("smashes")},
                                 {"Count",
                                  [](const GamePlay& g, const Player&) {
                                      // Here the goal is the race's own toBeDestroyed, so the two
                                      // target games differ in where the second number comes from.
                                      return std::to_string(g.totalDestroyed) + "/" +
                                             std::to_string(g.toBeDestroyed);
                                  }},
                                 {"TimeCaption", fixed("TIME")},
                                 {"NitroCount", nitroText}},
                                {"Position", "Superscript", "FieldSize", "Lap", "RaceClock"}}),
    case_names::ByCaseName{});

// The last ten seconds of a target game blink the clock's colour; its text stays the live label's.
class TargetClock : public RaceScene, public ::testing::WithParamInterface<StripCase> {
  protected:
    void SetUp() override { prepareRaceWorld(true, true); }
};

TEST_P(TargetClock, TheLastTenSecondsBlinkTheClockYellowAndWhite) {
    loadRace(GetParam().gameType, 1);
    seconds(3);
    eng::GameObject* obj = bike().readOutLayer->findDeep("Clock");
    ASSERT_NE(obj, nullptr);
    const auto* clock = obj->getComponent<eng::Label>();
    // Starting at 9.5 puts the clock just inside its last ten seconds. The 150 watched frames span
    // five half-second turns of the blink, enough to meet both colours.
    race().setUp({.gameTime = LAST_SECONDS_AT});
    bool yellow = false, white = false;
    for (int f = 0; f < BLINK_WATCH_FRAMES; ++f) {
        frames(1);
        yellow = yellow || clock->color == eng::Color::yellow();
        white = white || clock->color == eng::Color::white();
    }
    EXPECT_TRUE(yellow && white);
    // The prefix fits only a time under ten seconds, so it also shows that the label took up the
    // new clock value.
    EXPECT_EQ(clock->text.substr(0, 4), "00.0") << "the live label still writes the time";
}

// The lists stay empty because TargetClock reads only the game type from its case.
INSTANTIATE_TEST_SUITE_P(TargetGames, TargetClock,
                         ::testing::Values(StripCase{"PoliceChase", GameType::HP, {}, {}},
                                           StripCase{"SmashGame", GameType::SmashAndCrash, {}, {}}),
                         case_names::ByCaseName{});

}  // namespace
}  // namespace tr::test
