/*
 * Turns pointer events on a race button into calls on the race manager and the bike. A press goes
 * through OnButtonDown into OnButtonHold, so throttle and steering act at once, and a click or an
 * exit lets go again. The throttle has a third way out: if its pointer slides off while still
 * down, throttleKept_ is set and OnUpdate polls until that pointer lifts. The event handlers test
 * GamePlay::agent first, because the hold and release helpers dereference it unchecked.
 */
#include "hud/button_responder_controls.h"

#include "platform/input.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/sound_base.h"
#include "ui/orientation_layout.h"
#include "vehicles/player.h"

namespace tr {

void ButtonResponder_Controls::OnStart() {
    GamePlay* race = GamePlay::agent;
    if (!race || race->control_type != GamePlay::Tilt) return;
    switch (buttonNumber) {
        case STEER_RIGHT:
        case STEER_LEFT:
            gameObject().setActive(false);
            break;
        case NITRO:
        case JUMP: {
            // The same share of the screen's height at every size (a tall screen keeps its
            // own column, clear of the bike).
            eng::RectTransform& rect = eng::rectOf(gameObject());
            // On a screen 1536 pixels high canvasUnits gets -240 * 1536 / 768 = -480; at 768 it
            // gets -240.
            rect.anchoredPosition.y = canvasUnits(
                TILT_LOW_Y * static_cast<float>(eng::Input::screenHeight()) / REFERENCE_HEIGHT);
            // Runs after the move above, so the layout is handed the new y and not the scene's.
            if (auto* layout = OrientationLayout::of(gameObject()))
                layout->moveWide(rect, rect.anchoredPosition.y);
            if (race->gameType == GameType::SmashAndCrash) gameObject().setActive(false);
            break;
        }
        default:
            break;
    }
}

void ButtonResponder_Controls::OnUpdate() {
    if (!eng::Input::isMobilePlatform()) answerKeys();
    // The colour is restored even when the race is gone; only the release needs the agent.
    if (throttleKept_ && !pedalPointerDown()) {
        throttleKept_ = false;
        tint(normalColor);
        if (GamePlay::agent) releaseThrottle();
    }
}

// A rider who slid onto an arrow sees the throttle is still on.
void ButtonResponder_Controls::LateUpdate() {
    if (throttleKept_) tint(heldColor);
}

void ButtonResponder_Controls::tint(const eng::Color& color) {
    // A fully transparent heldColor means this button has no held look, so neither lighting nor
    // restoring touches its images.
    if (heldColor.a == 0) return;
    if (imageComponent) imageComponent->color = color;
    if (rawImageComponent) rawImageComponent->color = color;
}

// A desktop has one pointer, so its button state is enough. On a phone the finger is looked up by
// id, and one no longer in the touch list counts as lifted.
bool ButtonResponder_Controls::pedalPointerDown() const {
    if (!eng::Input::isMobilePlatform()) return eng::Input::getButton("Fire1");
    for (const eng::Touch& t : eng::Input::touches())
        if (t.fingerId == pedalFinger_)
            return t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled;
    return false;
}

// Desktop players reach nitro and the livery change from the keyboard and the pad too.
void ButtonResponder_Controls::answerKeys() {
    const GamePlay* race = GamePlay::agent;
    if (!race || race->isPaused == 1) return;
    if (buttonNumber == NITRO && eng::Input::getButtonDown("Nitro")) assignNitro();
    if (buttonNumber == LIVERY && eng::Input::getButtonDown("Livery") && GamePlay::player)
        GamePlay::player->changeTexture();
}

void ButtonResponder_Controls::holdThrottle() {
    GamePlay::agent->pressThrottle();
}

// With the pointer still down nothing is released here; the flag hands that job to OnUpdate.
void ButtonResponder_Controls::keepOrReleaseThrottle() {
    throttleKept_ = pedalPointerDown();
    if (!throttleKept_) releaseThrottle();
}

void ButtonResponder_Controls::releaseThrottle() {
    GamePlay::agent->releaseThrottle();
}

void ButtonResponder_Controls::releaseSteering() {
    GamePlay& race = *GamePlay::agent;
    if (buttonNumber == STEER_RIGHT) race.releaseSteerButton(1);
    if (buttonNumber == STEER_LEFT) race.releaseSteerButton(-1);
}

void ButtonResponder_Controls::OnButtonDown() {
    GamePlay* race = GamePlay::agent;
    if (!race) return;
    race->useOnScreenControls();
    if (buttonNumber == JUMP && GamePlay::player) GamePlay::player->jump();
    if (buttonNumber == THROTTLE) {
        // A fresh press ends the kept state, so its own click or exit decides about the release
        // again.
        throttleKept_ = false;
        // Only a touch that began just now inside the pedal is taken, which keeps a finger already
        // steering elsewhere from being mistaken for it.
        for (const eng::Touch& t : eng::Input::touches())
            if (t.phase == eng::TouchPhase::Began && contains(t.position))
                pedalFinger_ = t.fingerId;
    }
    OnButtonHold();
}

void ButtonResponder_Controls::OnButtonHold() {
    GamePlay* race = GamePlay::agent;
    if (!race) return;
    if (buttonNumber == THROTTLE) holdThrottle();
    if (buttonNumber == STEER_RIGHT) race->holdSteerButton(1);
    if (buttonNumber == STEER_LEFT) race->holdSteerButton(-1);
}

// Jump has no case because it already acted on the press.
void ButtonResponder_Controls::OnButtonClicked() {
    if (!GamePlay::agent) return;
    switch (buttonNumber) {
        case THROTTLE:
            releaseThrottle();
            break;
        case STEER_RIGHT:
        case STEER_LEFT:
            releaseSteering();
            break;
        case NITRO:
            assignNitro();
            break;
        case LIVERY:
            if (GamePlay::player) GamePlay::player->changeTexture();
            break;
        default:
            break;
    }
}

void ButtonResponder_Controls::OnButtonExit() {
    if (!GamePlay::agent) return;
    if (buttonNumber == THROTTLE) keepOrReleaseThrottle();
    if (buttonNumber == STEER_RIGHT || buttonNumber == STEER_LEFT) releaseSteering();
}

void ButtonResponder_Controls::assignNitro() {
    if (GamePlay* race = GamePlay::agent) race->spendNitro();
}

}  // namespace tr
