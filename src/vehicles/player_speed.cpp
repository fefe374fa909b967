// Player: the frame step, the speed model (throttle, nitro, braking, fuel) and the end of ride.
#include <algorithm>

#include "platform/log.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/race_screens.h"
#include "race/road_units.h"
#include "race/sound_base.h"
#include "vehicles/autopilot.h"
#include "vehicles/player.h"

namespace tr {

namespace {

// Added to the speed, so a standing bike still has an engine pitch above zero.
constexpr float ENGINE_PITCH_IDLE = 0.1f;
const char ENERGY_LOW_TEXT[] = "ENERGY LOW!";

// Throttle share of the acceleration by how close the bike is to its top speed.
float throttleFactor(float v, float M, GameType gameType) {
    if (gameType == GameType::SmashAndCrash) {
        if (v < 0.3f * M) return 6;
        if (v < 0.7f * M) return 1;
        if (v < M) return 0.05f;
        return 0;
    }
    if (v < 0.3f * M) return 6;
    if (v < 0.6f * M) return 1;
    if (v < 0.9f * M) return 0.75f;
    return 0.3f;
}

bool burnsFuel(GameType gameType) {
    return gameType == GameType::Rally || gameType == GameType::KnockOut;
}

void show(const eng::Ref<eng::GameObject>& obj, bool active) {
    if (obj) obj->setActive(active);
}

}  // namespace

void Player::OnUpdate() {
    GamePlay* race = GamePlay::agent;
    if (!race) return;
    updatePositionLabel();
    if (autopilot_) {
        autopilot_->dismissHelpCard(*race);
        Autopilot::takeContinue();
    }
    if (autopilot_ && race->isPaused != 1) autopilot_->drive(*this, *race);
    if (race->gameType == GameType::SmashAndCrash)
        show(bladeParticleEffect,
             race->inputHorizontal != 0 && race->raceStatus == RaceStatus::Running);
    manageSounds(*race);
    if (race->isPaused == 1) return;
    restartGrace_ = std::max(0.0f, restartGrace_ - eng::Time::deltaTime);
    if (race->raceStatus != RaceStatus::Waiting) {
        manageSpeed();
        if (sideHitFlag == SideHit::None) {
            manageSteering();
            manageJump();
        }
    }
    if (carSound) carSound->pitch = speed.z + ENGINE_PITCH_IDLE;
    if (sideHitFlag == SideHit::ContinuedRight || sideHitFlag == SideHit::ContinuedLeft) {
        if (body) {
            if (auto* r = body->getComponent<eng::MeshRenderer>()) r->material = actualMaterials;
        }
        sideHitFlag = SideHit::Recovering;
    }
    if (opponentHitFlag == OpponentHit::Continued && body) {
        if (auto* r = body->getComponent<eng::MeshRenderer>()) r->material = actualMaterials;
    }
}

void Player::manageSounds(GamePlay& race) {
    const bool paused = race.isPaused == 1;
    const bool over = race.raceStatus == RaceStatus::Over;
    if (carSound) {
        if (!paused && !carSound->isPlaying() && !over) carSound->play();
        if (paused && carSound->isPlaying()) carSound->pause();
    }
    if (!paused && sirenSound && !sirenSound->isPlaying() && !over) sirenSound->play();
    if (paused) {
        if (sirenSound && sirenSound->isPlaying()) sirenSound->pause();
        return;
    }
    if (carSound) carSound->enabled = !over;
    if (sirenSound) sirenSound->enabled = !over;
    // The results sequence plays over a silent engine.
    if (carSound && RaceScreens::silentEngine() && carSound->isPlaying()) carSound->stop();
}

void Player::manageSpeed() {
    GamePlay& race = *GamePlay::agent;
    const float k = eng::Time::deltaTime * FRAMES_PER_SECOND;
    if (sideHitFlag != SideHit::None) race.cutThrottle();
    if (race.inputVertical > 0 && race.fuel > 0 && isKnockedOut == 0) {
        throttle(race, k);
    } else if (race.inputVertical < 0) {
        if (speed.z > REVERSE_FLOOR * maxSpeed) speed.z -= REVERSE_DROP * acceleration;
    } else {
        release(race);
    }
    showSpeedLines(race);
    checkEndOfRide(race);
    checkKnockOut(race);
}

void Player::throttle(GamePlay& race, float k) {
    float& v = speed.z;
    const float M = maxSpeed;
    const float a = acceleration;
    if (race.nitro > 0) {
        isNitroOn = NitroState::Burning;
        if (!nitroFlag) startNitroCue(race);
        if (v < NITRO_SPEED_FACTOR * M) v = std::min(v + NITRO_GAIN * a * k, NITRO_SPEED_CAP);
        race.burnNitro(NITRO_BURN * k);
        show(nitroEffect, true);
        return;
    }
    if (v > M) {
        v -= OVERSPEED_DROP * a * k;
        show(nitroEffect, false);
        isNitroOn = NitroState::Slowing;
        if (nitroFlag) powerOffNitro(race);
        return;
    }
    normalThrottle(race, k);
}

void Player::startNitroCue(GamePlay& race) {
    if (isNitroAtStart) {
        eng::log("Nitrus At Start.");
        race.NitrusCamEffect(START_CUE_FOV);
        race.TurnCamEffect(eng::Vec3(-5, 4, 0));
        nitroFlag_ = true;
        return;
    }
    const float x = transform().position().x;
    if (x == 0) return;  // no side yet: tried again next frame
    eng::log("Nitrus Power.");
    race.NitrusCamEffect(SIDE_CUE_FOV);
    race.TurnCamEffect(x < 0 ? eng::Vec3(0, -25, 15) : eng::Vec3(0, 25, -15));
    nitroFlag_ = true;
}

void Player::powerOffNitro(GamePlay& race) {
    eng::log("Nitrus Power Off.");
    nitroFlag_ = false;
    isNitroAtStart_ = false;
    race.NitrusCamEffect(POWER_OFF_FOV, NitroState::Idle);
    race.TurnCamEffect(eng::Vec3(0, 0, 0));
}

void Player::normalThrottle(GamePlay& race, float k) {
    float& v = speed.z;
    const float M = maxSpeed;
    show(nitroEffect, false);
    v += throttleFactor(v, M, race.gameType) * acceleration * k;
    v = std::min(v, M);
    race.burnFuel(burnsFuel(race.gameType) ? FUEL_BURN * v * k : 0.0f);
    if (burnsFuel(race.gameType)) warnLowFuel(race);
}

void Player::warnLowFuel(GamePlay& race) {
    eng::Label* label = race.popUpLabel.get();
    if (!label) return;
    eng::GameObject& obj = label->gameObject();
    if (race.fuel > FUEL_LOW) {
        if (obj.activeSelf()) obj.setActive(false);
        return;
    }
    if (obj.activeSelf() || fuelLowFlag != 0) return;
    label->text = ENERGY_LOW_TEXT;
    obj.setActive(true);
    fuelLowFlag_ = 1;
    if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->fuelLow);
}

void Player::release(GamePlay& race) {
    float& v = speed.z;
    const float brake = acceleration * race.brakeMultiplier;
    const bool coastsAtHalf =
        race.gameType == GameType::SmashAndCrash && race.fuel > 0 && isKnockedOut == 0;
    if (!coastsAtHalf) {
        // A bike rolling backwards comes back to a stop as well, as a released pedal does.
        if (v > 0) v = std::max(v - brake, 0.0f);
        if (v < 0) v = std::min(v + brake, 0.0f);
        return;
    }
    const float floor = SMASH_COAST_FLOOR * maxSpeed;
    if (v > floor) v = std::max(v - brake, floor);
}

void Player::showSpeedLines(GamePlay& race) {
    if (!speedLineEffect) return;
    const float v = speed.z;
    eng::GameObject& obj = speedLineEffect->gameObject();
    if (v > SPEED_LINES_FROM && race.raceStatus != RaceStatus::Waiting) {
        obj.setActive(true);
        if (!speedLineEffect->isPlaying()) speedLineEffect->play();
        speedLineEffect->startSpeed = SPEED_LINES_RATE * v;
    } else {
        obj.setActive(false);
    }
}

void Player::checkEndOfRide(GamePlay& race) {
    if (speed.z > 0) return;
    // An outcome, once decided, stands: a finished bike that later runs dry is still finished.
    if (race.fuel <= 0 && reached == Outcome::Racing) reached = Outcome::OutOfFuel;
    if (isKnockedOut != 1 || reached != Outcome::Racing) return;
    switch (race.gameType) {
        case GameType::HP:
            reached = Outcome::TimeUp;
            break;
        case GameType::SmashAndCrash:
            reached = race.gameTime <= 0 ? Outcome::TimeUp : Outcome::Busted;
            break;
        default:
            reached = Outcome::KnockedOut;
            break;
    }
}

void Player::checkKnockOut(GamePlay& race) {
    if (race.knockOutFlag != 1 || rank != race.totalOpponents + 1) return;
    isKnockedOut = 1;
    race.riderKnockedOut();
    race.popUpKOLabel();
}

}  // namespace tr
