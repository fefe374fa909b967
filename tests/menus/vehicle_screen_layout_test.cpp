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
#include "platform/render.h"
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

// The bike on show turns on its stand: at every angle of a whole turn no part of it (its box
// as the camera sees it) lies under the video offer, where the offer shows whenever a locked
// bike is on show.
TEST_P(VehicleScreenLayout, TheVideoOfferNeverCoversTheTurningBike) {
    const WindowCase c = GetParam();
    eng::GameObject* offer = eng::findObject("VehicleCanvas")->findDeep("WatchVideo");
    eng::GameObject* stage = eng::findObject("Turntable");
    const eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(camera, nullptr);
    const eng::Rect button = eng::rectOf(*offer).screenRect();
    const auto parts = stage->getComponentsInChildren<eng::MeshRenderer>();
    ASSERT_GE(parts.size(), 4u) << "body, rider, wheels";
    constexpr int STEPS = 36;
    for (int step = 0; step < STEPS; ++step) {
        const float yaw = 360.0f * static_cast<float>(step) / STEPS;
        stage->transform.setLocalEulerAngles({0, yaw, 0});
        for (const eng::MeshRenderer* part : parts) {
            const eng::Vec3 lo = part->mesh->boundsMin, hi = part->mesh->boundsMax;
            eng::Vec2 min(1e9f), max(-1e9f);
            for (int corner = 0; corner < 8; ++corner) {
                const eng::Vec3 local(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                      corner & 4 ? hi.z : lo.z);
                eng::Vec2 at;
                ASSERT_TRUE(camera->worldToScreen(part->transform().transformPoint(local), c.width,
                                                  c.height, at));
                min = glm::min(min, at);
                max = glm::max(max, at);
            }
            const eng::Rect seen{min.x, min.y, max.x - min.x, max.y - min.y};
            EXPECT_FALSE(overlap(button, seen))
                << part->gameObject().name << " under the offer at " << yaw << " degrees";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, VehicleScreenLayout,
                         ::testing::Values(WindowCase{800, 600}, WindowCase{1280, 720},
                                           WindowCase{1920, 1080}, WindowCase{540, 960}),
                         case_names::ByCaseName());

}  // namespace
}  // namespace tr
