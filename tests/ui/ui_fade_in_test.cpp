// A line fading in starts transparent, gains alpha at frame time over its duration, keeps its
// colour, rises one unit a frame, and spins or grows only as asked.
#include "ui/ui_fade_in.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace tr {
namespace {

// The frame length the expected alphas are built on; the engine's step must match it.
constexpr float FRAME = 1.0f / 60.0f;
const eng::Color GOLD{1, 0.8f, 0.2f, 1};

class FadingIn : public ::testing::Test {
  protected:
    // Sets the options inside the template's builder, so they are in place before the instance
    // takes its first frame. It also fills line, label and image, which the tests read afterwards.
    UIFadeIn& make(float duration, bool rotate, bool scale) {
        UIFadeIn* fade = nullptr;
        line = &eng::Template("RewardLine", [&](eng::GameObject& root) {
                    eng::rectOf(root).anchoredPosition = eng::Vec2(0, 40);
                    label = &root.addComponent<eng::Label>();
                    label->color = GOLD;
                    image = &root.addComponent<eng::Image>();
                    fade = &root.addComponent<UIFadeIn>();
                    fade->duration = duration;
                    fade->shouldRotate = rotate;
                    fade->shouldScale = scale;
                }).instantiate();
        return *fade;
    }

    eng::Engine engine;
    eng::GameObject* line = nullptr;
    eng::Label* label = nullptr;
    eng::Image* image = nullptr;
};

// One frame over half a second gives (1 / 60) / 0.5, about 0.033, and fifteen give 0.5. The
// starting height is read after the first frame, so the remaining fourteen frames account for 14
// units of rise.
TEST_F(FadingIn, AlphaRisesOverTheDurationAndTheTextMovesUp) {
    make(0.5f, false, false);
    engine.step();  // starts and takes its first frame
    const float firstAlpha = label->color.a;
    EXPECT_NEAR(firstAlpha, FRAME / 0.5f, 1e-5f);
    const float startY = eng::rectOf(*line).anchoredPosition.y;
    engine.runFrames(14);
    EXPECT_NEAR(label->color.a, 15 * FRAME / 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.a, 15 * FRAME / 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(eng::rectOf(*line).anchoredPosition.y, startY + 14);
    EXPECT_FLOAT_EQ(label->color.r, GOLD.r);
    EXPECT_FLOAT_EQ(label->color.g, GOLD.g);
    EXPECT_EQ(line->transform.localScale, eng::Vec3(1));
    EXPECT_NEAR(line->transform.localEulerAngles().z, 0, 1e-3f);
}

// A duration of 0 must not be divided by; it counts as one second. Thirty frames give 0.5 and
// ninety about 1.5, so alpha is not capped at 1 and the component stays on.
TEST_F(FadingIn, NoDurationFadesInOverOneSecondAndKeepsGoingPastOpaque) {
    make(0, false, false);
    engine.runFrames(30);
    EXPECT_NEAR(label->color.a, 0.5f, 1e-3f);
    engine.runFrames(60);
    EXPECT_GT(label->color.a, 1);
    EXPECT_TRUE(line->getComponent<UIFadeIn>());
}

// Growth compounds: three frames give 1.03 cubed, about 1.0927, not 1.09. The turn simply adds up
// to 30 degrees.
TEST_F(FadingIn, SpinsTenDegreesAndGrowsThreePercentAFrameWhenAsked) {
    make(1, true, true);
    engine.runFrames(3);
    EXPECT_NEAR(line->transform.localEulerAngles().z, 30, 1e-2f);
    EXPECT_NEAR(line->transform.localScale.x, 1.03f * 1.03f * 1.03f, 1e-4f);
}

}  // namespace
}  // namespace tr
