// Race manager: the bends of the endless road (drawn by the world-bend controller), the bend
// warning boards and the sky scroll.
#include <vector>

#include "platform/log.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/map_manager.h"
#include "race/road_units.h"
#include "vehicles/player.h"

namespace tr {
namespace {

// Only the sign of the quotient matters in manageBends, not its size.
constexpr float PENDING_BEND_SPEED = 50;
constexpr float SKY_SCROLL = 1000;
constexpr float BEND_PUSH_RATE = 4;
constexpr float BEND_ANGLE_SPAN = 90;
// Scales a value of which setBend keeps only the sign.
constexpr float BEND_ANGLE_SCALE = 40;
constexpr float BEND_DOWN_AMOUNT = 0.01f;
constexpr float BOARD_LEAD = 100;
constexpr int BOARD_SPACING_UNIT = 25;
constexpr int BOARD_PAIR_UNIT = 50;
constexpr float BOARD_TURN_Y = 180;

}  // namespace

void GamePlay::writeBendController() {
    eng::WorldBendController* c = controller.get();
    if (!c) return;
    c->bendVertical = bendVertical;
    c->bendHorizontal = bendHorizontal;
    c->bendBias = bendBias;
}

void GamePlay::shiftSky(float dx) {
    if (skyMaterial) skyMaterial->mainTextureOffset.x += dx;
}

// The road is drawn curving to the side of the bend amount's sign (a left-hand bend below
// 0); the bike is pushed the other way, outward, so a rider who steers with the bend holds
// the line and one who rides straight on leaves the road on the outside.
void GamePlay::bendPlayerOutward(float direction, float v) {
    if (raceStatus != RaceStatus::Running || winFlag != 0 || player->maxSpeed <= 0) return;
    eng::Transform& t = player->transform();
    const eng::Vec3 from = t.position();
    const eng::Vec3 to = from + eng::Vec3(direction * handlingMultiplier, 0, 0);
    t.setPosition(
        eng::lerp(from, to, eng::Time::deltaTime * BEND_PUSH_RATE * v / player->maxSpeed));
}

void GamePlay::passBendIfDone(bool passed) {
    if (!passed) return;
    // Comes first so that the lines below pick up the start distance and bend it leaves behind.
    // Without a MapManager bend is still 0 here, so bendVertical becomes 0 and neither branch of
    // manageBends runs again.
    if (MapManager::agent) MapManager::agent->loadNextBend();
    bendBias = bendStartDistance - player->distance;
    bendVertical = bend;
}

void GamePlay::manageBends() {
    const float d = player->distance;
    const float v = player->speed.z;
    const float s = bendStartDistance;
    const float e = bendEndDistance;
    // A bend of no length (start and end at one path position) counts as passed at once.
    const float span = e - s;
    if (s - d > 0) {
        bendBias = s - d;
        writeBendController();
        return;
    }
    if (bend > 0) {
        bend = -v / PENDING_BEND_SPEED;
        if (bend < 0) bend = 0;
        shiftSky(v / SKY_SCROLL);
    } else if (bend == 0 && bendVertical > 0) {
        bendVertical = span > 0 ? (e - d) / span : -1;
        shiftSky(v / SKY_SCROLL);
        bendPlayerOutward(-1, v);
        passBendIfDone(bendVertical < 0);
    }
    if (bend < 0) {
        bend = v / PENDING_BEND_SPEED;
        if (bend > 0) bend = 0;
        shiftSky(-v / SKY_SCROLL);
    } else if (bend == 0 && bendVertical < 0) {
        bendVertical = span > 0 ? -(e - d) / span : 1;
        shiftSky(-v / SKY_SCROLL);
        bendPlayerOutward(1, v);
        passBendIfDone(bendVertical > 0);
    }
    writeBendController();
}

void GamePlay::setBend() {
    const float a = bendAngle;
    if (a < 0)
        bend = (a + BEND_ANGLE_SPAN) / BEND_ANGLE_SCALE;
    else if (a > 0)
        bend = (a - BEND_ANGLE_SPAN) / BEND_ANGLE_SCALE;
    // Only the direction survives: an angle of 30 gives -60 / 40 = -1.5 and so -1, while -30 gives
    // 1.5 and so 1.
    bend = bend > 0 ? 1.0f : -1.0f;
    // A straight chord (A = 0) keeps the last direction; its boards go on that bend's side
    // instead of standing in the middle of the road.
    const float x = bend > 0 ? SIGN_BOARD_X : -SIGN_BOARD_X;
    bendHorizontal = BEND_DOWN_AMOUNT;
    bendVertical = bend;
    writeBendController();
    // The bend is already set and written by now, so it works without boards too.
    if (!signBoardTemplate || !player) return;
    const float d = player->distance;
    const float s = bendStartDistance - d;
    const float e = bendEndDistance - d;
    // Middle of the stretch from the bend's start to BOARD_LEAD past its end, measured from the
    // player's present distance.
    const float c = (s + BOARD_LEAD + e) * 0.5f;
    std::vector<eng::GameObject*> boards;
    auto place = [&](float z) {
        boards.push_back(&signBoardTemplate.instantiate(eng::Vec3(x, 0, z), eng::identityQuat(),
                                                        signBoardsParent.get()));
    };
    place(c);
    const int span = static_cast<int>(e - s);
    if (span >= BOARD_PAIR_UNIT) {
        // The span test above keeps the whole-number divisor at 2 or more. With s = 200 and e =
        // 400, c is 350 and p is 300 / 8 = 37.5, so four pairs reach from 200 to 500, nine boards
        // in all. A bend shorter than 50 has the middle board alone.
        const float p = (e + BOARD_LEAD - s) / static_cast<float>(span / BOARD_SPACING_UNIT);
        for (int i = 1; i <= span / BOARD_PAIR_UNIT; ++i) {
            place(c + p * static_cast<float>(i));
            place(c - p * static_cast<float>(i));
        }
    }
    // Boards at a positive x are turned to face the other way; the rest keep the rotation they
    // were created with.
    if (x <= 0) return;
    for (auto* b : boards) {
        const eng::Vec3 euler = b->transform.eulerAngles();
        b->transform.setEulerAngles(eng::Vec3(euler.x, BOARD_TURN_Y, euler.z));
    }
}

}  // namespace tr
