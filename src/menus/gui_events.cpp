#include "menus/gui_events.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "progress/level_flow.h"
#include "progress/progress_keys.h"
#include "race/sound_base.h"

namespace tr {

namespace {
constexpr char LEVEL_SELECTION_SCENE[] = "LevelSelection";
constexpr char HELP_SCENE[] = "Help";
constexpr char RECORDS_SCENE[] = "Records";
constexpr char MAIN_MENU_SCENE[] = "MainMenu";
constexpr char TRANSIENT_ROUTINE[] = "DisableAlert1";
constexpr char BLANKS[] = " \t\r\n";
}  // namespace

std::string GUIEvents::riderName(std::string_view typed) {
    const auto first = typed.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return DEFAULT_PLAYER_NAME;
    const auto last = typed.find_last_not_of(BLANKS);
    // Blanks inside the name stay: "  Ann Lee " has its first letter at 2 and its last at 8, so 8
    // - 2 + 1 = 7 characters remain, "Ann Lee".
    return std::string(typed.substr(first, last - first + 1));
}

std::string GUIEvents::lockMessage(int remaining, std::string_view modeName) {
    return "Complete " + std::to_string(remaining) + " more " + std::string(modeName) + " \n" +
           (remaining > 1 ? "Levels" : "Level") + " To Unlock";
}

// Counted in the encoding of the flow the player chose: in the board's an absent key and 0
// are locked, in the selection's −1 is.
int GUIEvents::openLevelsBeyondFirst(GameType gameType) {
    const RankEncoding encoding = rankEncodingForFlow();
    const int locked = lockedRank(encoding);
    int open = 0;
    for (int n = FIRST_LEVEL + 1; n <= LEVEL_COUNT; ++n)
        if (eng::SavedStore::getInt(rankKey(gameType, encoding, n), locked) != locked) ++open;
    return open;
}

void GUIEvents::Awake() {
    isAlertActived = 0;
    _smashNCrashToUnlock = smashNCrashToUnlock;
    _policeCrashToUnlock = policeCrashToUnlock;
    const std::string saved = eng::SavedStore::getString(keys::PLAYER_NAME);
    // The default name is not put into the field, so a rider who never chose one does not see it
    // as typed text.
    if (playerNameField && !saved.empty() && saved != DEFAULT_PLAYER_NAME)
        playerNameField->text = saved;
    // Writes the locks on the first run only; doing so on later visits would wipe out unlocked
    // modes. Start reads both keys, so this has to be done first.
    if (eng::SavedStore::getInt(keys::ONE_TIME_FLAG) == 0) {
        eng::SavedStore::setInt(keys::PLAY_SMASH_AND_CRASH, MODE_LOCKED);
        eng::SavedStore::setInt(keys::PLAY_POLICE_CRASH, MODE_LOCKED);
        eng::SavedStore::setInt(keys::ONE_TIME_FLAG, 1);
    }
    // On a mobile platform the unlockLevels switch is forced off before Start can use it.
    if (eng::Input::isMobilePlatform()) unlockLevels = false;
}

void GUIEvents::Start() {
    pref_PlaySmashAndCrash = eng::SavedStore::getInt(keys::PLAY_SMASH_AND_CRASH) > MODE_LOCKED
                                 ? smashNCrashToUnlock
                                 : openLevelsBeyondFirst(GameType::Rally);
    pref_PlayPoliceCrash = eng::SavedStore::getInt(keys::PLAY_POLICE_CRASH) >= MODE_UNLOCKED
                               ? policeCrashToUnlock
                               : openLevelsBeyondFirst(GameType::SmashAndCrash);
    if (unlockLevels) pref_PlaySmashAndCrash = smashNCrashToUnlock;
    smashNCrashDisToUnlock = lockMessage(smashNCrashToUnlock - pref_PlaySmashAndCrash, "Lap Race");
    policeCrashDisTounlock = lockMessage(policeCrashToUnlock - pref_PlayPoliceCrash, "Smash Mode");
    smashNCrashDis_Unlocked = "Congrats !\n Smash Mode Unlocked. ";
    policeCrashDis_Unlocked = "Congrats !\n Police Chase Unlocked. ";
    drift_dis = "Stay tuned... Drift Mode \nComing Soon !";
    CheckUnlockGameMode();
}

// The lock badge (the button's first child) shows while the game type is locked, with how
// far the rider has come: "2/5".
void GUIEvents::showLockBadge(eng::RectTransform* button, int open, int needed) {
    if (!button || button->gameObject().childCount() == 0) return;
    eng::GameObject& badge = *button->gameObject().child(0);
    // Must precede the label fitting, which reads whether the badge is active.
    badge.setActive(open < needed);
    fitLabelBesideBadge(*button, badge);
    // The search includes inactive objects, so the count is found even when the badge was just
    // hidden. The clamp turns 7 of 5 into "5/5" and needs `needed` to be 0 or more.
    if (auto* count = badge.getComponentInChildren<eng::Label>(true))
        count->text = std::to_string(std::clamp(open, 0, needed)) + "/" + std::to_string(needed);
}

// While the badge shows, the button's label (its next child) is centred in the room left of
// it, so a long name never runs into the badge; without it, across the whole button.
void GUIEvents::fitLabelBesideBadge(const eng::RectTransform& button, eng::GameObject& badge) {
    if (button.gameObject().childCount() < 2) return;
    eng::GameObject& label = *button.gameObject().child(1);
    if (!label.getComponent<eng::Label>()) return;
    const eng::RectTransform& badgeRect = eng::rectOf(badge);
    const float width = button.sizeDelta.x;
    const float badgeLeft = badgeRect.anchoredPosition.x - badgeRect.sizeDelta.x / 2;
    // For a button 300 wide with a 60 wide badge at x 110, the badge's left edge is at 80. A gap
    // of 10 would leave 150 + 80 - 10 = 220, and the label's middle moves to (220 - 300) / 2 =
    // -40, so it spans -150 to 70.
    const float room = badge.activeSelf() ? width / 2 + badgeLeft - BADGE_GAP : width;
    eng::RectTransform& rect = eng::rectOf(label);
    rect.sizeDelta.x = room;
    rect.anchoredPosition.x = (room - width) / 2;
}

void GUIEvents::CheckUnlockGameMode() {
    showLockBadge(smashNCrashButton.get(), pref_PlaySmashAndCrash, smashNCrashToUnlock);
    showLockBadge(policeCrashButton.get(), pref_PlayPoliceCrash, policeCrashToUnlock);
    // The badges are already up to date here, so they work on a menu without an alert.
    if (!levelLockAlert) return;
    showCongratulationParts(false);
    levelLockAlert->gameObject().setActive(false);
    // One congratulation a visit: when both unlock at once, the police chase's waits for the
    // next one.
    if (smashUnlocked() && eng::SavedStore::getInt(keys::PLAY_SMASH_AND_CRASH) <= MODE_LOCKED) {
        eng::SavedStore::setInt(keys::PLAY_SMASH_AND_CRASH, MODE_UNLOCKED);
        openCongratulation(MESSAGE_SMASH_UNLOCKED);
        return;
    }
    if (policeUnlocked() && eng::SavedStore::getInt(keys::PLAY_POLICE_CRASH) <= MODE_LOCKED) {
        eng::SavedStore::setInt(keys::PLAY_POLICE_CRASH, MODE_UNLOCKED);
        openCongratulation(MESSAGE_POLICE_UNLOCKED);
    }
}

void GUIEvents::openCongratulation(int num) {
    // A timer left from a short message would otherwise shrink the congratulation. No new timer is
    // started, so it stays until it is closed or a short message replaces it.
    stopRoutine(TRANSIENT_ROUTINE);
    showCongratulationParts(true);
    isAlertActived = 1;
    PopUpAlert(num);
}

void GUIEvents::showCongratulationParts(bool shown) {
    // The backdrop image and the alert's last child belong to congratulations only; short messages
    // hide both.
    if (eng::Image* back = backdrop()) back->enabled = shown;
    if (eng::GameObject* last = alertLastChild()) last->setActive(shown);
}

eng::GameObject* GUIEvents::alertLastChild() const {
    if (!levelLockAlert) return nullptr;
    eng::GameObject& alert = levelLockAlert->gameObject();
    return alert.childCount() > 0 ? alert.child(alert.childCount() - 1) : nullptr;
}

eng::Image* GUIEvents::backdrop() const {
    if (!levelLockAlert) return nullptr;
    eng::GameObject* parent = levelLockAlert->gameObject().parent();
    return parent ? parent->getComponent<eng::Image>() : nullptr;
}

// In the alert's parent's units: `button`'s middle, raised by its height and a gap. Kept
// inside the parent so that a narrow window does not cut the message off.
eng::Vec2 GUIEvents::alertPlaceAbove(const eng::RectTransform& button, float shiftX) const {
    // Dereferenced without a test, so the caller must have checked levelLockAlert, as PopUpAlert
    // does.
    const eng::RectTransform& alert = *levelLockAlert;
    const eng::Canvas* canvas = alert.canvas();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    eng::GameObject* parent = alert.gameObject().parent();
    const eng::Rect area = parent ? eng::rectOf(*parent).screenRect() : eng::Rect{};
    const eng::Rect b = button.screenRect();
    // Screen rectangles are in pixels, so differences are divided by the canvas scale: a button
    // 400 pixels right of the parent's middle at scale 2 lies 200 units right, before the shift.
    eng::Vec2 at{(b.x + b.w / 2 - (area.x + area.w / 2)) / scale + shiftX,
                 (b.y + b.h / 2 - (area.y + area.h / 2)) / scale + button.sizeDelta.y + ALERT_GAP};
    // How far the alert's middle may move each way: a parent 1600 units wide and an alert 600 wide
    // leave 500 less the margin. If the alert does not fit, the room is 0 and it is centred; this
    // also keeps the clamp's limits in order.
    const float roomX = std::max(0.0f, (area.w / scale - alert.sizeDelta.x) / 2 - EDGE_MARGIN);
    const float roomY = std::max(0.0f, (area.h / scale - alert.sizeDelta.y) / 2 - EDGE_MARGIN);
    at.x = std::clamp(at.x, -roomX, roomX);
    at.y = std::clamp(at.y, -roomY, roomY);
    return at;
}

void GUIEvents::PopUpAlert(int num) {
    if (!levelLockAlert) return;
    eng::GameObject& alert = levelLockAlert->gameObject();
    // A shrink still running from the last message would work against the growth started below.
    eng::Tweens::stop(alert);
    std::string text;
    const eng::RectTransform* anchor = nullptr;
    float shiftX = 0;
    switch (num) {
        case MESSAGE_SMASH_UNLOCKED:
        case MESSAGE_SMASH_LOCKED:
            // Both cases share a button and differ in the sign of num: above 0 picks the unlocked
            // text, otherwise the locked one.
            text = num > 0 ? smashNCrashDis_Unlocked : smashNCrashDisToUnlock;
            anchor = smashNCrashButton.get();
            inProgress = ALERT_SMASH;
            break;
        case MESSAGE_POLICE_UNLOCKED:
        case MESSAGE_POLICE_LOCKED:
            text = num > 0 ? policeCrashDis_Unlocked : policeCrashDisTounlock;
            anchor = policeCrashButton.get();
            inProgress = ALERT_POLICE;
            break;
        // inProgress is not set here; PlayDrift sets it before calling.
        case MESSAGE_DRIFT:
            text = drift_dis;
            anchor = driftButton.get();
            shiftX = DRIFT_ALERT_SHIFT;
            break;
        default:
            eng::log("GUIEvents: no alert message " + std::to_string(num));
            break;
    }
    if (alert.childCount() > 0)
        if (auto* label = alert.child(0)->getComponent<eng::Label>()) label->text = text;
    // Scaled to 0 before it is made active, so the alert grows from nothing instead of appearing
    // at full size first.
    alert.transform.localScale = eng::Vec3(0);
    if (anchor) levelLockAlert->anchoredPosition = alertPlaceAbove(*anchor, shiftX);
    eng::Tweens::scale(alert, eng::Vec3(1), POP_SECONDS).setEase(eng::Ease::OutBack);
    alert.setActive(true);
}

// A short message: gone again after a few seconds. It takes the place of a congratulation
// that still shows, so that one is closed for good (its backdrop and its hold on the flags).
eng::Routine GUIEvents::DisableAlert1() {
    showCongratulationParts(false);
    isAlertActived = 0;
    co_await eng::WaitSeconds{TRANSIENT_SECONDS};
    shrinkAlert();
    // Cleared only after the wait, which lets the same button explain itself again.
    inProgress = ALERT_NONE;
}

void GUIEvents::restartTransientTimer() {
    // Stopping the old timer gives a new message its full time instead of what was left of the
    // previous one.
    stopRoutine(TRANSIENT_ROUTINE);
    startRoutine(TRANSIENT_ROUTINE, DisableAlert1());
}

void GUIEvents::shrinkAlert() {
    if (!levelLockAlert) return;
    eng::GameObject& alert = levelLockAlert->gameObject();
    eng::Tweens::stop(alert);
    // The alert stays active at scale 0; PopUpAlert resets the scale and reuses it.
    eng::Tweens::scale(alert, eng::Vec3(0), POP_SECONDS).setEase(eng::Ease::InBack);
}

// Closes the alert at once and clears both flags, where DisableAlert1 waits before it shrinks the
// alert.
void GUIEvents::DisableUnlockAlert() {
    showCongratulationParts(false);
    shrinkAlert();
    inProgress = ALERT_NONE;
    isAlertActived = 0;
}

void GUIEvents::PlayRally() {
    chooseGameType(GameType::Rally);
}

void GUIEvents::PlayKnockOut() {
    chooseGameType(GameType::KnockOut);
}

void GUIEvents::PlayHP() {
    playOrExplain(policeUnlocked(), GameType::HP, ALERT_POLICE, MESSAGE_POLICE_LOCKED);
}

void GUIEvents::PlaySmashAndCrash() {
    playOrExplain(smashUnlocked(), GameType::SmashAndCrash, ALERT_SMASH, MESSAGE_SMASH_LOCKED);
}

// A locked game type explains itself; pressing it again while its message shows does nothing.
void GUIEvents::playOrExplain(bool unlocked, GameType gameType, int alert, int lockedMessage) {
    if (unlocked) return chooseGameType(gameType);
    if (inProgress == alert) return;
    restartTransientTimer();
    PopUpAlert(lockedMessage);
    inProgress = alert;
}

void GUIEvents::PlayDrift() {
    if (inProgress == ALERT_DRIFT) return;
    // Set before the message opens, so further presses are ignored until the timer or
    // DisableUnlockAlert clears it.
    inProgress = ALERT_DRIFT;
    restartTransientTimer();
    PopUpAlert(MESSAGE_DRIFT);
}

void GUIEvents::chooseGameType(GameType gameType) {
    playClick();
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(gameType));
    loadScene(LEVEL_SELECTION_SCENE);
}

void GUIEvents::GoToHelp() {
    playClick();
    loadScene(HELP_SCENE);
}

void GUIEvents::GoToRecords() {
    playClick();
    loadScene(RECORDS_SCENE);
}

void GUIEvents::GoToMainMenu() {
    playClick();
    loadScene(MAIN_MENU_SCENE);
}

// The loading overlay only shows for a scene that will come: a missing one would leave it up.
// The name typed in the main menu is kept whichever screen it leaves for (a game type, help or
// records), so it rides in the race and is there again back in the menu.
void GUIEvents::loadScene(const char* name) {
    if (!eng::Scenes::has(name)) {
        eng::log(std::string("GUIEvents: no scene \"") + name + "\" to load");
        return;
    }
    if (playerNameField)
        eng::SavedStore::setString(keys::PLAYER_NAME, riderName(playerNameField->text));
    if (loading) loading->setActive(true);
    eng::Scenes::load(name);
}

void GUIEvents::playClick() {
    if (SoundBase* bank = SoundBase::Instance) bank->play(bank->click);
}

}  // namespace tr
