// Race set-up: lap length, speed bands, the branches per game type and the guards against
// out-of-range saved values and thin content.
#include <gtest/gtest.h>

#include <climits>

#include "../case_names.h"
#include "platform/physics.h"
#include "progress/monitor.h"
#include "race/map_manager.h"
#include "race/sound_base.h"
#include "race/theme_holder.h"
#include "race_fixture.h"
#include "vehicles/checkpoint.h"
#include "vehicles/opponent.h"
#include "vehicles/pick_up_item.h"

namespace tr::test {
namespace {

// Counts components of type T, or of a type derived from it, across the whole world. An object
// marked for destruction is left out even while the world still lists its components, so a count
// taken just after a removal is already right.
template <class T>
int countLive(eng::Engine& engine) {
    int n = 0;
    for (auto* c : engine.world().components())
        if (dynamic_cast<T*>(c) && !c->gameObject().pendingDestroy()) ++n;
    return n;
}

// Collects the rivals in the order of the parent's children, so out[0] is rival 1; the grid and
// speed checks rely on that order. Hidden rivals are included and children without an Opponent are
// skipped. It reads GamePlay::agent, so a race has to be loaded first.
std::vector<Opponent*> field() {
    std::vector<Opponent*> out;
    for (auto* obj : GamePlay::agent->opponentsParent->children())
        if (auto* o = obj->getComponent<Opponent>()) out.push_back(o);
    return out;
}

// ---- pure rules ----

struct LapCase {
    // One pass is block × templates long, and lap is the track rounded to whole passes.
    int track, block, templates, lap;
};

// The name has to be unique within the suite. Track 4000 appears twice in the table and only the
// block length tells the two rows apart.
std::string caseName(const LapCase& c) {
    return "Track" + case_names::number(c.track) + "Block" + case_names::number(c.block) +
           "Templates" + case_names::number(c.templates);
}
void PrintTo(const LapCase& c, std::ostream* os) {
    *os << caseName(c);
}

class LapLength : public ::testing::TestWithParam<LapCase> {};

// With blocks of 200 and five templates a pass is 1000: 10500 lies midway and goes down to 10000,
// while 10501 goes up to 11000. With blocks of 400 a pass is 2000, so 5080 is 2.54 passes and
// becomes three, 6000.
TEST_P(LapLength, NearestWholeNumberOfPassesTieTakesTheLower) {
    const LapCase c = GetParam();
    EXPECT_EQ(GamePlay::computeLapLength(c.track, c.block, c.templates), c.lap);
}

INSTANTIATE_TEST_SUITE_P(Cases, LapLength,
                         ::testing::Values(LapCase{10000, 200, 5, 10000},
                                           LapCase{10500, 200, 5, 10000},
                                           LapCase{10501, 200, 5, 11000},
                                           LapCase{9499, 200, 5, 9000},
                                           // shorter than half a pass: one pass, not 0
                                           LapCase{400, 200, 5, 1000}, LapCase{4000, 400, 5, 4000},
                                           LapCase{5080, 400, 5, 6000},
                                           // a block of no length counts as one unit
                                           LapCase{4000, 0, 5, 4000}),
                         case_names::ByCaseName());

// Rivals count from 1. Of eight, rival 1 has the lowest band to itself, 2 and 3 share the next, 4
// and 5 the third, and 6 to 8 the top one. The value returned is the band's lower end.
TEST(SpeedBands, EightRacersSplitIntoFourBands) {
    const float want[] = {0.55f, 0.65f, 0.65f, 0.75f, 0.75f, 0.85f, 0.85f, 0.85f};
    for (int i = 1; i <= 8; ++i) EXPECT_FLOAT_EQ(GamePlay::speedBandLow(i, 8), want[i - 1]) << i;
}

// The last pair is hundredths of a second, not thousandths or frames: 61.5 s is 1 minute, 1 second
// and 50 hundredths. Each part is padded to two digits.
TEST(TimeText, MinutesSecondsHundredths) {
    EXPECT_EQ(GamePlay::getTimeString(61.5f), "01.01.50");
    EXPECT_EQ(GamePlay::getTimeString(600.0f), "10.00.00");
    EXPECT_EQ(GamePlay::getTimeString(9.05f), "00.09.05");
    EXPECT_EQ(GamePlay::getTimeString(0.0f), "00.00.00");
}

// ---- the race scene ----

class RaceSetup : public RaceScene {};

TEST_F(RaceSetup, RivalsGetTheirSpeedBandsNamesAndTraffic) {
    loadRace(GameType::Rally, 1);
    // loadRace has already run the creation frame. The field is built in the frame after it, so
    // this one must pass before field() has anything to return.
    frames(1);
    const auto rivals = field();
    const int racers = race().totalOpponents;
    ASSERT_EQ(static_cast<int>(rivals.size()), racers + race().extraOpponents);
    // The level's speed divided by 17.5 is the scale for every rival's top speed; the bands are
    // fractions of it. A band is 0.1 wide, so rival 1 of eight lands between 0.55 and 0.65 of l.
    const float l = race().levelSpeed / 17.5f;
    const auto roster = Monitor::getSelectedPlayersIndexes();
    for (int i = 1; i <= static_cast<int>(rivals.size()); ++i) {
        const Opponent& o = *rivals[static_cast<size_t>(i - 1)];
        // Traffic is numbered on after the racers, so i may exceed racers here, and such a rival
        // is still held to the band this returns.
        const float low = GamePlay::speedBandLow(i, racers);
        EXPECT_GE(o.maxSpeed, l * low - 1e-4f) << i;
        EXPECT_LE(o.maxSpeed, l * (low + 0.1f) + 1e-4f) << i;
        EXPECT_FLOAT_EQ(o.acceleration, o.maxSpeed * 0.003f) << i;
        EXPECT_EQ(o.type, i > racers ? Opponent::TYPE_TRAFFIC : Opponent::TYPE_RACER) << i;
        // Roster slots are taken from the end: rival 1 gets slot 14 and rival 15 gets slot 0. A
        // sixteenth rival would turn the index into a huge size_t, so the loop depends on a field
        // of at most 15.
        const int index = roster[static_cast<size_t>(15 - i)];
        EXPECT_EQ(o.assignedIndex, index) << i;
        EXPECT_EQ(o.name, Monitor::playerNames[static_cast<size_t>(index)]) << i;
        ASSERT_TRUE(o.rankDot) << i;
    }
    // Grid: four columns 10 apart from x = -15.5, rows 30 apart, 0.1 stagger.
    EXPECT_FLOAT_EQ(rivals[0]->transform().position().x, -15.5f);
    // Index 3 is the last column of the first row: -15.5 + 3 × 10 = 14.5.
    EXPECT_FLOAT_EQ(rivals[3]->transform().position().x, 14.5f);
    // Index 4 opens the second row: 25 for the first row, 30 for one row further, and a stagger of
    // 0.1 for each of the four places before it, 55.4 in all.
    EXPECT_NEAR(rivals[4]->transform().position().z, 25 + 30 + 0.4f, 1e-3f);
}

// What a game type should have set up one frame after the creation frame. Negative values in laps
// and gameTime are markers that the test replaces with figures from the level's map.
struct TypeCase {
    GameType gameType;
    int level;
    int laps;        // -1: the level's own
    float gameTime;  // -1: targets × 80, -2: smash count × 25
    RaceStatus statusAfterStart;
    int checkpoints;
    bool lapArch;
};

// Type and level together identify a row; the type alone would not, as HP and SmashAndCrash each
// appear at two levels.
std::string caseName(const TypeCase& c) {
    return "Type" + case_names::number(c.gameType) + "Level" + case_names::number(c.level);
}
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << caseName(c);
}

class SetupPerGameType : public RaceSetup, public ::testing::WithParamInterface<TypeCase> {};

// The cases run on a fresh fixture whose don't-show flags are 0, so the help card can still
// appear. Lap games are Waiting for another reason: their countdown has not run out after one
// frame.
TEST_P(SetupPerGameType, BranchSetsLapsClockStatusAndRoadItems) {
    const TypeCase c = GetParam();
    loadRace(c.gameType, c.level);
    frames(1);
    const MapManager& map = *MapManager::agent;
    EXPECT_EQ(race().gameType, c.gameType);
    EXPECT_EQ(race().totalLaps, c.laps < 0 ? map.laps : c.laps);
    float wantTime = c.gameTime;
    // The markers are whole numbers that a float holds exactly, so comparing with == is reliable
    // here.
    if (c.gameTime == -1) wantTime = static_cast<float>(map.policeModeTotalOpponents) * 80;
    if (c.gameTime == -2) wantTime = static_cast<float>(map.smashCount) * 25;
    // These two game types keep their clock in actualGametime; the others are checked through
    // gameTime, which starts at 0.
    const bool timed = c.gameType == GameType::HP || c.gameType == GameType::SmashAndCrash;
    EXPECT_FLOAT_EQ(timed ? race().actualGametime : race().gameTime, wantTime);
    EXPECT_EQ(race().raceStatus, c.statusAfterStart);
    EXPECT_EQ(countLive<Checkpoint>(engine), c.checkpoints);
    EXPECT_EQ(race().lapArch->activeSelf(), c.lapArch);
    EXPECT_FLOAT_EQ(race().fuel, 105);
    EXPECT_GT(race().lapLength, 0);
    // At the start the first lap is still ahead, so its end lies exactly one lap length along.
    EXPECT_EQ(race().lapLength, race().nextLapEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Types, SetupPerGameType,
    ::testing::Values(TypeCase{GameType::Rally, 1, -1, 0, RaceStatus::Waiting, 0, true},
                      TypeCase{GameType::KnockOut, 1, 2, 0, RaceStatus::Waiting, 3, true},
                      // help card up to level 3 holds the target games at status 0
                      TypeCase{GameType::HP, 2, 100, -1, RaceStatus::Waiting, 0, false},
                      TypeCase{GameType::HP, 4, 100, -1, RaceStatus::Running, 0, false},
                      TypeCase{GameType::SmashAndCrash, 1, 100, -2, RaceStatus::Waiting, 0, false},
                      TypeCase{GameType::SmashAndCrash, 9, 100, -2, RaceStatus::Running, 0, false}),
    case_names::ByCaseName());

TEST_F(RaceSetup, TheFirstFrameOfALapRaceAlreadyShowsTheSetUpValues) {
    loadRace(GameType::Rally, 1);
    frames(1);
    // The race manager's start step creates the bike; the bike's own set-up runs that frame.
    ASSERT_NE(GamePlay::player, nullptr);
    EXPECT_FLOAT_EQ(bike().distance, -45);
    EXPECT_FLOAT_EQ(race().nitro, 60);
    EXPECT_FLOAT_EQ(race().fuel, 105);
    EXPECT_FLOAT_EQ(race().health, 3);
}

// Level 7 is above the levels where the help card holds the race, so the chase is already running
// when the values are read.
TEST_F(RaceSetup, PoliceChaseHidesItsTargetsAndMatchesThemToThePlayer) {
    loadRace(GameType::HP, 7);
    frames(1);
    const auto rivals = field();
    // The targets are counted although they are inactive, and with no traffic in this game type
    // they make up the whole field.
    ASSERT_EQ(static_cast<int>(rivals.size()), MapManager::agent->policeModeTotalOpponents);
    for (auto* o : rivals) {
        EXPECT_FALSE(o->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(o->currDistance, 1000);
        // A target tops out at 95% of the player's top speed, so a bike at full speed gains on it.
        EXPECT_FLOAT_EQ(o->maxSpeed, bike().maxSpeed * 0.95f);
    }
    // The chase starts the bike at half its top speed; created and started in the first
    // frame, the bike also rides that frame, the timed game's throttle on its starting nitro.
    EXPECT_NEAR(bike().speed.z, bike().maxSpeed * 0.5f + Player::NITRO_GAIN * bike().acceleration,
                1e-5f);
    EXPECT_EQ(race().extraOpponents, 0);
}

// Ten target cars plus any traffic make up the field, and the same limits on distance and speed
// apply to both. Top speeds lie between half and 70% of the player's, so each car can be
// overtaken.
TEST_F(RaceSetup, SmashGameSpreadsTenCarsAheadWithoutMapDots) {
    loadRace(GameType::SmashAndCrash, 5);
    frames(1);
    // The bike's default handling rating 35 gives 1.75; the smash game doubles it.
    EXPECT_FLOAT_EQ(race().handlingMultiplier, 2 * 35 / 20.0f);
    const auto rivals = field();
    ASSERT_EQ(static_cast<int>(rivals.size()), 10 + race().extraOpponents);
    for (auto* o : rivals) {
        EXPECT_GE(o->currDistance, 100);
        EXPECT_LT(o->currDistance, 550);
        EXPECT_FALSE(o->rankDot->gameObject().activeSelf());
        EXPECT_GE(o->maxSpeed, bike().maxSpeed * 0.5f - 1e-4f);
        EXPECT_LE(o->maxSpeed, bike().maxSpeed * 0.7f + 1e-4f);
    }
}

// Compares totals: on this level the number of live pick-ups equals the number of sets. Items
// already marked for destruction do not count, so the check holds even if they have not yet left
// the world.
TEST_F(RaceSetup, OnlyPickUpSetsLedByFuelOrNitroStayOnTheRoad) {
    loadRace(GameType::Rally, 5);
    frames(1);
    const int sets = static_cast<int>(MapManager::agent->coinSets.size());
    EXPECT_EQ(countLive<PickUpItem>(engine), sets);
}

// ---- out-of-range saved values ----

// ---- a race set up part way through ----

// The race rides on from what it was given: the clock counts on from the time set, and what
// was not given keeps the start's value.
TEST_F(RaceSetup, ARaceSetUpPartWayRidesOnFromTheGivenStanding) {
    // Sixty frames are one second, so a clock set to 12 should read 13. The tolerance of 0.02 s is
    // slightly more than one frame. Fuel may burn during the ride and is only bounded from above,
    // while health was not given and must equal the value read before setUp.
    loadRace(GameType::Rally, 1);
    frames(1);
    const float startHealth = race().health;
    race().setUp(
        {.raceStatus = RaceStatus::Running, .fuel = 40, .coinsCollected = 3, .gameTime = 12});
    frames(60);
    EXPECT_EQ(race().raceStatus, RaceStatus::Running);
    EXPECT_NEAR(race().gameTime, 13, 0.02f);
    EXPECT_LE(race().fuel, 40);
    EXPECT_EQ(race().coinsCollected, 3);
    EXPECT_EQ(race().health, startHealth);
    // A line with this prefix reports a negative value taken as zero. None of the values given
    // here is negative, so none may appear.
    EXPECT_EQ(lineIndex("Race set-up:"), -1);
}

// One negative field per case. The name serves both as the test's name and as the field name
// expected in the log, so it must match the log's spelling. The reader returns float so that int
// and float fields fit one function type.
struct BelowZeroCase {
    const char* name;
    GamePlay::RaceSetup setup;
    float (*read)(const GamePlay&);
};
std::string caseName(const BelowZeroCase& c) {
    return c.name;
}
void PrintTo(const BelowZeroCase& c, std::ostream* os) {
    *os << c.name;
}

class SetUpBelowZero : public RaceScene, public ::testing::WithParamInterface<BelowZeroCase> {};

// No ride leaves a negative tank, health, burn, clock or count: such a value is taken as zero
// and the log names the field.
TEST_P(SetUpBelowZero, IsTakenAsZeroWithALogLine) {
    const BelowZeroCase& c = GetParam();
    // The field is read straight after setUp with no frame in between, so riding cannot change it
    // before the check.
    loadRace(GameType::HP, 5);
    frames(1);
    race().setUp(c.setup);
    EXPECT_EQ(c.read(race()), 0);
    // The trailing " -" is the space and minus sign of the refused value. It also ends the field
    // name, so the case for nitro cannot be satisfied by a line about nitroCount.
    EXPECT_GE(lineIndex(std::string("Race set-up: ") + c.name + " -"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SetUpBelowZero,
    ::testing::Values(
        BelowZeroCase{"fuel", {.fuel = -5}, [](const GamePlay& g) { return g.fuel; }},
        BelowZeroCase{"health", {.health = -1}, [](const GamePlay& g) { return g.health; }},
        BelowZeroCase{"nitro", {.nitro = -0.5f}, [](const GamePlay& g) { return g.nitro; }},
        BelowZeroCase{"nitroCount",
                      {.nitroCount = -2},
                      [](const GamePlay& g) { return static_cast<float>(g.nitroCount); }},
        BelowZeroCase{"coinsCollected",
                      {.coinsCollected = -1},
                      [](const GamePlay& g) { return static_cast<float>(g.coinsCollected); }},
        BelowZeroCase{"totalDestroyed",
                      {.totalDestroyed = -3},
                      [](const GamePlay& g) { return static_cast<float>(g.totalDestroyed); }},
        BelowZeroCase{"lapLength",
                      {.lapLength = -4000},
                      [](const GamePlay& g) { return static_cast<float>(g.lapLength); }},
        BelowZeroCase{"toBeDestroyed",
                      {.toBeDestroyed = -1},
                      [](const GamePlay& g) { return static_cast<float>(g.toBeDestroyed); }},
        BelowZeroCase{"gameTime", {.gameTime = -10}, [](const GamePlay& g) { return g.gameTime; }},
        BelowZeroCase{"actualGametime",
                      {.actualGametime = -1},
                      [](const GamePlay& g) { return g.actualGametime; }}),
    case_names::ByCaseName());

// When setLevel is false the key is never written; level is then 0, which is what the store is
// expected to return for the absent key.
struct SavedCase {
    const char* name;
    bool setLevel;
    int level;
    int gameType;  // as saved
};

std::string caseName(const SavedCase& c) {
    return c.name;
}
void PrintTo(const SavedCase& c, std::ostream* os) {
    *os << caseName(c);
}

class SavedValues : public RaceSetup, public ::testing::WithParamInterface<SavedCase> {};

// Writes the keys itself instead of calling loadRace, which takes a GameType and always stores a
// level; here the type may be no valid code and the level may be absent. The two frames cover the
// creation frame and the one after it.
TEST_P(SavedValues, RaceUsesOneLogsItAndLeavesTheKey) {
    const SavedCase c = GetParam();
    eng::SavedStore::setInt(keys::GAME_TYPE, c.gameType);
    if (c.setLevel) eng::SavedStore::setInt(keys::SELECTED_LEVEL, c.level);
    eng::Scenes::load("GamePlay");
    frames(2);
    EXPECT_EQ(race().currentLevel, isValidLevel(c.level) ? c.level : 1);
    // The code is converted only once it is known to be valid; an invalid one must give Rally, as
    // an invalid level gives level 1.
    EXPECT_EQ(race().gameType,
              isValidGameType(c.gameType) ? toGameType(c.gameType) : GameType::Rally);
    EXPECT_EQ(MapManager::agent->gameObject().name, "Map_" + std::to_string(race().currentLevel));
    // The race is a real race: laps to ride, not an end at "GO!".
    EXPECT_GT(race().totalLaps, 0);
    // The fallback applies to this race only. A saved level of 31 rides level 1 and still reads 31
    // afterwards.
    EXPECT_EQ(eng::SavedStore::getInt(keys::GAME_TYPE), c.gameType);
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_LEVEL), c.setLevel ? c.level : 0);
    // Checked both ways: the line must be there for a bad value and must be missing for a good
    // one.
    EXPECT_EQ(lineIndex("is not a level 1") >= 0, !isValidLevel(c.level));
    EXPECT_EQ(lineIndex("is not a game type 1") >= 0, !isValidGameType(c.gameType));
}

INSTANTIATE_TEST_SUITE_P(
    Values, SavedValues,
    ::testing::Values(SavedCase{"LevelAbsent", false, 0, 1}, SavedCase{"LevelZero", true, 0, 1},
                      SavedCase{"LevelNegative", true, -4, 2}, SavedCase{"Level31", true, 31, 1},
                      SavedCase{"GameTypeZero", true, 5, 0}, SavedCase{"GameTypeFive", true, 5, 5},
                      SavedCase{"BothFine", true, 30, 4}),
    case_names::ByCaseName());

// saved is the raw stored entry, and wantNumber is the bike that should ride. They differ when the
// entry is out of range or names a bike that is not owned.
struct CarCase {
    GameType gameType;
    int saved;
    int wantNumber;  // bike number of the template used
};

std::string caseName(const CarCase& c) {
    return "GameType" + case_names::number(c.gameType) + "Saved" + case_names::number(c.saved);
}
void PrintTo(const CarCase& c, std::ostream* os) {
    *os << caseName(c);
}

class SavedCar : public RaceSetup, public ::testing::WithParamInterface<CarCase> {};

// A refused entry stays in the store: a saved 9 rides bike 1 and still reads 9. Only 0 is
// rewritten, to 1. The key is set before loadRace because the bike is created from it during the
// race's start.
TEST_P(SavedCar, OutOfRangeEntryFallsBackToTheFirstOfTheListInUse) {
    const CarCase c = GetParam();
    eng::SavedStore::setInt(keys::SELECTED_CAR, c.saved);
    loadRace(c.gameType, 4);
    frames(1);
    ASSERT_NE(GamePlay::player, nullptr);
    EXPECT_EQ(bike().number, c.wantNumber);
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_CAR), c.saved == 0 ? 1 : c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SavedCar,
    ::testing::Values(CarCase{GameType::Rally, 0, 1}, CarCase{GameType::Rally, 2, 2},
                      // bike 3 is not bought on a fresh store; 9 is past the eight
                      CarCase{GameType::Rally, 3, 1}, CarCase{GameType::Rally, 9, 1},
                      CarCase{GameType::Rally, -1, 1},
                      // the police chase dresses the same eight bikes
                      CarCase{GameType::HP, 2, 2}, CarCase{GameType::HP, 9, 1},
                      // the ends of a saved int, which must not overflow the range check
                      CarCase{GameType::Rally, INT_MIN, 1}, CarCase{GameType::Rally, INT_MAX, 1},
                      CarCase{GameType::HP, INT_MIN, 1}),
    case_names::ByCaseName());

// ---- thin content ----

TEST_F(RaceSetup, LapRaceFieldIsCappedAtTheFifteenRosterSlots) {
    loadRace(GameType::Rally, 2);
    // Changed between the creation frame and the frame that builds the field, the only point where
    // new counts still take effect. 12 + 9 = 21 exceeds 15 slots; the racers keep their 12 and
    // traffic is cut to 3.
    race().totalOpponents = 12;
    race().extraOpponents = 9;
    frames(1);
    EXPECT_EQ(static_cast<int>(field().size()), 15);
    EXPECT_EQ(race().totalOpponents, 12);
    EXPECT_EQ(race().extraOpponents, 3);
    EXPECT_GE(lineIndex("roster has 15 slots"), 0);
}

TEST_F(RaceSetup, FewRacerTemplatesAndNoTrafficDrawOnlyFromWhatExists) {
    loadRace(GameType::KnockOut, 2);
    // The first three templates are racing bikes, so the cut leaves no traffic template. Eight
    // racers must then share three templates, and the four traffic riders asked for are dropped,
    // which gives a field of 8 rather than 12.
    race().opponentTemplates.resize(3);
    race().totalOpponents = 8;
    race().extraOpponents = 4;
    frames(1);
    const auto rivals = field();
    EXPECT_EQ(static_cast<int>(rivals.size()), 8);
    for (auto* o : rivals) {
        const std::string& n = o->gameObject().name;
        EXPECT_TRUE(n == "RacingBike_1" || n == "RacingBike_2" || n == "RacingBike_3") << n;
    }
    EXPECT_GE(lineIndex("No traffic templates"), 0);
}

TEST_F(RaceSetup, EmptyMusicListStartsTheRaceWithoutMusic) {
    loadRace(GameType::Rally, 1);
    ASSERT_NE(SoundBase::Instance, nullptr);
    // Emptied before the race picks its music. The pick wraps the level round the list's size, and
    // with a size of zero that remainder is undefined, so the empty list needs a path of its own.
    SoundBase::Instance->gameplayMusics.clear();
    seconds(1);
    EXPECT_FALSE(SoundBase::Instance->source->isPlaying());
    EXPECT_GE(lineIndex("no gameplay music"), 0);
    // The map and a bend distance show that the rest of the set-up went ahead without the music.
    EXPECT_NE(MapManager::agent, nullptr);
    EXPECT_NE(race().bendStartDistance, 0);
}

TEST_F(RaceSetup, MusicFollowsTheLevelRoundTheList) {
    loadRace(GameType::Rally, 3);
    seconds(1);
    const auto& bank = *SoundBase::Instance;
    EXPECT_TRUE(bank.source->isPlaying());
    // The level number wraps round the list, so a level beyond its end still has music: a list of
    // three clips would give index 0 for level 3.
    EXPECT_EQ(bank.source->clip, bank.gameplayMusics[3 % bank.gameplayMusics.size()]);
    EXPECT_TRUE(bank.source->loop);
}

// The same pointer after a second load shows that the bank was kept rather than rebuilt. The count
// shows that the new scene left no second live bank beside it.
TEST_F(RaceSetup, SoundBankSurvivesSceneLoadsAsOneInstance) {
    loadRace(GameType::Rally, 1);
    SoundBase* first = SoundBase::Instance;
    ASSERT_NE(first, nullptr);
    // The list holds pointers to the clip members, so the loop tests the bank's own handles for
    // being set.
    for (auto* clip : {&first->click, &first->countdown, &first->goNow, &first->nitro, &first->jump,
                       &first->checkpoint, &first->fuelLow, &first->menuMusic})
        EXPECT_TRUE(*clip);
    eng::Scenes::load("GamePlay");
    frames(2);
    EXPECT_EQ(SoundBase::Instance, first);
    EXPECT_EQ(countLive<SoundBase>(engine), 1);
}

// ---- theme content ----

class ThemeContent : public RaceScene {};

// The lap calculation takes a single block length for all templates, so blocks of mixed length
// would put the lap's end out of step with the road.
TEST_F(ThemeContent, EveryLookHasBlocksOfOneLength) {
    for (int theme = 0; theme < LevelData::THEME_COUNT; ++theme) {
        const auto blocks = roadTemplatesForTheme(theme);
        ASSERT_GE(blocks.size(), 2u) << theme;
        // Stays negative until the first block is measured; that block then sets the length the
        // others of its theme are compared with.
        float length = -1;
        for (const auto& t : blocks) {
            eng::GameObject& obj = t.instantiate();
            auto* c = obj.getComponent<eng::BoxCollider>();
            ASSERT_NE(c, nullptr);
            const float z = c->bounds().size().z;
            if (length < 0) length = z;
            EXPECT_FLOAT_EQ(z, length) << t.name();
            int dressing = 0, postRows = 0;
            for (eng::GameObject* child : obj.children()) {
                // rfind with position 0 can only match at the start, so this is a prefix test. The
                // bool adds 1 or 0 to the count.
                dressing += child->name.rfind("Dressing", 0) == 0;
                postRows += child->name == "Posts";
            }
            EXPECT_GE(dressing, 2) << "roadside dressing on both verges of " << t.name();
            EXPECT_EQ(postRows, 2) << "a row of posts on each verge of " << t.name();
            // Each template is built as a real object in the world just to be measured, so it is
            // destroyed again before the next one.
            eng::destroy(&obj);
        }
    }
    // Themes run from 0 to THEME_COUNT - 1; the first index past them must give an empty list.
    EXPECT_TRUE(roadTemplatesForTheme(LevelData::THEME_COUNT).empty());
}

TEST_F(ThemeContent, EmptyRoadListRefusesTheRaceNamingTheTheme) {
    // Registering under a name already in use puts this bare scene in place of the one the fixture
    // registered. It has to happen before loadRace, since level 2 loads its theme by this name.
    eng::Scenes::registerScene("ThemeHolder_2", [] {
        auto& h = eng::createObject("ThemeHolder").addComponent<ThemeHolder>();
        h.themeName = "ThemeHolder_2 (bare)";
    });
    loadRace(GameType::Rally, 2);
    frames(3);
    EXPECT_TRUE(race().raceRefused);
    EXPECT_GE(lineIndex("ThemeHolder_2 (bare) has no road block templates"), 0);
    EXPECT_FALSE(race().road_111);
}

// The stub is 0.5 long and counts as one unit. With a single template a pass is therefore 1, and
// every whole track length is already a multiple of it, so the lap equals trackLength.
TEST_F(ThemeContent, SingleShortBlockStillMakesARoadAndALap) {
    eng::Scenes::registerScene("ThemeHolder_2", [] {
        auto& h = eng::createObject("ThemeHolder").addComponent<ThemeHolder>();
        h.themeName = "ThemeHolder_2 (short)";
        h.roadTemplates = {eng::Template("Stub", [](eng::GameObject& root) {
            root.addComponent<eng::BoxCollider>().size = eng::Vec3(40, 0.2f, 0.5f);
        })};
    });
    loadRace(GameType::Rally, 2);
    frames(1);
    EXPECT_FALSE(race().raceRefused);
    EXPECT_GE(lineIndex("shorter than one unit"), 0);
    EXPECT_EQ(race().lapLength, MapManager::agent->trackLength);
    EXPECT_TRUE(race().road_222);
    EXPECT_TRUE(race().road_333);
    // Sets the race running without sitting through the countdown, so that moveRoads can be called
    // directly on a moving bike.
    race().setUp({.raceStatus = RaceStatus::Running});
    bike().speed.z = 3;
    race().moveRoads();
    EXPECT_TRUE(race().road_111);
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

class HelpCard : public RaceScene {};

// The card holds the race for as long as it is open; three seconds change nothing. After Resume
// the start is delayed: still waiting at 1.1 s, running by 1.3 s.
TEST_F(HelpCard, PoliceChaseWaitsForTheCardThenRunsAfterResume) {
    loadRace(GameType::HP, 2);
    seconds(3);
    EXPECT_EQ(race().raceStatus, RaceStatus::Waiting);
    EXPECT_TRUE(race().helpAlert->activeSelf());
    EXPECT_GE(lineIndex("Inside showHelpPopUp 2"), 0);
    race().Resume();
    seconds(1.1f);
    EXPECT_EQ(race().raceStatus, RaceStatus::Waiting);
    seconds(0.2f);
    EXPECT_EQ(race().raceStatus, RaceStatus::Running);
    EXPECT_FALSE(race().helpAlert->activeSelf());
}

// The flag is static and outlives the scene, so the second load is running within two frames with
// no card. Only the fixture's set-up puts it back to 0. The second load needs no new keys because
// game type and level are still in the store.
TEST_F(HelpCard, DontShowAgainLastsForTheRunOfTheApplication) {
    loadRace(GameType::SmashAndCrash, 1);
    seconds(2);
    race().DontshowAgain();
    seconds(1.5f);
    EXPECT_EQ(GamePlay::dontShowSmashAlert, 1);
    EXPECT_EQ(race().raceStatus, RaceStatus::Running);
    eng::Scenes::load("GamePlay");
    frames(2);
    EXPECT_EQ(race().raceStatus, RaceStatus::Running);
    EXPECT_FALSE(race().helpAlert->activeSelf());
}

}  // namespace
}  // namespace tr::test
