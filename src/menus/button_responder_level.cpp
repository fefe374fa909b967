/*
 * Runs one level's button on the level selection. The level's saved rank is its state, read from
 * the store whenever it is needed: a locked button refuses a click, an open one saves its number
 * and loads a scene. OnStart chooses between the unlock animation, a video offer and a plain
 * badge. A level opens on screen through startUnlockLevel, which only shows the change, or through
 * a video reward, which also writes the rank; both then let the next button reconsider its own
 * offer.
 */
#include "menus/button_responder_level.h"

#include <cmath>

#include "bridges/jc_bridge.h"
#include "menus/level_selection.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "progress/level_ranks.h"
#include "progress/progress_keys.h"
#include "race/sound_base.h"
#include "results/record_line.h"
#include "ui/ui_fade_out.h"

namespace tr {

namespace {
constexpr char PREVIEW_SCENE[] = "LevelReview";
constexpr char RACE_SCENE[] = "GamePlay";
// The badge's shake: canvas units across and up, and how many swings it makes.
constexpr eng::Vec2 SHAKE_STRENGTH{1, 2};
constexpr float SHAKE_SWINGS = 8;

// Takes a pointer to the member, not the clip itself, so the clip is read only once a sound bank
// is known to exist; without one nothing plays.
void playSound(eng::AudioClipPtr SoundBase::*clip) {
    if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->*clip);
}
}  // namespace

namespace {
// The key includes the game type's level name, so the same level number has a separate rank under
// each name.
int rankOf(int level) {
    return eng::SavedStore::getInt(levelKey(LevelSelection::gameTypeLevelName, level));
}
}  // namespace

int ButtonResponderLevel::rank() const {
    return rankOf(buttonNumber);
}

bool ButtonResponderLevel::locked() const {
    return rank() == SELECTION_RANK_LOCKED;
}

void ButtonResponderLevel::OnStart() {
    // The callback tests this reference before using it, so a grant that finds the button gone
    // does nothing.
    const eng::Ref<ButtonResponderLevel> self = this;
    rewardGrant_.emplace(RewardGrants::LEVEL_BUTTON, buttonNumber, [self] {
        if (self) self->OnRewaredAdUnlockLevel();
    });
    if (watchVideoButton) watchVideoButton->setActive(false);
    if (recordLabel)
        recordLabel->text =
            recordLine(toGameType(eng::SavedStore::getInt(keys::GAME_TYPE)), buttonNumber, true);
    if (lockedSet) rwIcon = lockedSet->getComponent<eng::Picture>();
    const int fresh = eng::SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED);
    // The button before the fresh level runs the animation: with level 5 fresh, button 4 shows its
    // badge and then has the screen scroll on.
    if (fresh != 0 && fresh == buttonNumber + 1) {
        colourHeading();
        startRoutine("animateLevelBadgesAndUnlockLevel", animateLevelBadgesAndUnlockLevel());
        return;
    }
    if (locked()) return offerVideo();
    // The freshly opened level shows no badge yet; unlockLevel puts it up.
    if (fresh == buttonNumber) return;
    showBadge(rank(), BADGE_SIZE);
    colourHeading();
}

// The one level a video may open: the first locked level after an open one, once no unlock
// animation is about to open a level next to it. Without an advertising service (adverts
// off) no video can come, and a button that answers nothing is not offered.
void ButtonResponderLevel::offerVideo() {
    if (CSJSDelegate::RewardVideoHandler_Instance == 0) return;
    const int fresh = eng::SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED);
    // The first level has no predecessor, so it gets no offer and no rank is looked up for the
    // number below it.
    const bool previousOpen =
        buttonNumber > FIRST_LEVEL && rankOf(buttonNumber - 1) != SELECTION_RANK_LOCKED;
    // With level 5 fresh, buttons 5 and 6 are held back. The saved value is read anew on each
    // call, so a later call can succeed once it has changed.
    const bool animating = fresh != 0 && (fresh == buttonNumber || fresh == buttonNumber - 1);
    if (watchVideoButton && locked() && previousOpen && !animating)
        watchVideoButton->setActive(true);
}

void ButtonResponderLevel::OnUpdate() {
    const LevelSelection* screen = LevelSelection::agent;
    // Rewritten on every update, so the button reopens by itself when the screen's animation flag
    // returns to 0.
    isEnabled = !screen || screen->animationFlag == 0;
}

void ButtonResponderLevel::OnButtonClicked() {
    if (LevelSelection::isAlertInProgress == 1) return;
    respondToButtonClick();
}

void ButtonResponderLevel::respondToButtonClick() {
    if (locked()) return refuse();
    startLevel();
}

// A faded copy of the lock drifts off the button, with the refusal sound.
void ButtonResponderLevel::refuse() {
    // One echo at a time: further clicks while it lasts only repeat the sound.
    if (lockedSet && !refusal_) {
        eng::GameObject& copy = eng::createObject("LockEcho", &gameObject());
        const eng::RectTransform& from = eng::rectOf(*lockedSet);
        eng::RectTransform& to = eng::rectOf(copy);
        to.anchoredPosition = from.anchoredPosition;
        to.sizeDelta = from.sizeDelta;
        copy.transform.localScale = lockedSet->transform.localScale;
        auto& picture = copy.addComponent<eng::Picture>();
        picture.texture = rwIcon ? rwIcon->texture : lockPicture;
        auto& fade = copy.addComponent<UIFadeOut>();
        fade.shouldRotate = false;
        fade.shouldScale = true;
        fade.duration = REFUSAL_SECONDS;
        refusal_ = &copy;
    }
    playSound(&SoundBase::checkpoint);
}

bool ButtonResponderLevel::refusalShowing() const {
    // An echo already due for destruction counts as gone.
    return refusal_ && !refusal_->pendingDestroy();
}

void ButtonResponderLevel::startLevel() {
    // Stored before the load is requested, so the next scene can read which level was chosen.
    eng::SavedStore::setInt(keys::SELECTED_LEVEL, buttonNumber);
    if (LevelSelection::agent) LevelSelection::agent->displayLoading();
    const bool lapRace = toGameType(eng::SavedStore::getInt(keys::GAME_TYPE)) == GameType::Rally;
    eng::Scenes::load(lapRace ? PREVIEW_SCENE : RACE_SCENE);
    playSound(&SoundBase::click);
}

void ButtonResponderLevel::showBadge(int levelRank, float size) {
    const LevelSelection* screen = LevelSelection::agent;
    // The badge pictures belong to the screen, so without it the icon stays as it is.
    if (!rwIcon || !screen) return;
    rwIcon->texture = screen->badgeImages[static_cast<size_t>(badgeIndex(levelRank))];
    // The unlock animation switches the icon off before its first wait; this brings it back.
    rwIcon->enabled = true;
    eng::RectTransform& rt = eng::rectOf(rwIcon->gameObject());
    rt.anchoredPosition = badgePosition;
    rt.sizeDelta = eng::Vec2(size);
}

void ButtonResponderLevel::colourHeading() {
    if (headingLabel) headingLabel->color = OPEN_HEADING;
}

eng::Routine ButtonResponderLevel::animateLevelBadgesAndUnlockLevel() {
    if (watchVideoButton) watchVideoButton->setActive(false);
    if (LevelSelection::agent) LevelSelection::agent->setScrollingEnabled(false);
    if (rwIcon) rwIcon->enabled = false;
    co_await eng::WaitSeconds{STEP_SECONDS};
    // A locked level or a missing icon skips the badge, but the scroll below still happens.
    if (!locked() && rwIcon) {
        showBadge(rank(), BADGE_SIZE);
        eng::GameObject& badge = rwIcon->gameObject();
        // The badge starts at the drop scale and settles to 1; the sound and shake wait for the
        // tween to complete, so they fall on the landing.
        badge.transform.localScale = eng::Vec3(BADGE_DROP_SCALE);
        eng::Ref<ButtonResponderLevel> self = this;
        eng::Tweens::scale(badge, eng::Vec3(1), BADGE_DROP_SECONDS)
            .setEase(eng::Ease::InSine)
            .setOnComplete([self] {
                if (self) self->playBadgeSound();
            });
    }
    co_await eng::WaitSeconds{STEP_SECONDS};
    // Scrolling was switched off at the start and is not restored here; unlockLevel does that.
    if (LevelSelection::agent) LevelSelection::agent->scrollToNextLevel();
}

void ButtonResponderLevel::playBadgeSound() {
    shake();
    playSound(&SoundBase::badgeHit);
}

// The button trembles about its place, then rests there again.
void ButtonResponderLevel::shake() {
    eng::RectTransform& rt = eng::rectOf(gameObject());
    // Taken once before the tween, so each step is an offset from a fixed place and the offsets do
    // not add up.
    const eng::Vec2 rest = rt.anchoredPosition;
    eng::Ref<eng::RectTransform> target = &rt;
    eng::Tweens::value(&gameObject(), 0, 1, BADGE_SHAKE_SECONDS, [target, rest](float t) {
        if (!target) return;
        // Eight full swings that die away: at t = 1/32 the sine is 1 and the swing about 0.97,
        // while at t = 1 the factor is 0 and the button is back at rest.
        const float swing = std::sin(t * SHAKE_SWINGS * 2 * static_cast<float>(M_PI)) * (1 - t);
        target->anchoredPosition = rest + SHAKE_STRENGTH * swing;
    }).setEase(eng::Ease::Linear);
}

void ButtonResponderLevel::startUnlockLevel() {
    startRoutine("unlockLevel", unlockLevel());
}

eng::Routine ButtonResponderLevel::unlockLevel() {
    if (lockedSet) eng::Tweens::scale(*lockedSet, eng::Vec3(0), LOCK_SHRINK_SECONDS);
    // The lock becomes a badge between shrinking and growing back, so this wait must be no shorter
    // than the shrink for the swap to go unseen.
    co_await eng::WaitSeconds{LOCK_SHRUNK_WAIT};
    showBadge(SELECTION_RANK_UNLOCKED, UNLOCKED_BADGE_SIZE);
    colourHeading();
    if (lockedSet) eng::Tweens::scale(*lockedSet, eng::Vec3(1), LOCK_SHRINK_SECONDS);
    LevelSelection* screen = LevelSelection::agent;
    // An open alert keeps the list still, so scrolling is left off while one is up.
    if (LevelSelection::isAlertInProgress == 0 && screen) screen->setScrollingEnabled(true);
    playSound(&SoundBase::unlockLevel);
    if (!screen) co_return;
    if (ButtonResponderLevel* next = screen->levelButton(buttonNumber + 1)) next->offerVideo();
    // Focus moves here only when no screen animation is running, since the next update would
    // disable the button again.
    if (!screen->menuFocus || screen->animationFlag != 0) co_return;
    // Open to input now, not from the next frame's check, so the focus can rest here.
    isEnabled = true;
    screen->menuFocus->focus(*this);
}

void ButtonResponderLevel::WatchVideoAd() {
    LevelSelection* screen = LevelSelection::agent;
    const int previous = buttonNumber - 1;
    // Levels open in order: with level 6 locked, asking for 7 raises the alert and no video is
    // requested.
    if (previous >= FIRST_LEVEL && rankOf(previous) == SELECTION_RANK_LOCKED) {
        if (screen) screen->PopUpAlert(*this, buttonNumber);
        return;
    }
    // Marks which level is waiting for its reward; UnlockLevelByReward sets it back to 0.
    awaitingReward = buttonNumber;
    // The request line: the advertising controller plays the video and grants through
    // OnRewaredAdUnlockLevel.
    eng::log("WV_UN_" + std::to_string(buttonNumber));
}

void ButtonResponderLevel::OnRewaredAdUnlockLevel() {
    UnlockLevelByReward();
}

void ButtonResponderLevel::UnlockLevelByReward() {
    awaitingReward = 0;
    if (watchVideoButton) watchVideoButton->setActive(false);
    // Must precede the next button's offerVideo, which reads this rank to decide whether the level
    // before it is open.
    eng::SavedStore::setInt(levelKey(LevelSelection::gameTypeLevelName, buttonNumber),
                            SELECTION_RANK_UNLOCKED);
    showBadge(SELECTION_RANK_UNLOCKED, BADGE_SIZE);
    colourHeading();
    LevelSelection::focusedLevel += 1;
    if (!LevelSelection::agent) return;
    if (ButtonResponderLevel* next = LevelSelection::agent->levelButton(buttonNumber + 1))
        next->offerVideo();
}

}  // namespace tr
