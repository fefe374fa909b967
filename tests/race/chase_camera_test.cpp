// The chase camera through a jump, as the player sees it: at every window shape the bike and
// its rider stay on the screen and below the read-outs from take-off to landing, the bike still
// rises on the screen so the jump reads, and the camera is back where it was once it lands.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "../case_names.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "race_fixture.h"

namespace tr::test {
namespace {

struct Screen {
    int width, height;
};
std::string caseName(const Screen& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}
void PrintTo(const Screen& s, std::ostream* os) {
    *os << caseName(s);
}

// The part of the screen something covers, in pixels from the bottom left.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool seen = true;
};

class ChaseCamera : public RaceScene, public ::testing::WithParamInterface<Screen> {
  protected:
    // A jump peaks 40 frames after take-off and lands 41 frames later.
    static constexpr int JUMP_FRAMES = 81;
    static constexpr int SETTLE_FRAMES = 5;
    // At the peak the bike stands at least this share of the screen's height above where it
    // rides, so the player sees it leave the road.
    static constexpr float RISE_ON_SCREEN = 0.05f;

    void SetUp() override { prepareRaceWorld(true, false); }

    // The screen box of every mesh of the bike and its rider (the shadow and effects aside).
    Box bikeOnScreen() {
        Box box;
        const eng::Camera* camera = eng::Camera::main();
        const eng::GameObject* rider = bike().gameObject().findDeep("RiderRoot");
        if (!camera || !rider) return {0, 0, 0, 0, false};
        addMeshes(*rider, *camera, box);
        return box;
    }

    void addMeshes(const eng::GameObject& obj, const eng::Camera& camera, Box& box) {
        if (!obj.activeSelf()) return;
        if (const auto* r = obj.getComponent<eng::MeshRenderer>(); r && r->mesh) {
            const eng::Mat4 world = obj.transform.worldMatrix();
            const eng::Vec3 lo = r->mesh->boundsMin, hi = r->mesh->boundsMax;
            for (int c = 0; c < 8; ++c) {
                const eng::Vec3 corner(world * eng::Vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y,
                                                         c & 4 ? hi.z : lo.z, 1));
                eng::Vec2 p;
                if (!camera.worldToScreen(corner, GetParam().width, GetParam().height, p)) {
                    box.seen = false;
                    continue;
                }
                box.x0 = std::min(box.x0, p.x);
                box.y0 = std::min(box.y0, p.y);
                box.x1 = std::max(box.x1, p.x);
                box.y1 = std::max(box.y1, p.y);
            }
        }
        for (const eng::GameObject* c : obj.children()) addMeshes(*c, camera, box);
    }

    float readOutsBottom() {
        eng::GameObject* strip =
            bike().readOutLayer ? bike().readOutLayer->findDeep("ReadOuts") : nullptr;
        return strip ? eng::rectOf(*strip).screenRect().y : -1;
    }
};

TEST_P(ChaseCamera, AJumpKeepsTheBikeOnTheScreenAndBelowTheReadOuts) {
    const Screen s = GetParam();
    loadRace(GameType::Rally, 1);
    resize(s.width, s.height);
    frames(10);
    ASSERT_EQ(eng::Input::screenHeight(), s.height);
    race().setUp({.raceStatus = RaceStatus::Running});
    const eng::Vec3 restCamera = race().transform().position() - bike().transform().position();
    const Box rest = bikeOnScreen();
    ASSERT_TRUE(rest.seen);
    const float band = readOutsBottom();
    ASSERT_GT(band, 0);
    bike().jump();
    float highest = rest.y0;
    for (int frame = 1; frame <= JUMP_FRAMES; ++frame) {
        frames(1);
        const Box b = bikeOnScreen();
        ASSERT_TRUE(b.seen) << "frame " << frame << " of the jump: part of the bike is behind the "
                            << "camera";
        EXPECT_GE(b.x0, 0) << "frame " << frame;
        EXPECT_LE(b.x1, static_cast<float>(s.width)) << "frame " << frame;
        EXPECT_GE(b.y0, 0) << "frame " << frame << ": the wheels leave the screen's bottom";
        EXPECT_LT(b.y1, band) << "frame " << frame << ": the rider reaches the read-outs (top "
                              << b.y1 << ", read-outs from " << band << ")";
        highest = std::max(highest, b.y0);
    }
    EXPECT_GT(highest - rest.y0, RISE_ON_SCREEN * static_cast<float>(s.height))
        << "the bike hardly leaves the road on the screen";
    frames(SETTLE_FRAMES);
    ASSERT_EQ(bike().transform().position().y, 0);
    const eng::Vec3 camera = race().transform().position() - bike().transform().position();
    EXPECT_NEAR(camera.y, restCamera.y, 1e-4f);
    EXPECT_NEAR(camera.z, restCamera.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ChaseCamera,
                         ::testing::Values(Screen{1280, 720}, Screen{800, 600}, Screen{540, 960}),
                         case_names::ByCaseName{});

}  // namespace
}  // namespace tr::test
