// A paused race's only motion is the riders' pose clips, which play on under the pause
// screen: the scene's steady hash must hold still while the full hash moves, or the paused
// race is drawn whole every frame. Built only with the windowed backend; no GL context is
// needed (nothing is drawn).
#ifdef THROTTLE_WINDOWED
#include <gtest/gtest.h>

#include "../hud/race_ui_fixture.h"
#include "platform/sdl/pipeline.h"
#include "platform/sdl/scene_renderer.h"

namespace tr::test {
namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;
// Past the pause screen's own spring-in.
constexpr float SETTLE_SECONDS = 2;

class PausedRaceRedraw : public RaceUi {
  protected:
    eng::gl::SceneRenderer::Hashes prepare() {
        return renderer.prepare(engine.world(), WIDTH, HEIGHT);
    }
    eng::gl::Pipeline pipeline;
    eng::gl::SceneRenderer renderer{pipeline};
};

TEST_F(PausedRaceRedraw, ThePausedRaceMovesOnlyByDecorativeMotionInsideTheRidersBoxes) {
    startRace();
    seconds(1);
    play("1 press Escape\n2 release Escape\n");
    frames(3);
    ASSERT_EQ(race().isPaused, 1);
    seconds(SETTLE_SECONDS);
    const auto before = prepare();
    frames(5);
    const auto after = prepare();
    EXPECT_NE(after.full, before.full) << "the riders' clips play on";
    EXPECT_EQ(after.steady, before.steady) << "nothing but the riders moves";
    const eng::gl::PixelBox box = renderer.movingBox();
    ASSERT_FALSE(box.empty());
    EXPECT_LT((box.x1 - box.x0) * (box.y1 - box.y0), WIDTH * HEIGHT / 2)
        << "the riders' boxes are a part of the window, not the whole";
}

}  // namespace
}  // namespace tr::test
#endif
