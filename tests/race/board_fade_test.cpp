// The boards over the road never show through the read-outs: through a whole race (start,
// checkpoints, finish) at a landscape and a portrait screen, a board reaching into the read-out
// strip is faded once it has had time to fade, and a board clear of it is whole.
#include "race/board_fade.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../case_names.h"
#include "platform/input.h"
#include "platform/time.h"
#include "race_fixture.h"

namespace tr::test {
namespace {

struct FadeCase {
    int width, height;
    GameType gameType;
};
std::string caseName(const FadeCase& c) {
    return std::to_string(c.width) + "x" + std::to_string(c.height) + "_GameType" +
           std::to_string(static_cast<int>(c.gameType));
}
void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << caseName(c);
}

class BoardFadeTest : public RaceScene, public ::testing::WithParamInterface<FadeCase> {
  protected:
    // Frames a fade takes from whole to faded, and back.
    static constexpr int FADE_FRAMES = 6;
    static constexpr int RACE_FRAMES = 5000;

    void SetUp() override { prepareRaceWorld(true, true); }

    void resize(int width, int height) {
        auto script = std::make_shared<eng::InputScript>();
        std::string error;
        const std::string line = std::to_string(eng::Time::frameCount + 1) + " screen " +
                                 std::to_string(width) + " " + std::to_string(height) + "\n";
        ASSERT_TRUE(script->parse(line, error)) << error;
        engine.setInputScript(script);
    }

    // Every board that fades behind the read-outs, shown now.
    std::vector<BoardFade*> shownBoards() {
        std::vector<BoardFade*> out;
        for (eng::Component* c : engine.world().components())
            if (auto* b = dynamic_cast<BoardFade*>(c); b && b->gameObject().activeInHierarchy())
                out.push_back(b);
        return out;
    }
};

TEST_P(BoardFadeTest, ABoardBehindTheReadOutsFadesAndComesBackOnceClear) {
    const FadeCase& c = GetParam();
    loadRace(c.gameType, 1);
    resize(c.width, c.height);
    // How many frames in a row each board has been behind the strip (negative: clear of it).
    std::map<const BoardFade*, int> run;
    int behindFrames = 0;
    for (int frame = 0; frame < RACE_FRAMES && race().raceStatus != RaceStatus::Over; ++frame) {
        frames(1);
        for (BoardFade* b : shownBoards()) {
            const auto* r = b->getComponent<eng::MeshRenderer>();
            ASSERT_TRUE(r && r->material) << b->gameObject().name;
            const bool behind = b->behindReadOuts(c.width, c.height);
            int& n = run[b];
            n = behind ? std::max(n, 0) + 1 : std::min(n, 0) - 1;
            const float a = r->material->color.a;
            if (n >= FADE_FRAMES) {
                ++behindFrames;
                EXPECT_LE(a, BoardFade::BEHIND_ALPHA + 1e-4f)
                    << "frame " << eng::Time::frameCount << ": " << b->gameObject().name
                    << " shows through the read-outs";
            }
            if (n <= -FADE_FRAMES) {
                EXPECT_FLOAT_EQ(a, 1) << "frame " << eng::Time::frameCount << ": "
                                      << b->gameObject().name << " stays faded in the clear";
            }
        }
    }
    EXPECT_GT(behindFrames, 0) << "no board passed behind the read-outs";
}

INSTANTIATE_TEST_SUITE_P(Races, BoardFadeTest,
                         ::testing::Values(FadeCase{1280, 720, GameType::Rally},
                                           FadeCase{540, 960, GameType::Rally},
                                           FadeCase{1280, 720, GameType::KnockOut},
                                           FadeCase{540, 960, GameType::KnockOut}),
                         case_names::ByCaseName{});

}  // namespace
}  // namespace tr::test
