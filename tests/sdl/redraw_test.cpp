// When the window redraws: a frame like the one on screen is skipped, decorative motion
// alone waits for its slower rate, anything else is drawn at once; and the scene's steady
// hash ignores only where decorative things stand. Built only with the windowed backend;
// no GL context is needed (nothing is drawn).
#ifdef THROTTLE_WINDOWED
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../case_names.h"
#include "content/library.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/sdl/pipeline.h"
#include "platform/sdl/redraw_policy.h"
#include "platform/sdl/scene_renderer.h"

namespace {

using eng::gl::RedrawPolicy;

constexpr double INTERVAL = 1.0 / RedrawPolicy::DECORATIVE_FPS;

struct RedrawCase {
    const char* name;
    std::uint64_t full, steady;
    double secondsLater;
    bool drawn;
    friend void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.name; }
};

std::string caseName(const RedrawCase& c) {
    return c.name;
}

class Redraw : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(Redraw, FollowsWhatChangedSinceTheLastDrawing) {
    const RedrawCase& c = GetParam();
    RedrawPolicy policy;
    policy.drawn(1, 10, 5.0);
    EXPECT_EQ(policy.shouldDraw(c.full, c.steady, 5.0 + c.secondsLater), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Redraw,
    ::testing::Values(RedrawCase{"unchanged_is_skipped", 1, 10, 1.0, false},
                      RedrawCase{"a_steady_change_is_drawn_at_once", 2, 11, 0.001, true},
                      RedrawCase{"decorative_motion_waits", 2, 10, INTERVAL * 0.5, false},
                      RedrawCase{"decorative_motion_is_drawn_after_the_interval", 2, 10, INTERVAL,
                                 true},
                      RedrawCase{"decorative_motion_long_after", 2, 10, 3.0, true}),
    case_names::ByCaseName());

TEST(RedrawPolicyTest, TheFirstFrameIsAlwaysDrawn) {
    RedrawPolicy policy;
    EXPECT_TRUE(policy.shouldDraw(0, 0, 0));
}

// A camera looking at a steady box and a turning one marked decorative.
class SteadyHash : public ::testing::Test {
  protected:
    SteadyHash() {
        eng::GameObject& cam = eng::createObject("Camera");
        cam.transform.localPosition = {0, 1, -8};
        cam.addComponent<eng::Camera>();
        steady = &eng::createObject("Steady");
        steady->transform.localPosition = {-2, 0, 0};
        mesh(*steady);
        turning = &eng::createObject("Turning");
        turning->addComponent<eng::DecorativeMotion>();
        part = &eng::createObject("Part", turning);
        part->transform.localPosition = {2, 0, 0};
        mesh(*part);
    }
    static void mesh(eng::GameObject& obj) {
        auto& r = obj.addComponent<eng::MeshRenderer>();
        r.mesh = content::box();
        r.material = eng::makeMaterial("box", eng::Color::white());
    }
    eng::gl::SceneRenderer::Hashes prepare() { return renderer.prepare(engine.world(), 640, 360); }

    eng::Engine engine;
    eng::gl::Pipeline pipeline;
    eng::gl::SceneRenderer renderer{pipeline};
    eng::GameObject* steady = nullptr;
    eng::GameObject* turning = nullptr;
    eng::GameObject* part = nullptr;
};

TEST_F(SteadyHash, TurningADecorativeObjectChangesOnlyTheFullHash) {
    const auto before = prepare();
    turning->transform.rotate({0, 1, 0}, 10);
    const auto after = prepare();
    EXPECT_NE(after.full, before.full);
    EXPECT_EQ(after.steady, before.steady);
}

TEST_F(SteadyHash, MovingAnythingElseChangesBoth) {
    const auto before = prepare();
    steady->transform.localPosition.x += 0.5f;
    const auto after = prepare();
    EXPECT_NE(after.full, before.full);
    EXPECT_NE(after.steady, before.steady);
}

TEST_F(SteadyHash, ChangingADecorativeObjectsLookChangesBoth) {
    const auto before = prepare();
    part->getComponent<eng::MeshRenderer>()->material->color = eng::Color(1, 0, 0, 1);
    const auto after = prepare();
    EXPECT_NE(after.steady, before.steady) << "only where it stands is decorative";
}

}  // namespace
#endif
