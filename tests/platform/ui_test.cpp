// Interface layout: anchors, pivots, the canvas's screen match and scaled parents.
#include "platform/ui.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace {

struct Layout : ::testing::Test {
    // Has to precede canvas, whose initialiser already creates an object in this engine's world.
    eng::Engine engine;  // headless: a 1280 × 720 screen, the canvas's reference size
    eng::GameObject& canvas = make("Canvas", nullptr);
    Layout() { canvas.addComponent<eng::Canvas>(); }

    eng::GameObject& make(const std::string& name, eng::GameObject* parent) {
        auto& o = engine.world().create(name, parent);
        eng::rectOf(o);
        return o;
    }
};

TEST_F(Layout, AnchorsPivotsAndPositionsPlaceTheRectangle) {
    auto& panel = make("Panel", &canvas);
    auto& rt = eng::rectOf(panel);
    rt.setAnchor({1, 0});  // bottom-right corner
    rt.pivot = {1, 0};
    rt.anchoredPosition = {-20, 10};
    rt.sizeDelta = {200, 100};
    engine.step();
    const eng::Rect r = rt.screenRect();
    // The anchor lies at x = 1280 and the offset puts the pivot at 1260. With the pivot on the
    // right edge, the left edge is 1260 - 200 = 1060.
    EXPECT_FLOAT_EQ(r.x, 1280 - 20 - 200);
    EXPECT_FLOAT_EQ(r.y, 10);
    EXPECT_FLOAT_EQ(r.w, 200);
    EXPECT_FLOAT_EQ(r.h, 100);
}

TEST_F(Layout, AScaledParentScalesItsChildrenAndTheirText) {
    auto& popup = make("Popup", &canvas);
    eng::rectOf(popup).sizeDelta = {400, 200};
    auto& label = make("Label", &popup);
    auto& rt = eng::rectOf(label);
    rt.anchoredPosition = {0, 50};
    rt.sizeDelta = {300, 40};
    const std::pair<float, float> cases[] = {{1, 1}, {0.5f, 0.5f}, {0, 0}};
    for (auto [scale, expected] : cases) {
        // No frame runs between this change and the reads below, so the rectangle must follow the
        // new scale at once. At 0.5 the label is 150 wide and its centre lies at 360 + 25 = 385;
        // at 0 its size vanishes and the centre falls back to 360.
        popup.transform.localScale = eng::Vec3(scale);
        const eng::Rect r = rt.screenRect();
        EXPECT_FLOAT_EQ(r.w, 300 * expected) << scale;
        EXPECT_FLOAT_EQ(r.y + r.h / 2, 360 + 50 * expected) << scale;  // offset shrinks too
        EXPECT_FLOAT_EQ(rt.scaleInCanvas(), expected) << scale;
    }
}

}  // namespace
