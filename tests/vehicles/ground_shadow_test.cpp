// Jumps read at a glance: the shadow keeps to the road under a rising carrier, shrinking and
// fading with the height, and the camera mount cancels part of the rise and draws back.
#include "vehicles/ground_shadow.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render.h"
#include "vehicles/camera_mount.h"

namespace tr::testing {
namespace {

class GroundShadowTest : public ::testing::Test {
  protected:
    eng::Engine engine;
};

TEST_F(GroundShadowTest, TheShadowStaysOnTheRoadAndShrinksAndFadesAsTheCarrierRises) {
    eng::GameObject& carrier = eng::createObject("Bike");
    eng::GameObject& shadow = eng::createObject("Shadow", &carrier);
    shadow.transform.localScale = eng::Vec3(2);
    auto& r = shadow.addComponent<eng::MeshRenderer>();
    r.material = eng::makeMaterial("shadow", eng::Color(0, 0, 0, 0.5f));
    shadow.addComponent<GroundShadow>();
    engine.step();
    EXPECT_FLOAT_EQ(shadow.transform.position().y, GroundShadow::GROUND_LIFT);
    EXPECT_FLOAT_EQ(shadow.transform.localScale.x, 2);
    carrier.transform.localPosition.y = GroundShadow::FULL_HEIGHT;
    engine.step();
    EXPECT_NEAR(shadow.transform.position().y, GroundShadow::GROUND_LIFT, 1e-5f);
    EXPECT_FLOAT_EQ(shadow.transform.localScale.x, 2 * GroundShadow::SMALLEST);
    EXPECT_FLOAT_EQ(r.material->color.a, 0.5f * GroundShadow::FAINTEST);
    // Landing brings it back to full size and strength.
    carrier.transform.localPosition.y = 0;
    engine.step();
    EXPECT_FLOAT_EQ(shadow.transform.localScale.x, 2);
    EXPECT_FLOAT_EQ(r.material->color.a, 0.5f);
}

TEST_F(GroundShadowTest, TheCameraRisesWithOnlyAShareOfAJumpAndDrawsBack) {
    eng::GameObject& bike = eng::createObject("Bike");
    eng::GameObject& mount = eng::createObject("CameraParent", &bike);
    mount.transform.localPosition.y = 1;
    mount.addComponent<CameraMount>();
    engine.step();
    bike.transform.localPosition.y = 8;
    engine.step();
    EXPECT_FLOAT_EQ(mount.transform.position().y, 1 + 8 * CameraMount::RISE_SHARE);
    EXPECT_FLOAT_EQ(mount.transform.position().z, -8 * CameraMount::PULL_BACK);
    bike.transform.localPosition.y = 0;
    engine.step();
    EXPECT_FLOAT_EQ(mount.transform.position().y, 1);
    EXPECT_FLOAT_EQ(mount.transform.position().z, 0);
}

}  // namespace
}  // namespace tr::testing
