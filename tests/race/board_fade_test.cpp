// The boards over the road never show through the read-outs or the see-through route map:
// through a whole race (start, checkpoints, finish) at a landscape and a portrait screen, a
// board well inside the read-out strip or the map, as the camera shows it, is faded once it has
// had time to fade, and a board clear of both is whole.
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

    // Every board that fades behind the interface, shown now.
    std::vector<BoardFade*> shownBoards() {
        std::vector<BoardFade*> out;
        for (eng::Component* c : engine.world().components())
            if (auto* b = dynamic_cast<BoardFade*>(c); b && b->gameObject().activeInHierarchy())
                out.push_back(b);
        return out;
    }

    // The board's box on the screen, from its mesh's corners in front of the camera.
    static bool boxOf(const BoardFade& board, int width, int height, eng::Rect& out) {
        const auto* r = board.getComponent<eng::MeshRenderer>();
        const eng::Camera* camera = eng::Camera::main();
        if (!r || !r->mesh || !camera) return false;
        const eng::Mat4 world = board.transform().worldMatrix();
        const eng::Vec3 lo = r->mesh->boundsMin, hi = r->mesh->boundsMax;
        eng::Vec2 low(1e9f), high(-1e9f);
        bool seen = false;
        for (int c = 0; c < 8; ++c) {
            const eng::Vec3 corner(world * eng::Vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y,
                                                     c & 4 ? hi.z : lo.z, 1));
            eng::Vec2 p;
            if (!camera->worldToScreen(corner, width, height, p)) continue;
            low = glm::min(low, p);
            high = glm::max(high, p);
            seen = true;
        }
        out = {low.x, low.y, high.x - low.x, high.y - low.y};
        return seen;
    }

    // How far two boxes overlap, the lesser of the two ways (0 when apart).
    static float overlap(const eng::Rect& a, const eng::Rect& b) {
        const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
        const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
        return std::max(0.0f, std::min(w, h));
    }

    // The interface boxes a board must not show through: the read-out strip and the map.
    std::vector<eng::Rect> interfaceBoxes() {
        std::vector<eng::Rect> out;
        for (const char* name : {"ReadOuts", "Map_1"})
            for (const auto& layer : race().gamePlayCanvases) {
                eng::GameObject* o = layer ? layer->findDeep(name) : nullptr;
                if (o && o->activeInHierarchy()) out.push_back(eng::rectOf(*o).screenRect());
            }
        return out;
    }
};

TEST_P(BoardFadeTest, ABoardBehindTheInterfaceFadesAndComesBackOnceClear) {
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
            eng::Rect box;
            float most = 0;
            if (boxOf(*b, c.width, c.height, box))
                for (const eng::Rect& ui : interfaceBoxes())
                    most = std::max(most, overlap(box, ui));
            // Well inside, or wholly clear; the edge in between is the component's to judge.
            const float well = 0.05f * static_cast<float>(c.height);
            int& n = run[b];
            if (most > well)
                n = std::max(n, 0) + 1;
            else if (most == 0)
                n = std::min(n, 0) - 1;
            else
                n = 0;
            const float a = r->material->color.a;
            if (n >= FADE_FRAMES) {
                ++behindFrames;
                EXPECT_LE(a, BoardFade::BEHIND_ALPHA + 1e-4f)
                    << "frame " << eng::Time::frameCount << ": " << b->gameObject().name
                    << " shows through the interface";
            }
            if (n <= -FADE_FRAMES) {
                EXPECT_FLOAT_EQ(a, 1) << "frame " << eng::Time::frameCount << ": "
                                      << b->gameObject().name << " stays faded in the clear";
            }
        }
    }
    EXPECT_GT(behindFrames, 0) << "no board passed behind the interface";
}

INSTANTIATE_TEST_SUITE_P(Races, BoardFadeTest,
                         ::testing::Values(FadeCase{1280, 720, GameType::Rally},
                                           FadeCase{540, 960, GameType::Rally},
                                           FadeCase{1280, 720, GameType::KnockOut},
                                           FadeCase{540, 960, GameType::KnockOut}),
                         case_names::ByCaseName{});

}  // namespace
}  // namespace tr::test
