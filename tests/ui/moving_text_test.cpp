// The ticker's two lines move left together, a screen width (× 1000 / 1024) apart; the line
// that leaves the screen on the left comes round behind the other, so the spacing never
// changes, at any screen size and canvas scale.
#include "ui/moving_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "../case_names.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace tr {
namespace {

using case_names::caseName;
using case_names::PrintTo;

struct TickerCase {
    const char* name;
    int width, height;
    float speed;
};

// Builds a ticker on a headless screen of the case's size. Only the first line gets a position;
// the second is left for the ticker to place, which the test checks after one step.
class Ticker : public ::testing::TestWithParam<TickerCase> {
  protected:
    void SetUp() override {
        const TickerCase c = GetParam();
        engine = std::make_unique<eng::Engine>(
            eng::EngineConfig{}, std::make_unique<eng::HeadlessBackend>(c.width, c.height));
        engine->step();  // the screen size is known from the first frame
        eng::Template("TipsCanvas", [&](eng::GameObject& root) {
            root.addComponent<eng::Canvas>();
            eng::rectOf(root);
            eng::GameObject& strip = eng::createObject("Tips", &root);
            // Anchored to the left edge at mid-height, so the strip sits at the same edge whatever
            // the screen's width.
            eng::rectOf(strip).setAnchor(eng::Vec2(0, 0.5f));
            line1 = &line(strip, "Tip1");
            line2 = &line(strip, "Tip2");
            eng::rectOf(line1->gameObject()).anchoredPosition.x = START_X;
            auto& ticker = strip.addComponent<MovingText>();
            ticker.textLine1 = line1;
            ticker.textLine2 = line2;
            ticker.speed = c.speed;
        }).instantiate();
    }
    static eng::Label& line(eng::GameObject& strip, const char* name) {
        eng::GameObject& obj = eng::createObject(name, &strip);
        eng::rectOf(obj).sizeDelta = eng::Vec2(600, 30);
        return obj.addComponent<eng::Label>();
    }
    // The distance the two lines must keep: 1280 wide gives 1250, 800 gives 781.25 and 540 gives
    // about 527.3.
    float spacing() const { return static_cast<float>(GetParam().width) * 1000.0f / 1024.0f; }

    static constexpr float START_X = 400;
    std::unique_ptr<eng::Engine> engine;
    eng::Label* line1 = nullptr;
    eng::Label* line2 = nullptr;
};

TEST_P(Ticker, BothLinesComeRoundAndKeepTheirSpacing) {
    engine->step();
    const float tolerance = 0.01f * spacing();
    int comeRound1 = 0, comeRound2 = 0;
    float last1 = MovingText::xOf(*line1), last2 = MovingText::xOf(*line2);
    EXPECT_NEAR(last2 - last1, spacing(), tolerance);
    for (int frame = 0; frame < 3000; ++frame) {
        engine->step();
        const float x1 = MovingText::xOf(*line1), x2 = MovingText::xOf(*line2);
        // The lines move left, so an x that grew since the last frame means the line has just come
        // round.
        if (x1 > last1) ++comeRound1;
        if (x2 > last2) ++comeRound2;
        // The lines swap order each time one comes round, hence the absolute distance. ASSERT
        // stops at the first bad frame instead of reporting up to 3000 of them.
        ASSERT_NEAR(std::fabs(x2 - x1), spacing(), tolerance) << "frame " << frame;
        // At 1280 wide the limit is -1280 × 450 / 1024 - 1 = -563.5, the last 1 being slack. A
        // line further left than that should have come round already.
        ASSERT_GE(std::min(x1, x2), -static_cast<float>(GetParam().width) * 450 / 1024 - 1)
            << "a line stayed off the screen, frame " << frame;
        last1 = x1;
        last2 = x2;
    }
    // Two rounds for each line show that the change of order works both ways and can be repeated.
    EXPECT_GE(comeRound1, 2);
    EXPECT_GE(comeRound2, 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, Ticker,
                         ::testing::Values(TickerCase{"Wide1280x720", 1280, 720, 3},
                                           TickerCase{"Small800x600", 800, 600, 2},
                                           TickerCase{"Tall540x960Fast", 540, 960, 7}),
                         case_names::ByCaseName{});

// textLine2 is left unset. Ten frames at speed 5 would move the line clearly if the ticker ran
// with one line, so an x of 0 shows that it does nothing.
TEST(MovingText, WithoutItsSecondLineItStandsStill) {
    eng::Engine engine;
    eng::Label* only = nullptr;
    eng::Template("Tips", [&](eng::GameObject& root) {
        only = &root.addComponent<eng::Label>();
        auto& ticker = root.addComponent<MovingText>();
        ticker.textLine1 = only;
        ticker.speed = 5;
    }).instantiate();
    engine.runFrames(10);
    EXPECT_FLOAT_EQ(MovingText::xOf(*only), 0);
}

}  // namespace
}  // namespace tr
