// The bike's set-up: the saved livery and its clamp, broken template lists, the start line.
#include <gtest/gtest.h>

#include <climits>

#include "../case_names.h"
#include "race_fixture.h"

namespace tr::testing {
namespace {

constexpr int LIVERIES = 5;  // four selectable liveries and the police livery

// Gives the bike a full set of liveries. The tests keep the same texture and material pointers, so
// they can see exactly which one the bike put on.
class PlayerSetupTest : public RaceFixture {
  protected:
    void SetUp() override {
        // The race scene has to stand before anything is added to it.
        RaceFixture::SetUp();
        for (int i = 0; i < LIVERIES; ++i) {
            // The textures all share one colour and are told apart by pointer, so comparing them
            // shows which entry of the list was used.
            textures.push_back(
                eng::Texture::solid("livery" + std::to_string(i), eng::Color::red()));
            handles.push_back(
                eng::Texture::solid("handle" + std::to_string(i), eng::Color::blue()));
        }
        // The bike writes its livery into these materials, and the test reads the result from its
        // own pointers.
        gloves = eng::makeMaterial("gloves", eng::Color::white());
        border = eng::makeMaterial("border", eng::Color::white());
    }

    // `handleCount` must not exceed LIVERIES, as the range is copied from a list of that length.
    Player& liveriedBike(size_t handleCount = LIVERIES) {
        return spawnBike([&](Player& bike, eng::GameObject&) {
            bike.textures = textures;
            bike.handleTextures.assign(handles.begin(), handles.begin() + handleCount);
            bike.glovesMat = gloves;
            bike.handleBorderMat = border;
        });
    }

    eng::TexturePtr bodyTexture(const Player& bike) {
        return bike.body->getComponent<eng::MeshRenderer>()->material->mainTexture;
    }

    std::vector<eng::TexturePtr> textures;
    std::vector<eng::TexturePtr> handles;
    eng::MaterialPtr gloves;
    eng::MaterialPtr border;
};

TEST_F(PlayerSetupTest, EveryRaceBeginsFortyFiveUnitsBeforeTheLapArch) {
    Player& bike = spawnBike();
    EXPECT_FLOAT_EQ(arch->transform.position().z, 45);
    // Distance is counted from the arch, so a bike 45 units before it starts at -45. It is already
    // on lap 1 before it crosses the line.
    EXPECT_FLOAT_EQ(bike.distance, -45);
    EXPECT_EQ(bike.lap, 1);
    EXPECT_LT(bike.currDistance, 0);
    EXPECT_EQ(GamePlay::player, &bike);
}

struct LiveryCase {
    // False leaves the key out of the store altogether, which differs from a saved 0; `value` is
    // then ignored.
    bool saved;
    int value;
    // Saved liveries count from 1, so livery n is entry n - 1 of the texture lists.
    int used;
};

std::string caseName(const LiveryCase& c) {
    return c.saved ? "Saved" + case_names::number(c.value) : std::string("NoneSaved");
}
void PrintTo(const LiveryCase& c, std::ostream* os) {
    *os << caseName(c);
}

class LiveryClampTest : public PlayerSetupTest, public ::testing::WithParamInterface<LiveryCase> {};

TEST_P(LiveryClampTest, ASavedLiveryOutsideTheBikesSelectableOnesBecomesOne) {
    const LiveryCase& c = GetParam();
    // Written before the bike is spawned, because the saved value is read during its set-up.
    if (c.saved) eng::SavedStore::setInt(keys::PLAYER_TEXTURE, c.value);
    Player& bike = liveriedBike();
    // The corrected number is also written back to the store, so the next reader finds a valid
    // one.
    EXPECT_EQ(eng::SavedStore::getInt(keys::PLAYER_TEXTURE), c.used);
    EXPECT_EQ(bodyTexture(bike), textures[c.used - 1]);
    EXPECT_EQ(gloves->mainTexture, textures[c.used - 1]);
    EXPECT_EQ(border->mainTexture, handles[c.used - 1]);
}

// The selectable range is 1 to 4. Whatever lies outside becomes 1 and not the nearest end, so 9
// gives 1 and not 4.
INSTANTIATE_TEST_SUITE_P(SavedValues, LiveryClampTest,
                         ::testing::Values(LiveryCase{false, 0, 1}, LiveryCase{true, 0, 1},
                                           LiveryCase{true, -3, 1}, LiveryCase{true, 1, 1},
                                           LiveryCase{true, 4, 4},
                                           LiveryCase{true, LIVERIES, 1},  // the police livery
                                           LiveryCase{true, 9, 1}),
                         case_names::ByCaseName());

TEST_F(PlayerSetupTest, ThePoliceChaseWearsThePoliceLiveryAndKeepsTheSavedChoice) {
    setGameType(GameType::HP);
    eng::SavedStore::setInt(keys::PLAYER_TEXTURE, 7);  // a livery of some other bike
    Player& bike = liveriedBike();
    // The police livery is the last entry of the list, index 4, whatever was saved.
    EXPECT_EQ(bodyTexture(bike), textures[LIVERIES - 1]);
    EXPECT_EQ(border->mainTexture, handles[LIVERIES - 1]);
    // 7 is outside this bike's range, yet it is not corrected here, because the police chase does
    // not use the saved choice.
    EXPECT_EQ(eng::SavedStore::getInt(keys::PLAYER_TEXTURE), 7);
}

TEST_F(PlayerSetupTest, ThePoliceChaseStillRecordsTheFirstLiveryOnAFreshStore) {
    setGameType(GameType::HP);
    // Nothing is saved beforehand, so the 1 found below was written by the set-up itself.
    Player& bike = liveriedBike();
    EXPECT_EQ(bodyTexture(bike), textures[LIVERIES - 1]) << "shown: the police livery";
    EXPECT_EQ(eng::SavedStore::getInt(keys::PLAYER_TEXTURE), 1) << "saved: the first livery";
}

TEST_F(PlayerSetupTest, ChangingTheLiveryStepsAndWrapsBeforeThePoliceLivery) {
    // Starts at 3 of 4. The first change reaches 4, the last selectable livery and entry 3 of the
    // list. The second would be 5, the police livery, so it wraps to 1.
    eng::SavedStore::setInt(keys::PLAYER_TEXTURE, LIVERIES - 2);
    Player& bike = liveriedBike();
    bike.changeTexture();
    EXPECT_EQ(eng::SavedStore::getInt(keys::PLAYER_TEXTURE), LIVERIES - 1);
    EXPECT_EQ(bodyTexture(bike), textures[LIVERIES - 2]);
    bike.changeTexture();
    EXPECT_EQ(eng::SavedStore::getInt(keys::PLAYER_TEXTURE), 1);
    EXPECT_EQ(bodyTexture(bike), textures[0]);
}

struct StepCase {
    const char* name;
    int saved;
};

std::string caseName(const StepCase& c) {
    return c.name;
}
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << caseName(c);
}

// Covers a bad value that turns up after the set-up has already corrected the store, so the change
// itself has to check what it reads.
class LiveryStepTest : public PlayerSetupTest, public ::testing::WithParamInterface<StepCase> {};

// The bike starts on livery 1; the key is then spoiled behind its back, as a hand-edited save
// would.
TEST_P(LiveryStepTest, ChangingFromASavedValueOutsideTheLiveriesStartsAtTheFirst) {
    Player& bike = liveriedBike();
    eng::SavedStore::setInt(keys::PLAYER_TEXTURE, GetParam().saved);
    // The range has to be checked before the step is taken: adding one to INT_MAX overflows a
    // signed int, and -3 would merely become -2.
    bike.changeTexture();
    EXPECT_EQ(eng::SavedStore::getInt(keys::PLAYER_TEXTURE), 1);
    EXPECT_EQ(bodyTexture(bike), textures[0]);
}

INSTANTIATE_TEST_SUITE_P(SavedValues, LiveryStepTest,
                         ::testing::Values(StepCase{"IntMax", INT_MAX}, StepCase{"IntMin", INT_MIN},
                                           StepCase{"Negative", -3},
                                           StepCase{"PoliceLivery", LIVERIES}),
                         case_names::ByCaseName());

TEST_F(PlayerSetupTest, ShortTemplateListsAreSkippedWithALogLine) {
    // The capture begins before the bike is spawned, since the lines are logged during set-up.
    eng::ScopedLogCapture log;
    setGameType(GameType::HP);
    Player& bike = spawnBike([&](Player& b, eng::GameObject&) {
        b.textures = textures;
        // Two entries, while the police livery needs the one at index 4.
        b.handleTextures.assign(handles.begin(), handles.begin() + 2);
        b.handleBorderMat = border;
        b.handleMaterial = eng::makeMaterial("face", eng::Color::white());
        // One entry, so there is none at index 1, the face this game asks for.
        b.handleDetailsTextures = {handles[0]};
        // Gives the bike a rider's renderer without any outfits to put on it, which leads to the
        // third log line.
        b.plrRenderer = b.body->getComponent<eng::MeshRenderer>();
    });
    EXPECT_EQ(bodyTexture(bike), textures[LIVERIES - 1]) << "the body still takes the livery";
    // Each short list is skipped on its own: the border and the face stay without a texture while
    // the body is still dressed.
    EXPECT_EQ(border->mainTexture, nullptr);
    EXPECT_EQ(bike.handleMaterial->mainTexture, nullptr);
    EXPECT_TRUE(
        log.contains("Player: handleTextures has 2 entries, no handlebar border for livery 4"));
    EXPECT_TRUE(log.contains("Player: handleDetailsTextures has 1 entries, no dashboard face 1"));
    EXPECT_TRUE(log.contains("Player: no rider outfits, the rider keeps its material"));
}

TEST_F(PlayerSetupTest, ABikeWithoutLiveriesKeepsItsPaint) {
    eng::ScopedLogCapture log;
    Player& bike = spawnBike();
    EXPECT_EQ(bodyTexture(bike), nullptr);
    EXPECT_TRUE(log.contains("Player: no liveries, the bike keeps its paint"));
    // With an empty list there is nothing to step through, but the store must still end up with a
    // valid livery.
    bike.changeTexture();
    EXPECT_EQ(eng::SavedStore::getInt(keys::PLAYER_TEXTURE), 1);
}

TEST_F(PlayerSetupTest, StartBoostByGameType) {
    const std::pair<GameType, float> cases[] = {{GameType::Rally, 60},
                                                {GameType::KnockOut, 60},
                                                {GameType::HP, 25},
                                                {GameType::SmashAndCrash, 7}};
    for (const auto& [gameType, nitro] : cases) {
        setGameType(gameType);
        // The same 7 is set before each bike, so 60 and 25 show that the boost replaces the old
        // amount instead of adding to it. The smash game's 7 shows that it is left as it was.
        race->setUp({.nitro = 7});
        Player& bike = spawnBike();
        EXPECT_EQ(race->nitro, nitro) << "game type " << toCode(gameType);
        EXPECT_TRUE(bike.isNitroAtStart);
        // The bike is destroyed and a frame is run before the next one is spawned, so that each
        // game type is checked with a single bike in the scene.
        bike.gameObject().destroy();
        run(1);
    }
}

}  // namespace
}  // namespace tr::testing
