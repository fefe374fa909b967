// Trigger entry/exit events and ray casts.
#include "platform/physics.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace {

class Counter : public eng::Component {
  public:
    int enters = 0, exits = 0;
    std::string lastOther;
    void OnTriggerEnter(eng::BoxCollider& other) override {
        ++enters;
        lastOther = other.gameObject().name;
    }
    void OnTriggerExit(eng::BoxCollider&) override { ++exits; }
};

struct TriggerTest : ::testing::Test {
    eng::Engine engine;
    eng::GameObject& bike = make("Bike", {0, 0, 0}, false);
    eng::GameObject& coin = make("Coin", {0, 0, 20}, true);
    Counter& bikeEvents = *bike.getComponent<Counter>();
    Counter& coinEvents = *coin.getComponent<Counter>();

    eng::GameObject& make(const std::string& name, eng::Vec3 at, bool trigger) {
        auto& o = engine.world().create(name);
        o.transform.localPosition = at;
        auto& c = o.addComponent<eng::BoxCollider>();
        c.size = {2, 2, 2};
        c.isTrigger = trigger;
        o.addComponent<Counter>();
        return o;
    }
};

TEST_F(TriggerTest, OneEntryWhileOverlappingAndOneExitAfter) {
    engine.step();
    for (float z : {20.0f, 10.0f, 1.5f, 0.5f, 0.0f, -0.5f}) {
        coin.transform.localPosition.z = z;
        engine.step();
    }
    EXPECT_EQ(bikeEvents.enters, 1);
    EXPECT_EQ(coinEvents.enters, 1);
    EXPECT_EQ(bikeEvents.lastOther, "Coin");
    EXPECT_EQ(bikeEvents.exits, 0);
    coin.transform.localPosition.z = -10;
    engine.step();
    engine.step();
    EXPECT_EQ(bikeEvents.exits, 1);
    EXPECT_EQ(coinEvents.exits, 1);
}

TEST_F(TriggerTest, DisabledCollidersAndSolidPairsRaiseNothing) {
    coin.getComponent<eng::BoxCollider>()->enabled = false;
    coin.transform.localPosition.z = 0;
    engine.runFrames(3);
    EXPECT_EQ(bikeEvents.enters, 0);
    coin.getComponent<eng::BoxCollider>()->enabled = true;
    coin.getComponent<eng::BoxCollider>()->isTrigger = false;  // two solid boxes
    engine.runFrames(3);
    EXPECT_EQ(bikeEvents.enters, 0);
}

TEST_F(TriggerTest, RayCastHitsTheNearestEnabledCollider) {
    auto& far = make("Far", {0, 0, 40}, false);
    struct Case {
        eng::Vec3 origin, dir;
        float length;
        const char* expect;
    };
    const Case cases[] = {
        {{0, 0, 5}, {0, 0, 1}, 100, "Coin"},
        {{0, 0, 5}, {0, 0, 1}, 10, nullptr},  // too short
        {{0, 0, 5}, {0, 0, -1}, 100, "Bike"},
        {{5, 0, 5}, {0, 0, 1}, 100, nullptr},  // beside everything
        {{0, 0, 30}, {0, 0, 1}, 100, "Far"},
    };
    for (const auto& c : cases) {
        auto hit = eng::Physics::raycast(c.origin, c.dir, c.length);
        if (!c.expect) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.expect;
        EXPECT_EQ(hit->collider->gameObject().name, c.expect);
    }
    coin.getComponent<eng::BoxCollider>()->enabled = false;
    auto hit = eng::Physics::raycast({0, 0, 5}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name, "Far");
    EXPECT_NEAR(hit->distance, 34, 1e-4);
    (void)far;
}

TEST_F(TriggerTest, BoundsFollowScaleAndRotation) {
    bike.transform.localScale = {1, 1, 3};
    bike.transform.setLocalEulerAngles({0, 90, 0});
    const eng::Bounds b = bike.getComponent<eng::BoxCollider>()->bounds();
    EXPECT_NEAR(b.size().x, 6, 1e-4);
    EXPECT_NEAR(b.size().z, 2, 1e-4);
}

}  // namespace
