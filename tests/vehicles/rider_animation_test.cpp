// The rider animation components: the lean set-up, the lean's normalized times, the riding
// clip's speed, the jump that the riding fade never cuts, and the game-type fittings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../case_names.h"
#include "content/library.h"
#include "platform/animation.h"
#include "race_fixture.h"
#include "vehicles/animation_handling.h"
#include "vehicles/animation_playing.h"
#include "vehicles/opponent_animation_handling.h"
#include "vehicles/rider_lean.h"
#include "vehicles/vehicle_texture.h"

namespace tr::testing {
namespace {

using Attach = std::function<void(eng::GameObject&)>;

// Riders are built with all their clips, driven by steering, road bends or the speed of a held
// bike, and then judged by the layer, time and speed of their animation states. rider() builds the
// object and the test's callback adds the component to be checked; ridingAt() supplies the bike
// and a running race. After that, run() gives the components time to smooth their input and finish
// fades before the states are read. Separate suites cover the kept state look-up and the paint and
// fittings chosen by game type.
class RiderAnimationTest : public RaceFixture {
  protected:
    // A rider with the five clips; `attach` adds the component under test before creation.
    eng::Animation& rider(const Attach& attach) {
        // The callback comes last in the template, so the component under test is added to a root
        // that already has its clips, its default clip and the "Rider" child.
        eng::Template tpl("RiderRoot", [&](eng::GameObject& root) {
            auto& anim = root.addComponent<eng::Animation>();
            for (const char* clip :
                 {rider::RIDING, rider::LEFT, rider::RIGHT, rider::STANDING, rider::JUMP})
                anim.addClip(content::riderClip(clip));
            anim.defaultClip = rider::RIDING;
            eng::createObject("Rider", &root);
            attach(root);
        });
        // Looked up on the created instance, since the tests need the animation that really runs
        // in the world.
        return *tpl.instantiate().getComponent<eng::Animation>();
    }
    eng::Animation& playerRider() {
        return rider([](eng::GameObject& root) {
            root.addComponent<AnimationHandling>().leftRightAnimation = true;
        });
    }
    // A running race with a bike held at `v` units per 1/60 s (its own driving never runs).
    Player& ridingAt(float v) {
        eng::GameObject& obj = eng::createObject("HeldBike");
        // Switched off before the component is added, as the fixture does with its camera, so the
        // bike's own steps never run and cannot change the speed set below.
        obj.setActive(false);
        Player& bike = obj.addComponent<Player>();
        // Registered by hand, because the inactive bike does not go through its start steps. The
        // fixture clears the pointer in TearDown().
        GamePlay::player = &bike;
        race->setUp({.raceStatus = RaceStatus::Running});
        bike.speed.z = v;
        return bike;
    }
    // The time as a share of the clip's length: 0 is the start, 1 the end, and a negative value
    // lies before the start. The clip has to be on the animation, as the state is used without a
    // null check.
    static float normalized(eng::Animation& anim, const char* clip) {
        return anim.state(clip)->normalizedTime();
    }
};

struct LeanSetUpCase {
    std::string name;
    // Adds the component under test, so one test body can check three different components for the
    // same set-up.
    Attach attach;
};
std::string caseName(const LeanSetUpCase& c) {
    return c.name;
}
void PrintTo(const LeanSetUpCase& c, std::ostream* os) {
    *os << c.name;
}

class LeanSetUpTest : public RiderAnimationTest,
                      public ::testing::WithParamInterface<LeanSetUpCase> {};

TEST_P(LeanSetUpTest, PutsTheLeansOnTheirOwnAdditiveLayerAtFullWeight) {
    eng::Animation& anim = rider(GetParam().attach);
    // One frame lets the component run its start steps, in which the lean states are set up.
    run(1);
    for (const char* clip : {rider::LEFT, rider::RIGHT}) {
        const eng::AnimationState& s = *anim.state(clip);
        EXPECT_EQ(s.layer, rider::LEAN_LAYER) << clip;
        // Additive clips are laid over the riding pose instead of replacing it, so the rider can
        // lean while the base layer goes on playing.
        EXPECT_EQ(s.blendMode, eng::AnimationBlendMode::Additive) << clip;
        // ClampForever holds the last pose at the end of the clip; a looping clip would jump back
        // to upright at full lean.
        EXPECT_EQ(s.wrapMode, eng::WrapMode::ClampForever) << clip;
        EXPECT_TRUE(s.enabled) << clip;
        // Weight stays at 1 because the amount of lean is set through the clip's time, not by
        // blending it in.
        EXPECT_FLOAT_EQ(s.weight, 1) << clip;
    }
    // The riding and standing clips stay on the base layer, blended.
    for (const char* clip : {rider::RIDING, rider::STANDING, rider::JUMP}) {
        EXPECT_EQ(anim.state(clip)->layer, 0) << clip;
        EXPECT_EQ(anim.state(clip)->blendMode, eng::AnimationBlendMode::Blend) << clip;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Riders, LeanSetUpTest,
    ::testing::Values(
        LeanSetUpCase{"Player",
                      [](eng::GameObject& r) {
                          r.addComponent<AnimationHandling>().leftRightAnimation = true;
                      }},
        LeanSetUpCase{"Rival",
                      [](eng::GameObject& r) {
                          r.addComponent<OpponentAnimationHandling>().leftRightAnimation = true;
                      }},
        LeanSetUpCase{"LeanOnly", [](eng::GameObject& r) { r.addComponent<AnimationPlaying>(); }}),
    case_names::ByCaseName{});

TEST_F(RiderAnimationTest, APlayerRiderLeansRightByTheRightClipsNormalizedTime) {
    eng::Animation& anim = playerRider();
    ridingAt(1);
    race->steer(1);
    run(30);
    // The component's smoothed steering, which moves toward the input over several frames; hence
    // the lower bound of 0.8 after 30 frames and not an exact 1.
    const float steer = AnimationHandling::agent->inputSteer;
    EXPECT_GT(steer, 0.8f);
    EXPECT_FLOAT_EQ(normalized(anim, rider::RIGHT), steer);
    // "LEFT" sits at a negative time, which shows nothing.
    EXPECT_LE(normalized(anim, rider::LEFT), 0);
    race->steer(-1);
    // Twice the frames of the first turn, because the steering now has to swing from the right
    // through the middle to the left.
    run(60);
    EXPECT_LT(AnimationHandling::agent->inputSteer, -0.8f);
    // The left clip runs on the negated steering: at -0.9 it stands at 0.9, and the right clip at
    // a time of zero or below.
    EXPECT_FLOAT_EQ(normalized(anim, rider::LEFT), -AnimationHandling::agent->inputSteer);
    EXPECT_LE(normalized(anim, rider::RIGHT), 0);
}

TEST_F(RiderAnimationTest, SteeringInsideTheDeadZoneDoesNotLeanThePlayersRider) {
    eng::Animation& anim = playerRider();
    ridingAt(1);
    // A small input that has to count as none: after 30 frames even a slow smoothing would show
    // some lean if it got through.
    race->steer(0.1f);
    run(30);
    EXPECT_FLOAT_EQ(AnimationHandling::agent->inputSteer, 0);
    EXPECT_FLOAT_EQ(normalized(anim, rider::RIGHT), 0);
}

TEST_F(RiderAnimationTest, ARivalLeansIntoABendBeyondTheBendBiasButNotIntoAGentleOne) {
    auto& bend = eng::createObject("Bend").addComponent<eng::WorldBendController>();
    race->controller = bend;
    // The rider stands at z = 0, so a bend starting at -10 already applies to it.
    bend.bendBias = -10;
    // Filled in by the callback while rider() runs, so it can be read only after that call.
    OpponentAnimationHandling* handler = nullptr;
    eng::Animation& anim = rider([&](eng::GameObject& root) {
        handler = &root.addComponent<OpponentAnimationHandling>();
        handler->leftRightAnimation = true;
    });
    bend.bendVertical = -0.2f;
    run(30);
    // A bend of 0.2 is too gentle and gives no lean at all, not merely a small one.
    EXPECT_FLOAT_EQ(handler->inputSteer, 0);
    bend.bendVertical = -0.8f;
    run(60);
    // The sign is turned round: a bend of -0.8 becomes an input of +0.8, which leans the rider to
    // the right.
    EXPECT_FLOAT_EQ(handler->inputHorizontal, 0.8f);
    // Only a range is checked, because inputSteer is the smoothed value that follows the input;
    // the clip's time has to match it exactly.
    EXPECT_GT(handler->inputSteer, 0.5f);
    EXPECT_LE(handler->inputSteer, 1);
    EXPECT_FLOAT_EQ(normalized(anim, rider::RIGHT), handler->inputSteer);
}

// A rival at z = 0 follows a bend of -0.8 with the bend's start 10 behind it, then the bend
// and its start change: the rider's input is the bend's only while the rider is past its start.
struct BendChangeCase {
    const char* name;
    // The z at which the changed bend starts: -10 is behind the rider at 0, and 10 is still ahead
    // of it.
    float thenBias;
    float thenVertical;
    // The expected inputHorizontal after the change, which is the negated bend when the bend
    // applies.
    float input;
};
void PrintTo(const BendChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class RivalLeanAfterABendChange : public RiderAnimationTest,
                                  public ::testing::WithParamInterface<BendChangeCase> {};

TEST_P(RivalLeanAfterABendChange, FollowsTheBendOnlyPastItsStart) {
    const BendChangeCase& c = GetParam();
    auto& bend = eng::createObject("Bend").addComponent<eng::WorldBendController>();
    race->controller = bend;
    bend.bendBias = -10;
    bend.bendVertical = -0.8f;
    OpponentAnimationHandling* handler = nullptr;
    rider([&](eng::GameObject& root) {
        handler = &root.addComponent<OpponentAnimationHandling>();
        handler->leftRightAnimation = true;
    });
    run(30);
    // Makes sure the first lean is in place; the case that expects an unchanged 0.8 would mean
    // nothing without it.
    ASSERT_FLOAT_EQ(handler->inputHorizontal, 0.8f);
    bend.bendBias = c.thenBias;
    bend.bendVertical = c.thenVertical;
    run(30);
    EXPECT_FLOAT_EQ(handler->inputHorizontal, c.input);
}

// A bend of 0 past its start does count and sets the input to 0. The last case differs: its bend
// of -0.5 would give 0.5, but it starts at 10, so the earlier 0.8 stays.
INSTANTIATE_TEST_SUITE_P(
    Table, RivalLeanAfterABendChange,
    ::testing::Values(BendChangeCase{"TheSameBendHoldsTheLean", -10, -0.8f, 0.8f},
                      BendChangeCase{"ABendTheOtherWayTurnsTheLeanOver", -10, 0.9f, -0.9f},
                      BendChangeCase{"TheBendsEndStraightensTheRider", -10, 0, 0},
                      BendChangeCase{"ABendStartingAheadLeavesTheLeanAsItWas", 10, -0.5f, 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

// Adds the clips in the order given, and the look-up tests rely on that order to put the same clip
// at different places.
eng::Animation& clips(const char* name, std::initializer_list<const char*> clipNames) {
    auto& anim = eng::createObject(name).addComponent<eng::Animation>();
    for (const char* clip : clipNames) anim.addClip(content::riderClip(clip));
    return anim;
}

// The kept look-up of one clip's state ("LEFT") gives what a fresh search by name gives,
// whatever happened to the animation since the last look.
struct LookupCase {
    const char* name;
    // Changes the animations after a first look on `first`; returns the one to look on next.
    std::function<eng::Animation*(eng::Animation& first, eng::Animation& second)> change;
};
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptStateLookup : public RiderAnimationTest,
                        public ::testing::WithParamInterface<LookupCase> {};

TEST_P(KeptStateLookup, GivesTheStateAFreshSearchGives) {
    eng::Animation& first = clips("First", {rider::RIDING, rider::LEFT});
    // "LEFT" comes third here but second in the first animation, so a look-up that merely reused a
    // position would find "RIGHT".
    eng::Animation& second = clips("Second", {rider::JUMP, rider::RIGHT, rider::LEFT});
    // One look-up object serves both looks, so the second one starts with whatever it kept from
    // the first.
    rider::StateLookup left(rider::LEFT);
    ASSERT_EQ(left.in(first), first.state(rider::LEFT));
    eng::Animation* next = GetParam().change(first, second);
    // The expected value is searched for afresh each time, so this also holds for an animation
    // without the clip, where both must give none.
    EXPECT_EQ(left.in(*next), next->state(rider::LEFT));
    EXPECT_EQ(left.playing(*next), next->isPlaying(rider::LEFT));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeptStateLookup,
    ::testing::Values(
        LookupCase{"NothingChanged", [](eng::Animation& a, eng::Animation&) { return &a; }},
        LookupCase{"ClipsAddedMoveTheStates",
                   [](eng::Animation& a, eng::Animation&) {
                       // Adding states can move the ones already stored, which would leave a kept
                       // pointer aimed at the old place.
                       for (const char* clip : {rider::RIGHT, rider::STANDING, rider::JUMP})
                           a.addClip(content::riderClip(clip));
                       return &a;
                   }},
        LookupCase{"PlayingTheClipIsSeen",
                   [](eng::Animation& a, eng::Animation&) {
                       // The state stays the same but its playing flag changes, so the look-up
                       // must not keep an old answer for playing().
                       a.play(rider::LEFT);
                       return &a;
                   }},
        LookupCase{"AnotherAnimationHasItsOwnState",
                   [](eng::Animation&, eng::Animation& b) { return &b; }},
        LookupCase{
            "AnAnimationWithoutTheClipGivesNone",
            [](eng::Animation&, eng::Animation&) { return &clips("Bare", {rider::RIDING}); }},
        LookupCase{"AnAnimationMadeAgainAfterOneWasDestroyedHasItsOwn",
                   [](eng::Animation& a, eng::Animation&) {
                       eng::destroy(&a.gameObject());
                       // Removes the destroyed object now, before the next one is made. The new
                       // animation may then get the same address, so an address alone cannot tell
                       // the two apart.
                       eng::Engine::current().world().flushDestroyed();
                       return &clips("Again", {rider::LEFT});
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Steering 0.2 doubles to 0.4, and -1 doubles to -2, which is clamped to -1 and puts the left clip
// at its end. The race is still Waiting here, so this lean needs neither a running race nor a
// bike.
TEST_F(RiderAnimationTest, TheLeanOnlyRiderFollowsTwiceTheSteeringClampedToFull) {
    AnimationPlaying* handler = nullptr;
    eng::Animation& anim =
        rider([&](eng::GameObject& root) { handler = &root.addComponent<AnimationPlaying>(); });
    race->steer(0.2f);
    // The steering closes in on its target gradually; 120 frames bring it within the small
    // tolerance below.
    run(120);
    EXPECT_NEAR(handler->inputSteer, 0.4f, 1e-3f);
    race->steer(-1);
    run(120);
    EXPECT_FLOAT_EQ(handler->inputSteer, -1);
    EXPECT_FLOAT_EQ(normalized(anim, rider::LEFT), 1);
}

struct RidingSpeedCase {
    float speed;
    const char* clip;
    // The expected playback speed of the clip, not that of the bike.
    float clipSpeed;
};
std::string caseName(const RidingSpeedCase& c) {
    return "At" + case_names::number(c.speed);
}
void PrintTo(const RidingSpeedCase& c, std::ostream* os) {
    *os << caseName(c);
}

class RidingSpeedTest : public RiderAnimationTest,
                        public ::testing::WithParamInterface<RidingSpeedCase> {};

TEST_P(RidingSpeedTest, TheRidersClipFollowsTheBikesSpeed) {
    const RidingSpeedCase& c = GetParam();
    eng::Animation& anim = playerRider();
    ridingAt(c.speed);
    // Long enough for the fade from the default riding clip to standing to end, so only the final
    // clip is judged.
    run(60);
    EXPECT_TRUE(anim.isPlaying(c.clip));
    EXPECT_FLOAT_EQ(anim.state(c.clip)->speed, c.clipSpeed);
}

// The riding clip takes the bike's speed limited to the range -1 to 1: 0.5 stays 0.5, 2 becomes 1,
// and -3 becomes -1, which plays it backwards. A stopped bike gets the standing clip at a fixed
// 0.45.
INSTANTIATE_TEST_SUITE_P(Speeds, RidingSpeedTest,
                         ::testing::Values(RidingSpeedCase{0, rider::STANDING, 0.45f},
                                           RidingSpeedCase{0.5f, rider::RIDING, 0.5f},
                                           RidingSpeedCase{2, rider::RIDING, 1},
                                           RidingSpeedCase{-3, rider::RIDING, -1}),
                         case_names::ByCaseName{});

TEST_F(RiderAnimationTest, AJumpIsNeverCutByTheRidingFade) {
    eng::Animation& anim = playerRider();
    ridingAt(1);
    run(30);
    ASSERT_TRUE(anim.isPlaying(rider::RIDING));
    AnimationHandling::agent->playJump();
    // Ends while the jump clip is still playing. The bike keeps its speed of 1 throughout, so the
    // riding clip is wanted on each of these frames and has to wait.
    run(20);
    EXPECT_TRUE(anim.isPlaying(rider::JUMP));
    EXPECT_FALSE(anim.isPlaying(rider::RIDING));
    // The jump clip plays once; then the riding loop fades back in.
    run(60);
    EXPECT_FALSE(anim.isPlaying(rider::JUMP));
    EXPECT_TRUE(anim.isPlaying(rider::RIDING));
}

TEST_F(RiderAnimationTest, APausedOrWaitingRaceStandsTheRider) {
    eng::Animation& anim = playerRider();
    ridingAt(1);
    run(30);
    race->pause();
    // The held bike still has speed 1, so it is the pause alone that makes the rider stand.
    run(60);
    EXPECT_TRUE(anim.isPlaying(rider::STANDING));
    EXPECT_FALSE(anim.isPlaying(rider::RIDING));
    EXPECT_FLOAT_EQ(anim.state(rider::STANDING)->speed, 0.45f);
}

TEST_F(RiderAnimationTest, GridRidersStartStandingAtStaggeredTimesWithinFourSeconds) {
    std::vector<float> delays;
    // The delay depends on the number passed in alone, so the grid can be checked without creating
    // any riders.
    for (int n = 0; n < 8; ++n) delays.push_back(OpponentAnimationHandling::standDelay(n));
    for (size_t i = 0; i < delays.size(); ++i) {
        EXPECT_GE(delays[i], 0);
        EXPECT_LT(delays[i], OpponentAnimationHandling::STAND_STAGGER);
        // Compares each pair once; delays closer than 0.1 would make two riders look as if they
        // moved in step.
        for (size_t j = 0; j < i; ++j) EXPECT_GT(std::fabs(delays[i] - delays[j]), 0.1f);
    }
}

struct FittingsCase {
    GameType gameType;
    // What the game type should switch on: the second paint, the siren object and the blades
    // object.
    bool copPaint, siren, blades;
};
std::string caseName(const FittingsCase& c) {
    return "GameType" + std::to_string(toCode(c.gameType));
}
void PrintTo(const FittingsCase& c, std::ostream* os) {
    *os << caseName(c);
}

class FittingsTest : public RiderAnimationTest,
                     public ::testing::WithParamInterface<FittingsCase> {};

TEST_P(FittingsTest, TheGameTypeChoosesThePaintAndFittings) {
    const FittingsCase& c = GetParam();
    // Set before the model is created, because the component picks its paint and fittings from the
    // game type as it starts.
    setGameType(c.gameType);
    auto plain = eng::Texture::solid("plain", eng::Color::white());
    auto cop = eng::Texture::solid("cop", eng::Color::blue());
    eng::Template tpl("Model", [&](eng::GameObject& root) {
        auto& v = root.addComponent<VehicleTexture>();
        v.mat = eng::makeMaterial("paint", eng::Color::white());
        v.normaTexture = plain;
        v.copTexture = cop;
        // Both fittings are created for each game type, so the test sees whether the component
        // hides the ones that do not belong.
        v.siren = eng::createObject("Siren", &root);
        v.blades = eng::createObject("Blades", &root);
    });
    eng::GameObject& obj = tpl.instantiate();
    run(1);
    const auto& v = *obj.getComponent<VehicleTexture>();
    // Compares the texture objects themselves, so the material must hold the very one assigned
    // above.
    EXPECT_EQ(v.mat->mainTexture, c.copPaint ? cop : plain);
    EXPECT_EQ(v.siren->activeSelf(), c.siren);
    EXPECT_EQ(v.blades->activeSelf(), c.blades);
}

// Only HP gets the other paint, together with the siren; SmashAndCrash keeps the plain paint and
// shows the blades. The two lap races show neither fitting.
INSTANTIATE_TEST_SUITE_P(GameTypes, FittingsTest,
                         ::testing::Values(FittingsCase{GameType::Rally, false, false, false},
                                           FittingsCase{GameType::KnockOut, false, false, false},
                                           FittingsCase{GameType::HP, true, true, false},
                                           FittingsCase{GameType::SmashAndCrash, false, false,
                                                        true}),
                         case_names::ByCaseName{});

}  // namespace
}  // namespace tr::testing
