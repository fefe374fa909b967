// Timed routines and tweens on the game clock.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace {

using eng::Routine;

// Logs the game-clock time of each step of a routine.
class Timer : public eng::Component {
  public:
    std::vector<float> marks;
    // Leaves five marks: the start, after the timed wait, after one frame, the nested routine's
    // -1, and the end. The test reads them by index, so their order matters.
    Routine waits() {
        marks.push_back(eng::Time::time);
        co_await eng::WaitSeconds{0.5f};
        marks.push_back(eng::Time::time);
        co_await eng::NextFrame{};
        marks.push_back(eng::Time::time);
        // The outer routine resumes only when the nested one has finished, so -1 lands before the
        // last mark.
        co_await inner();
        marks.push_back(eng::Time::time);
    }
    Routine inner() {
        co_await eng::WaitSeconds{1.0f};
        // No clock reading is negative, so this mark cannot be mistaken for a time.
        marks.push_back(-1);
    }
    // Has no end of its own; a tick count that stands still shows that it was stopped from
    // outside.
    Routine forever() {
        for (;;) {
            ++ticks;
            co_await eng::NextFrame{};
        }
    }
    int ticks = 0;
};

// Kept free of the test base so that a test can also build a fresh one for each case in a loop.
// The engine must be declared first, as the object is created in its world.
struct Rig {
    eng::Engine engine;
    eng::GameObject& obj = engine.world().create("T");
    Timer& timer = obj.addComponent<Timer>();
};
struct RoutineTest : ::testing::Test, Rig {};

TEST_F(RoutineTest, WaitsOnTheGameClockAndRunsNestedRoutinesToTheirEnd) {
    engine.step();  // clock at 1/60
    timer.startRoutine("waits", timer.waits());
    // 120 frames are 2 seconds, enough for the 0.5 second wait, one frame and the nested second.
    engine.runFrames(120);
    ASSERT_EQ(timer.marks.size(), 5u);
    const float t0 = timer.marks[0];
    EXPECT_NEAR(timer.marks[1] - t0, 0.5f, 1e-4);
    EXPECT_NEAR(timer.marks[2] - timer.marks[1], 1.0f / 60, 1e-4);
    EXPECT_EQ(timer.marks[3], -1);
    // Measured from the mark before the nested call, as marks[3] holds no time. Returning from the
    // nested routine must not cost an extra frame.
    EXPECT_NEAR(timer.marks[4] - timer.marks[2], 1.0f, 1e-4);
}

TEST(RoutineStopTest, StopsByNameOnDeactivateAndOnDestroy) {
    using Stop = std::function<void(Rig&)>;
    const std::pair<const char*, Stop> cases[] = {
        {"by name", [](Rig& t) { t.timer.stopRoutine("loop"); }},
        {"deactivate", [](Rig& t) { t.obj.setActive(false); }},
        {"destroy", [](Rig& t) { t.obj.destroy(); }},
    };
    for (const auto& [label, stop] : cases) {
        Rig t;
        t.engine.step();
        t.timer.startRoutine("loop", t.timer.forever());
        t.engine.runFrames(3);
        EXPECT_TRUE(t.timer.isRoutineRunning("loop")) << label;
        const int before = t.timer.ticks;
        stop(t);
        t.engine.runFrames(3);
        // After the destroy case the timer is gone with its object, so only the world's routine
        // count may be read.
        if (std::string(label) != "destroy") {
            EXPECT_EQ(t.timer.ticks, before) << label;
            EXPECT_FALSE(t.timer.isRoutineRunning("loop")) << label;
        }
        EXPECT_EQ(t.engine.world().routineCount(), 0) << label;
    }
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so an ease placed after InOutElastic would not be covered.
    for (int e = 0; e <= static_cast<int>(eng::Ease::InOutElastic); ++e) {
        EXPECT_NEAR(eng::evaluateEase(static_cast<eng::Ease>(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(eng::evaluateEase(static_cast<eng::Ease>(e), 1), 1, 1e-5) << e;
    }
    EXPECT_GT(eng::evaluateEase(eng::Ease::OutBack, 0.7f), 1.0f);  // overshoots
    EXPECT_LT(eng::evaluateEase(eng::Ease::InBack, 0.2f), 0.0f);
    EXPECT_NEAR(eng::evaluateEase(eng::Ease::InOutSine, 0.5f), 0.5f, 1e-5);
}

struct TweenTest : ::testing::Test {
    eng::Engine engine;
    eng::GameObject& obj = engine.world().create("Label");
};

TEST_F(TweenTest, ReachesEndValuesAfterDelayAndCallsCompletionOnce) {
    int done = 0;
    eng::Tweens::scale(obj, {2, 2, 2}, 0.5f)
        .setEase(eng::Ease::OutBack)
        .setDelay(0.25f)
        .setOnComplete([&] { ++done; });
    eng::Tweens::moveLocal(obj, {0, 5, 0}, 1.0f).setEase(eng::Ease::Linear);
    // A tween counts from its creation, even while its delay is running.
    EXPECT_EQ(eng::Tweens::count(obj), 2);
    engine.runFrames(15);  // 0.25 s: the delayed tween has not begun
    EXPECT_FLOAT_EQ(obj.transform.localScale.x, 1);
    // A quarter of the linear one-second move: 5 x 0.25 = 1.25.
    EXPECT_NEAR(obj.transform.localPosition.y, 1.25f, 1e-3);
    // Brings the clock to 1.25 seconds, past both ends at 0.75 and 1.0, with frames to spare in
    // which a repeated completion would show.
    engine.runFrames(60);
    EXPECT_FLOAT_EQ(obj.transform.localScale.x, 2);
    EXPECT_NEAR(obj.transform.localPosition.y, 5, 1e-4);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(eng::Tweens::count(obj), 0);
}

TEST_F(TweenTest, StopPauseAndObjectLossEndTweensWithoutCallbacks) {
    int done = 0;
    eng::Tweens::move(obj, {10, 0, 0}, 1.0f).setOnComplete([&] { ++done; });
    engine.runFrames(6);
    const float x = obj.transform.localPosition.x;
    eng::Tweens::pauseAll();
    engine.runFrames(30);
    EXPECT_FLOAT_EQ(obj.transform.localPosition.x, x);
    // Resumed before the stop, so that it is the stop and not the pause that holds the object
    // still.
    eng::Tweens::resumeAll();
    eng::Tweens::stop(obj);
    // Two seconds outlast the one-second tween, so a surviving one would have moved the object and
    // called back.
    engine.runFrames(120);
    EXPECT_FLOAT_EQ(obj.transform.localPosition.x, x);
    EXPECT_EQ(done, 0);

    // Pausing freezes the tweens running then; one added later runs.
    eng::Tweens::move(obj, {20, 0, 0}, 1.0f);
    engine.runFrames(6);
    const float frozenX = obj.transform.localPosition.x;
    eng::Tweens::pauseAll();
    EXPECT_TRUE(eng::Tweens::paused());
    float later = 0;
    eng::Tweens::value(&obj, 0, 1, 0.5f, [&](float v) { later = v; });
    engine.runFrames(60);
    EXPECT_FLOAT_EQ(obj.transform.localPosition.x, frozenX);
    EXPECT_FLOAT_EQ(later, 1);
    EXPECT_EQ(eng::Tweens::count(obj), 1) << "a frozen tween still counts for its object";
    eng::Tweens::stop(obj);
    // Stopping the last frozen tween ends the paused state without a call to resumeAll.
    EXPECT_FALSE(eng::Tweens::paused());

    float last = -1;
    eng::Tweens::value(&obj, 0, 1, 1.0f, [&](float v) { last = v; });
    obj.destroy();
    engine.step();  // the object lives to the end of this frame
    // Read after the step because the tween may still run in the frame of the destroy; from here
    // on the value must not change.
    const float atDestroy = last;
    engine.runFrames(30);
    EXPECT_EQ(last, atDestroy);
    EXPECT_EQ(eng::Tweens::countAll(), 0);
}

TEST_F(TweenTest, RotatesTheShortWayAndShakeReturnsHome) {
    obj.transform.setLocalEulerAngles({0, 350, 0});
    eng::Tweens::rotate(obj, {0, 10, 0}, 0.5f).setEase(eng::Ease::Linear);
    engine.runFrames(15);
    const float midY = obj.transform.localEulerAngles().y;
    // Halfway from 350 to 10 the short way is 0, which may read as just under 360; the long way
    // would pass 180.
    EXPECT_TRUE(midY > 355 || midY < 5) << midY;
    engine.runFrames(30);
    EXPECT_NEAR(obj.transform.localEulerAngles().y, 10, 1e-2);

    obj.transform.localPosition = {1, 2, 3};
    eng::Tweens::shake(obj, {0.5f, 0.5f, 0}, 0.3f);
    engine.runFrames(5);
    EXPECT_NE(obj.transform.localPosition, eng::Vec3(1, 2, 3));
    engine.runFrames(30);
    // Exact equality: the shake must put the starting position back, not merely end close to it.
    EXPECT_EQ(obj.transform.localPosition, eng::Vec3(1, 2, 3));
}

}  // namespace
