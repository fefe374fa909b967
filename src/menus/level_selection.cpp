/*
 * Runs the level row from saved keys and the shared focusedLevel. Awake settles the game type,
 * uses focusedLevel to check the mode unlocks and then sets it to the level the row centres on;
 * Start scrolls there and gives it the key focus, and Update scrolls when the focus moves. One
 * alert panel serves two kinds of message: PopUpAlert hangs it on a level button, while
 * LaunchAlert returns it to its first parent, slides it in and holds the scrolling until
 * DisableAlert gives it back.
 */
#include "menus/level_selection.h"

#include "menus/button_responder_level.h"
#include "menus/gui_events.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "progress/level_ranks.h"
#include "progress/progress_keys.h"
#include "race/sound_base.h"

namespace tr {

namespace {
constexpr char MAIN_MENU_SCENE[] = "MainMenu";
constexpr int ALERT_TYPE_CRASH_MODE = 1;

void playClick() {
    if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->click);
}
}  // namespace

std::string LevelSelection::headingFor(GameType gameType) {
    switch (gameType) {
        case GameType::KnockOut:
            return "Select Knock-Out Race Level";
        case GameType::HP:
            return "Select Police Chase Level";
        case GameType::SmashAndCrash:
            return "Select Smash Mode Level";
        // Rally ends up here, and so does GameType::None.
        default:
            return "Select Lap Race Level";
    }
}

void LevelSelection::Awake() {
    agent = this;
    isAlertInProgress = 0;
    smashNCrashDis_Unlocked = "Smash Mode Unlocked. ";
    policeCrashDis_Unlocked = "Police Chase Unlocked. ";
    if (alert) {
        // Parent and place are noted before PopUpAlert can move the panel, as LaunchAlert needs
        // both to bring it back.
        alertHome_ = alert->gameObject().parent();
        alertActualPos = alert->anchoredPosition;
        alert->gameObject().setActive(false);
    }
    const int saved = eng::SavedStore::getInt(keys::GAME_TYPE);
    GameType gameType = toGameType(saved);
    if (gameType == GameType::None) {
        eng::log("LevelSelection: GameType " + std::to_string(saved) +
                 " is not a game type; the lap race is chosen");
        gameType = GameType::Rally;
        // The race and the preview read the choice from the store too.
        eng::SavedStore::setInt(keys::GAME_TYPE, toCode(gameType));
    }
    gameType_ = gameType;
    dropStrayFreshLevel();
    // checkModeUnlocks compares this value with its thresholds, so it has to hold the highest open
    // level until that call is done; the centring level replaces it afterwards. With no level open
    // it keeps its earlier value.
    if (const int open = highestOpenLevel(gameType); open > 0) focusedLevel = open;
    checkModeUnlocks(gameType);
    if (heading) heading->text = headingFor(gameType);
    gameTypeLevelName = std::string(rankKeyPrefix(gameType, RankEncoding::LevelSelection));
    focusedLevel = centringLevel();
}

// Only levels 2 … 30 can be freshly unlocked (by winning the level before); any other value
// would leave a level showing its lock with no animation to open it.
void LevelSelection::dropStrayFreshLevel() {
    const int fresh = eng::SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED);
    if (fresh == 0 || (fresh > FIRST_LEVEL && fresh <= LEVEL_COUNT)) return;
    eng::log("LevelSelection: FreshLevelUnlocked " + std::to_string(fresh) +
             " names no level after another; cleared");
    eng::SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, 0);
}

// Enough levels open in one game type mark the next game type for its congratulation; the
// thresholds are the main menu's, which counts the same levels.
void LevelSelection::checkModeUnlocks(GameType gameType) {
    // The comparison is strict: with a threshold of 10, level 11 has to be open. Only a locked
    // mode is marked, so one already pending or open is not set back.
    if (gameType == GameType::Rally &&
        eng::SavedStore::getInt(keys::PLAY_SMASH_AND_CRASH) == MODE_LOCKED &&
        GUIEvents::_smashNCrashToUnlock < focusedLevel)
        eng::SavedStore::setInt(keys::PLAY_SMASH_AND_CRASH, MODE_UNLOCK_PENDING);
    if (gameType == GameType::SmashAndCrash &&
        eng::SavedStore::getInt(keys::PLAY_POLICE_CRASH) == MODE_LOCKED &&
        GUIEvents::_policeCrashToUnlock < focusedLevel)
        eng::SavedStore::setInt(keys::PLAY_POLICE_CRASH, MODE_UNLOCK_PENDING);
}

void LevelSelection::Start() {
    if (loading) loading->setActive(false);
    // Done before the early return below, so the keys also work when the row stays unscrolled, as
    // it does for levels 1 to 3.
    setUpFocus(gameType_);
    if (focusedLevel < FIRST_SCROLLED_LEVEL || !scrollView) return;
    scrollView->setOffset(centredOffset(focusedLevel));
}

// The keys start on the level the row centres on; the autopilot rides the highest open one.
void LevelSelection::setUpFocus(GameType gameType) {
    if (!menuFocus) return;
    // The callback holds a Ref and tests it, so going back does nothing once this component is
    // gone.
    eng::Ref<LevelSelection> self = this;
    menuFocus->onBack = [self] {
        if (self) self->LoadFirstScene();
    };
    if (ButtonResponderLevel* open = levelButton(highestOpenLevel(gameType)))
        menuFocus->autopilotChoice = open;
    if (ButtonResponderLevel* centred = levelButton(focusedLevel)) menuFocus->focus(*centred);
    // Noting the focus now keeps the first Update from taking it for a change and scrolling away
    // from the centred offset.
    lastFocused_ = menuFocus->focused();
}

void LevelSelection::Update() {
    if (!menuFocus || !scrollView) return;
    ButtonListener* now = menuFocus->focused();
    if (now == lastFocused_.get()) return;
    lastFocused_ = now;
    const auto* level = dynamic_cast<ButtonResponderLevel*>(now);
    if (level && animationFlag == 0) scrollView->bringIntoView(eng::rectOf(level->gameObject()));
}

void LevelSelection::OnDestroy() {
    if (agent == this) agent = nullptr;
}

float LevelSelection::centredOffset(int n) const {
    const ButtonResponderLevel* button = levelButton(n);
    if (!button || !scrollView) return 0;
    const float centre = eng::rectOf(button->gameObject()).anchoredPosition.x;
    // A button at x = 700 in a view 1000 wide gives 500 - 700 = -200, so the row moves 200 to the
    // left.
    return scrollView->viewWidth() * 0.5f - centre;
}

ButtonResponderLevel* LevelSelection::levelButton(int n) const {
    if (!scrollRect || !isValidLevel(n)) return nullptr;
    eng::GameObject* obj = scrollRect->gameObject().child(n - 1);
    return obj ? obj->getComponent<ButtonResponderLevel>() : nullptr;
}

void LevelSelection::setScrollingEnabled(bool on) {
    if (scrollView) scrollView->scrolling = on;
    // Update reads this flag too, so a focus change does not scroll the row while the switch is
    // off.
    animationFlag = on ? 0 : 1;
}

void LevelSelection::scrollToNextLevel() {
    const int n = eng::SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED);
    // A fresh level 2 or 3 opens where it stands; from 4 on the row slides first.
    if (n < FIRST_SCROLLED_LEVEL || !scrollRect) return unlockFreshLevel();
    const ButtonResponderLevel* won = levelButton(n - 1);
    const ButtonResponderLevel* fresh = levelButton(n);
    // The row slides by the distance between the two buttons: with them at 900 and 1100 it is 200,
    // taking a row at -600 to -800. buttonSpacing is used when either button is missing.
    const float step = won && fresh ? eng::rectOf(fresh->gameObject()).anchoredPosition.x -
                                          eng::rectOf(won->gameObject()).anchoredPosition.x
                                    : buttonSpacing;
    eng::Tweens::stop(scrollRect->gameObject());
    eng::Ref<eng::RectTransform> row = scrollRect;
    eng::Ref<LevelSelection> self = this;
    const float from = scrollRect->anchoredPosition.x;
    eng::Tweens::value(&scrollRect->gameObject(), from, from - step, NEXT_LEVEL_SLIDE_SECONDS,
                       [row](float x) {
                           if (row) row->anchoredPosition.x = x;
                       })
        .setEase(eng::Ease::OutQuad)
        .setOnComplete([self] {
            if (self) self->unlockFreshLevel();
        });
}

void LevelSelection::unlockFreshLevel() {
    const int n = eng::SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED);
    if (ButtonResponderLevel* button = levelButton(n)) button->startUnlockLevel();
    eng::SavedStore::setInt(keys::SELECTED_LEVEL, n);
    eng::SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, 0);
}

void LevelSelection::displayLoading() {
    if (loading) loading->setActive(true);
}

float LevelSelection::screenWidthUnits() const {
    const eng::Canvas* c = alert ? alert->canvas() : nullptr;
    const float s = c ? c->scaleFactor() : 1.0f;
    // 1920 pixels at a canvas scale of 1.5 are 1280 units; a scale of 0 or less counts as 1, which
    // avoids dividing by zero.
    return static_cast<float>(eng::Input::screenWidth()) / (s > 0 ? s : 1.0f);
}

void LevelSelection::PopUpAlert(ButtonResponderLevel& button, int /*num*/) {
    if (!alert) return;
    eng::GameObject& panel = alert->gameObject();
    eng::Tweens::stop(panel);
    panel.setParent(&button.gameObject(), false);
    const float top = eng::rectOf(button.gameObject()).sizeDelta.y * 0.5f;
    // Half the button, the gap and half the panel: a button 120 high and a panel 80 high give 60 +
    // 50 + 40 = 150.
    alert->anchoredPosition = eng::Vec2(0, top + POP_UP_RISE + alert->sizeDelta.y * 0.5f);
    if (alertLabel)
        alertLabel->text = "Please Unlock\nLevel " + std::to_string(focusedLevel + 1) + " First.";
    panel.transform.localScale = eng::Vec3(0);
    eng::Tweens::scale(panel, eng::Vec3(1), POP_UP_GROW_SECONDS).setEase(eng::Ease::OutBack);
    panel.setActive(true);
    // A second press restarts the wait; left running, the first timer would shrink the new message
    // too soon.
    stopRoutine("DisableAlert3");
    startRoutine("DisableAlert3", DisableAlert3());
}

eng::Routine LevelSelection::DisableAlert3() {
    co_await eng::WaitSeconds{POP_UP_SHOWN_SECONDS};
    // The panel stays active at scale 0, which is one reason LaunchAlert sets the scale back to 1.
    if (alert)
        eng::Tweens::scale(alert->gameObject(), eng::Vec3(0), POP_UP_GROW_SECONDS)
            .setEase(eng::Ease::InBack);
}

void LevelSelection::LaunchAlert(int type) {
    if (!alert) return;
    isAlertInProgress = 1;
    setScrollingEnabled(false);
    if (alertLabel)
        alertLabel->text =
            type == ALERT_TYPE_CRASH_MODE ? smashNCrashDis_Unlocked : policeCrashDis_Unlocked;
    eng::GameObject& panel = alert->gameObject();
    eng::Tweens::stop(panel);
    // A please-unlock message may have left the panel on a level button.
    if (alertHome_ && panel.parent() != alertHome_.get()) panel.setParent(alertHome_.get(), false);
    panel.transform.localScale = eng::Vec3(1);
    // Starts a whole screen width to the left. Only x is set here, but the slide blends both axes,
    // so a y left over from PopUpAlert also ends at alertActualPos.
    alert->anchoredPosition.x = -screenWidthUnits();
    panel.setActive(true);
    eng::Ref<eng::RectTransform> a = alert;
    const eng::Vec2 from = alert->anchoredPosition, to = alertActualPos;
    // OutBack carries t past 1 for a moment, so the panel overshoots its place and settles back.
    eng::Tweens::value(&panel, 0, 1, ALERT_SLIDE_SECONDS, [a, from, to](float t) {
        if (a) a->anchoredPosition = from + (to - from) * t;
    }).setEase(eng::Ease::OutBack);
}

void LevelSelection::DisableHelpAlert() {
    startRoutine("DisableAlert", DisableAlert());
}

eng::Routine LevelSelection::DisableAlert() {
    if (alert) {
        eng::Ref<eng::RectTransform> a = alert;
        const float from = alert->anchoredPosition.x, to = -screenWidthUnits();
        eng::Tweens::value(&alert->gameObject(), from, to, ALERT_SLIDE_SECONDS, [a](float x) {
            if (a) a->anchoredPosition.x = x;
        }).setEase(eng::Ease::InBack);
    }
    // Waits as long as the slide takes; switching the panel off sooner would cut its exit short.
    co_await eng::WaitSeconds{ALERT_SLIDE_SECONDS};
    if (alert) alert->gameObject().setActive(false);
    isAlertInProgress = 0;
    setScrollingEnabled(true);
}

void LevelSelection::LoadFirstScene() {
    // Undoes a paused or slowed clock, so that the main menu starts at normal speed.
    eng::Time::timeScale = 1;
    eng::Scenes::load(MAIN_MENU_SCENE);
    playClick();
}

}  // namespace tr
