// Nothing moves behind the pause screen, wherever the race stood when paused: the frame the
// scene would draw hashes the same from one frame to the next, so the unchanged-frame skip
// leaves the paused race undrawn. Built only with the windowed backend; no GL context is
// needed (nothing is drawn).
#ifdef THROTTLE_WINDOWED
#include <gtest/gtest.h>

#include "../case_names.h"
#include "../race/race_fixture.h"
#include "../support/scripted_pointer.h"
#include "platform/sdl/pipeline.h"
#include "platform/sdl/scene_renderer.h"

namespace tr::test {
namespace {

using case_names::caseName;

constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr int MAX_COUNTDOWN_FRAMES = 600;
// Past the pause screen's own spring-in.
constexpr float SETTLE_SECONDS = 2;
constexpr int WATCHED_FRAMES = 5;

struct PausedAt {
    const char* name;
    friend void PrintTo(const PausedAt& c, std::ostream* os) { *os << c.name; }
    bool computerRider;  // riding at speed, or standing at the start line
    float secondsBeforePause;
};

class PausedRaceRedraw : public RaceScene, public ::testing::WithParamInterface<PausedAt> {
  protected:
    eng::gl::SceneRenderer::Hashes prepare() {
        return renderer.prepare(engine.world(), WIDTH, HEIGHT);
    }
    eng::gl::Pipeline pipeline;
    eng::gl::SceneRenderer renderer{pipeline};
};

TEST_P(PausedRaceRedraw, ThePausedRaceGivesTheSameFrameEveryFrame) {
    prepareRaceWorld(true, GetParam().computerRider);
    loadRace(GameType::Rally, 1);
    for (int i = 0; i < MAX_COUNTDOWN_FRAMES && race().raceStatus != RaceStatus::Running; ++i)
        frames(1);
    seconds(GetParam().secondsBeforePause);
    test_support::playFromNextFrame(engine, "1 press Escape\n2 release Escape\n");
    frames(3);
    ASSERT_EQ(race().isPaused, 1);
    seconds(SETTLE_SECONDS);
    const auto before = prepare();
    frames(WATCHED_FRAMES);
    const auto after = prepare();
    EXPECT_EQ(after.full, before.full);
}

INSTANTIATE_TEST_SUITE_P(Races, PausedRaceRedraw,
                         ::testing::Values(PausedAt{"AtTheStartLine", false, 1},
                                           PausedAt{"AtSpeed", true, 20}),
                         case_names::ByCaseName());

}  // namespace
}  // namespace tr::test
#endif
