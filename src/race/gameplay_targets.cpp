// Race manager: the police chase's target cycle (hidden field, releases, camera introductions,
// takedown focus, win) and its per-frame pursuit rules.
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/shown.h"
#include "vehicles/opponent.h"
#include "vehicles/player.h"
#include "vehicles/roll_on.h"

namespace tr {
namespace {

// Serves both as the world z of a parked target and as its race distance.
constexpr float PARKED_Z = 1000;
constexpr float FIRST_RELEASE_SECONDS = 3;
// The first target gets 34 health, the second 51, the third 68.
constexpr float TARGET_BASE_HEALTH = 34;
constexpr float TARGET_HEALTH_STEP = 17;
constexpr float TARGET_DROP_AHEAD_Z = 100;
constexpr float TARGET_START_LEAD = 300;
constexpr float TARGET_JOIN_SPEED_SHARE = 0.9f;
constexpr float TARGET_RUN_SPEED_SHARE = 0.5f;
constexpr float TARGET_PLACE_SECONDS = 0.02f;
constexpr float TARGET_SETTLE_SECONDS = 1;
constexpr float CAMERA_MOVE_SECONDS = 1;
constexpr float CAMERA_RISE = 2;
constexpr float CAMERA_BEHIND_TARGET = 8;
constexpr float FLASH_HOLD_SECONDS = 2;
constexpr float FLASH_FADE_SECONDS = 0.5f;
constexpr float FOCUS_CRAWL_SPEED = 0.3f;
constexpr float TAKEDOWN_FOCUS_SECONDS = 2;
constexpr float NEXT_TARGET_SECONDS = 2;
// A meter that starts full at 1 is empty after five takedowns, whatever the number of targets.
constexpr float METER_STEP = 0.2f;
constexpr float WIN_BURST_PAUSE = 0.5f;
constexpr float WIN_LAST_PAUSE = 1.5f;
constexpr float WIN_AFTER_SECONDS = 2;
constexpr int WIN_BURSTS = 4;
constexpr float TAKEDOWN_POP_UP_SECONDS = 3;
constexpr float WIN_CAMERA_DRIFT = -0.002f;

}  // namespace

// ---- target cycle ----

void GamePlay::hideOpponents() {
    // Every child is switched off, but only those with a Vehicle are also moved away and lose
    // their map dot. x and y are kept, so a later release changes just what it needs to.
    if (!opponentsParent) return;
    for (auto* obj : opponentsParent->children()) {
        obj->setActive(false);
        auto* v = obj->getComponent<Vehicle>();
        if (!v) continue;
        setShown(v->rankDot, false);
        const eng::Vec3 p = obj->transform.position();
        obj->transform.setPosition(eng::Vec3(p.x, p.y, PARKED_Z));
        v->currDistance = PARKED_Z;
    }
}

// This only raises the request. manageHPType sees it on a later frame and starts the release
// itself.
eng::Routine GamePlay::enableSpawningOpponents() {
    co_await eng::WaitSeconds{FIRST_RELEASE_SECONDS};
    oppSpawnFlag = TargetRelease::Due;
}

float GamePlay::targetHealth(int introduced) {
    return TARGET_BASE_HEALTH + TARGET_HEALTH_STEP * static_cast<float>(introduced);
}

// Brings in the child whose index equals the number of takedowns so far, so a takedown must be
// counted before the next release. The routine places the target, matches it to the player's lap
// and speed, then moves the camera to it and back before giving both vehicles their running
// speeds.
eng::Routine GamePlay::spawnOneOpponent() {
    if (!player || !opponentsParent || opponentsTakenDown >= opponentsParent->childCount()) {
        eng::log("spawnOneOpponent: no target left to bring in");
        co_return;
    }
    // Hides the previous target while targetOpponent still points to it; the next lines overwrite
    // that pointer.
    setShown(targetOpponent, false);
    eng::GameObject& target = *opponentsParent->child(opponentsTakenDown);
    targetOpponent = &target;
    target.setActive(true);
    const eng::Vec3 p = target.transform.position();
    target.transform.setPosition(
        eng::Vec3(0, p.y, player->transform().position().z + TARGET_DROP_AHEAD_Z));
    auto* v = target.getComponent<Vehicle>();
    if (!v) co_return;
    setShown(v->rankDot, true);
    // The count is read before it is raised, so the first target is introduced as number 0 and
    // gets the base health.
    const int introduced = spawnCount;
    spawnCount = introduced + 1;
    if (auto* opp = dynamic_cast<Opponent*>(v); opp && gameType == GameType::HP) {
        opp->health = opp->actualHealth = targetHealth(introduced);
        // Drawn this frame, before its own first update.
        opp->keepMarkerBelowReadOuts();
    }
    eng::log("oppScript.distance: " + std::to_string(v->distance));
    v->lap = player->lap;
    v->speed.z = player->speed.z * TARGET_JOIN_SPEED_SHARE;
    co_await eng::WaitSeconds{TARGET_PLACE_SECONDS};

    eng::Ref<Vehicle> vehicle(*v);
    if (!vehicle || !player) co_return;
    // The race distances lead the player by 300, a separate figure from the 100 units of z the
    // target was dropped ahead.
    vehicle->currDistance = player->currDistance + TARGET_START_LEAD;
    vehicle->distance = player->distance + TARGET_START_LEAD;
    co_await eng::WaitSeconds{TARGET_SETTLE_SECONDS};

    // Either vehicle may have gone during the wait. Leaving here is harmless to the view, since
    // the camera and the focus flag have not been touched yet.
    if (!vehicle || !player) co_return;
    const eng::Vec3 savedPosition = transform().localPosition;
    const eng::Quat savedRotation = transform().localRotation;
    eng::log("Pos " + std::to_string(savedPosition.x) + ", " + std::to_string(savedPosition.y) +
             ", " + std::to_string(savedPosition.z));
    // The rig rides with the bike at the origin, so the target's world x and z serve as the
    // close-up's local ones.
    const eng::Vec3 t = vehicle->transform().position();
    // With the target at x 0, z 100 and the camera at height 5, the close-up is at (0, 7, 92).
    const eng::Vec3 closeUp(t.x, savedPosition.y + CAMERA_RISE, t.z - CAMERA_BEHIND_TARGET);
    eng::Tweens::moveLocal(gameObject(), closeUp, CAMERA_MOVE_SECONDS);
    // The speed must be saved before the flag is raised: while the flag is up, holdCameraOnTarget
    // overwrites it with the crawl speed every frame.
    player->speedBackUp = player->speed.z;
    speedFlag = FOCUS_TARGET_INTRO;
    co_await eng::WaitSeconds{CAMERA_MOVE_SECONDS};

    flashWhite();
    co_await eng::WaitSeconds{FLASH_HOLD_SECONDS};

    // The move back starts when the hold ends, so the introduction takes four seconds: one in, two
    // held, one out.
    eng::Tweens::moveLocal(gameObject(), savedPosition, CAMERA_MOVE_SECONDS);
    co_await eng::WaitSeconds{CAMERA_MOVE_SECONDS};

    // The player's speed comes back first because the target's is taken from it below: at 40 the
    // target runs at 20. In the other order it would get half of the crawl speed.
    if (player) player->speed.z = player->speedBackUp;
    speedFlag = FOCUS_NONE;
    // The tween brings back only the position; the rotation was turned toward the target each
    // frame and has to be reset here.
    transform().localRotation = savedRotation;
    if (vehicle && player) vehicle->speed.z = player->speed.z * TARGET_RUN_SPEED_SHARE;
}

// The flash fades itself out; the next introduction shows it at full strength again.
void GamePlay::flashWhite() {
    if (!whiteAlertBg) return;
    eng::Image& flash = *whiteAlertBg;
    // A negative value means the alpha has not been read yet. It is read once, because after a
    // fade the image's own alpha is 0 and would make every later flash invisible.
    if (whiteAlertAlpha_ < 0) whiteAlertAlpha_ = flash.color.a;
    const eng::Color full(flash.color.r, flash.color.g, flash.color.b, whiteAlertAlpha_);
    eng::Color clear = full;
    clear.a = 0;
    flash.color = full;
    flash.gameObject().setActive(true);
    // The tween outlives this call, so its callbacks hold a checked reference and do nothing if
    // the image is gone.
    eng::Ref<eng::Image> ref(flash);
    // The fade lasts 2.5 seconds, half a second longer than the hold, so its tail overlaps the
    // camera's move back.
    eng::Tweens::color(&flash.gameObject(), full, clear, FLASH_HOLD_SECONDS + FLASH_FADE_SECONDS,
                       [ref](eng::Color c) {
                           if (ref) ref->color = c;
                       })
        .setOnComplete([ref] { setShown(ref, false); });
}

void GamePlay::startFocusDamagedOpponent() {
    startRoutine("focusDamagedOpponent", focusDamagedOpponent());
}

// Runs once for each takedown: it slows the wreck, keeps the camera on it for two seconds,
// restores the view and the bike's speed, then either starts the next release or plays the win.
eng::Routine GamePlay::focusDamagedOpponent() {
    if (!player) co_return;
    const eng::Quat savedRotation = transform().localRotation;
    const eng::Vec3 savedPosition = transform().localPosition;
    // The count has not been raised yet, so this index is still the target just taken down.
    if (opponentsParent && opponentsTakenDown < opponentsParent->childCount())
        if (auto* v = opponentsParent->child(opponentsTakenDown)->getComponent<Vehicle>()) {
            v->speedBackUp = v->speed.z;
            v->speed.z = FOCUS_CRAWL_SPEED;
        }
    // Unlike the introduction flag, this one slows the bike only while the target is in the air.
    speedFlag = FOCUS_TAKEDOWN;
    player->speedBackUp = player->speed.z;
    // Raised before the wait, so the pop-up shows the new count and the next release picks the
    // following child. targetOpponent still points to the wreck, which keeps the camera on it.
    opponentsTakenDown += 1;
    totalDestroyed_ += 1;
    lowerTargetMeter();
    co_await eng::WaitSeconds{TAKEDOWN_FOCUS_SECONDS};

    transform().localRotation = savedRotation;
    transform().localPosition = savedPosition;
    startRoutine("showTakeDownPopUp", showTakeDownPopUp());
    if (player) player->speed.z = player->speedBackUp;
    speedFlag = FOCUS_NONE;
    // The next target comes two seconds after the view is restored, in a routine of its own, and
    // this one ends.
    if (opponentsTakenDown < totalOpponents) {
        co_await eng::WaitSeconds{NEXT_TARGET_SECONDS};
        startRoutine("spawnOneOpponent", spawnOneOpponent());
        co_return;
    }
    // Set before the bursts so that manageHPType drives the bike and drifts the camera while they
    // play.
    winFlag_ = 1;
    co_await celebrate(WIN_LAST_PAUSE);
    if (player) player->winTargetGame();
    eng::log("finish");
    co_await eng::WaitSeconds{WIN_AFTER_SECONDS};
}

// Both games' wins: four pairs of bursts, half a second apart, and a last pause.
eng::Routine GamePlay::celebrate(float lastPause) {
    // The last burst uses the caller's pause, so the whole takes 1.5 seconds plus lastPause: 3
    // seconds for the chase and 2.5 for the smash game.
    for (int burst = 1; burst <= WIN_BURSTS; ++burst) {
        animateWinEffect();
        animateWinEffect();
        co_await eng::WaitSeconds{burst < WIN_BURSTS ? WIN_BURST_PAUSE : lastPause};
    }
}

void GamePlay::lowerTargetMeter() {
    if (!targetIndicator) return;
    // The part that shrinks is the indicator's first child, not the indicator itself.
    eng::GameObject* fill = targetIndicator->gameObject().child(0);
    auto* img = fill ? fill->getComponent<eng::Image>() : nullptr;
    if (img) img->fillAmount -= METER_STEP;
}

eng::Routine GamePlay::showTakeDownPopUp() {
    if (!lapPopUpLabel) co_return;
    lapPopUpLabel->text = takeDownText(opponentsTakenDown, totalOpponents);
    lapPopUpLabel->gameObject().setActive(true);
    co_await eng::WaitSeconds{TAKEDOWN_POP_UP_SECONDS};
    setShown(lapPopUpLabel, false);
}

// With 2 of 5 down this gives "Takedowns: 2" and "3 remaining"; a count at or past the total gives
// the closing text.
std::string GamePlay::takeDownText(int takenDown, int targets) {
    if (takenDown >= targets) return "All Takedowns Complete";
    return "Takedowns: " + std::to_string(takenDown) + "\n" + std::to_string(targets - takenDown) +
           " remaining";
}

// ---- pursuit rules ----

void GamePlay::manageHPType() {
    // Moving on to Started before the routine begins keeps the next frame from releasing a second
    // target.
    if (oppSpawnFlag == TargetRelease::Due) {
        oppSpawnFlag = TargetRelease::Started;
        startRoutine("spawnOneOpponent", spawnOneOpponent());
    }
    if (speedFlag != FOCUS_NONE) holdCameraOnTarget();
    warnTimeRunningOut();
    updateBackPointer();
    if (winFlag != 1) return;
    inputVertical_ = 1;
    turnLightWithPlayer();
    // Added on every call, so the camera keeps drifting for as long as the win lasts.
    transform().localPosition.z += WIN_CAMERA_DRIFT;
}

// Steering is cut during any focus, but speeds are held at a crawl only in the introduction or
// while the target is in the air. The crawl is written again each frame, so whoever ends the focus
// must restore the speed.
void GamePlay::holdCameraOnTarget() {
    inputHorizontal_ = 0;
    auto* target = targetOpponent ? targetOpponent->getComponent<Opponent>() : nullptr;
    const bool inAir = target && target->rollOn && target->rollOn->isInAir == 1;
    if (speedFlag == FOCUS_TARGET_INTRO || inAir) {
        player->speed.z = FOCUS_CRAWL_SPEED;
        if (target) target->speed.z = FOCUS_CRAWL_SPEED;
    }
    if (!targetOpponent) return;
    const eng::Vec3 look = targetOpponent->transform.position() - transform().position();
    // A zero vector cannot be normalized, so the camera keeps its rotation when it sits exactly on
    // the target.
    if (glm::dot(look, look) <= 0) return;
    transform().setRotation(glm::quatLookAtLH(glm::normalize(look), eng::Vec3(0, 1, 0)));
}

// Behind means a smaller world z than the bike's. A target without health does not count, so a
// wreck raises no pointer.
bool GamePlay::targetBehind() const {
    auto* target = targetOpponent ? targetOpponent->getComponent<Opponent>() : nullptr;
    return target && player &&
           target->transform().position().z < player->transform().position().z &&
           target->health > 0;
}

void GamePlay::updateBackPointer() {
    if (!opponentBackPointer) return;
    const bool behind = targetBehind();
    opponentBackPointer->setActive(behind);
    if (!behind) return;
    // Only x follows the target; the pointer keeps its own height and depth. A true result above
    // guarantees that targetOpponent is set.
    eng::Vec3 p = opponentBackPointer->transform.position();
    p.x = targetOpponent->transform.position().x;
    opponentBackPointer->transform.setPosition(p);
}

void GamePlay::turnLightWithPlayer() {
    if (!directionalLight || !player) return;
    const eng::Vec3 light = directionalLight->transform.eulerAngles();
    // Only the turn about the vertical axis is copied, so the light keeps its own tilt.
    directionalLight->transform.setEulerAngles(
        eng::Vec3(light.x, player->transform().eulerAngles().y, light.z));
}

}  // namespace tr
