/*
 * Drives the level strip from the pointer and from a helper object. Awake builds the pages and
 * places the strip, Start makes the helper and sets the key focus, and Update then reads the
 * pointer, moves the strip and refreshes theme and focus. centerFlag says what moves the strip: at
 * 1 the drag or its coasting speed, at 0 the tweened x of snapAnchor, which Update copies.
 * animationFlag at 1 shuts the pointer out. freshLevel_ holds the level whose unlock is still to
 * be shown.
 */
#include "menus/level_board.h"

#include <cmath>

#include "menus/button_responder_levels.h"
#include "menus/level_selection.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "progress/board_progress.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/sound_base.h"
#include "ui/menu_focus.h"

namespace tr {
namespace {

constexpr char VEHICLE_SCENE[] = "VehicleSelection";
constexpr char RACE_SCENE[] = "GamePlay";

// The highest level of the game type that is open (0 when none is).
int highestOpenLevel(GameType gameType) {
    // Looks at every level instead of stopping at the first locked one: with 1, 2 and 5 open the
    // result is 5.
    int highest = 0;
    for (int level = FIRST_LEVEL; level <= LEVEL_COUNT; ++level)
        if (eng::SavedStore::getInt(rankKey(gameType, RankEncoding::LevelBoard, level)) !=
            BOARD_RANK_LOCKED)
            highest = level;
    return highest;
}

float canvasScale(const eng::RectTransform& rt) {
    const eng::Canvas* c = rt.canvas();
    return c ? c->scaleFactor() : 1.0f;
}

}  // namespace

int LevelsManager::pageAt(float stripX) {
    const int x = static_cast<int>(std::trunc(stripX));
    const int half = static_cast<int>(PAGE_STEP / 2);
    // Integer division truncates toward zero, so the page changes halfway between two centres: x =
    // -299 gives 1 - (-599 / 600) = 1, and x = -300 gives 1 - (-600 / 600) = 2.
    return 1 - (x - half) / static_cast<int>(PAGE_STEP);
}

float LevelsManager::stripXFor(int level) {
    return PAGE_STEP - PAGE_STEP * static_cast<float>(level);
}

float LevelsManager::clampStrip(float x) const {
    // std::clamp needs its low bound no higher than its high one, hence at least one page: 3 pages
    // give -1200 … 0, none give 0 … 0.
    const float last = stripXFor(std::max(totalLevels, 1));
    return std::clamp(x, last, 0.0f);
}

eng::RectTransform& LevelsManager::strip() const {
    return eng::rectOf(gameObject());
}

void LevelsManager::Awake() {
    agent = this;
    gameType = GamePlay::raceGameType();
    if (heading) {
        // The game type is named as on the main menu and the level selection.
        heading->text = LevelSelection::headingFor(gameType);
        heading->color = borderColors[gameTypeIndex(gameType)];
    }
    totalLevels = std::min(static_cast<int>(mapTextures.size()), LEVEL_COUNT);
    createPages();
    freshLevel_ = pendingFreshLevel();
    // A level past the last page has no page to unlock, so this board drops it.
    if (freshLevel_ > totalLevels) freshLevel_ = 0;
    const int last = std::max(highestOpenLevel(gameType), FIRST_LEVEL);
    // After a race that opened a level the board starts on the level just played.
    const int played = eng::SavedStore::getInt(keys::SELECTED_LEVEL);
    // With level 5 fresh and 4 just played the strip starts on 4, at x = -1800, and
    // scrollToNextLevel slides on from there. If the saved level is not valid, the one before the
    // fresh level is used.
    const int centre = freshLevel_ == 0 ? last : isValidLevel(played) ? played : freshLevel_ - 1;
    strip().anchoredPosition.x = clampStrip(stripXFor(centre));
    targetTheme = pageAt(strip().anchoredPosition.x);
    focusedLevel_ = targetTheme;
}

void LevelsManager::createPages() {
    if (!levelButtonTemplate) return;
    for (int n = 1; n <= totalLevels; ++n) {
        eng::GameObject& obj =
            levelButtonTemplate.instantiate(eng::Vec3(0), eng::Quat(1, 0, 0, 0), &gameObject());
        obj.name = "Level" + std::to_string(n);
        eng::rectOf(obj).anchoredPosition = eng::Vec2(PAGE_STEP * static_cast<float>(n - 1), 0);
        auto* page = obj.getComponent<ButtonResponderLevels>();
        if (!page) continue;
        page->buttonNumber = n;
        // Pages count from 1 and pictures from 0; totalLevels never exceeds the number of
        // pictures, so the index stays in range.
        if (page->mapIcon) page->mapIcon->sprite = mapTextures[n - 1];
        if (focusKeys) focusKeys->add(*page);
    }
    if (!focusKeys) return;
    for (auto& b : afterPages)
        if (b) focusKeys->add(*b);
}

void LevelsManager::Start() {
    eng::GameObject& anchor = eng::createObject("SnapAnchor");
    anchor.transform.setPosition(eng::Vec3(strip().anchoredPosition.x, 0, 0));
    snapAnchor = &anchor;
    if (focusKeys) {
        if (auto* p = page(focusedLevel_)) focusKeys->focus(*p);
        // followKeys gives the focus once this page takes input; a fresh level's page is preferred
        // to the centred one.
        wantFocus_ = freshLevel_ != 0 ? freshLevel_ : focusedLevel_;
        focusKeys->autopilotChoice = page(freshLevel_ != 0 ? freshLevel_ : focusedLevel_);
    }
    SoundBase* bank = SoundBase::Instance;
    if (!bank || !bank->source || !bank->menuMusic || bank->source->isPlaying()) return;
    bank->source->clip = bank->menuMusic;
    bank->source->loop = true;
    bank->source->play();
}

void LevelsManager::OnDestroy() {
    if (agent == this) agent = nullptr;
    if (snapAnchor) eng::destroy(snapAnchor);
}

ButtonResponderLevels* LevelsManager::page(int level) const {
    if (level < 1 || level > gameObject().childCount()) return nullptr;
    for (eng::GameObject* obj : gameObject().children())
        if (auto* p = obj->getComponent<ButtonResponderLevels>(); p && p->buttonNumber == level)
            return p;
    return nullptr;
}

float LevelsManager::pointerX() const {
    if (eng::Input::touchCount() > 0) return eng::Input::touches()[0].position.x;
    return eng::Input::mousePosition().x;
}

void LevelsManager::readPointer() {
    bool down = eng::Input::getMouseButtonDown(0);
    bool up = eng::Input::getMouseButtonUp(0);
    if (eng::Input::touchCount() > 0) {
        const eng::TouchPhase phase = eng::Input::touches()[0].phase;
        down = down || phase == eng::TouchPhase::Began;
        up = up || phase == eng::TouchPhase::Ended || phase == eng::TouchPhase::Canceled;
    }
    // Pixels become canvas units, so the strip keeps up with the finger at any canvas scale: 300
    // pixels at scale 1.5 are 200 units.
    const float x = pointerX() / canvasScale(strip());
    if (down) {
        isTouched = 1;
        prevX = x;
        dragged_ = 0;
    }
    if (up && isTouched == 1) releasedFrame_ = eng::Time::frameCount;
    if (up) isTouched = 0;
}

bool LevelsManager::justDragged() const {
    // Stays true through the frame after the release, so a button that handles the release one
    // frame late still sees the drag.
    return dragged_ > DRAG_DISTANCE && eng::Time::frameCount - releasedFrame_ <= 1;
}

void LevelsManager::Update() {
    readPointer();
    eng::RectTransform& rt = strip();
    bool dragging = false;
    if (animationFlag == 1) {
        isTouched = 0;
        scrollSpeed = 0;
    } else if (isTouched == 1) {
        // On the frame of the press prevX equals x, so the speed is 0 and the strip does not jump
        // to the finger.
        const float x = pointerX() / canvasScale(rt);
        scrollSpeed = x - prevX;
        dragged_ += std::fabs(scrollSpeed);
        prevX = x;
        centerFlag = 1;
        dragging = true;
    }
    if (!dragging) {
        // The strip coasts a share slower every frame, and snaps once it crawls.
        scrollSpeed *= COASTING;
        // A strip let go at 20 units a frame falls under SNAP_SPEED after 14 frames, as 20 ×
        // 0.95^14 is about 9.75.
        if (scrollSpeed != 0 && std::fabs(scrollSpeed) < SNAP_SPEED)
            snapTo(targetTheme, SNAP_SECONDS);
    }
    // When coasting has just ended, snapTo has put the anchor at the strip's x, so the change of
    // hands causes no jump.
    if (centerFlag == 0 && snapAnchor) rt.anchoredPosition.x = snapAnchor->transform.position().x;
    // Catches what the branch above misses: a strip held still and then let go, or one stopped by
    // the clamp at either end, has speed 0 and still needs centring.
    if (isTouched == 0 && scrollSpeed == 0 && centerFlag == 1) snapTo(targetTheme, SNAP_SECONDS);
    rt.anchoredPosition.x += scrollSpeed;
    // Also cuts off the OutBack overshoot past the first or last page.
    const float kept = clampStrip(rt.anchoredPosition.x);
    if (kept != rt.anchoredPosition.x) {
        rt.anchoredPosition.x = kept;
        scrollSpeed = 0;
    }
    targetTheme = std::clamp(pageAt(rt.anchoredPosition.x), 1, std::max(totalLevels, 1));
    if (targetTheme != currentTheme) showTheme();
    followKeys();
}

void LevelsManager::snapTo(int level, float seconds) {
    scrollSpeed = 0;
    centerFlag = 0;
    if (!snapAnchor) return;
    // An earlier slide has to end first, or two tweens would pull the same anchor to different
    // pages.
    eng::Tweens::stop(*snapAnchor);
    snapAnchor->transform.setPosition(eng::Vec3(strip().anchoredPosition.x, 0, 0));
    const float to = clampStrip(stripXFor(level));
    eng::Tweens::move(*snapAnchor, eng::Vec3(to, 0, 0), seconds).setEase(eng::Ease::OutBack);
}

void LevelsManager::scrollBy(int step) {
    if (animationFlag == 1) return;
    snapTo(std::clamp(targetTheme + step, 1, std::max(totalLevels, 1)), SNAP_SECONDS);
}

void LevelsManager::showTheme() {
    currentTheme = targetTheme;
    const int i = targetTheme - 1;
    if (theme && i >= 0 && i < static_cast<int>(themeTextures.size()))
        theme->sprite = themeTextures[i];
    // The fresh level shows its lock until its unlock runs, whatever its saved rank says.
    const bool locked = eng::SavedStore::getInt(rankKey(gameType, RankEncoding::LevelBoard,
                                                        targetTheme)) == BOARD_RANK_LOCKED ||
                        targetTheme == freshLevel_;
    if (themeLock) themeLock->setActive(locked);
}

// The keys and the strip follow each other: a page focused by Tab or the arrows comes to the
// middle, and a page dragged to the middle takes the focus.
void LevelsManager::followKeys() {
    if (!focusKeys) return;
    if (ButtonResponderLevels* wanted = page(wantFocus_); wanted && wanted->takesInput()) {
        focusKeys->focus(*wanted);
        focusedLevel_ = wantFocus_;
        wantFocus_ = 0;
        return;
    }
    auto* focused = dynamic_cast<ButtonResponderLevels*>(focusKeys->focused());
    if (!focused) return;
    if (focused->buttonNumber != focusedLevel_) {
        focusedLevel_ = focused->buttonNumber;
        if (focusedLevel_ != targetTheme && animationFlag == 0) snapTo(focusedLevel_, SNAP_SECONDS);
        return;
    }
    if (isTouched == 1 || centerFlag == 1 || focusedLevel_ == targetTheme) return;
    // While a snap started by the keys runs from page 3 to 5, page 4 passes the middle; without
    // this wait the focus would jump to it on the way.
    if (eng::Tweens::count(*snapAnchor) > 0) return;
    if (auto* p = page(targetTheme)) {
        focusKeys->focus(*p);
        focusedLevel_ = targetTheme;
    }
}

void LevelsManager::scrollToNextLevel() {
    if (!snapAnchor) return unlockFreshLevel();
    centerFlag = 0;
    eng::Tweens::stop(*snapAnchor);
    snapAnchor->transform.setPosition(eng::Vec3(strip().anchoredPosition.x, 0, 0));
    eng::Tweens::move(*snapAnchor, eng::Vec3(clampStrip(stripXFor(freshLevel_)), 0, 0),
                      SLIDE_SECONDS)
        .setEase(eng::Ease::OutQuad)
        .setOnComplete([this] { unlockFreshLevel(); });
    if (themeLock) themeLock->setActive(true);
}

void LevelsManager::unlockFreshLevel() {
    const int fresh = freshLevel_;
    freshLevel_ = 0;
    eng::SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, 0);
    if (themeLock) themeLock->setActive(false);
    ButtonResponderLevels* p = page(fresh);
    if (!p) {
        // With no page there is no unlock animation to wait for, and a flag left at 1 would keep
        // the pointer shut out.
        animationFlag = 0;
        return;
    }
    p->unlockLevel();
    if (p->mapIcon && fresh <= static_cast<int>(mapTextures.size()))
        p->mapIcon->sprite = mapTextures[fresh - 1];
    // The page takes input again on its next frame; the focus follows it then.
    wantFocus_ = fresh;
}

void LevelsManager::popUpLabel(float x, float y) {
    if (!fadeLabelTemplate || !gameObject().parent()) return;
    // The label goes on the strip's parent, so it stays in place while the strip moves.
    eng::GameObject& label =
        fadeLabelTemplate.instantiate(eng::Vec3(0), eng::Quat(1, 0, 0, 0), gameObject().parent());
    eng::rectOf(label).anchoredPosition = eng::Vec2(x, y);
}

void LevelsManager::loading() {
    if (loadingBg) loadingBg->setActive(true);
}

void LevelsManager::openLevel(int level) {
    loading();
    // The choice reaches the next scene through the store, so it is written before either load.
    eng::SavedStore::setInt(keys::SELECTED_LEVEL, level);
    if (eng::Scenes::has(VEHICLE_SCENE)) {
        eng::Scenes::load(VEHICLE_SCENE);
        return;
    }
    eng::log("No vehicle selection in this build; the level starts at once");
    eng::Scenes::load(RACE_SCENE);
}

}  // namespace tr
