// The stand-ins the race needs now: rivals and traffic, checkpoints and pick-ups, liveries.
#include <gtest/gtest.h>

#include <set>

#include "platform/physics.h"
#include "race_fixture.h"
#include "vehicles/checkpoint.h"
#include "vehicles/opp_texture_manager.h"
#include "vehicles/opponent.h"
#include "vehicles/pick_up_item.h"
#include "vehicles/road_item.h"

namespace tr::testing {
namespace {

// Tests the placement of rivals, checkpoints and pick-ups relative to the bike, and how rivals get
// their liveries. The tests build objects from small local templates, set distances or speeds by
// hand, step whole frames with run() and compare positions or textures; the placeZ test calls the
// placement formula directly. A first run(1) lets the objects start before their fields are
// overwritten. The livery tests share static state, the record of worn liveries, textureNumber and
// MapManager::agent, so those that depend on it set it first, and those that set the agent clear
// it again.
class RoadActorsTest : public RaceFixture {
  protected:
    Opponent& opponent(float x, float z, int type) {
        // The lambda captures type by reference, which holds because the template is instantiated
        // before this method returns. The reference handed back belongs to the instantiated
        // object, not to the local template.
        eng::Template tpl("Rival", [&](eng::GameObject& root) {
            auto& opp = root.addComponent<Opponent>();
            opp.type = type;
            opp.maxSpeed = 2.5f;
            opp.acceleration = 0.01f;
        });
        return *tpl.instantiate(eng::Vec3(x, 0, z)).getComponent<Opponent>();
    }
};

TEST_F(RoadActorsTest, RivalsMoveRelativeToTheBike) {
    Player& bike = spawnBike();
    race->setUp({.raceStatus = RaceStatus::Running});
    arch->transform.localPosition.z = Player::START_LINE_GAP;
    Opponent& rival = opponent(0, 25, Opponent::TYPE_RACER);
    // One frame lets the rival start up before its speed and cap are overwritten.
    run(1);
    // Speed and cap both go to zero, so all relative motion comes from the bike. With only the
    // speed cleared, the helper's acceleration of 0.01 could build it up again.
    rival.maxSpeed = rival.speed.z = 0;
    rival.pushing = false;
    // The lap arch stands far ahead, so the rival is placed by distance alone.
    arch->transform.localPosition.z = 1000;
    bike.speed.z = 2;
    // No nitro and a held throttle keep the bike at 2 units a frame, which the expected 25 - 20 =
    // 5 relies on.
    race->setUp({.nitro = 0});
    race->holdThrottle(1);
    run(10);
    // Drawn where its lap distance puts it relative to the bike's: 2 units closer a frame.
    EXPECT_NEAR(rival.transform().position().z, 25 - 2 * 10, 0.1);
}

TEST_F(RoadActorsTest, AKnockedOutRivalStops) {
    spawnBike();
    race->setUp({.raceStatus = RaceStatus::Running});
    Opponent& rival = opponent(0, 25, Opponent::TYPE_RACER);
    // The rival starts at the helper's full 2.5, so it has speed to lose. The check is for exactly
    // zero, so a speed that merely fades towards zero within the 200 frames would fail.
    rival.speed.z = 2.5f;
    rival.isKnockedOut = 1;
    run(200);
    EXPECT_EQ(rival.speed.z, 0.0f);
}

TEST_F(RoadActorsTest, CheckpointsScrollByTheBikesSpeedAndReArmBehindIt) {
    Player& bike = spawnBike();
    race->setUp({.raceStatus = RaceStatus::Running, .nitro = 0});
    eng::Template tpl("Checkpoint", [](eng::GameObject& root) {
        auto& board = eng::createObject("Board", &root).addComponent<eng::MeshRenderer>();
        // The board starts green, so the red checked at the end proves that the colour was
        // changed.
        board.material = eng::makeMaterial("board", eng::Color::green());
        root.addComponent<Checkpoint>().checkpointBoard = board;
        auto& trigger = eng::createObject("Trigger", &root);
        trigger.addComponent<eng::BoxCollider>().isTrigger = true;
    });
    eng::GameObject& obj = tpl.instantiate(eng::Vec3(0, 2.5f, 3000));
    eng::GameObject& trigger = *obj.find("Trigger");
    // The collider and its object are switched off separately, because re-arming has to turn both
    // back on.
    trigger.getComponent<eng::BoxCollider>()->enabled = false;
    trigger.setActive(false);
    run(1);
    // The bike has no speed set yet, so the first frame must leave the checkpoint at 3000. Ten
    // frames at 2 then bring it to 2980, still ahead, where the trigger must stay off.
    EXPECT_NEAR(obj.transform.position().z, 3000, 1e-3);
    bike.speed.z = 2;
    race->holdThrottle(1);
    run(10);
    EXPECT_NEAR(obj.transform.position().z, 3000 - 20, 0.1);
    EXPECT_FALSE(trigger.activeSelf());
    bike.distance = 3300;  // the checkpoint is now 300 behind
    run(2);
    // 3000 - 3300 puts the checkpoint about 300 behind the bike, far enough to pass the re-arming
    // limit.
    EXPECT_LT(obj.transform.position().z, Checkpoint::REARM_BEHIND);
    EXPECT_TRUE(trigger.activeSelf());
    EXPECT_TRUE(trigger.getComponent<eng::BoxCollider>()->enabled);
    EXPECT_EQ(obj.getComponent<Checkpoint>()->checkpointBoard->material->color, eng::Color::red());
}

TEST_F(RoadActorsTest, PickUpsComeRoundAgainNextLap) {
    Player& bike = spawnBike();
    race->setUp({.raceStatus = RaceStatus::Running});
    eng::Template tpl("FuelCan", [](eng::GameObject& root) { root.addComponent<PickUpItem>(); });
    eng::GameObject& obj = tpl.instantiate(eng::Vec3(0, 0, 2045));
    run(1);
    // The bike is moved by its distance alone, without any speed. At 1000 into its lap with the
    // can 1000 ahead, the can's lap distance is 2000, which is 45 less than the z it was created
    // at.
    bike.distance = LAP_LENGTH + 1000;  // second lap, 1000 before the can
    run(2);
    EXPECT_NEAR(obj.transform.position().z, 1000, 0.1);
}

TEST_F(RoadActorsTest, NearTheArchItemsJustPastTheLineAreDrawnBeyondIt) {
    // Arch 100 ahead: an item 50 into its lap is drawn 50 beyond the arch, one 40 short of
    // its lap's end 40 before the arch.
    EXPECT_FLOAT_EQ(road::placeZ(50, 9900, 100, LAP_LENGTH), 150);
    EXPECT_FLOAT_EQ(road::placeZ(LAP_LENGTH - 40, 9900, 100, LAP_LENGTH), 60);
    // Away from the line the arch plays no part: 5000 - 4000 = 1000 is the plain difference.
    EXPECT_FLOAT_EQ(road::placeZ(5000, 4000, 100, LAP_LENGTH), 1000);
    // With the arch 400 ahead, the item 50 into its lap is not carried over the line and keeps the
    // plain difference of -9850. The switch to drawing beyond the arch therefore lies somewhere
    // between 100 and 400.
    EXPECT_FLOAT_EQ(road::placeZ(50, 9900, 400, LAP_LENGTH), 50 - 9900);
}

class LiveryTest : public RaceFixture {
  protected:
    // Builds a started-from-scratch rival with its own list of count textures; a count of 0 leaves
    // the list empty. Two numberings meet in these tests: setTexture takes a zero-based index,
    // while number counts from 1, so number n wears textures[n - 1].
    OppTextureManager& liveried(int count, int type = Opponent::TYPE_RACER) {
        eng::Template tpl("Rival", [&](eng::GameObject& root) {
            auto& opp = root.addComponent<Opponent>();
            opp.type = type;
            auto& renderer = root.addComponent<eng::MeshRenderer>();
            renderer.material = eng::makeMaterial("rival", eng::Color::white());
            auto& livery = root.addComponent<OppTextureManager>();
            livery.body = renderer;
            for (int i = 0; i < count; ++i)
                livery.textures.push_back(
                    eng::Texture::solid("rival" + std::to_string(i), eng::Color::white()));
        });
        return *tpl.instantiate().getComponent<OppTextureManager>();
    }
    // Null as long as no livery has been put on, which the tests use to show that a choice was
    // skipped.
    static eng::TexturePtr worn(const OppTextureManager& m) {
        return m.body->material->mainTexture;
    }
};

TEST_F(LiveryTest, ALiveryPastTheListIsSkippedWithALogLine) {
    eng::ScopedLogCapture log;
    OppTextureManager& m = liveried(8);
    m.setTexture(3);
    EXPECT_EQ(worn(m), m.textures[3]);
    // Eight liveries give the indexes 0 to 7, so 13 and -1 miss the list on either side. Both must
    // leave the livery already worn in place.
    m.setTexture(13);
    m.setTexture(-1);
    EXPECT_EQ(worn(m), m.textures[3]);
    EXPECT_TRUE(log.contains("livery 13 is not among 8 liveries"));
}

TEST_F(LiveryTest, TheRandomPickDrawsFromWhatExists) {
    // Twenty rivals draw from two liveries with no newRace between them, so the pick must go on
    // working after both numbers have been worn.
    for (int i = 0; i < 20; ++i) {
        OppTextureManager& m = liveried(2);
        m.setRandomTexture();
        EXPECT_GE(m.number, 1);
        EXPECT_LE(m.number, 2);
        EXPECT_EQ(worn(m), m.textures[static_cast<size_t>(m.number - 1)]);
    }
    // An empty list has nothing to draw, so the pick must leave the material without a texture.
    OppTextureManager& none = liveried(0);
    none.setRandomTexture();
    EXPECT_EQ(worn(none), nullptr);
}

TEST_F(LiveryTest, RivalsOfARaceWearDifferentLiveriesUntilAllFiveAreWorn) {
    // The record of worn liveries is static; clearing it keeps picks made by earlier tests out of
    // the first round.
    OppTextureManager::newRace();
    // Two rounds: within each, every rival's livery number is new.
    for (int r = 0; r < 2; ++r) {
        // The set is new in each round but newRace is not called again, so the second round passes
        // only if the record starts over by itself once all the random liveries are worn. A
        // repeated number makes insert report false.
        std::set<int> round;
        for (int i = 0; i < OppTextureManager::RANDOM_LIVERIES; ++i) {
            // Sixteen liveries are on offer, yet the numbers must stay within RANDOM_LIVERIES: a
            // longer list does not widen the draw.
            OppTextureManager& m = liveried(16);
            m.setRandomTexture();
            EXPECT_TRUE(round.insert(m.number).second) << "round " << r << " rival " << i;
            EXPECT_GE(m.number, 1);
            EXPECT_LE(m.number, OppTextureManager::RANDOM_LIVERIES);
            EXPECT_EQ(worn(m), m.textures[static_cast<size_t>(m.number - 1)]);
        }
    }
}

TEST_F(LiveryTest, ANewRaceForgetsTheLiveriesWornBefore) {
    OppTextureManager::newRace();
    for (int i = 0; i < 4; ++i) liveried(16).setRandomTexture();
    // Four picks and this value move both statics off their reset state, so the zeros below can
    // only come from the second newRace.
    OppTextureManager::textureNumber = 2;
    OppTextureManager::newRace();
    EXPECT_EQ(OppTextureManager::liveriesWorn, 0u);
    EXPECT_EQ(OppTextureManager::textureNumber, 0);
}

TEST_F(LiveryTest, PoliceTargetsWearTheLiveriesFromTheTopDown) {
    setGameType(GameType::HP);
    eng::GameObject& mapObj = eng::createObject("Map");
    mapObj.setActive(false);
    MapManager& map = mapObj.addComponent<MapManager>();
    map.policeModeTotalOpponents = 3;
    // The agent is a static raw pointer to this test's map. It must be set before the frame in
    // which the targets choose, and cleared at the end so that no later test follows it to a map
    // that is gone.
    MapManager::agent = &map;
    OppTextureManager::textureNumber = 0;
    std::vector<OppTextureManager*> targets;
    for (int i = 0; i < 3; ++i) targets.push_back(&liveried(16));
    OppTextureManager& traffic = liveried(16, Opponent::TYPE_TRAFFIC);
    run(1);
    // With three targets, the first gets index 2, the second 1 and the third 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(worn(*targets[i]), targets[i]->textures[2 - i]);
    EXPECT_GE(traffic.number, 1);
    // The counter stands at 3 after three targets and one traffic vehicle, so traffic picks its
    // livery without using up a target's turn.
    EXPECT_EQ(OppTextureManager::textureNumber, 3);
    MapManager::agent = nullptr;
}

TEST_F(LiveryTest, MoreTargetsThanLiveriesAreSkipped) {
    eng::ScopedLogCapture log;
    setGameType(GameType::HP);
    eng::GameObject& mapObj = eng::createObject("Map");
    mapObj.setActive(false);
    MapManager& map = mapObj.addComponent<MapManager>();
    // Five targets make the first one ask for index 4, which a list of two does not have. The
    // request is logged and the material stays without a texture.
    map.policeModeTotalOpponents = 5;
    MapManager::agent = &map;
    OppTextureManager::textureNumber = 0;
    OppTextureManager& target = liveried(2);
    run(1);
    EXPECT_EQ(worn(target), nullptr);
    EXPECT_TRUE(log.contains("livery 4 is not among 2 liveries"));
    MapManager::agent = nullptr;
}

}  // namespace
}  // namespace tr::testing
