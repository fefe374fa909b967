/*
 * Plays a race's results as timed stages held in animationFlag: fading, badge, counting, done.
 * Start reads and scores the race and records the finish. Update fades the backdrop, then sends a
 * podium rank to the medal and its stars and a lower one straight to the count. After the medal,
 * respondToNextButton moves things on, and launchStats starts countScore, the routine that counts
 * the points, saves the score and raises the buttons. rank and score_ are settled in Start and
 * read by the later stages, while nextButtonPosition must be stored before Next first moves, so
 * that raiseButtons can put it back. Labels and images left unset in the scene are skipped.
 */
#include "results/race_completed_stats.h"

#include "bridges/jc_bridge.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/saved_store.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "progress/board_progress.h"
#include "progress/progress_keys.h"
#include "progress/records.h"
#include "race/game_play.h"
#include "race/race_screens.h"
#include "race/sound_base.h"
#include "results/record_line.h"
#include "vehicles/player.h"

namespace tr {
namespace {

constexpr float BADGE_SPRING_SECONDS = 2;
constexpr float STAR_DELAY = 0.1f;
constexpr float STAR_FLIGHT_SECONDS = 1;
constexpr float STAR_SPREAD = 0.3f;  // of the screen's width and height, either way
constexpr float NEXT_RISE_SECONDS = 0.5f;
constexpr float SLIDE_OUT_SECONDS = 1;
constexpr float BOX_SLIDE_SECONDS = 1;
constexpr float FIRST_BOX_WAIT = 0.5f;
constexpr float BOX_WAIT = 1;
// Shorter than a coin's flight: with 0.1 s in the air and a step of 0.01 s, about ten coins can be
// on their way at once. At the coin count's step of 0.05 s it is about two.
constexpr float POSITION_POINT_STEP = 0.01f;
constexpr float COIN_POINT_STEP = 0.05f;
constexpr float COIN_FLIGHT_SECONDS = 0.1f;
constexpr float AFTER_SAVE_WAIT = 0.25f;
constexpr float BALANCE_FLIGHT_SECONDS = 0.35f;
constexpr float BUTTON_STAGGER = 0.25f;
constexpr int TARGET_LABEL_FONT = 30;
// Index into positionIcons, one past the three medals.
constexpr int NO_MEDAL = 3;
// The rank that setFirstBoxCaptions takes as a lost target game, which gets the no-medal icon.
constexpr int TARGET_GAME_LOST_POSITION = 10;
const eng::Color SECONDS_BAR_GREY{0.5f, 0.5f, 0.5f, 1};

// An element's centre relative to the centre of `layer`, in the canvas's units.
eng::Vec2 pointIn(eng::GameObject& layer, eng::GameObject& obj) {
    // Both rectangles are in screen pixels, so the two objects need not share a parent. The
    // difference of their centres is divided by the canvas scale: 300 pixels to the right at a
    // scale of 2 gives 150 units. Without a canvas the scale counts as 1.
    const eng::RectTransform& lr = eng::rectOf(layer);
    const eng::Rect l = lr.screenRect();
    const eng::Rect r = eng::rectOf(obj).screenRect();
    const float scale = lr.canvas() ? lr.canvas()->scaleFactor() : 1.0f;
    return eng::Vec2(r.x + r.w / 2 - (l.x + l.w / 2), r.y + r.h / 2 - (l.y + l.h / 2)) / scale;
}

// The layer's width in canvas units: the W of the sequence's slides.
float layerWidth(eng::GameObject& layer) {
    const eng::RectTransform& lr = eng::rectOf(layer);
    const float scale = lr.canvas() ? lr.canvas()->scaleFactor() : 1.0f;
    return lr.screenRect().w / scale;
}

float layerHeight(eng::GameObject& layer) {
    const eng::RectTransform& lr = eng::rectOf(layer);
    const float scale = lr.canvas() ? lr.canvas()->scaleFactor() : 1.0f;
    return lr.screenRect().h / scale;
}

// Moves an element in a straight line from where it stands at the time of the call, so a caller
// that wants another starting point must set anchoredPosition first. That start is fixed even if a
// delay is added afterwards. The tween is returned for the caller to add easing, delay or a
// completion step; with the back easings t leaves 0 to 1 and the element overshoots, which is
// intended here since the position isn't clamped.
eng::Tween& slide(eng::GameObject& obj, eng::Vec2 to, float seconds) {
    eng::RectTransform* rt = &eng::rectOf(obj);
    const eng::Vec2 from = rt->anchoredPosition;
    return eng::Tweens::value(&obj, 0, 1, seconds, [rt, from, to](float t) {
        rt->anchoredPosition = from + (to - from) * t;
    });
}

// Takes the clip as a pointer to a SoundBase member, so a caller can name a clip without touching
// the bank; it is looked up only once Instance is known to exist.
void playSound(eng::AudioClipPtr SoundBase::*clip) {
    if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->*clip);
}

void setText(const eng::Ref<eng::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

void setShownIf(const eng::Ref<eng::GameObject>& obj, bool shown) {
    if (obj) obj->setActive(shown);
}

}  // namespace

void RaceCompletedStats::Awake() {
    agent = this;
    // The hook captures no object and goes through agent at each call, so it answers false once
    // agent is cleared.
    RaceScreens::engineSilenced = [] { return silencesEngine(); };
}

void RaceCompletedStats::OnDestroy() {
    // Another instance may have taken agent over in its own Awake; the hook then serves that one,
    // and neither may be cleared here.
    if (agent != this) return;
    agent = nullptr;
    RaceScreens::engineSilenced = nullptr;
}

bool RaceCompletedStats::silencesEngine() {
    // The stage numbers rise in order, so this stays true from the end of the fade through the
    // badge, the count and the end.
    return agent && agent->started() && agent->animationFlag >= STAGE_BADGE;
}

void RaceCompletedStats::readRace() {
    level_ = GamePlay::raceLevel();
    const GamePlay* gp = GamePlay::agent;
    // Cleared first, so that without a GamePlay or a player the figures stay at their defaults
    // instead of keeping older values.
    race_ = RaceFigures{};
    if (gp) {
        race_.gameType = gp->gameType;
        race_.coinsCollected = gp->coinsCollected;
        race_.coinsOnOffer = gp->totalCoins;
        race_.fuel = gp->fuel;
        race_.gameTime = gp->gameTime;
        race_.takenDown = gp->opponentsTakenDown;
        race_.destroyed = gp->totalDestroyed;
        race_.toBeDestroyed = gp->toBeDestroyed;
    }
    if (GamePlay::player) {
        // GamePlay's own ride time is preferred; the player's timeTaken serves only when there is
        // no GamePlay.
        raceTime_ = gp ? gp->playerRideTime() : GamePlay::player->timeTaken;
        race_.reached = GamePlay::player->reached;
        race_.position = GamePlay::player->rank;
    }
}

// The order matters: the figures are read and scored, recordBoardFinish settles the rank, and the
// race is scored again with that rank before recordRaceEnd gets the total. The position label is
// filled after that, because it needs the settled rank and hideEverything blanks it.
void RaceCompletedStats::Start() {
    readRace();
    score_ = scoreRace(race_);
    positionScores = score_.positionScores;
    // This is the balance before the race's score is added; countScore replaces it with the new
    // one at its end.
    setText(totalCoinsLabel, std::to_string(eng::SavedStore::getInt(keys::TOTAL_COINS)));
    setHeading();
    hideEverything();
    if (badge) {
        // The scene's scale has to be kept before it is set to zero, as animateBadge springs both
        // the medal and the position label back up to it.
        badgeActualScale = badge->transform().localScale;
        badge->transform().localScale = eng::Vec3(0);
    }
    // Only animateBadge scales this up again, so off the podium the label stays at zero size.
    if (positionLabel) positionLabel->transform().localScale = eng::Vec3(0);
    if (background) background->color.a = 0;
    animationFlag = STAGE_FADING;
    const PodiumRecord record = recordBoardFinish(race_.gameType, level_, race_.position);
    rank = record.rank;
    // The rank handed back by the record replaces the position read from the player, so the second
    // scoring, the medal and the captions all agree with what was recorded.
    race_.position = rank;
    score_ = scoreRace(race_);
    newRecord_ = recordRaceEnd(race_.gameType, level_, setsRecords(race_.reached, rank), raceTime_,
                               score_.total());
    fillPositionLabel();
    // A race's end is a break, as on the completion screen.
    JCBridge::LaunchAdInterstitial();
    stopMusic();
    playSound(&SoundBase::levelComplete);
}

// An outcome without a case here leaves the heading as the scene has it.
void RaceCompletedStats::setHeading() {
    switch (race_.reached) {
        case Outcome::OutOfFuel:
            return setText(headingLabel, "FUEL LOW");
        case Outcome::KnockedOut:
            return setText(headingLabel, "Knocked-Out");
        case Outcome::TargetWon:
            return setText(headingLabel, "Results");
        case Outcome::TimeUp:
            return setText(headingLabel, "Time up");
        case Outcome::Busted:
            return setText(headingLabel, "Busted");
        default:
            return;
    }
}

void RaceCompletedStats::hideEverything() {
    for (auto& b : buttons) setShownIf(b, false);
    for (auto& box : statsBoxes) setShownIf(box, false);
    setShownIf(bestStarIcon, false);
    setShownIf(badgeKeys, false);
    setShownIf(endKeys, false);
    setText(positionLabel, "");
}

// The takedown and smash games show their count, centred and without a suffix; rally and knock-out
// show the rank. For other game types the label stays blank, as hideEverything left it. The suffix
// is written for podium ranks alone.
void RaceCompletedStats::fillPositionLabel() {
    if (!positionLabel) return;
    if (race_.gameType == GameType::HP || race_.gameType == GameType::SmashAndCrash) {
        positionLabel->text = race_.gameType == GameType::HP
                                  ? "Takedowns: " + std::to_string(race_.takenDown)
                                  : "Smash Count: " + std::to_string(race_.destroyed);
        positionLabel->fontSize = TARGET_LABEL_FONT;
        eng::rectOf(positionLabel->gameObject()).anchoredPosition.x = 0;
        setText(suffixLabel, "");
        return;
    }
    if (race_.gameType != GameType::Rally && race_.gameType != GameType::KnockOut) return;
    positionLabel->text = std::to_string(rank);
    if (rank >= PODIUM_FIRST && rank <= PODIUM_LAST)
        setText(suffixLabel, Vehicle::rankSuffix(rank));
}

// Runs the fade in the first two stages and makes the one-time step out of the first. At a rate of
// 2 the backdrop is full after half a second, at the won target game's 0.5 after two seconds.
void RaceCompletedStats::Update() {
    if (animationFlag != STAGE_FADING && animationFlag != STAGE_BADGE) return;
    const float rate = isTargetGame(race_.gameType) && race_.reached == Outcome::TargetWon
                           ? TARGET_WON_FADE_RATE
                           : FADE_RATE;
    const float step = rate * eng::Time::deltaTime;
    if (background) background->color.a = std::min(background->color.a + step, 1.0f);
    if (background222) background222->color.a = std::max(background222->color.a - step, 0.0f);
    // In the badge stage the work ends here, so what follows happens once. Without a background
    // there is no fade to wait for and the first frame passes.
    if (animationFlag != STAGE_FADING || (background && background->color.a < 1)) return;
    // From here silencesEngine answers true, and respondToNextButton accepts a press.
    animationFlag = STAGE_BADGE;
    if (GamePlay::agent) GamePlay::agent->cutThrottle();
    if (newRecordBanner) showNewRecord(*newRecordBanner, newRecord_);
    if (rank <= PODIUM_LAST) {
        animateBadge();
        return;
    }
    animationFlag = STAGE_COUNTING;
    // Without a medal animate2DStars never runs, so the place of Next is stored here for
    // raiseButtons.
    if (!buttons.empty() && buttons[0])
        nextButtonPosition = eng::rectOf(*buttons[0]).anchoredPosition;
    launchStats();
}

void RaceCompletedStats::animateBadge() {
    // Turns a rank into an index, so second place gives 1. The clamp keeps a rank below the first
    // within the arrays.
    const int medal = std::clamp(rank, PODIUM_FIRST, PODIUM_LAST) - 1;
    if (badge) badge->sprite = positionIcons[medal];
    if (smallBadge) smallBadge->sprite = positionIcons[medal];
    setText(smallPositionLabel, positionNames[medal]);
    // In these two games the count takes the place of the position's name.
    if (race_.gameType == GameType::HP)
        setText(smallPositionLabel, "Takedowns: " + std::to_string(race_.takenDown));
    if (race_.gameType == GameType::SmashAndCrash)
        setText(smallPositionLabel, "Smash count: " + std::to_string(race_.destroyed));
    startRoutine("animate2DStars", animate2DStars());
    if (badge)
        eng::Tweens::scale(badge->gameObject(), badgeActualScale, BADGE_SPRING_SECONDS)
            .setEase(eng::Ease::OutElastic);
    if (positionLabel)
        eng::Tweens::scale(positionLabel->gameObject(), badgeActualScale, BADGE_SPRING_SECONDS)
            .setEase(eng::Ease::OutElastic);
    playSound(&SoundBase::animateBadge);
}

// Bursts the stars from the medal's centre, waits out their flight and then brings up Next with
// its key layer, about 1.1 seconds after the medal starts to grow. Next is raised even when there
// are no stars to show.
eng::Routine RaceCompletedStats::animate2DStars() {
    co_await eng::WaitSeconds{STAR_DELAY};
    eng::GameObject* layer = starsParent ? starsParent.get()
                             : badge     ? badge->gameObject().parent()
                                         : nullptr;
    if (badge && starTemplate && layer) {
        const eng::Vec2 from = pointIn(*layer, badge->gameObject());
        // Largest offsets either way: on a layer 1000 units wide a star lands up to 300 to the
        // left or right of the medal.
        const float w = layerWidth(*layer) * STAR_SPREAD, h = layerHeight(*layer) * STAR_SPREAD;
        const eng::Color color = starColors[std::clamp(rank, 1, 3) - 1];
        for (int i = 0; i < STAR_COUNT; ++i) {
            eng::GameObject& star =
                starTemplate.instantiate(eng::Vec3(0), eng::Quat(1, 0, 0, 0), layer);
            eng::rectOf(star).anchoredPosition = from;
            if (auto* img = star.getComponent<eng::Image>()) img->color = color;
            const eng::Vec2 d(eng::Random::range(-w, w), eng::Random::range(-h, h));
            slide(star, from + d, STAR_FLIGHT_SECONDS).setEase(eng::Ease::OutSine);
        }
    }
    co_await eng::WaitSeconds{STAR_FLIGHT_SECONDS};
    if (buttons.empty() || !buttons[0]) co_return;
    eng::GameObject& next = *buttons[0];
    // Must be read before raise lowers the button, or raiseButtons would later restore the wrong
    // place.
    nextButtonPosition = eng::rectOf(next).anchoredPosition;
    raise(next, 0);
    setShownIf(badgeKeys, true);
}

// Takes the button's current position as its resting place, so it must stand there when this is
// called. A button at y 40 is dropped to -260, shown, and slides back to 40.
void RaceCompletedStats::raise(eng::GameObject& button, float delay) {
    eng::RectTransform& rt = eng::rectOf(button);
    const eng::Vec2 at = rt.anchoredPosition;
    rt.anchoredPosition = at - eng::Vec2(0, BUTTON_RISE);
    button.setActive(true);
    slide(button, at, NEXT_RISE_SECONDS).setEase(eng::Ease::OutSine).setDelay(delay);
}

// One button serves two stages: at the end it leaves for the level selection, and at the medal it
// starts the count. Presses in the other stages do nothing.
void RaceCompletedStats::respondToNextButton() {
    if (animationFlag == STAGE_DONE) {
        stopMusic();
        eng::Scenes::load("LevelSelection");
        return;
    }
    if (animationFlag != STAGE_BADGE || rank > PODIUM_LAST) return;
    // Set before the slide begins, so a second press while the medal is leaving can't start the
    // count twice.
    animationFlag = STAGE_COUNTING;
    setShownIf(badgeKeys, false);
    eng::GameObject* layer = badge ? badge->gameObject().parent() : nullptr;
    // One full layer width to the left; each element keeps its own height.
    const float away = layer ? -layerWidth(*layer) : 0;
    auto slideAway = [away](eng::GameObject& obj) -> eng::Tween& {
        const eng::Vec2 at = eng::rectOf(obj).anchoredPosition;
        return slide(obj, eng::Vec2(away, at.y), SLIDE_OUT_SECONDS).setEase(eng::Ease::InBack);
    };
    if (positionLabel) slideAway(positionLabel->gameObject());
    if (!buttons.empty() && buttons[0]) slideAway(*buttons[0]);
    // The count normally waits for the medal to finish sliding out; with no medal it starts at
    // once.
    if (!badge) return launchStats();
    slideAway(badge->gameObject()).setOnComplete([this] { launchStats(); });
}

void RaceCompletedStats::launchStats() {
    if (!isValidGameType(race_.gameType)) return;
    startRoutine("launchStats", countScore());
}

// Brings a box in from one parent width to the right. Its resting x is 0 whatever the scene says;
// only its y is kept.
void RaceCompletedStats::slideInBox(int box) {
    if (!statsBoxes[box]) return;
    eng::GameObject& obj = *statsBoxes[box];
    eng::RectTransform& rt = eng::rectOf(obj);
    const float w = obj.parent() ? layerWidth(*obj.parent()) : 0;
    const eng::Vec2 rest(0, rt.anchoredPosition.y);
    rt.anchoredPosition = eng::Vec2(w, rest.y);
    obj.setActive(true);
    slide(obj, rest, BOX_SLIDE_SECONDS).setEase(eng::Ease::OutBack);
    playSound(&SoundBase::whooshSound);
}

// The tick sounds for each point counted, even when a template or an icon is unset and no coin can
// fly. The coin becomes a child of the medal's parent, so both ends of its path are measured in
// that layer.
void RaceCompletedStats::flyCoin(int fromIcon) {
    playSound(&SoundBase::tickSound);
    if (!coinTemplate || !badge || !coinIcons[fromIcon] || !coinIcons[0]) return;
    eng::GameObject& layer = *badge->gameObject().parent();
    eng::GameObject& coin = coinTemplate.instantiate(eng::Vec3(0), eng::Quat(1, 0, 0, 0), &layer);
    eng::rectOf(coin).anchoredPosition = pointIn(layer, *coinIcons[fromIcon]);
    // Landed coins stack on the total's icon; they go with it rather than pile up objects.
    slide(coin, pointIn(layer, *coinIcons[0]), COIN_FLIGHT_SECONDS)
        .setEase(eng::Ease::InSine)
        .setOnComplete([&coin] { eng::destroy(&coin); });
}

// A podium finish in a rally returns early and keeps the icon and name set by animateBadge.
// Otherwise rank 5 in a rally reads "5: Race Lost", and in a knock-out rank 1 has its own line.
void RaceCompletedStats::setFirstBoxCaptions() {
    const bool lostTargetGame = rank == TARGET_GAME_LOST_POSITION;
    switch (race_.gameType) {
        case GameType::Rally:
            if (rank <= PODIUM_LAST) return;
            if (smallBadge) smallBadge->sprite = positionIcons[NO_MEDAL];
            return setText(smallPositionLabel, std::to_string(rank) + ": Race Lost");
        case GameType::KnockOut:
            if (rank > PODIUM_LAST && smallBadge) smallBadge->sprite = positionIcons[NO_MEDAL];
            return setText(smallPositionLabel,
                           rank > 1 ? "you got knocked-out at\nposition-" + std::to_string(rank)
                                    : "you have knocked-out\nall the opponents");
        default:
            break;
    }
    setText(smallPositionLabel, race_.gameType == GameType::HP
                                    ? "Take Downs: " + std::to_string(race_.takenDown)
                                    : "Smash Count: " + std::to_string(race_.destroyed));
    if (!smallBadge) return;
    // Ranks other than the lost one and the first keep the icon that is already there.
    if (lostTargetGame) smallBadge->sprite = positionIcons[NO_MEDAL];
    if (rank == PODIUM_FIRST) smallBadge->sprite = positionIcons[0];
}

// Counts the three statistics into the total one point at a time, each box sliding in before its
// count. With 20, 5 and 12 the total runs to 20, then 25, then 37. It must run once per race,
// since finalScore is added to and the score is saved at the end.
eng::Routine RaceCompletedStats::countScore() {
    maximumScore = score_.maximum;
    // A score above an old formula's maximum still reads as reached, never x/y with x > y.
    const int shownMaximum = std::max(maximumScore, score_.total());
    setText(mainScore, "0");
    setText(mainScoreMaximum, "/" + std::to_string(shownMaximum));
    setFirstBoxCaptions();
    slideInBox(0);
    co_await eng::WaitSeconds{FIRST_BOX_WAIT};

    setText(score_1, "0");
    setText(scoreMaximum_1, "/" + std::to_string(positionScores[0]));
    slideInBox(1);
    co_await eng::WaitSeconds{BOX_WAIT};

    const int p1 = score_.firstStat;
    finalScore += p1;
    for (int i = 1; i <= p1; ++i) {
        setText(score_1, std::to_string(i));
        setText(mainScore, std::to_string(i));
        flyCoin(1);
        co_await eng::WaitSeconds{POSITION_POINT_STEP};
    }
    // Written again after the loop because a score of zero never enters it; the other two counts
    // do the same.
    setText(score_1, std::to_string(p1));
    setText(mainScore, std::to_string(p1));

    setText(score_2, "0");
    setText(scoreMaximum_2, "/" + std::to_string(race_.coinsOnOffer));
    if (coinsBar) coinsBar->fillAmount = 0;
    slideInBox(2);
    co_await eng::WaitSeconds{BOX_WAIT};

    const int coins = score_.coins;
    // finalScore takes the whole amount before the loop, so the running total is built from p1 and
    // j instead.
    finalScore += coins;
    for (int j = 1; j <= coins; ++j) {
        setText(score_2, std::to_string(j));
        setText(mainScore, std::to_string(p1 + j));
        if (coinsBar) coinsBar->fillAmount = coinBarFill(j, race_.coinsOnOffer);
        flyCoin(2);
        co_await eng::WaitSeconds{COIN_POINT_STEP};
    }
    if (coinsBar) coinsBar->fillAmount = coinBarFill(coins, race_.coinsOnOffer);
    setText(score_2, std::to_string(coins));
    setText(mainScore, std::to_string(finalScore));
    setText(score_3, "0");
    // The bar's start, icon and colours are set before the box slides in, so it arrives ready. In
    // target games the box is dressed with a clock and a grey seconds bar.
    if (fuelBar) fuelBar->fillAmount = lastBarStart(race_);
    if (isTargetGame(race_.gameType)) {
        if (thirdIcon) thirdIcon->sprite = clock;
        if (fuelBar) {
            fuelBar->sprite = secondsBar;
            fuelBar->color = SECONDS_BAR_GREY;
        }
    }
    slideInBox(3);
    co_await eng::WaitSeconds{BOX_WAIT};

    const int p3 = score_.lastStat;
    finalScore += p3;
    for (int k = 1; k <= p3; ++k) {
        setText(score_3, std::to_string(k));
        setText(mainScore, std::to_string(p1 + coins + k));
        if (fuelBar) fuelBar->fillAmount = lastBarFill(race_, score_, k);
        flyCoin(3);
        co_await eng::WaitSeconds{lastStatStep(race_.gameType)};
    }
    setText(score_3, std::to_string(p3));
    setText(mainScore, std::to_string(finalScore));
    // Saving waits for the count to end, whereas the podium and the race's end were recorded in
    // Start. The result tells whether to show the best star and gives the balance to display.
    const SavedScore saved = saveRaceScore(race_.gameType, level_, score_);
    if (saved.newBest) {
        setShownIf(bestStarIcon, true);
        playSound(&SoundBase::bestStar);
    }
    co_await eng::WaitSeconds{AFTER_SAVE_WAIT};

    // One last coin carries the total to the balance; a score of zero sends none. The balance
    // label below changes at once, without waiting for it to land.
    if (finalScore > 0 && coinTemplate && badge && coinIcons[0] && coinIcons[4]) {
        eng::GameObject& layer = *badge->gameObject().parent();
        eng::GameObject& coin =
            coinTemplate.instantiate(eng::Vec3(0), eng::Quat(1, 0, 0, 0), &layer);
        eng::rectOf(coin).anchoredPosition = pointIn(layer, *coinIcons[0]);
        slide(coin, pointIn(layer, *coinIcons[4]), BALANCE_FLIGHT_SECONDS)
            .setEase(eng::Ease::InBack)
            .setOnComplete([&coin] { eng::destroy(&coin); });
    }
    setText(totalCoinsLabel, std::to_string(saved.balance));
    raiseButtons();
    // There is no wait between raising the buttons and this, so by the time Next can be pressed it
    // already means leaving.
    animationFlag = STAGE_DONE;
    setShownIf(endKeys, true);
}

void RaceCompletedStats::raiseButtons() {
    // Next was slid off to the left after the medal, and raise would take that as its resting
    // place, so its stored position is put back first.
    if (!buttons.empty() && buttons[0])
        eng::rectOf(*buttons[0]).anchoredPosition = nextButtonPosition;
    // Each button starts a quarter of a second after the one before it, so the third begins to
    // rise at 0.5 seconds.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) raise(*buttons[i], BUTTON_STAGGER * static_cast<float>(i));
}

void RaceCompletedStats::stopMusic() {
    SoundBase* bank = SoundBase::Instance;
    if (!bank || !bank->source || !bank->source->isPlaying()) return;
    // The mute is lifted as the source is stopped, so that it isn't left muted for whatever plays
    // on it next.
    bank->source->mute = false;
    bank->source->stop();
}

}  // namespace tr
