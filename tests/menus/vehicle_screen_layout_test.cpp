// The vehicle screen at the window shapes a player uses: every element inside the window, no
// two top-level elements overlapping, and every text narrower than its box, for the longest
// texts the screen shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../case_names.h"
#include "menus/shop.h"
#include "menus/vehicle_selection.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "scenes/registry.h"

namespace tr {
namespace {

// Bold glyphs of the interface font average at most this share of the font size in width.
constexpr float GLYPH_WIDTH_SHARE = 0.62f;

struct WindowCase {
    int width, height;
};

std::string caseName(const WindowCase& c) {
    return "Window" + case_names::number(c.width) + "x" + case_names::number(c.height);
}
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << caseName(c);
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class VehicleScreenLayout : public ::testing::TestWithParam<WindowCase> {
  protected:
    void SetUp() override {
        eng::SavedStore::deleteAll();
        eng::Scenes::clearRegistry();
        scenes::registerAllScenes();
        const WindowCase c = GetParam();
        engine = std::make_unique<eng::Engine>(
            eng::EngineConfig{}, std::make_unique<eng::HeadlessBackend>(c.width, c.height));
        // The longest texts: the dearest bike refused for want of coins, its price on the
        // button, and the largest balance a saved int holds.
        engine->loadNow("VehicleSelection");
        engine->runFrames(2);
        VehicleSelection::agent->show(8);
        VehicleSelection::agent->pressAction();
        eng::SavedStore::setInt(keys::TOTAL_COINS, 2147483647);
        Shop::agent->refresh();
        engine->step();
    }

    std::vector<eng::GameObject*> topLevel() const {
        return eng::findObject("VehicleCanvas")->children();
    }

    std::unique_ptr<eng::Engine> engine;
};

TEST_P(VehicleScreenLayout, EveryElementIsInsideTheWindowAndNoneOverlap) {
    const WindowCase c = GetParam();
    const auto elements = topLevel();
    ASSERT_GT(elements.size(), 20u);
    for (size_t i = 0; i < elements.size(); ++i) {
        const eng::Rect r = eng::rectOf(*elements[i]).screenRect();
        EXPECT_GE(r.x, 0) << elements[i]->name;
        EXPECT_GE(r.y, 0) << elements[i]->name;
        EXPECT_LE(r.x + r.w, static_cast<float>(c.width)) << elements[i]->name;
        EXPECT_LE(r.y + r.h, static_cast<float>(c.height)) << elements[i]->name;
        for (size_t j = i + 1; j < elements.size(); ++j)
            EXPECT_FALSE(overlap(r, eng::rectOf(*elements[j]).screenRect()))
                << elements[i]->name << " and " << elements[j]->name;
    }
}

TEST_P(VehicleScreenLayout, EveryTextFitsItsBox) {
    const float scale =
        eng::findObject("VehicleCanvas")->getComponent<eng::Canvas>()->scaleFactor();
    EXPECT_EQ(eng::findObject("BikeStatus")->getComponent<eng::Label>()->text,
              VehicleSelection::tooFewText(bikeModel(8)->price));
    std::vector<eng::Label*> labels;
    for (eng::GameObject* top : topLevel())
        for (eng::Label* l : top->getComponentsInChildren<eng::Label>()) labels.push_back(l);
    ASSERT_GT(labels.size(), 20u);
    for (eng::Label* l : labels) {
        const eng::Rect r = eng::rectOf(l->gameObject()).screenRect();
        const float textWidth = static_cast<float>(l->text.size()) *
                                static_cast<float>(l->fontSize) * GLYPH_WIDTH_SHARE * scale;
        EXPECT_LE(textWidth, r.w) << l->gameObject().name << ": " << l->text;
        EXPECT_LE(static_cast<float>(l->fontSize) * scale, r.h) << l->gameObject().name;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, VehicleScreenLayout,
                         ::testing::Values(WindowCase{800, 600}, WindowCase{1280, 720},
                                           WindowCase{1920, 1080}, WindowCase{540, 960}),
                         case_names::ByCaseName());

}  // namespace
}  // namespace tr
