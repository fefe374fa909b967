// The race completion screen on the race scene: what each ending records and shows, the
// best-time rules, the position held from the finish, the table's rows and the screen's
// buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../case_names.h"
#include "bridges/reward_grants.h"
#include "completion_fixture.h"
#include "hud/rank_pallets_manager.h"
#include "platform/input.h"
#include "platform/time.h"
#include "progress/records.h"
#include "race/sound_base.h"
#include "results/race_record.h"
#include "ui/menu_focus.h"

namespace tr::test {
namespace {

using KeyValue = std::pair<std::string, std::optional<int>>;
// Ends races through the CompletionRace fixture and checks what the completion screen saves, shows
// and does next. A test usually seeds the saved values, calls finish() or startRace() with
// endRace(), then reads the labels, the store and the log. The order matters: the screen decides
// on records and offers as it starts, so seeds go in before that. CompletionButtons adds scripted
// pointer and key input and a level selection scene to arrive at. ABSENT in an expected list means
// that the key must not exist.
constexpr std::optional<int> ABSENT = std::nullopt;

// One ending with the saved values before it and those expected after it. The rank takes effect
// for a Finished outcome; for others the fixture sets the outcome directly.
struct WriteCase {
    const char* name;
    GameType gameType;
    int level;
    Outcome reached;
    int rank;
    // Each entry needs a value, since the test dereferences it; ABSENT belongs in the list of
    // expectations.
    std::vector<KeyValue> before;
    std::vector<KeyValue> after;
    const char* header;
};
std::string caseName(const WriteCase& c) {
    return c.name;
}
// GoogleTest finds this through the type's namespace and prints the name in failure messages
// instead of the raw fields.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class CompletionWrites : public CompletionRace, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(CompletionWrites, RecordAsTheOutcomeEarns) {
    const WriteCase& c = GetParam();
    // Written before the race starts, so the ending is judged against these values.
    for (const auto& [key, value] : c.before) eng::SavedStore::setInt(key, *value);
    finish(c.gameType, c.level, c.reached, c.rank);
    // The fallback of -99 is no rank used here, so a missing key fails the comparison. With a
    // fallback of -1, a key that was lost would pass for a locked level.
    for (const auto& [key, value] : c.after) {
        if (value)
            EXPECT_EQ(eng::SavedStore::getInt(key, -99), *value) << key;
        else
            EXPECT_FALSE(eng::SavedStore::hasKey(key)) << key << " written";
    }
    // A win is headed "You Won!" over how it ended; a loss is headed by how it ended, over
    // a line that says no medal was won, and shows none.
    const std::string outcome =
        race_record::outcomeText(c.reached, c.gameType, screen().playerRank);
    // Made into a std::string so that the characters are compared and not two pointers. The header
    // column thereby also tells whether the case is a win.
    const bool won = std::string(c.header) == RaceComplete::WON_TEXT;
    // The two labels trade places: the outcome text is the second line after a win and the heading
    // after a loss.
    EXPECT_EQ(text(screen().headerLabel), won ? RaceComplete::WON_TEXT : outcome);
    EXPECT_EQ(text(screen().outcomeLabel), won ? outcome : RaceComplete::NO_MEDAL_TEXT);
    EXPECT_EQ(screen().rwBadge->gameObject().activeSelf(), won) << "a medal only for a podium";
    EXPECT_EQ(interstitials, 1) << "one interstitial request per race end";
}

// Rank keys of the lap race. A value of -1 marks a locked level, 0 an open one without a podium,
// and 1 to 3 the best position kept.
const std::string L1 = "LevelRank_1", L2 = "LevelRank_2";
const char* const WON = RaceComplete::WON_TEXT;
// A marker for the table that differs from WON; it is not compared with a label.
const char* const LOST = "lost";

INSTANTIATE_TEST_SUITE_P(
    EveryEnding, CompletionWrites,
    ::testing::Values(
        WriteCase{"LapRaceFirstPodiumOpensTheNextLevel",
                  GameType::Rally,
                  1,
                  Outcome::Finished,
                  2,
                  {{L1, 0}, {L2, -1}},
                  {{L1, 2}, {L2, 0}, {"FreshLevelUnlocked", 2}},
                  WON},
        WriteCase{"LapRaceBetterPositionReplacesTheKeptOne",
                  GameType::Rally,
                  4,
                  Outcome::Finished,
                  1,
                  {{"LevelRank_4", 2}, {"LevelRank_5", 0}},
                  {{"LevelRank_4", 1}, {"LevelRank_5", 0}, {"FreshLevelUnlocked", ABSENT}},
                  WON},
        WriteCase{"LapRaceWorsePositionKeepsTheKeptOne",
                  GameType::Rally,
                  4,
                  Outcome::Finished,
                  3,
                  {{"LevelRank_4", 2}, {"LevelRank_5", 3}},
                  {{"LevelRank_4", 2}, {"LevelRank_5", 3}, {"FreshLevelUnlocked", ABSENT}},
                  WON},
        WriteCase{"LapRaceInALevelStillMarkedLockedStoresThePosition",
                  GameType::Rally,
                  7,
                  Outcome::Finished,
                  3,
                  {{"LevelRank_7", -1}, {"LevelRank_8", -1}},
                  {{"LevelRank_7", 3}, {"LevelRank_8", 0}, {"FreshLevelUnlocked", 8}},
                  WON},
        WriteCase{"LapRaceInTheLastLevelOpensNoLevelPastIt",
                  GameType::Rally,
                  30,
                  Outcome::Finished,
                  1,
                  {{"LevelRank_30", 0}},
                  {{"LevelRank_30", 1}, {"LevelRank_31", ABSENT}, {"FreshLevelUnlocked", ABSENT}},
                  WON},
        WriteCase{"LapRaceFourthPlaceRecordsNothing",
                  GameType::Rally,
                  1,
                  Outcome::Finished,
                  4,
                  {{L1, 0}, {L2, -1}},
                  {{L1, 0}, {L2, -1}, {"FreshLevelUnlocked", ABSENT}, {"BestTime_1", ABSENT}},
                  LOST},
        WriteCase{"LapRaceOutOfFuelRecordsNothing",
                  GameType::Rally,
                  1,
                  Outcome::OutOfFuel,
                  2,
                  {{L1, 0}, {L2, -1}},
                  {{L1, 0}, {L2, -1}, {"FreshLevelUnlocked", ABSENT}, {"BestTime_1", ABSENT}},
                  LOST},
        WriteCase{"KnockOutPodiumRecordsNothing",
                  GameType::KnockOut,
                  1,
                  Outcome::Finished,
                  1,
                  {{L2, -1}},
                  {{L1, ABSENT},
                   {L2, -1},
                   {"CheckpointLevelRank1", ABSENT},
                   {"FreshLevelUnlocked", ABSENT},
                   {"BestTime_1", ABSENT}},
                  WON},
        WriteCase{"PoliceChaseWonRecordsUnderItsOwnKeys",
                  GameType::HP,
                  2,
                  Outcome::TargetWon,
                  1,
                  {{"HPLevelRank2", 0}, {"HPLevelRank3", -1}},
                  {{"HPLevelRank2", 1},
                   {"HPLevelRank3", 0},
                   {"FreshLevelUnlocked", 3},
                   {"LevelRank_2", ABSENT},
                   {"BestTime_2", ABSENT}},
                  WON},
        WriteCase{"PoliceChaseTimeUpRecordsNothing",
                  GameType::HP,
                  2,
                  Outcome::TimeUp,
                  2,
                  {{"HPLevelRank2", 0}, {"HPLevelRank3", -1}},
                  {{"HPLevelRank2", 0}, {"HPLevelRank3", -1}, {"FreshLevelUnlocked", ABSENT}},
                  LOST},
        WriteCase{"SmashWonRecordsUnderItsOwnKeys",
                  GameType::SmashAndCrash,
                  5,
                  Outcome::TargetWon,
                  1,
                  {{"SCLevelRank5", 0}, {"SCLevelRank6", -1}},
                  {{"SCLevelRank5", 1}, {"SCLevelRank6", 0}, {"FreshLevelUnlocked", 6}},
                  WON},
        WriteCase{"SmashBustedRecordsNothing",
                  GameType::SmashAndCrash,
                  5,
                  Outcome::Busted,
                  2,
                  {{"SCLevelRank5", 0}, {"SCLevelRank6", -1}},
                  {{"SCLevelRank5", 0}, {"SCLevelRank6", -1}, {"FreshLevelUnlocked", ABSENT}},
                  LOST}),
    case_names::ByCaseName());

// Kept best times relative to the race's time: the race is slower by `keptFaster` seconds.
struct BestCase {
    const char* name;
    // Subtracted from the race's time to get the kept best. With a race of 75.5 s, -5 keeps 80.5,
    // which is beaten, and 15 keeps 60.5, which stands. No value means that no best is saved.
    std::optional<float> keptFaster;
    bool replaced;
};
std::string caseName(const BestCase& c) {
    return c.name;
}
void PrintTo(const BestCase& c, std::ostream* os) {
    *os << c.name;
}

class CompletionBestTime : public CompletionRace, public ::testing::WithParamInterface<BestCase> {};

// Sets a kept time relative to the one just ridden, lets the screen start, and expects the better
// of the two in the store and on the label. An equal time must leave the kept one and not count as
// new.
TEST_P(CompletionBestTime, KeptAndShown) {
    const BestCase& c = GetParam();
    constexpr float RACE_SECONDS = 75.5f;
    startRace(GameType::Rally, 1);
    // The race's exact time is known once the bike crosses the line; the kept best is set
    // before the screen starts.
    crossLine(2, RACE_SECONDS);
    // Read from the bike because the clock may run on by up to a frame before the line is crossed,
    // so 75.5 itself would be too inexact for the case of equal times.
    const float t = bike().timeTaken;
    const float kept = c.keptFaster ? t - *c.keptFaster : 0;
    if (c.keptFaster) eng::SavedStore::setFloat("BestTime_1", kept);
    // The best time and the record have separate keys, so both are seeded; otherwise the record
    // would count as a first one in the cases that should leave it.
    if (c.keptFaster) eng::SavedStore::setFloat(recordTimeKey(GameType::Rally, 1), kept);
    engine->runFrames(SHOW_FRAMES);
    // Without a kept time the case is marked as replaced, so the 0 in kept is not expected
    // anywhere.
    const float want = c.replaced ? t : kept;
    EXPECT_FLOAT_EQ(eng::SavedStore::getFloat("BestTime_1"), want);
    EXPECT_EQ(text(screen().bestTimeLabel), "Best Time- " + GamePlay::getTimeString(want));
    EXPECT_EQ(text(screen().timeLabel), "Time- " + GamePlay::getTimeString(t));
    EXPECT_EQ(screen().newBest(), c.replaced);
    // The record of the lap race follows the same rule under its own key.
    EXPECT_EQ(screen().newRecord(), c.replaced);
    EXPECT_FLOAT_EQ(recordTime(GameType::Rally, 1).value_or(-1), want);
    // The same level in another game type must stay empty, which shows that the record's key
    // includes the game type.
    EXPECT_EQ(recordTime(GameType::HP, 1), std::nullopt);
    const eng::Color color = screen().bestTimeLabel->color;
    const eng::Color green = RaceComplete::newBestColor();
    // Alpha is left out, so a label that is fading still counts as green.
    EXPECT_EQ(color.r == green.r && color.g == green.g && color.b == green.b, c.replaced);
}

INSTANTIATE_TEST_SUITE_P(Rules, CompletionBestTime,
                         ::testing::Values(BestCase{"FirstFinishSetsIt", std::nullopt, true},
                                           BestCase{"FasterReplacesIt", -5.0f, true},
                                           BestCase{"SlowerLeavesIt", 15.0f, false},
                                           BestCase{"EqualLeavesIt", 0.0f, false}),
                         case_names::ByCaseName());

// The bike runs dry while fifth, so eleven rivals still ride behind it.
TEST_F(CompletionRace, RunningDryReadsFuelLowInTheLastRow) {
    // The riders are lined up by hand so that the bike holds fifth place, and then it runs out of
    // fuel. The screen must move it to the last of 16 rows and close the gap it leaves among the
    // rivals.
    startRace(GameType::Rally, 1);
    float ahead = 0;
    for (auto* obj : race().opponentsParent->children())
        ahead = std::max(ahead, obj->getComponent<Vehicle>()->distance);
    auto rivals = race().opponentsParent->children();
    // Four rivals go 50, 40, 30 and 20 past the former leader and the bike 5 past, so it sits
    // fifth with eleven behind.
    for (size_t i = 0; i < 4; ++i)
        rivals[i]->getComponent<Vehicle>()->distance = ahead + LEAD * static_cast<float>(5 - i);
    bike().distance = ahead + LEAD / 2;
    engine->runFrames(2);
    ASSERT_EQ(bike().rank, 5);
    // The rank and time given here are unused, because endRace() reads them for a Finished outcome
    // alone.
    endRace(Outcome::OutOfFuel, 5, 0);
    engine->runFrames(30);
    std::vector<std::string> names;
    for (const auto& label : screen().playerNameLabels) names.push_back(text(label));
    // Sorting brings equal names next to each other, where adjacent_find can see them.
    std::sort(names.begin(), names.end());
    const auto twice = std::adjacent_find(names.begin(), names.end());
    // The message dereferences the iterator, which is fine at the end of the list because
    // GoogleTest evaluates it on failure alone.
    EXPECT_TRUE(twice == names.end()) << *twice << " in two rows";
    EXPECT_EQ(screen().playerRank, 16);
    EXPECT_EQ(text(screen().positionLabel), "16/16");
    EXPECT_EQ(text(screen().timeLabels[15]), "Fuel Low!");
    EXPECT_EQ(text(screen().playerNameLabels[15]), bike().name);
    EXPECT_EQ(text(screen().headerLabel), "Out of fuel");
    EXPECT_EQ(text(screen().outcomeLabel), RaceComplete::NO_MEDAL_TEXT);
    EXPECT_EQ(text(screen().timeLabel), "Time- ---") << "a bike that ran dry has no time";
    EXPECT_TRUE(shown("TapToContinue"));
    EXPECT_FALSE(shown("NextLevel"));
    EXPECT_FALSE(shown("Ribbon")) << "no medal for a lost race";
}

// A lost lap race, finished out of the medals or run dry, with or without a best time kept:
// every time on the screen is one that was ridden, or a dash, never a clock at zero.
struct LostTimesCase {
    const char* name;
    Outcome reached;
    // Seconds saved before the race. 80.5 reads as 01.20.50: one minute, 20 seconds and 50
    // hundredths. No value leaves the key unset and the line must show a dash.
    std::optional<float> keptBest;
    const char* bestLine;
};
std::string caseName(const LostTimesCase& c) {
    return c.name;
}
void PrintTo(const LostTimesCase& c, std::ostream* os) {
    *os << c.name;
}

class CompletionLostTimes : public CompletionRace,
                            public ::testing::WithParamInterface<LostTimesCase> {};

// Gathers the table's times with the player's two time lines and looks for a clock at zero in
// them, then checks that unfinished riders have a dash.
TEST_P(CompletionLostTimes, ShowRiddenTimesOrADash) {
    const LostTimesCase& c = GetParam();
    constexpr int RANK = 5;
    if (c.keptBest) eng::SavedStore::setFloat("BestTime_1", *c.keptBest);
    // 95.25 s is slower than the kept 80.5, and fifth is off the podium, so the kept best has to
    // survive. The run-dry cases ignore both numbers.
    finish(GameType::Rally, 1, c.reached, RANK, 95.25f);
    engine->runFrames(30);
    const bool finished = c.reached == Outcome::Finished;
    const std::string ridden = GamePlay::getTimeString(bike().timeTaken);
    EXPECT_EQ(text(screen().timeLabel), "Time- " + (finished ? ridden : "---"));
    EXPECT_EQ(text(screen().bestTimeLabel), c.bestLine);
    // Built by the game's own formatter, so the search still works if the time format changes.
    const std::string zero = GamePlay::getTimeString(0);
    std::vector<eng::Ref<eng::Label>> lines(screen().timeLabels.begin(), screen().timeLabels.end());
    lines.push_back(screen().timeLabel);
    lines.push_back(screen().bestTimeLabel);
    int dashes = 0;
    for (const auto& label : lines) {
        EXPECT_EQ(text(label).find(zero), std::string::npos) << "a line reads " << text(label);
        // Adds 1 when the whole text is a dash. Lines with a leading caption, such as "Time- ",
        // are not meant to match.
        dashes += text(label) == RaceComplete::NO_TIME_TEXT;
    }
    EXPECT_GT(dashes, 0) << "the rivals still riding have no time yet";
    if (finished) {
        EXPECT_NEAR(bike().timeTaken, 95.25f, ONE_FRAME);
        // Rows count from 0, so fifth place is row 4.
        EXPECT_EQ(text(screen().timeLabels[RANK - 1]), ridden) << "the player's own row";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, CompletionLostTimes,
    ::testing::Values(
        LostTimesCase{"FifthWithoutABest", Outcome::Finished, std::nullopt, "Best Time- ---"},
        LostTimesCase{"FifthUnderAKeptBest", Outcome::Finished, 80.5f, "Best Time- 01.20.50"},
        LostTimesCase{"RunDryWithoutABest", Outcome::OutOfFuel, std::nullopt, "Best Time- ---"},
        LostTimesCase{"RunDryUnderAKeptBest", Outcome::OutOfFuel, 80.5f, "Best Time- 01.20.50"}),
    case_names::ByCaseName());

// The player finishes third and coasts; the rest of the field then rides past it and over
// the line. Neither the player's position nor its row may change.
TEST_F(CompletionRace, ThePositionIsTheOneAtTheFinish) {
    finish(GameType::Rally, 1, Outcome::Finished, 3);
    // The text is kept as the screen showed it at the finish, to be compared after the rest of the
    // field has come in.
    const std::string playerTime = text(screen().timeLabels[2]);
    // Raised before use, so the first rival still racing goes 30 past the bike, the next 40, and
    // so on. The bike is already over the line, so they are too, and the even spacing gives them
    // distinct places.
    float ahead = 20;
    for (auto* obj : race().opponentsParent->children())
        if (auto* v = obj->getComponent<Vehicle>(); v->reached == Outcome::Racing)
            v->distance = bike().distance + (ahead += LEAD);
    engine->runSeconds(2);
    // Both copies of the position are checked: the bike's own rank and the one the screen took
    // from it.
    EXPECT_EQ(bike().rank, 3);
    EXPECT_EQ(screen().playerRank, 3);
    EXPECT_EQ(text(screen().positionLabel), "3/16");
    EXPECT_EQ(eng::SavedStore::getInt("LevelRank_1"), 3);
    EXPECT_EQ(text(screen().playerNameLabels[2]), bike().name);
    EXPECT_EQ(text(screen().timeLabels[2]), playerTime) << "a later finisher took the row";
    std::vector<int> ranks;
    for (auto* obj : race().opponentsParent->children()) {
        const Vehicle& v = *obj->getComponent<Vehicle>();
        EXPECT_EQ(v.reached, Outcome::Finished) << obj->name;
        ranks.push_back(v.rank);
    }
    // The children are not listed in finishing order, so the ranks are sorted first. Place 3 is
    // missing from the expected list because the player holds it.
    std::sort(ranks.begin(), ranks.end());
    const std::vector<int> others = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(ranks, others) << "each rival finishes in a position of its own";
    // Row 3 is fourth place; the rivals from there down had no time when the screen opened and
    // must have one now.
    for (int row = 3; row < 16; ++row)
        EXPECT_NE(text(screen().timeLabels[static_cast<size_t>(row)]), "---") << row + 1;
}

// Rides a full race with the computer rider instead of placing the bikes, so the finish comes from
// the race's own rules.
TEST_F(CompletionRace, AWholeRaceKeepsTheFinishingPositionAfterTheFinish) {
    Autopilot::enabled = true;
    startRace(GameType::Rally, 1);
    // An upper bound of 12000 frames. A ride that gets stuck fails the assertion after the loop
    // instead of running for ever.
    constexpr int RACE_FRAMES = 200 * 60;
    for (int i = 0; i < RACE_FRAMES && bike().reached == Outcome::Racing; ++i) engine->step();
    ASSERT_EQ(bike().reached, Outcome::Finished);
    // Place and time are taken at the finish, before the 20 s in which others may cross the line
    // behind the bike.
    const int atFinish = bike().rank;
    const float time = bike().timeTaken;
    engine->runSeconds(20);
    EXPECT_EQ(bike().rank, atFinish);
    EXPECT_EQ(text(screen().positionLabel), std::to_string(atFinish) + "/16");
    const auto row = static_cast<size_t>(atFinish - 1);
    EXPECT_EQ(text(screen().playerNameLabels[row]), bike().name);
    EXPECT_EQ(text(screen().timeLabels[row]), GamePlay::getTimeString(time));
}

// A field one short (a rival gone before the end): the last row keeps the panel's placeholder.
TEST_F(CompletionRace, RowsWithoutARosterNameShowNoFlag) {
    // 40 lies outside the 16 flags, so the player's row must fall back to the default one.
    eng::SavedStore::setInt(keys::SELECTED_FLAG, 40);
    startRace(GameType::Rally, 1);
    eng::GameObject* gone = race().opponentsParent->child(0);
    gone->getComponent<Vehicle>()->reached = Outcome::KnockedOut;
    // Unparenting takes the rival out of the list that the fixture and the checks walk through,
    // while its outcome already says that it has left the race.
    gone->setParent(nullptr, true);
    RankPalletsManager::agent->namesAsPerPositions[15] = RankPalletsManager::EMPTY_NAME;
    endRace(Outcome::Finished, 1, 70);
    // Confirms that the ending did not fill the name in again; with a name in the last row, the
    // flag check below would test something else.
    ASSERT_EQ(RankPalletsManager::agent->namesAsPerPositions[15], RankPalletsManager::EMPTY_NAME);
    EXPECT_FALSE(screen().rwFlags[15]->gameObject().activeSelf());
    ASSERT_EQ(RankPalletsManager::agent->namesAsPerPositions[0], bike().name);
    EXPECT_TRUE(screen().rwFlags[0]->gameObject().activeSelf());
    // Flag numbers start at 1 and the image list at 0, hence the subtraction.
    EXPECT_EQ(screen().rwFlags[0]->texture,
              screen().flagImages[static_cast<size_t>(DEFAULT_SELECTED_FLAG - 1)])
        << "a saved flag outside 1 ... 16 shows the default flag";
    for (int row = 1; row < 15; ++row)
        EXPECT_TRUE(screen().rwFlags[static_cast<size_t>(row)]->gameObject().activeSelf()) << row;
}

// A saved choice out of range races level 1 of the lap race; the screen and the record say so.
TEST_F(CompletionRace, AnOutOfRangeSavedChoiceReportsTheRaceThatWasRidden) {
    // Neither the game type None nor level 0 can be raced, so the title, the table and the
    // record's key must name the lap race and level 1.
    finish(GameType::None, 0, Outcome::Finished, 1);
    EXPECT_EQ(text(screen().levelLabel), "Level 1");
    EXPECT_TRUE(shown("Table")) << "the lap race's finishing table";
    // The fallback of getFloat could hide a missing key, so a time above 0 is required.
    EXPECT_GT(eng::SavedStore::getFloat(recordTimeKey(GameType::Rally, 1)), 0);
}

TEST_F(CompletionRace, TargetGamesShowTheBadgeAloneInTheMiddle) {
    finish(GameType::HP, 2, Outcome::TargetWon, 1);
    EXPECT_FALSE(shown("Table"));
    EXPECT_FALSE(shown("PositionRow"));
    EXPECT_FALSE(shown("TimeTakenRow"));
    EXPECT_FALSE(shown("BestTimeRow"));
    // Without the table and the rows the badge is enlarged to one and a half times its size.
    EXPECT_FLOAT_EQ(screen().rwBadge->transform().localScale.x, 1.5f);
    const eng::Rect badge = eng::rectOf(screen().rwBadge->gameObject()).screenRect();
    // Compares centres, within one pixel: in a window 1280 wide the badge's middle must lie at
    // 640.
    EXPECT_NEAR(badge.x + badge.w / 2, eng::Input::screenWidth() / 2.0f, 1);
    EXPECT_NEAR(badge.y + badge.h / 2, eng::Input::screenHeight() / 2.0f, 1);
    EXPECT_EQ(text(screen().outcomeLabel), "All targets taken down");
}

// Read off the colours the row takes, not the code's own thresholds: teal at its brightest
// (green and blue well above red), near black at its darkest, and back and forth.
TEST_F(CompletionRace, ThePlayersRowPulsesBetweenTealAndNearBlack) {
    finish(GameType::Rally, 1, Outcome::Finished, 2);
    // The winner's strip is remembered as a reference that must not change while the player's
    // strip does.
    const eng::Color other = screen().imgStrips[0]->color;
    // Started at the opposite extremes, so the first frame replaces both.
    eng::Color brightest{0, 0, 0, 1}, darkest{1, 1, 1, 1};
    int turns = 0;
    // -1 stands for no earlier frame, as no colour channel is negative; the first step is then
    // taken as 0.
    float last = -1, lastStep = 0;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        engine->step();
        const eng::Color c = screen().imgStrips[1]->color;
        if (c.g > brightest.g) brightest = c;
        if (c.g < darkest.g) darkest = c;
        const float step = last < 0 ? 0 : c.g - last;
        // The product is negative when the green channel changes direction. Steps of 0.02, 0.02
        // and -0.02 make one turn.
        if (step * lastStep < 0) ++turns;
        // Flat frames are not remembered, so a pause at the top or bottom still counts as a turn
        // once the colour moves on.
        if (step != 0) lastStep = step;
        last = c.g;
    }
    EXPECT_GT(brightest.g, 0.3f);
    EXPECT_GT(brightest.b, 0.3f);
    // With green at 0.4, red has to stay under 0.25; a grey of equal channels fails.
    EXPECT_GT(brightest.g, 1.6f * brightest.r) << "teal, not grey";
    EXPECT_LT(std::max({darkest.r, darkest.g, darkest.b}), 0.13f) << "near black";
    EXPECT_GE(turns, 2) << "it pulses back and forth";
    EXPECT_EQ(screen().imgStrips[0]->color.r, other.r) << "only the player's row pulses";
}

struct VideoCase {
    const char* name;
    int handler;
    bool loaded;
    // The saved rank of level 2: -1 leaves it locked, and 0 means it is already open, so there is
    // nothing to offer.
    int nextLevelRank;
    bool shown;
};
std::string caseName(const VideoCase& c) {
    return c.name;
}
void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.name;
}

class CompletionVideoOffer : public CompletionRace,
                             public ::testing::WithParamInterface<VideoCase> {};

// The offer needs a handler, a loaded video and a locked next level. Each hidden case takes away
// just one of the three, so a dropped condition fails a case of its own.
TEST_P(CompletionVideoOffer, ShowsOnlyWhenAVideoIsReadyForALockedLevel) {
    const VideoCase& c = GetParam();
    CSJSDelegate::RewardVideoHandler_Instance = c.handler;
    CSJSDelegate::rewardBasedVideoIsLoaded = c.loaded;
    eng::SavedStore::setInt(L2, c.nextLevelRank);
    // Ninth place is deliberate input: a podium would open level 2 by itself and leave nothing for
    // the video to unlock.
    finish(GameType::Rally, 1, Outcome::Finished, 9);
    EXPECT_EQ(shown("WatchVideo"), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Conditions, CompletionVideoOffer,
                         ::testing::Values(VideoCase{"ReadyForALockedLevel", 1, true, -1, true},
                                           VideoCase{"NoVideoLoaded", 1, false, -1, false},
                                           VideoCase{"NoVideoHandler", 0, true, -1, false},
                                           VideoCase{"NextLevelAlreadyOpen", 1, true, 0, false}),
                         case_names::ByCaseName());

TEST_F(CompletionRace, AWatchedVideoOpensTheNextLevel) {
    eng::SavedStore::setInt(L2, -1);
    finish(GameType::Rally, 1, Outcome::Finished, 9);
    // Asking for the video logs the request, and the reward is then delivered by calling its
    // handler directly. The level changes from -1 to 0, open but without a position.
    screen().WatchVideoAd();
    EXPECT_TRUE(log.contains("WV_UN_1"));
    screen().OnRewarded();
    EXPECT_TRUE(log.contains(".....Unlock Next lvl"));
    EXPECT_EQ(eng::SavedStore::getInt(L2), 0);
    EXPECT_EQ(eng::SavedStore::getInt("FreshLevelUnlocked"), 2);
}

// The advertising controller answers the request line by this name once the video is watched.
TEST_F(CompletionRace, TheWatchedVideoReachesTheScreenThroughItsGrantOperation) {
    eng::SavedStore::setInt(L2, -1);
    finish(GameType::Rally, 1, Outcome::Finished, 9);
    // The number names the level that was ridden, not the one to open: a grant for 1 opens level
    // 2, and one for 2 is turned down on this screen.
    EXPECT_TRUE(RewardGrants::grant(RewardGrants::RACE_COMPLETE, 1));
    EXPECT_EQ(eng::SavedStore::getInt(L2), 0);
    EXPECT_FALSE(RewardGrants::grant(RewardGrants::RACE_COMPLETE, 2)) << "another level's grant";
}

class CompletionButtons : public CompletionRace {
  protected:
    // The level selection is registered as a scene with a single object, so the tests can see the
    // arrival by the scene's name without loading the real menu.
    void SetUp() override {
        CompletionRace::SetUp();
        eng::Scenes::registerScene(RaceComplete::LEVEL_SELECTION_SCENE,
                                   [] { eng::createObject("LevelScreen"); });
    }
    void TearDown() override {
        // A static flag outlives the test that set it, and a later test's menu would press its own
        // buttons.
        MenuFocus::autopilot = false;
        CompletionRace::TearDown();
    }
    // Plays script lines whose frame numbers count from the next frame, and runs past them.
    void play(const std::vector<std::pair<int, std::string>>& lines) {
        // The script parser takes absolute frame numbers. At frame 500, lines for 1 and 2 become
        // 501 and 502.
        const int f = eng::Time::frameCount;
        std::string shifted;
        int last = 0;
        for (const auto& [frame, action] : lines) {
            shifted += std::to_string(f + frame) + " " + action + "\n";
            last = std::max(last, frame);
        }
        auto script = std::make_shared<eng::InputScript>();
        std::string error;
        // A failed assertion leaves this helper but not the test that called it, so later checks
        // there may fail as well.
        ASSERT_TRUE(script->parse(shifted, error)) << error;
        engine->setInputScript(script);
        // Two frames beyond the last line, so a scene change asked for by that action has time to
        // happen. A script ending at frame 2 runs 4.
        engine->runFrames(last + 2);
    }
    // Presses and releases the pointer on the middle of a button.
    void click(const std::string& name) {
        // Measured at the moment of the click, so it follows the layout; the button has to be in
        // place already.
        const eng::Rect r = eng::rectOf(object(name)).screenRect();
        const std::string at = std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2);
        play({{1, "pointer down " + at}, {2, "pointer up"}});
    }
};

// Follows the winner's prompt, and checks that the music was switched as well, since the sound
// object lives on into the next scene.
TEST_F(CompletionButtons, NextLevelGoesToTheLevelSelectionWithTheMenuMusic) {
    finish(GameType::Rally, 1, Outcome::Finished, 1);
    click("NextLevel");
    EXPECT_EQ(eng::Scenes::current(), RaceComplete::LEVEL_SELECTION_SCENE);
    ASSERT_NE(SoundBase::Instance, nullptr);
    EXPECT_EQ(SoundBase::Instance->source->clip, SoundBase::Instance->menuMusic);
    EXPECT_TRUE(SoundBase::Instance->source->loop);
}

TEST_F(CompletionButtons, ContinueAfterALostRaceGoesToTheLevelSelection) {
    finish(GameType::Rally, 1, Outcome::Finished, 8);
    click("TapToContinue");
    EXPECT_EQ(eng::Scenes::current(), RaceComplete::LEVEL_SELECTION_SCENE);
}

// The retry must keep both the game type and the level. The chase is chosen with level 3, so
// falling back to the defaults, the lap race and level 1, would be noticed.
TEST_F(CompletionButtons, RetryRidesTheSameRaceAgain) {
    finish(GameType::HP, 3, Outcome::TimeUp, 10);
    // Scene ids grow with every load; an address could be reused by the fresh screen.
    const int before = screen().gameObject().sceneId();
    click("Retry");
    EXPECT_EQ(eng::Scenes::current(), "GamePlay");
    ASSERT_NE(GamePlay::agent, nullptr);
    ASSERT_NE(RaceComplete::agent, nullptr);
    EXPECT_GT(RaceComplete::agent->gameObject().sceneId(), before) << "a fresh race scene";
    EXPECT_EQ(race().raceStatus, RaceStatus::Running) << "the chase starts at once";
    EXPECT_EQ(race().gameType, GameType::HP);
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_LEVEL), 3);
}

// A finished or lost lap race, the input played on its screen and the scene it should lead to. The
// rank of 0 in the OutOfFuel case has no effect.
struct KeysCase {
    const char* name;
    Outcome reached;
    int rank;
    // Frame and action pairs as play() takes them, counted from the next frame; presses and
    // releases sit on separate frames so that each is seen.
    std::vector<std::pair<int, std::string>> script;
    const char* scene;
};
std::string caseName(const KeysCase& c) {
    return c.name;
}
void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

class CompletionKeys : public CompletionButtons, public ::testing::WithParamInterface<KeysCase> {};

// Return presses the prompt that has the focus from the start, Tab or Down moves it on to the
// retry button, and Escape or cancel leaves for the level selection.
TEST_P(CompletionKeys, WorkTheScreenWithoutAPointer) {
    const KeysCase& c = GetParam();
    finish(GameType::Rally, 1, c.reached, c.rank);
    engine->runFrames(2);
    play(c.script);
    EXPECT_EQ(eng::Scenes::current(), c.scene);
    // The scene's name is the same before and after a retry, so the name alone would pass if
    // nothing happened. The finished race was Over, and a Waiting one must therefore be new.
    if (std::string(c.scene) == "GamePlay") {
        EXPECT_EQ(race().raceStatus, RaceStatus::Waiting) << "a fresh race on its countdown";
    }
}

INSTANTIATE_TEST_SUITE_P(
    KeyboardAndPad, CompletionKeys,
    ::testing::Values(
        KeysCase{"EnterTakesTheNextLevelPrompt",
                 Outcome::Finished,
                 1,
                 {{1, "press Return"}, {2, "release Return"}},
                 RaceComplete::LEVEL_SELECTION_SCENE},
        KeysCase{"EnterTakesTheContinuePromptAfterALoss",
                 Outcome::OutOfFuel,
                 0,
                 {{1, "press Return"}, {2, "release Return"}},
                 RaceComplete::LEVEL_SELECTION_SCENE},
        KeysCase{"TabThenEnterRetries",
                 Outcome::Finished,
                 2,
                 {{1, "press Tab"}, {2, "release Tab"}, {3, "press Return"}, {4, "release Return"}},
                 "GamePlay"},
        KeysCase{
            "DownThenEnterRetries",
            Outcome::Finished,
            2,
            {{1, "press Down"}, {2, "release Down"}, {3, "press Return"}, {4, "release Return"}},
            "GamePlay"},
        KeysCase{"EscapeGoesBackToTheLevelSelection",
                 Outcome::Finished,
                 5,
                 {{1, "press Escape"}, {2, "release Escape"}},
                 RaceComplete::LEVEL_SELECTION_SCENE},
        KeysCase{"ThePadsEastButtonGoesBack",
                 Outcome::Finished,
                 5,
                 {{1, "cancel"}},
                 RaceComplete::LEVEL_SELECTION_SCENE}),
    case_names::ByCaseName());

// The headless way through: the computer rider finishes the race and the autopilot takes the
// prompt back to the level selection.
TEST_F(CompletionButtons, TheAutopilotRidesTheRaceAndGoesBack) {
    Autopilot::enabled = true;
    // The two switches are separate: one rides the bike, the other presses the menu's buttons once
    // the screen is up.
    MenuFocus::autopilot = true;
    startRace(GameType::Rally, 1);
    constexpr int RACE_FRAMES = 200 * 60;
    // Ends when the scene changes, which covers the ride and the screen after it. The bound of
    // 12000 frames turns a stuck run into a failure of the next check.
    for (int i = 0; i < RACE_FRAMES && eng::Scenes::current() == "GamePlay"; ++i) engine->step();
    EXPECT_EQ(eng::Scenes::current(), RaceComplete::LEVEL_SELECTION_SCENE);
    EXPECT_TRUE(log.contains("Autopilot presses \"NextLevel\""));
    // A rank of 1 or more shows that the ride was recorded as a podium, which fits the NextLevel
    // press in the log.
    EXPECT_GE(eng::SavedStore::getInt("LevelRank_1"), 1);
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

// An end screen: the race, how it ended and the place the player took.
struct PanelCase {
    const char* name;
    GameType gameType;
    Outcome reached;
    int rank;
    // Selects which check applies: space kept for the medal after a win, or buttons close under
    // the text after a loss.
    bool won;
};
std::string caseName(const PanelCase& c) {
    return c.name;
}
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class CompletionPanel : public CompletionRace, public ::testing::WithParamInterface<PanelCase> {};

// A lost race shows no medal: its buttons come up under the last line shown instead of
// leaving the medal's space empty; a won race keeps the medal between them.
TEST_P(CompletionPanel, ButtonsSitJustBelowTheLastLineOfALostRace) {
    // Works on screen rectangles with y growing upwards, so the top of a part is y + h and a gap
    // is the upper part's y minus the lower part's top.
    const PanelCase& c = GetParam();
    finish(c.gameType, 1, c.reached, c.rank);
    engine->runFrames(30);
    const eng::Rect button = eng::rectOf(object("TapToContinue")).screenRect();
    const eng::Rect next = eng::rectOf(object("NextLevel")).screenRect();
    // Both buttons are measured and the higher one counts, so the gap holds for whichever prompt
    // is shown.
    const float buttonsTop = std::max(button.y + button.h, next.y + next.h);
    // Starts at the outcome line, which every ending has, and moves down to the lowest row shown.
    // The chase and smash screens hide the rows, so the outcome line stays the last one there.
    float linesBottom = eng::rectOf(object("Outcome")).screenRect().y;
    for (const char* row : {"PositionRow", "TimeTakenRow", "BestTimeRow"})
        if (shown(row))
            linesBottom = std::min(linesBottom, eng::rectOf(object(row)).screenRect().y);
    // With the lines ending at 300 and the buttons' top at 280 the gap is 20; for buttons 40 high
    // a lost race allows less than 60.
    const float gap = linesBottom - buttonsTop;
    EXPECT_GE(gap, 0) << "the buttons run into the lines";
    if (c.won) {
        const eng::Rect badge = eng::rectOf(screen().rwBadge->gameObject()).screenRect();
        EXPECT_GT(gap, badge.h) << "the medal needs its space";
        return;
    }
    EXPECT_LT(gap, 1.5f * button.h) << "an empty gap where the medal would be";
    // Nor between the lines, where the medal stood.
    std::vector<eng::Rect> lines;
    // Listed from top to bottom, because the loop below subtracts each line's top from the bottom
    // of the one before it.
    for (const char* row : {"Outcome", "PositionRow", "TimeTakenRow", "BestTimeRow"})
        if (shown(row)) lines.push_back(eng::rectOf(object(row)).screenRect());
    for (size_t i = 1; i < lines.size(); ++i) {
        // A line at y 300 over one at y 250 that is 40 high leaves 10 between them. A negative
        // result means that they overlap, and one as large as a line's height means that a row's
        // space was left empty.
        const float between = lines[i - 1].y - (lines[i].y + lines[i].h);
        EXPECT_GE(between, 0) << "line " << i << " runs into the one over it";
        EXPECT_LT(between, lines[i].h) << "an empty gap over line " << i;
    }
}

// Each game type has a lost ending, since the lap and knock-out races show rows that the target
// games hide. The two wins cover both of those layouts with the medal in place.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CompletionPanel,
    ::testing::Values(PanelCase{"KnockOutLost", GameType::KnockOut, Outcome::Finished, 12, false},
                      PanelCase{"LapRaceLost", GameType::Rally, Outcome::Finished, 5, false},
                      PanelCase{"PoliceChaseLost", GameType::HP, Outcome::TimeUp, 2, false},
                      PanelCase{"SmashLost", GameType::SmashAndCrash, Outcome::Busted, 2, false},
                      PanelCase{"KnockOutWon", GameType::KnockOut, Outcome::Finished, 1, true},
                      PanelCase{"PoliceChaseWon", GameType::HP, Outcome::TargetWon, 1, true}),
    case_names::ByCaseName());

}  // namespace
}  // namespace tr::test
