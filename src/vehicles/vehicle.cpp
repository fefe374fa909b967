#include "vehicles/vehicle.h"

#include <array>
#include <cmath>

#include "platform/log.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/race_screens.h"
#include "race/road_units.h"
#include "race/standings.h"
#include "vehicles/player.h"

namespace tr {

namespace {

const std::array<eng::Color, 5> LAP_COLORS{eng::Color(1, 1, 1, 1), eng::Color(0, 1, 0, 1),
                                           eng::Color(1, 0, 0, 1), eng::Color(0, 0, 1, 1),
                                           eng::Color(1, 0, 1, 1)};

}  // namespace

bool Vehicle::lapColor(int lap, eng::Color& out) {
    if (lap < 1 || lap > static_cast<int>(LAP_COLORS.size())) return false;
    out = LAP_COLORS[static_cast<size_t>(lap - 1)];
    return true;
}

const char* Vehicle::rankSuffix(int rank) {
    switch (rank) {
        case 1:
        case 21:
        case 31:
            return "st";
        case 2:
        case 22:
        case 32:
            return "nd";
        case 3:
        case 23:
        case 33:
            return "rd";
        default:
            return "th";
    }
}

void Vehicle::Awake() {
    OnAwake();
}

void Vehicle::Start() {
    reached = Outcome::Racing;
    lap = 1;
    const GamePlay* race = GamePlay::agent;
    if (race && race->lapArch) {
        distance = transform().position().z - race->lapArch->transform.position().z;
    } else {
        eng::log("Vehicle " + gameObject().name + ": no lap arch, distance counted from z = 0");
        distance = transform().position().z;
    }
    // The first update places the vehicle by this before it counts progress itself.
    currDistance = distance;
    OnStart();
}

void Vehicle::Update() {
    OnUpdate();
    const GamePlay* race = GamePlay::agent;
    if (!race || race->isPaused == 1) return;
    const float k = eng::Time::deltaTime * FRAMES_PER_SECOND;
    // The bike's progress counts from the start only: a chase bike rolls at its set-up speed
    // while the help card holds the race, and must not gain road on the field meanwhile.
    if (race->raceStatus != RaceStatus::Waiting || this != GamePlay::player)
        distance += speed.z * k;
    advanceProgress(k);
}

void Vehicle::advanceProgress(float k) {
    const GamePlay& race = *GamePlay::agent;
    const int lapLength = race.lapLength;
    currDistance = distance - static_cast<float>(lapLength) * static_cast<float>(lap - 1);
    if (rank > 0 && reached == Outcome::Racing && Standings::agent)
        Standings::agent->setName(rank, name);
    spinWheels(k);
    if (lapLength <= 0) {
        // Without a lap length no lap can be counted; the vehicle stays on its first lap.
        if (!zeroLapWarned_) {
            eng::log("Vehicle " + gameObject().name + ": lapLength is 0, laps are not counted");
            zeroLapWarned_ = true;
        }
        return;
    }
    lap = static_cast<int>(distance / static_cast<float>(lapLength)) + 1;
    if (rankLine) {
        eng::rectOf(rankLine->gameObject()).anchoredPosition = eng::Vec2(
            RANK_LINE_X, currDistance / static_cast<float>(lapLength) * 2 * RANK_LINE_HALF_RANGE -
                             RANK_LINE_HALF_RANGE);
    }
    checkFinish();
    eng::Color color;
    if (rankLine && lapColor(lap, color)) rankLine->color = color;
}

// Every wheel turns by the same step, so the step's quaternion is made once for all of them
// (the product is the one a turn of each wheel on its own gives, to the bit).
void Vehicle::spinWheels(float k) {
    const eng::GameObject* wheels = wheelsParent.get();
    if (!wheels) return;
    const int count = wheels->childCount();
    if (count == 0) return;
    const float degrees = speed.z * WHEEL_SPIN_DEGREES * k;
    const eng::Quat step = eng::angleAxis(degrees, eng::Vec3(1, 0, 0));
    for (int i = 0; i < count; ++i) {
        eng::Quat& turn = wheels->child(i)->transform.localRotation;
        turn = turn * step;
    }
}

void Vehicle::checkFinish() {
    GamePlay& race = *GamePlay::agent;
    if (lap <= race.totalLaps || reached != Outcome::Racing || isKnockedOut != 0) return;
    reached = Outcome::Finished;
    eng::log("reached...");
    if (race.gameType == GameType::KnockOut) race.knockOutLastOne();
    finishLast();
}

void Vehicle::finishLast() {
    GamePlay& race = *GamePlay::agent;
    reached = Outcome::Finished;
    timeTaken = race.gameTime;
    RaceScreens::writeFinishTime(rank, race.gameTime);
}

}  // namespace tr
