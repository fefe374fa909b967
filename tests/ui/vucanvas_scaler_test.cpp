// The one-time layout pass: positions follow the screen's width and height ratios against the
// reference resolution, scales follow the ratio the mode picks, in each mode and at two
// screen sizes; a missing reference resolution leaves the children as built.
#include "ui/vucanvas_scaler.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "../case_names.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace tr {
namespace {

using Mode = VucanvasScaler::ScaleMode;

constexpr eng::Vec2 REFERENCE{1280, 720};
// Both axes are non-zero and differ in size and sign, so a swapped axis or a lost sign shows. At
// 800x600 the expected position is (62.5, -41.67).
constexpr eng::Vec2 CHILD_AT{100, -50};
constexpr eng::Vec2 CHILD_SIZE{200, 80};
// Not 1, so a pass that overwrites the scale instead of multiplying it fails: MatchWidth at 800
// wide must give 0.625 * 0.5 = 0.3125.
constexpr float CHILD_SCALE = 0.5f;

struct ScalerCase {
    Mode mode;
    int width, height;
    eng::Vec2 expectedScale;  // the child's scale after the pass, per axis
};
std::string caseName(const ScalerCase& c) {
    // Indexed by the enumerator's value, so the order here must follow ScaleMode, and a new mode
    // needs an entry or the lookup runs past the end.
    static const char* const MODES[] = {"MatchWidth", "MatchHeight", "Stretch", "MatchWidthHeight"};
    std::ostringstream os;
    os << MODES[static_cast<int>(c.mode)] << "_" << c.width << "x" << c.height;
    return os.str();
}
void PrintTo(const ScalerCase& c, std::ostream* os) {
    *os << caseName(c);
}

class ScalerPass : public ::testing::TestWithParam<ScalerCase> {
  protected:
    void SetUp() override {
        const ScalerCase c = GetParam();
        engine = std::make_unique<eng::Engine>(
            eng::EngineConfig{}, std::make_unique<eng::HeadlessBackend>(c.width, c.height));
        engine->step();
    }
    // Builds a root with one child panel and returns the root's scaler. The builder lambda fills
    // `scaler` and `child` through its captures, so both are set only once instantiate() has run
    // it. The tests read results straight after this call, with no further engine step.
    VucanvasScaler& build(eng::Vec2 reference) {
        VucanvasScaler* scaler = nullptr;
        eng::Template("Layout", [&](eng::GameObject& root) {
            eng::rectOf(root);
            eng::GameObject& panel = eng::createObject("Panel", &root);
            eng::RectTransform& rect = eng::rectOf(panel);
            rect.anchoredPosition = CHILD_AT;
            rect.sizeDelta = CHILD_SIZE;
            panel.transform.localScale = eng::Vec3(CHILD_SCALE);
            child = &panel;
            scaler = &root.addComponent<VucanvasScaler>();
            // Mode and reference are set inside the builder so that the pass, which is over when
            // build returns, already sees them.
            scaler->UI_SCALE_MODE = GetParam().mode;
            scaler->referenceResolution = reference;
        }).instantiate();
        return *scaler;
    }
    std::unique_ptr<eng::Engine> engine;
    // Borrowed pointer to the panel, null until build runs.
    eng::GameObject* child = nullptr;
};

TEST_P(ScalerPass, PlacesByTheScreenRatiosAndScalesByTheModesRatio) {
    const ScalerCase c = GetParam();
    const VucanvasScaler& scaler = build(REFERENCE);
    const float w = static_cast<float>(c.width) / REFERENCE.x;
    const float h = static_cast<float>(c.height) / REFERENCE.y;
    EXPECT_FLOAT_EQ(scaler.wmult, w);
    EXPECT_FLOAT_EQ(scaler.hmult, h);
    const eng::RectTransform& rect = eng::rectOf(*child);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, CHILD_AT.x * w);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, CHILD_AT.y * h);
    EXPECT_NEAR(child->transform.localScale.x, c.expectedScale.x, 1e-5f);
    EXPECT_NEAR(child->transform.localScale.y, c.expectedScale.y, 1e-5f);
    // Only x and y take the ratios; depth keeps its built value.
    EXPECT_FLOAT_EQ(child->transform.localScale.z, CHILD_SCALE);
    // The size recorded uses the scale from before the pass, (200, 80) * 0.5 = (100, 40), whatever
    // the screen or mode.
    EXPECT_EQ(scaler.sizeDelta, CHILD_SIZE * CHILD_SCALE);
}

// 800x600 against 1280x720: width ratio 0.625, height ratio 0.8333; 1920x1080: 1.5 both.
constexpr float W800 = 800.0f / 1280.0f, H600 = 600.0f / 720.0f;
// At 540x960 the width ratio is 0.4219 and the height ratio 1.3333, so one axis shrinks while the
// other grows. Stretch and matchWidthHeight expect equal results.
INSTANTIATE_TEST_SUITE_P(
    ModesAndScreens, ScalerPass,
    ::testing::Values(
        ScalerCase{Mode::MatchWidth, 800, 600, eng::Vec2(W800) * CHILD_SCALE},
        ScalerCase{Mode::MatchHeight, 800, 600, eng::Vec2(H600) * CHILD_SCALE},
        ScalerCase{Mode::Stretch, 800, 600, eng::Vec2(W800, H600) * CHILD_SCALE},
        ScalerCase{Mode::matchWidthHeight, 800, 600, eng::Vec2(W800, H600) * CHILD_SCALE},
        ScalerCase{Mode::MatchWidth, 540, 960, eng::Vec2(540.0f / 1280) * CHILD_SCALE},
        ScalerCase{Mode::MatchHeight, 540, 960, eng::Vec2(960.0f / 720) * CHILD_SCALE},
        ScalerCase{Mode::Stretch, 540, 960, eng::Vec2(540.0f / 1280, 960.0f / 720) * CHILD_SCALE},
        ScalerCase{Mode::matchWidthHeight, 540, 960,
                   eng::Vec2(540.0f / 1280, 960.0f / 720) * CHILD_SCALE}),
    case_names::ByCaseName{});

// Only the width is zero here: one missing side is enough to skip the pass on both axes, in every
// listed mode.
TEST_P(ScalerPass, WithoutAReferenceResolutionLeavesTheChildrenAsBuilt) {
    build(eng::Vec2(0, 720));
    EXPECT_EQ(eng::rectOf(*child).anchoredPosition, CHILD_AT);
    EXPECT_EQ(child->transform.localScale, eng::Vec3(CHILD_SCALE));
}

}  // namespace
}  // namespace tr
