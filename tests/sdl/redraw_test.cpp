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

using eng::gl::PixelBox;
using eng::gl::RedrawPolicy;
using Draw = RedrawPolicy::Draw;

constexpr double INTERVAL = 1.0 / RedrawPolicy::DECORATIVE_FPS;
// Where the decorative motion stood in the drawing before the last, in the last, and where it
// stands a little later.
constexpr PixelBox STOOD_BEFORE{90, 110, 190, 210};
constexpr PixelBox STOOD{100, 100, 200, 220};
constexpr PixelBox STANDS{140, 90, 260, 210};

struct RedrawCase {
    const char* name;
    RedrawPolicy::Frame frame;
    double secondsLater;
    Draw draw;
    PixelBox region;
    friend void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.name; }
};

std::string caseName(const RedrawCase& c) {
    return c.name;
}

class Redraw : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(Redraw, FollowsWhatChangedSinceTheLastDrawing) {
    const RedrawCase& c = GetParam();
    RedrawPolicy policy(true);
    policy.drawn({0, 10, STOOD_BEFORE}, 5.0 - INTERVAL);
    policy.drawn({1, 10, STOOD}, 5.0);
    const RedrawPolicy::Decision d = policy.decide(c.frame, 5.0 + c.secondsLater);
    EXPECT_EQ(d.draw, c.draw);
    if (c.draw == Draw::Region) {
        EXPECT_EQ(d.region, c.region);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Redraw,
    ::testing::Values(
        RedrawCase{"unchanged_is_skipped", {1, 10, STOOD}, 1.0, Draw::Nothing, {}},
        RedrawCase{
            "a_steady_change_is_drawn_whole_at_once", {2, 11, STOOD}, 0.001, Draw::Whole, {}},
        RedrawCase{"a_steady_change_beside_moving_decoration_does_not_wait",
                   {3, 11, STANDS},
                   INTERVAL * 0.5,
                   Draw::Whole,
                   {}},
        RedrawCase{"decorative_motion_waits", {2, 10, STANDS}, INTERVAL * 0.5, Draw::Nothing, {}},
        RedrawCase{"decorative_motion_after_the_interval_draws_where_it_was_and_is",
                   {2, 10, STANDS},
                   INTERVAL,
                   Draw::Region,
                   {90, 90, 260, 220}},
        RedrawCase{
            "decorative_motion_long_after", {2, 10, STANDS}, 3.0, Draw::Region, {90, 90, 260, 220}},
        RedrawCase{"decoration_gone_from_view_clears_where_it_stood",
                   {2, 10, {}},
                   INTERVAL,
                   Draw::Region,
                   {90, 100, 200, 220}}),
    case_names::ByCaseName());

TEST(RedrawPolicyTest, TheFirstFrameIsAlwaysDrawnWhole) {
    RedrawPolicy policy(true);
    EXPECT_EQ(policy.decide({0, 0, STANDS}, 0).draw, Draw::Whole);
}

// A key pressed in the frame after a decorative drawing is drawn in that frame, whole; and
// the drawing after it is whole too, since the other buffer still shows the screen before.
TEST(RedrawPolicyTest, InputRightAfterADecorativeDrawingAnswersInItsFrame) {
    RedrawPolicy policy(true);
    policy.drawn({0, 10, STOOD_BEFORE}, 0);
    policy.drawn({1, 10, STOOD}, INTERVAL);
    const RedrawPolicy::Frame turned{2, 10, STANDS};
    ASSERT_EQ(policy.decide(turned, 2 * INTERVAL).draw, Draw::Region);
    policy.drawn(turned, 2 * INTERVAL);
    const double pressed = 2 * INTERVAL + 1.0 / 60;
    EXPECT_EQ(policy.decide({3, 11, STANDS}, pressed).draw, Draw::Whole);
    policy.drawn({3, 11, STANDS}, pressed);
    EXPECT_EQ(policy.decide({4, 11, STOOD}, pressed + INTERVAL).draw, Draw::Whole);
    policy.drawn({4, 11, STOOD}, pressed + INTERVAL);
    EXPECT_EQ(policy.decide({5, 11, STANDS}, pressed + 2 * INTERVAL).draw, Draw::Region);
}

TEST(RedrawPolicyTest, MotionWithNoBoxInAnyBufferIsDrawnWhole) {
    RedrawPolicy policy(true);
    policy.drawn({0, 10, {}}, 0);
    policy.drawn({1, 10, {}}, 1.0);
    EXPECT_EQ(policy.decide({2, 10, {}}, 2.0).draw, Draw::Whole);
}

// Where the window's buffers may not keep their pixels, motion is drawn whole at its rate.
TEST(RedrawPolicyTest, WithoutKeptPixelsDecorativeMotionIsDrawnWhole) {
    RedrawPolicy policy(false);
    policy.drawn({0, 10, STOOD_BEFORE}, 0);
    policy.drawn({1, 10, STOOD}, INTERVAL);
    EXPECT_EQ(policy.decide({2, 10, STANDS}, INTERVAL * 1.5).draw, Draw::Nothing);
    EXPECT_EQ(policy.decide({2, 10, STANDS}, INTERVAL * 2).draw, Draw::Whole);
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
    eng::gl::SceneRenderer::Hashes prepare() {
        return renderer.prepare(engine.world(), WIDTH, HEIGHT);
    }
    static constexpr int WIDTH = 640, HEIGHT = 360;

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

TEST_F(SteadyHash, TheMovingBoxHoldsTheDecorativeObjectAndNotTheRest) {
    prepare();
    const PixelBox box = renderer.movingBox();
    ASSERT_FALSE(box.empty());
    // The decorative part stands right of the middle, the steady box left of it.
    EXPECT_GT(box.x0, WIDTH / 2);
    EXPECT_LE(box.x1, WIDTH);
    EXPECT_GT(box.y0, 0);
    EXPECT_LT(box.y1, HEIGHT);
}

TEST_F(SteadyHash, TheMovingBoxFollowsTheDecorativeObject) {
    prepare();
    const PixelBox before = renderer.movingBox();
    part->transform.localPosition.x += 1;
    prepare();
    EXPECT_GT(renderer.movingBox().x0, before.x0);
}

TEST_F(SteadyHash, ADecorativeObjectAroundTheEyeMovesTheWholeWindow) {
    part->transform.localPosition = {0, 1, -8};
    part->transform.localScale = eng::Vec3(20);
    prepare();
    EXPECT_EQ(renderer.movingBox(), (PixelBox{0, 0, WIDTH, HEIGHT}));
}

TEST_F(SteadyHash, WithoutDecorationNothingMoves) {
    turning->getComponent<eng::DecorativeMotion>()->enabled = false;
    prepare();
    EXPECT_TRUE(renderer.movingBox().empty());
}

}  // namespace
#endif
