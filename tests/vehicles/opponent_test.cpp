// Rival driving: the speed rules (start push, overspeed, rubber band, chase), lane-change
// timers, the knock-out of the last racer and the name label.
#include "vehicles/opponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "platform/log.h"
#include "platform/random.h"
#include "race_fixture.h"

namespace tr::testing {
namespace {

constexpr float TOP = 1.5f;
// Speed gained per frame, 1.5 × 0.003 = 0.0045. The speed tests below state their limits as
// multiples of it.
constexpr float ACC = TOP * 0.003f;

// Drives a bare rival, an Opponent component with no model, on the race's road. Tests pin
// distances or ranks before a frame and read the speed, flags or label after it.
class OpponentTest : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        race->opponentsParent = eng::createObject("Opponents");
    }

    // A bike at the start line and a rival `ahead` units in front of it, both started.
    Opponent& rivalAhead(float ahead, GameType gameType = GameType::Rally) {
        setGameType(gameType);
        // Tests with two rivals call this twice, and both must race against the same bike.
        if (!GamePlay::player) spawnBike();
        eng::Template tpl("Rival", [](eng::GameObject& root) {
            auto& opp = root.addComponent<Opponent>();
            // Set while the template builds the rival, so its start step already finds its own top
            // speed and acceleration.
            opp.maxSpeed = TOP;
            opp.acceleration = ACC;
        });
        Opponent& opp = *tpl.instantiate(eng::Vec3(0, 0, ahead), eng::identityQuat(),
                                         race->opponentsParent.get())
                             .getComponent<Opponent>();
        // Runs the rival's start step. Earlier rivals are stepped as well, so changes to them that
        // must be exact belong after the last call.
        run(1);
        // Far from the lap arch, so placement follows distance alone.
        arch->transform.localPosition.z = 5000;
        return opp;
    }

    // Pins the rival's lead over the bike while frames run (both ride the same road).
    void holdGap(Opponent& opp, float lead, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The lead is written again before each frame, because both riders move during it. A
            // positive lead puts the rival ahead, and a negative one behind.
            opp.distance = GamePlay::player->distance + lead;
            run(1);
        }
    }

    Player& bike() { return *GamePlay::player; }
    // Counts whole lines that match exactly, so a message with anything added to it is not
    // counted.
    int logCount(const std::string& line) const {
        return static_cast<int>(std::count(log.lines().begin(), log.lines().end(), line));
    }
    eng::ScopedLogCapture log;
};

// ---- speed ----

struct BandCase {
    const char* name;
    friend void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }
    GameType gameType;
    // Negative when the rival is ahead of the player, positive when it is behind.
    float distanceFromPlayer;
    float expectedFactor;
};

class RubberBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(RubberBandTest, TheReferenceSpeedFollowsTheGapToThePlayer) {
    const BandCase& c = GetParam();
    EXPECT_NEAR(Opponent::referenceSpeed(c.gameType, 2.0f, c.distanceFromPlayer),
                2.0f * c.expectedFactor, 1e-5f);
}

// In lap races and knock-outs the factor is 1 plus a hundredth of the distance: -40 gives 0.6 and
// 30 gives 1.3. In the police chase the effect is a tenth of that, so -40 gives 0.96, and the
// smash game keeps the speed as it is.
INSTANTIATE_TEST_SUITE_P(
    Bands, RubberBandTest,
    ::testing::Values(BandCase{"LapRaceFiftyAhead", GameType::Rally, -40, 0.6f},
                      BandCase{"KnockOutFiftyAhead", GameType::KnockOut, -40, 0.6f},
                      BandCase{"LapRaceBehind", GameType::Rally, 30, 1.3f},
                      BandCase{"PoliceTenTimesWeaker", GameType::HP, -40, 0.96f},
                      BandCase{"SmashHasNoBand", GameType::SmashAndCrash, -40, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpponentTest, ARivalFarAheadNeverTargetsLessThanHalfItsTopSpeed) {
    Opponent& opp = rivalAhead(25);
    race->setUp({.raceStatus = RaceStatus::Running});
    // The start push has speed rules of its own, so it is switched off to leave the rubber band
    // alone at work.
    opp.pushing = false;
    opp.speed.z = TOP;
    // A lead of 1000 would drive the band's factor far below zero. The floor of half the top
    // speed, 0.75 here, must hold instead, and 600 frames are ample for the speed to come down
    // from 1.5 and settle.
    holdGap(opp, 1000, 600);
    EXPECT_NEAR(opp.speed.z, 0.5f * TOP, 1e-4f);
}

TEST_F(OpponentTest, ARivalBehindThePlayerRunsAboutItsTopSpeedOutsideThePush) {
    Opponent& opp = rivalAhead(25);
    race->setUp({.raceStatus = RaceStatus::Running});
    opp.pushing = false;
    opp.speed.z = TOP;
    // Start values outside the range of speeds to be seen, so the first frame replaces both.
    float lo = 10, hi = 0;
    for (int i = 0; i < 300; ++i) {
        // One frame at a time, so that no peak or dip between samples is missed.
        holdGap(opp, -200, 1);
        lo = std::min(lo, opp.speed.z);
        hi = std::max(hi, opp.speed.z);
    }
    // Climbs by a to just above its top speed, then overspeed (−10a) and approach (+a) drop it.
    EXPECT_GT(hi, TOP);
    // The speed may pass the top by a single step, 1.5 + 0.0045 = 1.5045, before the overspeed
    // rule acts.
    EXPECT_LE(hi, TOP + ACC + 1e-5f);
    // A frame over the top speed loses ten steps and regains one, nine in all, so the lowest speed
    // allowed is 1.5 - 0.0405 = 1.4595.
    EXPECT_GE(lo, TOP - 9 * ACC - 1e-5f);
}

TEST_F(OpponentTest, TheStartPushEndsAndEachRivalReturnsToItsOwnTopSpeed) {
    Opponent& slow = rivalAhead(25);
    Opponent& fast = rivalAhead(35);
    // The two top speeds differ so that a rival that came out of its push with the other's value
    // would be noticed.
    fast.maxSpeed = TOP * 1.2f;
    race->setUp({.raceStatus = RaceStatus::Running});
    run(1);
    EXPECT_TRUE(slow.pushing);
    // 120 of allowance at 0.2 a frame: 600 frames of push.
    run(600);
    EXPECT_FALSE(slow.pushing);
    EXPECT_FALSE(fast.pushing);
    // The message must come once from each of the two rivals. A higher count would mean that a
    // push ended more than once.
    EXPECT_EQ(logCount("Opp Nitrus Power Off."), 2);
    EXPECT_FLOAT_EQ(slow.maxSpeed, TOP);
    EXPECT_FLOAT_EQ(fast.maxSpeed, TOP * 1.2f);
    // Gives the slower rival time to lose what the push had added, before its speed is held to the
    // normal limit of one step over the top.
    run(120);
    EXPECT_LE(slow.speed.z, slow.maxSpeed + ACC);
}

struct PushCase {
    const char* name;
    friend void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }
    GameType gameType;
    float allowance;
};

class PushAllowanceTest : public OpponentTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushAllowanceTest, EachGameTypeGivesItsOwnAllowance) {
    const PushCase& c = GetParam();
    Opponent& opp = rivalAhead(25, c.gameType);
    EXPECT_FLOAT_EQ(opp.pushAllowance, c.allowance);
    // An allowance of zero means that the rival does not start out pushing at all, as in the smash
    // game.
    EXPECT_EQ(opp.pushing, c.allowance > 0);
}

INSTANTIATE_TEST_SUITE_P(GameTypes, PushAllowanceTest,
                         ::testing::Values(PushCase{"LapRace", GameType::Rally, 120},
                                           PushCase{"KnockOut", GameType::KnockOut, 120},
                                           PushCase{"PoliceChase", GameType::HP, 25},
                                           PushCase{"Smash", GameType::SmashAndCrash, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpponentTest, AKnockedOutRivalEndsItsPushAndSlowsToAStop) {
    Opponent& opp = rivalAhead(25);
    race->setUp({.raceStatus = RaceStatus::Running});
    // 60 frames use up about 12 of the 120 allowance, so the push is still running when the rival
    // is knocked out. Its end is then due to the knock-out and not to an empty allowance.
    run(60);
    ASSERT_TRUE(opp.pushing);
    opp.isKnockedOut = 1;
    run(400);
    EXPECT_FALSE(opp.pushing);
    EXPECT_EQ(opp.speed.z, 0.0f);
}

// ---- knock-out ----

TEST_F(OpponentTest, TheLastRacerIsKnockedOutAndLeavesTheField) {
    Opponent& opp = rivalAhead(25, GameType::KnockOut);
    race->setUp({.raceStatus = RaceStatus::Running});
    // With one opponent and the player there are two racers, so the last place is 2, one more than
    // totalOpponents. The rival is given that rank before the request is raised.
    race->totalOpponents = 1;
    opp.rank = 2;
    race->setUp({.knockOutFlag = 1});
    run(1);
    EXPECT_EQ(opp.isKnockedOut, 1);
    // Besides marking the rival, the knock-out lowers the number of opponents, which moves the
    // last place up by one, clears the request so that nobody else goes out on it, and takes the
    // rival out of the opponents' parent.
    EXPECT_EQ(race->totalOpponents, 0);
    EXPECT_EQ(race->knockOutFlag, 0);
    EXPECT_EQ(opp.gameObject().parent(), nullptr);
}

TEST_F(OpponentTest, AKnockOutRequestWaitsWhileNobodyIsLast) {
    Opponent& opp = rivalAhead(25, GameType::KnockOut);
    race->setUp({.raceStatus = RaceStatus::Running});
    race->totalOpponents = 3;  // last would be 4th; the rival is 1st
    opp.rank = 1;
    race->setUp({.knockOutFlag = 1});
    run(5);
    EXPECT_EQ(opp.isKnockedOut, 0);
    // The request has to stay raised, or a checkpoint taken while nobody held the last place would
    // never knock anyone out.
    EXPECT_EQ(race->knockOutFlag, 1);
}

// ---- chase ----

TEST_F(OpponentTest, AChaseLastsTenSecondsAndResetsOnlyOnceTheRivalFallsBehind) {
    Opponent& opp = rivalAhead(15);
    race->setUp({.raceStatus = RaceStatus::Running});
    opp.pushing = false;
    // Here the rival is one place ahead of the bike. Ranks are set by hand before each frame of
    // the chase, because the race works out its own placing as frames run.
    opp.rank = 3;
    bike().rank = 4;
    run(1);
    opp.rank = 3;
    bike().rank = 4;
    EXPECT_EQ(opp.chaseFlag, Opponent::Chase::Chasing);
    // Ten seconds at 60 frames a second are 600 frames; the five extra carry the chase past its
    // end.
    for (int i = 0; i < 605; ++i) {
        // Holds the rival at the same place on the road, so that the chase ends by its time and
        // not because the rival drew away.
        opp.transform().setPositionZ(15);
        opp.rank = 3;
        bike().rank = 4;
        run(1);
    }
    EXPECT_EQ(opp.chaseFlag, Opponent::Chase::Spent) << "expired, not restarted while still ahead";
    // More than 10 behind: free to chase again later.
    opp.distance = bike().distance - 12;
    run(2);
    EXPECT_EQ(opp.chaseFlag, Opponent::Chase::None);
}

TEST_F(OpponentTest, ARivalNinthOrLowerNeverChases) {
    Opponent& opp = rivalAhead(15);
    race->setUp({.raceStatus = RaceStatus::Running});
    for (int i = 0; i < 30; ++i) {
        opp.rank = 9;
        // The bike is one place behind the rival, just as in the chase above, so the rival's low
        // rank is what holds the chase back.
        bike().rank = 10;
        run(1);
    }
    EXPECT_EQ(opp.chaseFlag, Opponent::Chase::None);
}

// ---- lane changes ----

struct TimerCase {
    const char* name;
    friend void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }
    GameType gameType;
    // Frame of the rival's life on which the timer first fires, counting the start step.
    int firstFiringFrame;
};

class LaneTimerTest : public OpponentTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(LaneTimerTest, TheLaneChangeTimerFirstFiresOnItsFrameAndNotNearTheStart) {
    const TimerCase& c = GetParam();
    Opponent& opp = rivalAhead(30, c.gameType);
    race->setUp({.raceStatus = RaceStatus::Running});
    opp.pushing = false;
    // Without speed or acceleration the rival stays where it is, near the start, for the whole
    // first period.
    opp.maxSpeed = opp.speed.z = opp.acceleration = 0;
    // Well off the middle, so that a target towards the road's other side is plainly a smaller x.
    opp.transform().localPosition.x = 6;
    // The start step may already have advanced the timer, so the frames it counted are taken off.
    // If it stood at 1, a lap race would need 200 more to reach 201.
    const int before = opp.timerDelay;
    // Near the start (distance <= 100) a firing does nothing.
    run(c.firstFiringFrame - before);
    // Firing sets the timer back to zero, which is how the test can tell it fired although nothing
    // else happened.
    EXPECT_EQ(opp.timerDelay, 0) << "fired";
    EXPECT_EQ(opp.targetX, 0.0f);
    // Past 100 units of road, 30 ahead of the bike, the next firing picks a target toward
    // the road's other side.
    for (int i = 0; i < c.firstFiringFrame && opp.targetX == 0; ++i) {
        bike().distance = 120;
        opp.distance = 150;
        run(1);
    }
    EXPECT_LT(opp.targetX, 6.0f);
    EXPECT_LT(opp.speed.x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(GameTypes, LaneTimerTest,
                         ::testing::Values(TimerCase{"LapRaceEvery201", GameType::Rally, 201},
                                           TimerCase{"PoliceEvery151", GameType::HP, 151}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- name label ----

struct SuffixCase {
    int rank;
    const char* text;
    friend void PrintTo(const SuffixCase& c, std::ostream* os) { *os << c.rank; }
};

class RankLabelTest : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(RankLabelTest, TheLabelReadsRankSuffixAndName) {
    EXPECT_EQ(Opponent::labelText(GetParam().rank, "Ana"), GetParam().text);
}

// The suffix follows the last digit, so 21 and 31 take "st", while 11 and 12 take "th" in spite of
// theirs. The rank also names the case, so it may stand in the table just once.
INSTANTIATE_TEST_SUITE_P(Suffixes, RankLabelTest,
                         ::testing::Values(SuffixCase{1, "1st. Ana"}, SuffixCase{2, "2nd. Ana"},
                                           SuffixCase{3, "3rd. Ana"}, SuffixCase{11, "11th. Ana"},
                                           SuffixCase{12, "12th. Ana"}, SuffixCase{21, "21st. Ana"},
                                           SuffixCase{22, "22nd. Ana"}, SuffixCase{23, "23rd. Ana"},
                                           SuffixCase{31, "31st. Ana"},
                                           SuffixCase{33, "33rd. Ana"}),
                         [](const auto& info) { return "Rank" + std::to_string(info.param.rank); });

TEST(PlateWidth, GrowsInStepsWithTheLabelsLength) {
    // The lengths are picked around the steps: 10 still has the smallest plate and 11 the next
    // one. From 21 on the width stays at 1.1, so a longer name does not widen the plate further.
    const std::pair<int, float> table[] = {{1, 0.5f},   {10, 0.5f}, {11, 0.6f},  {12, 0.6f},
                                           {13, 0.65f}, {15, 0.8f}, {17, 0.85f}, {20, 1.0f},
                                           {21, 1.1f},  {40, 1.1f}};
    for (const auto& [length, width] : table)
        EXPECT_FLOAT_EQ(Opponent::plateWidth(length), width) << length << " characters";
}

TEST_F(OpponentTest, OnlyTheRacersJustAheadShowTheirNames) {
    setGameType(GameType::Rally);
    spawnBike();
    eng::Template tpl("Rival", [](eng::GameObject& root) {
        auto& opp = root.addComponent<Opponent>();
        eng::GameObject& label = eng::createObject("Label", &root);
        // The label is hooked up while the template builds the rival, so it is there from the
        // start step on.
        opp.positionLabel = &label.addComponent<eng::Text3D>();
    });
    auto make = [&](float z) -> Opponent& {
        return *tpl.instantiate(eng::Vec3(0, 0, z), eng::identityQuat(),
                                race->opponentsParent.get())
                    .getComponent<Opponent>();
    };
    Opponent& near = make(20);
    Opponent& far = make(30);
    run(1);
    arch->transform.localPosition.z = 5000;
    // The label's size is read after 120 frames, which gives it time to reach its final scale. The
    // ranks are written again before every frame, since the race's own placing would put others in
    // their stead.
    for (int i = 0; i < 120; ++i) {
        bike().rank = 8;
        near.rank = 7;  // one place ahead
        far.rank = 3;   // five places ahead
        run(1);
    }
    // The limits leave room for a scale that nears 1 or 0 without quite reaching it.
    EXPECT_GT(near.positionLabel->transform().localScale.x, 0.9f);
    EXPECT_LT(far.positionLabel->transform().localScale.x, 0.01f);
    EXPECT_EQ(near.positionLabel->text, "7th. " + near.name);
    EXPECT_FLOAT_EQ(near.positionLabel->transform().position().y, Opponent::LABEL_HEIGHT);
}

// However the rival and its parents stand, its name label is held at LABEL_HEIGHT in the
// world and stays over the rival, sideways only as far as it was placed off the middle or a
// roll tipped it.
constexpr float ROLL = 25;

struct LabelHeightCase {
    const char* name;
    friend void PrintTo(const LabelHeightCase& c, std::ostream* os) { *os << c.name; }
    std::function<void(Opponent& rival, eng::GameObject& parent)> place;
    // Expected distance between label and rival on the ground plane.
    float sideways;
};

class NameLabelHeight : public OpponentTest,
                        public ::testing::WithParamInterface<LabelHeightCase> {};

TEST_P(NameLabelHeight, TheLabelHangsAtItsWorldHeightOverTheRival) {
    Opponent& rival = rivalAhead(20);
    eng::GameObject& label = eng::createObject("Label", &rival.gameObject());
    // Starts the label at the right height for a rival on level ground, so the cases differ just
    // in what `place` changes afterwards.
    label.transform.localPosition.y = Opponent::LABEL_HEIGHT;
    rival.positionLabel = &label.addComponent<eng::Text3D>();
    // Called once the label is attached, because one of the cases moves the label itself.
    GetParam().place(rival, *race->opponentsParent);
    run(3);
    const eng::Vec3 at = label.transform.position();
    const eng::Vec3 under = rival.transform().position();
    EXPECT_NEAR(at.y, Opponent::LABEL_HEIGHT, 1e-4f);
    // Compares x and z alone, since the height has its own check above.
    EXPECT_NEAR(glm::distance(eng::Vec2(at.x, at.z), eng::Vec2(under.x, under.z)),
                GetParam().sideways, 1e-4f);
}

// A roll of 25 degrees swings the label out by LABEL_HEIGHT times sin 25°, about 0.42 of its
// height. The other cases expect no shift, apart from the label that was placed 0.5 off the
// middle.
INSTANTIATE_TEST_SUITE_P(
    Table, NameLabelHeight,
    ::testing::Values(
        LabelHeightCase{"OnTheGround", [](Opponent&, eng::GameObject&) {}, 0},
        LabelHeightCase{"InAJump",
                        [](Opponent& r, eng::GameObject&) {
                            r.transform().localPosition.y = 1.5f;
                            // An upward speed keeps the rival moving through the jump, so the
                            // label has to be corrected afresh as the height changes.
                            r.yVel = 0.2f;
                        },
                        0},
        LabelHeightCase{"OverARolledRival",
                        [](Opponent& r, eng::GameObject&) {
                            r.transform().localRotation = eng::angleAxis(ROLL, {0, 0, 1});
                        },
                        Opponent::LABEL_HEIGHT* std::sin(glm::radians(ROLL))},
        LabelHeightCase{
            "OverAGrownRival",
            [](Opponent& r, eng::GameObject&) { r.transform().localScale = eng::Vec3(2); }, 0},
        LabelHeightCase{"UnderARaisedAndTurnedField",
                        [](Opponent&, eng::GameObject& field) {
                            // The parent is raised by 2, so a label held at a fixed height within
                            // its parent would end up 2 too high in the world.
                            field.transform.localPosition = {3, 2, -4};
                            field.transform.localRotation = eng::angleAxis(30, {0, 1, 0});
                        },
                        0},
        LabelHeightCase{"PlacedOffTheMiddle",
                        [](Opponent& r, eng::GameObject&) {
                            r.positionLabel->transform().localPosition.x = 0.5f;
                        },
                        0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr::testing
