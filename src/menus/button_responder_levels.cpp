/*
 * Each page picks its look once, in OnStart, from the saved rank and pendingFreshLevel. The fresh
 * level's page keeps the locked look, while the page before it runs a routine that replays the
 * result and ends by asking the board to scroll. The routine raises the board's animationFlag,
 * which OnUpdate polls to disable the pages, and unlockLevel lowers it. Ranks and scores are read
 * from the store when needed rather than cached here, so the look and the press both depend on
 * what is saved.
 */
#include "menus/button_responder_levels.h"

#include <string>

#include "menus/level_board.h"
#include "platform/input.h"
#include "platform/saved_store.h"
#include "platform/tween.h"
#include "progress/board_progress.h"
#include "progress/progress_keys.h"
#include "race/sound_base.h"
#include "results/record_line.h"

namespace tr {
namespace {

constexpr float FIRST_WAIT = 1;
constexpr float AFTER_BADGES_WAIT = 0.7f;
constexpr float COUNT_STEP = 0.01f;
constexpr int MAX_COUNT_STEPS = 100;
constexpr float STAR_GROW_SECONDS = 0.25f;
constexpr float STAR_SPIN_SECONDS = 0.5f;
constexpr float FULL_TURN = 360;
constexpr float BEFORE_SLIDE_WAIT = 1;
// Must match the size of the badgeIcons array, since the animation uses it as the bound for its
// index.
constexpr int BADGE_SLOTS = 3;

// Takes a pointer to member so that the clip is read only after the instance check; naming the
// clip through the instance at the call would dereference it too early.
void play(eng::AudioClipPtr SoundBase::*clip) {
    if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->*clip);
}

void shown(const eng::Ref<eng::GameObject>& obj, bool show) {
    if (obj) obj->setActive(show);
}

}  // namespace

int ButtonResponderLevels::litBadges(int rank) {
    // Ranks off the podium light nothing, which also keeps the count within the three slots that
    // showScoreAndBadges indexes without a bound of its own. On the podium, rank 2 gives 3 + 1 - 2
    // = 2 badges.
    if (rank < PODIUM_FIRST || rank > PODIUM_LAST) return 0;
    return PODIUM_LAST + 1 - rank;
}

float ButtonResponderLevels::popScale(int rank) {
    return rank == PODIUM_FIRST ? FIRST_RANK_POP_SCALE : OTHER_RANK_POP_SCALE;
}

std::string ButtonResponderLevels::scoreText(int best, int maximum) {
    if (maximum <= 0) return "0";
    return std::to_string(best) + "/" + std::to_string(maximum);
}

bool ButtonResponderLevels::fullScore(int best, int maximum) {
    // Without the lower bound on the maximum, a level with no maximum would count 0 out of 0 as a
    // full score and show the star.
    return maximum >= 1 && best >= maximum;
}

int ButtonResponderLevels::rankHeld() const {
    const LevelsManager* board = LevelsManager::agent;
    // With no board there is no game type to build the key from, so the level reads as locked.
    if (!board) return BOARD_RANK_LOCKED;
    return eng::SavedStore::getInt(
        rankKey(board->gameType, RankEncoding::LevelBoard, buttonNumber));
}

bool ButtonResponderLevels::locked() const {
    return rankHeld() == BOARD_RANK_LOCKED;
}

void ButtonResponderLevels::OnStart() {
    const LevelsManager* board = LevelsManager::agent;
    // The game type has to be valid before it indexes borderColors or goes into a rank key;
    // otherwise the page stays as it was built.
    if (!board || !isValidGameType(board->gameType)) return;
    if (outline) outline->color = board->borderColors[gameTypeIndex(board->gameType)];
    // Level 1 is always open.
    const std::string first = rankKey(board->gameType, RankEncoding::LevelBoard, FIRST_LEVEL);
    // Runs on every page, so it does not matter which page starts first, and it has to come before
    // locked() below. Only a locked rank is replaced, so a podium rank already won survives.
    if (eng::SavedStore::getInt(first) == BOARD_RANK_LOCKED)
        eng::SavedStore::setInt(first, BOARD_RANK_UNLOCKED);
    if (levelNumberLabel) levelNumberLabel->text = std::to_string(buttonNumber);
    if (recordLabel) recordLabel->text = recordLine(board->gameType, buttonNumber);
    const int fresh = pendingFreshLevel();
    // The fresh level may already be saved as open; its page still looks locked so that
    // unlockLevel has something to reveal. With fresh at 5, page 5 stops here and page 4 goes on
    // to the animation.
    if (locked() || fresh == buttonNumber) return lockedLook();
    if (mapBg) mapBg->color = board->mapOpenColor;
    if (fresh == buttonNumber + 1) {
        startRoutine("animateLevelBadgesAndUnlockLevel", animateLevelBadgesAndUnlockLevel());
        return;
    }
    openLook();
}

void ButtonResponderLevels::lockedLook() {
    const LevelsManager* board = LevelsManager::agent;
    shown(levelLockedSet, true);
    shown(scoreLabelSet, false);
    shown(fullScoreStar, false);
    for (auto& b : badgeIcons)
        if (b) b->gameObject().setActive(false);
    if (mapIcon && board) mapIcon->sprite = board->lockTexture;
    if (mapBg && board) mapBg->color = board->mapBgColor;
}

void ButtonResponderLevels::openLook() {
    shown(levelLockedSet, false);
    shown(scoreLabelSet, true);
    for (auto& b : badgeIcons)
        if (b) b->gameObject().setActive(true);
    showScoreAndBadges();
}

void ButtonResponderLevels::showScoreAndBadges() {
    const LevelsManager* board = LevelsManager::agent;
    if (!board) return;
    const int best = bestScore(board->gameType, buttonNumber);
    const int maximum = shownMaximumScore(board->gameType, buttonNumber);
    if (scoreLabel) scoreLabel->text = scoreText(best, maximum);
    shown(fullScoreStar, fullScore(best, maximum));
    const int lit = litBadges(rankHeld());
    // Only the lit slots are touched; the others keep the sprite and colour they already have.
    for (int i = 0; i < lit; ++i)
        if (badgeIcons[i]) {
            badgeIcons[i]->sprite = board->badgeTextures[i];
            badgeIcons[i]->color = eng::Color::white();
        }
}

void ButtonResponderLevels::OnUpdate() {
    const LevelsManager* board = LevelsManager::agent;
    isEnabled = board && board->animationFlag == 0;
}

void ButtonResponderLevels::OnButtonClicked() {
    const LevelsManager* board = LevelsManager::agent;
    // Letting go after dragging the board also arrives as a click, and must not open the level
    // under the finger.
    if (board && board->justDragged()) return;
    respondToButtonClick();
}

void ButtonResponderLevels::respondToButtonClick() {
    play(&SoundBase::click);
    LevelsManager* board = LevelsManager::agent;
    if (!board || !isValidGameType(board->gameType)) return;
    if (!locked()) {
        board->openLevel(buttonNumber);
        return;
    }
    // Screen pixels divided by the canvas scale give canvas units: 1920 pixels at scale 2 make
    // 960. Without a canvas the height falls back to 0.
    const float height = rectTransform && rectTransform->canvas()
                             ? static_cast<float>(eng::Input::screenHeight()) /
                                   rectTransform->canvas()->scaleFactor()
                             : 0;
    // The page's position is relative to the board, so the board's own offset is added: a page at
    // 1600 on a board at -1600 gives 0.
    const float x = eng::rectOf(gameObject()).anchoredPosition.x +
                    eng::rectOf(board->gameObject()).anchoredPosition.x;
    board->popUpLabel(x, height * LevelsManager::POP_UP_HEIGHT);
}

void ButtonResponderLevels::unlockLevel() {
    const LevelsManager* board = LevelsManager::agent;
    shown(levelLockedSet, false);
    shown(scoreLabelSet, true);
    for (auto& b : badgeIcons)
        if (b) b->gameObject().setActive(true);
    if (mapBg && board) mapBg->color = board->mapOpenColor;
    showScoreAndBadges();
    // Lowers the flag that the animation raised and left up, so the pages are enabled again at
    // their next OnUpdate.
    if (LevelsManager::agent) LevelsManager::agent->animationFlag = 0;
    play(&SoundBase::unlockLevel);
}

void ButtonResponderLevels::playBadgeSound() {
    play(&SoundBase::badgeHit);
}

eng::Routine ButtonResponderLevels::animateLevelBadgesAndUnlockLevel() {
    LevelsManager* board = LevelsManager::agent;
    if (!board) co_return;
    board->animationFlag = 1;
    const int best = bestScore(board->gameType, buttonNumber);
    const int maximum = shownMaximumScore(board->gameType, buttonNumber);
    // Blanks the page to an open one with no result yet, so that badges, score and star can each
    // arrive in turn.
    shown(levelLockedSet, false);
    shown(scoreLabelSet, true);
    shown(fullScoreStar, false);
    for (auto& b : badgeIcons)
        if (b) b->gameObject().setActive(false);
    if (scoreLabel) scoreLabel->text = "0/" + std::to_string(maximum);
    co_await eng::WaitSeconds{FIRST_WAIT};

    const int rank = rankHeld();
    const int lit = litBadges(rank);
    for (int i = 0; i < lit && i < BADGE_SLOTS; ++i) {
        if (!badgeIcons[i]) continue;
        eng::GameObject& slot = badgeIcons[i]->gameObject();
        badgeIcons[i]->sprite = board->badgeTextures[i];
        badgeIcons[i]->color = eng::Color::white();
        // The badge starts enlarged and shrinks to its normal size; the hit sounds when the tween
        // completes, and the equal wait below holds back the next badge until then.
        slot.transform.localScale = eng::Vec3(popScale(rank));
        slot.setActive(true);
        eng::Tweens::scale(slot, eng::Vec3(1), BADGE_POP_SECONDS)
            .setEase(eng::Ease::InSine)
            .setOnComplete([this] { playBadgeSound(); });
        co_await eng::WaitSeconds{BADGE_POP_SECONDS};
    }
    co_await eng::WaitSeconds{AFTER_BADGES_WAIT};

    if (maximum >= 1) {
        // At most MAX_COUNT_STEPS ticks, however big the saved score: counted one by one, a
        // huge one would hold the page (and the next level's opening) for ever.
        const int step = std::max(1, best / MAX_COUNT_STEPS + (best % MAX_COUNT_STEPS != 0));
        for (int counted = 0; counted < best;) {
            counted = std::min(best, addSaturated(counted, step));
            if (scoreLabel)
                scoreLabel->text = std::to_string(counted) + "/" + std::to_string(maximum);
            play(&SoundBase::tickSound);
            co_await eng::WaitSeconds{COUNT_STEP};
        }
    }
    if (fullScore(best, maximum) && fullScoreStar) {
        eng::GameObject& star = *fullScoreStar;
        star.transform.localScale = eng::Vec3(0);
        star.setActive(true);
        eng::Tweens::scale(star, eng::Vec3(1), STAR_GROW_SECONDS).setEase(eng::Ease::InSine);
        eng::Tweens::rotateAround(star, eng::Vec3(0, 0, 1), FULL_TURN, STAR_SPIN_SECONDS)
            .setEase(eng::Ease::OutSine);
        play(&SoundBase::bestStar);
        // Waits for the growth only; the spin takes twice as long and finishes during the pause
        // before the slide.
        co_await eng::WaitSeconds{STAR_GROW_SECONDS};
    }
    // The unlit slots come back as they rest on an open page.
    for (auto& b : badgeIcons)
        if (b) b->gameObject().setActive(true);
    co_await eng::WaitSeconds{BEFORE_SLIDE_WAIT};
    // The routine ends with animationFlag still raised, so pages stay disabled through the scroll
    // until unlockLevel runs.
    board->scrollToNextLevel();
}

}  // namespace tr
