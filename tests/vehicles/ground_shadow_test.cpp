// Jumps read at a glance: the shadow keeps to the road under a rising carrier, shrinking and
// fading with the height, and the camera mount cancels part of the rise and draws back.
#include "vehicles/ground_shadow.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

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

// However the carrier and what carries it stand (a thrown car rolls and its throw scales its
// parent), the shadow lies on the road right under the point it hangs from.
struct CarrierCase {
    const char* name;
    friend void PrintTo(const CarrierCase& c, std::ostream* os) { *os << c.name; }
    std::function<void(eng::GameObject& field, eng::GameObject& carrier, eng::GameObject& shadow)>
        place;
};

class ShadowUnderACarrier : public GroundShadowTest,
                            public ::testing::WithParamInterface<CarrierCase> {};

TEST_P(ShadowUnderACarrier, LiesOnTheRoadUnderItsHangingPoint) {
    eng::GameObject& field = eng::createObject("Field");
    eng::GameObject& carrier = eng::createObject("Car", &field);
    carrier.transform.localPosition = {1.5f, 0, 40};
    eng::GameObject& shadow = eng::createObject("Shadow", &carrier);
    shadow.addComponent<GroundShadow>();
    GetParam().place(field, carrier, shadow);
    for (int i = 0; i < 3; ++i) engine.step();
    // The shadow's world x and z stay those of the point its parent first hung it from.
    const eng::Vec3 at = shadow.transform.position();
    const eng::Vec3 hung = carrier.transform.transformPoint(
        {shadow.transform.localPosition.x, 0, shadow.transform.localPosition.z});
    EXPECT_NEAR(at.y, GroundShadow::GROUND_LIFT, 1e-4f);
    EXPECT_NEAR(at.x, hung.x, 1e-3f);
    EXPECT_NEAR(at.z, hung.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShadowUnderACarrier,
    ::testing::Values(
        CarrierCase{"OnTheRoad", [](eng::GameObject&, eng::GameObject&, eng::GameObject&) {}},
        CarrierCase{"HighInAJump", [](eng::GameObject&, eng::GameObject& c,
                                      eng::GameObject&) { c.transform.localPosition.y = 4; }},
        CarrierCase{"UnderARaisedField",
                    [](eng::GameObject& f, eng::GameObject&, eng::GameObject&) {
                        f.transform.localPosition = {-2, 3, 7};
                    }},
        CarrierCase{"UnderAScaledField",
                    [](eng::GameObject& f, eng::GameObject& c, eng::GameObject&) {
                        f.transform.localScale = eng::Vec3(1.5f);
                        c.transform.localPosition.y = 2;
                    }},
        CarrierCase{"UnderACarrierTurnedOnTheRoad",
                    [](eng::GameObject&, eng::GameObject& c, eng::GameObject& s) {
                        c.transform.localRotation = eng::angleAxis(40, {0, 1, 0});
                        s.transform.localPosition.x = 0.8f;
                    }},
        CarrierCase{"HungOffTheCarriersMiddle",
                    [](eng::GameObject&, eng::GameObject& c, eng::GameObject& s) {
                        c.transform.localPosition.y = 1;
                        s.transform.localPosition = {0.6f, 0, -0.4f};
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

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
