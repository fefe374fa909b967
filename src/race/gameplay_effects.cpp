// Race manager: camera effects, the opening message and the help card of the target games.
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/sound_base.h"
#include "ui/button_listener.h"
#include "vehicles/player.h"

namespace tr {
namespace {

constexpr float TURN_SECONDS = 2;
constexpr float TURN_RATE = 3;
constexpr float NITRO_SECONDS = 2;
constexpr float NITRO_RATE = 3;
constexpr float NITRO_RESET_SECONDS = 3;
constexpr float NITRO_RESET_RATE = 2;
// Widening at full speed: a bike at half its maxSpeed adds 2.5 to the requested field of view, one
// at maxSpeed adds 5.
constexpr float NITRO_FOV_PER_SPEED = 5;
constexpr float SHAKE_SECONDS = 1;
constexpr float SHAKE_FORWARD = 30;
constexpr float OPENING_MESSAGE_SECONDS = 3.5f;
constexpr float HELP_POP_SECONDS = 1;
constexpr float HELP_CLOSE_SECONDS = 1;
// Longer than HELP_CLOSE_SECONDS, so the shrink has its full second before DisableHelp switches
// the card off.
constexpr float HELP_CLOSED_WAIT = 1.2f;
// The card counts as open from this far below its full scale (the pop-in overshoots).
constexpr float HELP_OPEN_SCALE_TOLERANCE = 1e-3f;
constexpr char HELP_TEXT[] = "HelpText";
constexpr char HELP_PICTURE[] = "HelpPicture";

}  // namespace

void GamePlay::TurnCamEffect(eng::Vec3 toRotation) {
    startRoutine("TurnCamEffect", turnCamRoutine(eng::quatFromEuler(toRotation)));
}

// Each frame covers a share of the turn still left, so the camera starts fast and settles gently:
// a frame of 0.02 s closes 0.06 of the gap. There is no final snap to the target; the rotation
// stays where the last step left it.
eng::Routine GamePlay::turnCamRoutine(eng::Quat to) {
    const double end = eng::Time::preciseTime + TURN_SECONDS;
    while (eng::Time::preciseTime < end) {
        // Tested every frame because the object may go away while the routine is suspended.
        if (camParent) {
            eng::Quat& r = camParent->transform.localRotation;
            r = eng::nlerp(r, to, eng::Time::unscaledDeltaTime * TURN_RATE);
        }
        co_await eng::NextFrame{};
    }
}

void GamePlay::NitrusCamEffect(float fieldOfView) {
    startRoutine("NitrusCamEffect",
                 nitroCamRoutine(fieldOfView, NITRO_SECONDS, NITRO_RATE, std::nullopt));
}

void GamePlay::NitrusCamEffect(float fieldOfView, NitroState endState) {
    startRoutine("NitrusCamEffect",
                 nitroCamRoutine(fieldOfView, NITRO_RESET_SECONDS, NITRO_RESET_RATE, endState));
}

// Runs both nitro effects. While Player::isNitroOn is not Idle, setCamera leaves the field of view
// alone, so the two do not pull against each other. Without an endState the routine leaves that
// flag as it is.
eng::Routine GamePlay::nitroCamRoutine(float fieldOfView, float seconds, float rate,
                                       std::optional<NitroState> endState) {
    const double end = eng::Time::preciseTime + seconds;
    while (eng::Time::preciseTime < end) {
        if (cam && player) {
            // The boost follows the current speed, so the target moves as the bike speeds up or
            // slows down. A maxSpeed of 0 gives no boost instead of a division by zero.
            const float boost =
                player->maxSpeed > 0 ? player->speed.z / player->maxSpeed * NITRO_FOV_PER_SPEED : 0;
            cam->fieldOfView = eng::lerp(cam->fieldOfView, fieldOfView + boost,
                                         eng::Time::unscaledDeltaTime * rate);
        }
        co_await eng::NextFrame{};
    }
    // The state changes only after the whole easing time; setting Idle earlier would let setCamera
    // take the field of view back midway.
    if (!endState) co_return;
    eng::log("isNitroOn is Reset.");
    Player::isNitroOn = *endState;
}

void GamePlay::shakeCamera() {
    const eng::Vec3 p = transform().position();
    eng::Tweens::move(gameObject(), p + eng::Vec3(0, 0, SHAKE_FORWARD), SHAKE_SECONDS)
        .setEase(eng::Ease::OutSine);
}

void GamePlay::animateWinEffect() {
    if (!winEffect || !player) return;
    // The height range starts at 2, so the effect appears above the player's position, while x and
    // z scatter to either side of it.
    const eng::Vec3 offset(eng::Random::range(-4.0f, 4.0f), eng::Random::range(2.0f, 4.5f),
                           eng::Random::range(-3.0f, 3.0f));
    winEffect.instantiate(player->transform().position() + offset, eng::identityQuat());
}

// Opens the help card by itself only in the HP game, and only until DontshowAgain has set its
// flag. The card runs as its own routine, so the label's delay does not wait for it.
eng::Routine GamePlay::hidePopUpLabel() {
    if (gameType == GameType::HP && dontShowPoliceChaseAlert == 0)
        startRoutine("showHelpPopUp", showHelpPopUp());
    co_await eng::WaitSeconds{OPENING_MESSAGE_SECONDS};
    if (popUpLabel) popUpLabel->gameObject().setActive(false);
}

eng::Routine GamePlay::showHelpPopUp() {
    eng::log("Inside showHelpPopUp " + std::to_string(currentLevel));
    co_await eng::NextFrame{};
    if (!helpCardAvailable() || !helpAlert) co_return;
    helpAlert->setActive(true);
    const bool smash = gameType == GameType::SmashAndCrash;
    if (eng::GameObject* text = helpAlert->findDeep(HELP_TEXT))
        if (auto* label = text->getComponent<eng::Label>())
            label->text = smash ? crashHelp : policeChaseHelp;
    // Slot 0 of instructions belongs to SmashAndCrash, slot 1 to HP. A list too short for the slot
    // leaves the picture as it was.
    const size_t picture = smash ? 0 : 1;
    if (eng::GameObject* pictureObject = helpAlert->findDeep(HELP_PICTURE))
        if (auto* pic = pictureObject->getComponent<eng::Picture>();
            pic && picture < instructions.size())
            pic->texture = instructions[picture];
    helpAlert->transform.localPosition = eng::Vec3(0);
    helpAlert->transform.localScale = eng::Vec3(0);
    eng::Tweens::scale(*helpAlert, eng::Vec3(1), HELP_POP_SECONDS).setEase(eng::Ease::OutBack);
    // The buttons are enabled only after the pop-in time.
    co_await eng::WaitSeconds{HELP_POP_SECONDS};
    wakeHelpControls();
}

void GamePlay::wakeHelpControls() {
    if (!helpAlert) return;
    for (ButtonListener* button : helpAlert->getComponentsInChildren<ButtonListener>(true))
        button->enabled = true;
}

bool GamePlay::helpCardAvailable() const {
    const bool targetGame = gameType == GameType::HP || gameType == GameType::SmashAndCrash;
    return targetGame && currentLevel <= HELP_MAX_LEVELS;
}

// Scale alone is not enough: OutBack passes 1 before settling and InBack swells before shrinking,
// so a moving card can be at full scale. It counts as open only with no tween left on it.
bool GamePlay::helpCardOpen() const {
    if (!helpAlert || !helpAlert->activeInHierarchy()) return false;
    return helpAlert->transform.localScale.x >= 1 - HELP_OPEN_SCALE_TOLERANCE &&
           eng::Tweens::count(*helpAlert) == 0;
}

// Ignores the "don't show again" flags, so the card can still be asked for. The pause taken here
// is ended by DisableHelp.
void GamePlay::Help() {
    // Where no card will show, a pause would leave the race stopped with nothing on screen.
    if (!helpCardAvailable()) {
        eng::log("Help: no help card in this race");
        return;
    }
    pause();
    startRoutine("showHelpPopUp", showHelpPopUp());
}

void GamePlay::Resume() {
    startRoutine("DisableHelp", DisableHelp());
}

// Records the choice for the current game type only, then closes the card the same way as Resume.
void GamePlay::DontshowAgain() {
    eng::log("GameType " + std::to_string(toCode(gameType)));
    if (gameType == GameType::HP) dontShowPoliceChaseAlert = 1;
    if (gameType == GameType::SmashAndCrash) dontShowSmashAlert = 1;
    startRoutine("DisableHelp", DisableHelp());
}

eng::Routine GamePlay::DisableHelp() {
    co_await eng::NextFrame{};
    if (helpAlert)
        eng::Tweens::scale(*helpAlert, eng::Vec3(0), HELP_CLOSE_SECONDS).setEase(eng::Ease::InBack);
    co_await eng::WaitSeconds{HELP_CLOSED_WAIT};
    if (helpAlert) helpAlert->setActive(false);
    // A card closed after the race ended must not start the finished race again.
    if (raceStatus != RaceStatus::Over) raceStatus_ = RaceStatus::Running;
    // Reached even with no card or a finished race, so a pause taken by Help does not outlast the
    // closing.
    resume();
}

// With no charge left nothing changes and no sound plays. SmashAndCrash uses up a charge but
// leaves nitro_ untouched.
void GamePlay::spendNitro() {
    if (nitroCount <= 0) return;
    nitroCount_ -= 1;
    if (gameType == GameType::Rally || gameType == GameType::KnockOut)
        nitro_ = NITRO_LAP_RACE;
    else if (gameType == GameType::HP)
        nitro_ = NITRO_POLICE;
    if (SoundBase* bank = SoundBase::Instance) {
        bank->play(bank->nitroLaunch);
        bank->play(bank->nitro);
    }
}

}  // namespace tr
