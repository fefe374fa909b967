// A blinking prompt toggles its label on the game clock: every half second when no interval
// is given, at its own interval otherwise, and only the label on its own object.
#include "ui/blink_text.h"

#include <gtest/gtest.h>

#include "../case_names.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace tr {
namespace {

using case_names::caseName;
using case_names::PrintTo;

// An interval of 0 stands for a prompt that was given none, so the period to expect is held apart
// from the interval: 0 must blink at 0.5 s.
struct BlinkCase {
    const char* name;
    float interval;
    float expectedPeriod;
};

class BlinkingPrompt : public ::testing::TestWithParam<BlinkCase> {
  protected:
    void SetUp() override {
        prompt = &eng::Template("Prompt", [&](eng::GameObject& root) {
                      label = &root.addComponent<eng::Label>();
                      root.addComponent<BlinkText>().interval = GetParam().interval;
                  }).instantiate();
    }
    // Game-clock times at which the label switched, over `seconds`.
    std::vector<float> toggles(float seconds) {
        // The label is compared before and after each step, so a switch is noted with the clock of
        // the frame that showed it.
        std::vector<float> at;
        bool shown = label->enabled;
        // The limit is a reading of the game clock, not a time counted from the call.
        while (eng::Time::time < seconds) {
            engine.step();
            if (label->enabled == shown) continue;
            shown = label->enabled;
            at.push_back(eng::Time::time);
        }
        return at;
    }

    eng::Engine engine;
    eng::GameObject* prompt = nullptr;
    eng::Label* label = nullptr;
};

TEST_P(BlinkingPrompt, TogglesItsLabelOncePerInterval) {
    const std::vector<float> at = toggles(3);
    // With fewer than two switches there is no gap to measure, and the loop below would pass
    // without checking anything.
    ASSERT_GE(at.size(), 2u);
    // A switch can only show on a whole frame, so a gap may be off by about one; the 1.5 frames
    // allowed come to 0.025 s.
    const float frame = 1.0f / 60.0f;
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], GetParam().expectedPeriod, frame * 1.5f) << "toggle " << i;
}

INSTANTIATE_TEST_SUITE_P(Intervals, BlinkingPrompt,
                         ::testing::Values(BlinkCase{"NoIntervalBlinksEveryHalfSecond", 0, 0.5f},
                                           BlinkCase{"QuarterSecond", 0.25f, 0.25f},
                                           BlinkCase{"OneSecond", 1, 1}),
                         case_names::ByCaseName{});

TEST(BlinkText, LeavesTheObjectsImageAloneAndDoesNothingWithoutALabel) {
    eng::Engine engine;
    eng::Image* image = nullptr;
    eng::Template("Plate", [&](eng::GameObject& root) {
        image = &root.addComponent<eng::Image>();
        root.addComponent<BlinkText>();
    }).instantiate();
    // No Label was added to this object, so these frames also show that BlinkText runs without
    // one.
    engine.runSeconds(2);
    EXPECT_TRUE(image->enabled);
}

}  // namespace
}  // namespace tr
