/*
 * Turns the end of a race into the completion screen. Start reads the outcome and rank from the
 * race once, fixes playerRank, then makes two choices: table or centred badge by game type, won or
 * lost by podium. The won branch saves the rank and, in the lap race, the best time before
 * showFigures reads that time back. Afterwards Update only pulses the player's row, while the
 * button actions reload the race, leave for the levels or request the replay. Finishing times also
 * arrive from outside, through the callback that Awake registers.
 */
#include "results/race_complete.h"

#include <algorithm>
#include <optional>
#include <string>

#include "bridges/jc_bridge.h"
#include "hud/crashed_alert.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "progress/records.h"
#include "race/game_play.h"
#include "race/race_screens.h"
#include "race/replay_playback.h"
#include "race/shown.h"
#include "race/sound_base.h"
#include "race/standings.h"
#include "results/button_responder_complete.h"
#include "results/race_record.h"
#include "results/record_line.h"
#include "ui/button_listener.h"
#include "ui/menu_focus.h"
#include "vehicles/player.h"

namespace tr {
namespace {

// Game types 2 to 4 show the badge alone in the middle, this much larger.
constexpr float CENTRED_BADGE_SCALE = 1.5f;

void showPair(const eng::Ref<eng::GameObject>& a, const eng::Ref<eng::GameObject>& b, bool on) {
    setShown(a, on);
    setShown(b, on);
}

// Hides the whole line the label sits in, not just the label, so a caption or background beside it
// goes too.
void hideParent(const eng::Ref<eng::Label>& label) {
    if (label && label->gameObject().parent()) label->gameObject().parent()->setActive(false);
}

void moveToMiddle(eng::GameObject& obj) {
    eng::rectOf(obj).anchoredPosition = eng::Vec2(0);
}

}  // namespace

eng::Color RaceComplete::playerRowColor() {
    return {70.0f / 255, 70.0f / 255, 70.0f / 255, 1};
}
eng::Color RaceComplete::pulseBright() {
    return {50.0f / 255, 100.0f / 255, 100.0f / 255, 1};
}
eng::Color RaceComplete::pulseDark() {
    return {25.0f / 255, 25.0f / 255, 25.0f / 255, 1};
}
// A light green: the darker one of the first sketches could not be read on the dark panel.
eng::Color RaceComplete::newBestColor() {
    return {0.3f, 0.92f, 0.45f, 1};
}

void RaceComplete::Awake() {
    agent = this;
    // The callback holds a bare `this`, so it must not outlive the screen; OnDestroy takes it
    // back.
    RaceScreens::finishTime = [this](int rank, float seconds) { setTimeLabel(rank, seconds); };
}

void RaceComplete::OnDestroy() {
    // When a newer screen has replaced this one, the callback is the newer one's as well, so both
    // are left alone.
    if (agent != this) return;
    agent = nullptr;
    RaceScreens::finishTime = nullptr;
}

void RaceComplete::Start() {
    // A reward may come in after the screen is gone, so the callback keeps a Ref and tests it
    // before use. The grant is set up ahead of the early return below, and so exists even without
    // a race to report on.
    const eng::Ref<RaceComplete> self = this;
    rewardGrant_.emplace(RewardGrants::RACE_COMPLETE, GamePlay::raceLevel(), [self] {
        if (self) self->OnRewarded();
    });
    const GamePlay* race = GamePlay::agent;
    const Player* player = GamePlay::player;
    if (!race || !player) {
        eng::log("RaceComplete: no race to report on");
        return;
    }
    const int level = GamePlay::raceLevel();
    const GameType gameType = GamePlay::raceGameType();
    setShown(loading, false);
    if (levelLabel) levelLabel->text = "Level " + std::to_string(level);
    if (gameType == GameType::Rally)
        fillTable(player->name);
    else
        centreWithoutTable();
    // Ranks no longer change once the player's ride is over, so this is the finishing position.
    playerRank = player->rank;
    // Running out of fuel counts as last place whatever the rank was. playerRank must change
    // first: setTimeLabel compares the row with it to write FUEL_LOW_TEXT, so the 0 passed here is
    // not what the player sees.
    if (player->reached == Outcome::OutOfFuel) {
        playerRank = ROWS;
        setTimeLabel(ROWS, 0);
    }
    const std::string outcome = race_record::outcomeText(player->reached, gameType, playerRank);
    if (race_record::isPodium(playerRank)) {
        showWon(gameType, level);
        if (outcomeLabel) outcomeLabel->text = outcome;
    } else {
        showLost(gameType, level);
        // Has to follow showLost, which writes LOST_TEXT into the same label; that text stays when
        // there is no outcome text.
        if (headerLabel && !outcome.empty()) headerLabel->text = outcome;
    }
    // Only a finished ride has a time; any other outcome is shown as NO_TIME_TEXT.
    const std::optional<float> finishTime = player->reached == Outcome::Finished
                                                ? std::optional<float>(player->timeTaken)
                                                : std::nullopt;
    // Comes after showWon, so a best time set in this race is already saved when it is read here.
    // The field is the opponents plus the player: third against 15 opponents reads "3/16".
    showFigures(level, finishTime, race->totalOpponents + 1);
    // The lap race has no score of its own: only its time can be a record.
    newRecord_ = recordRaceEnd(gameType, level, setsRecords(player->reached, playerRank),
                               race->playerRideTime(), 0);
    if (newRecordBanner) showNewRecord(*newRecordBanner, newRecord_);
    JCBridge::LaunchAdInterstitial();
    SoundBase* bank = SoundBase::Instance;
    if (!bank) return;
    // Whatever plays on the bank's source is stopped first, so the closing sound does not start on
    // top of it.
    if (bank->source && bank->source->isPlaying()) {
        bank->source->mute = false;
        bank->source->stop();
    }
    bank->play(bank->levelComplete);
}

void RaceComplete::fillTable(const std::string& playerName) {
    const Standings* panel = Standings::agent;
    if (!panel) {
        eng::log("RaceComplete: no standings panel, the finishing table stays empty");
        return;
    }
    const int flag = eng::SavedStore::getInt(keys::SELECTED_FLAG, DEFAULT_SELECTED_FLAG);
    for (int i = 0; i < ROWS; ++i) {
        const auto row = static_cast<size_t>(i);
        const std::string& name = panel->namesAsPerPositions[row];
        if (playerNameLabels[row]) playerNameLabels[row]->text = panel->getNameAt(i);
        const eng::Ref<eng::Picture>& picture = rwFlags[row];
        if (!picture) continue;
        // The lookup gets the full name, not the label's text: getNameAt cuts names of 14
        // characters or more, and a cut name would no longer equal the player's.
        const int index = race_record::flagIndexFor(name, playerName, flag);
        const int count = static_cast<int>(flagImages.size());
        // The count is tested before it is used as a divisor. A name without a flag hides the
        // picture, and an index past a short list wraps round: 17 with 16 pictures shows picture
        // 1.
        const bool known = index >= 0 && count > 0;
        picture->gameObject().setActive(known);
        if (known) picture->texture = flagImages[static_cast<size_t>(index % count)];
    }
}

void RaceComplete::centreWithoutTable() {
    // The first strip serves as the way to the table: its parent is switched off, which hides
    // everything under it.
    if (imgStrips[0] && imgStrips[0]->gameObject().parent())
        imgStrips[0]->gameObject().parent()->setActive(false);
    if (rightContent) moveToMiddle(*rightContent);
    hideParent(positionLabel);
    hideParent(timeLabel);
    // Only the lap race keeps best times; a standing 00:00:00 would only puzzle.
    hideParent(bestTimeLabel);
    if (!rwBadge) return;
    moveToMiddle(rwBadge->gameObject());
    rwBadge->transform().localScale = eng::Vec3(CENTRED_BADGE_SCALE);
}

void RaceComplete::showWon(GameType gameType, int level) {
    setShown(watchVideoButton, false);
    showPair(tapToContinue, Big_Canvas_TapToContinue, false);
    showPair(nextLevel, Big_Canvas_NextLevel, true);
    offerPrompt(nextLevel);
    if (rwBadge) {
        // Start calls this only for a podium place, which keeps the index in range: first place
        // takes badge 0. Calling it for another rank would break that.
        rwBadge->texture = badgeImages[static_cast<size_t>(playerRank - 1)];
        rwBadge->color = eng::Color::white();
    }
    if (headerLabel) headerLabel->text = WON_TEXT;
    setShown(wineffect, true);
    race_record::recordPodium(race_record::rankPrefix(gameType), level, playerRank);
    // The podium rank above is saved for the race's own game type; best times belong to the lap
    // race alone, so the others stop here.
    if (gameType != GameType::Rally || !GamePlay::player) return;
    newBest_ = race_record::recordBestTime(level, GamePlay::player->timeTaken);
    if (newBest_ && bestTimeLabel) bestTimeLabel->color = newBestColor();
}

// Gives one button both the menu focus and the autopilot's choice, so that they agree on how to go
// on. A prompt without a button leaves both as they were.
void RaceComplete::offerPrompt(const eng::Ref<eng::GameObject>& prompt) {
    if (!menuFocus || !prompt) return;
    auto* button = prompt->getComponent<ButtonListener>();
    if (!button) return;
    menuFocus->autopilotChoice = button;
    menuFocus->focus(*button);
}

void RaceComplete::showLost(GameType gameType, int level) {
    showPair(tapToContinue, Big_Canvas_TapToContinue, true);
    showPair(nextLevel, Big_Canvas_NextLevel, false);
    offerPrompt(tapToContinue);
    setShown(wineffect, false);
    // No medal is shown for a race without one, only a grey line that says so.
    if (rwBadge) rwBadge->gameObject().setActive(false);
    if (outcomeLabel) {
        outcomeLabel->text = NO_MEDAL_TEXT;
        outcomeLabel->color = lostBadgeColor;
    }
    // Must be settled before closeMedalGap, which counts only active pieces: a video button shown
    // later would be missing from the measurement.
    setShown(watchVideoButton, videoOfferAvailable(gameType, level));
    if (headerLabel) headerLabel->text = LOST_TEXT;
    closeMedalGap();
}

// Closes the hole left by the hidden medal. It finds the lowest edge above the medal's centre and
// the highest edge below it, then raises all lower lines together, so their spacing among
// themselves stays. With edges at 90 and −80 and a line gap of 10, the lift is 160 and the upper
// edge of the lower lines lands at 80.
void RaceComplete::closeMedalPlace(eng::GameObject& block) {
    if (!rwBadge) return;
    const float medalY = eng::rectOf(rwBadge->gameObject()).anchoredPosition.y;
    float aboveBottom = 0, belowTop = 0;
    bool anyAbove = false, anyBelow = false;
    // Buttons are left out here because closeMedalGap moves them afterwards; hidden pieces, the
    // medal among them, would distort the edges.
    const auto isLine = [](eng::GameObject& piece) {
        return piece.activeSelf() && !piece.getComponent<ButtonResponderComplete>();
    };
    for (int i = 0; i < block.childCount(); ++i) {
        eng::GameObject& piece = *block.child(i);
        if (!isLine(piece)) continue;
        const eng::RectTransform& r = eng::rectOf(piece);
        const float top = r.anchoredPosition.y + r.sizeDelta.y / 2;
        const float bottom = r.anchoredPosition.y - r.sizeDelta.y / 2;
        if (r.anchoredPosition.y > medalY) {
            aboveBottom = anyAbove ? std::min(aboveBottom, bottom) : bottom;
            anyAbove = true;
        } else if (r.anchoredPosition.y < medalY) {
            belowTop = anyBelow ? std::max(belowTop, top) : top;
            anyBelow = true;
        }
    }
    const float lift = aboveBottom - LOST_LINE_GAP - belowTop;
    // With nothing on one side its edge is still the initial 0, so the lift means nothing. A lift
    // of 0 or less means the lines are already close enough, and applying it would push them
    // apart.
    if (!anyAbove || !anyBelow || lift <= 0) return;
    for (int i = 0; i < block.childCount(); ++i) {
        eng::GameObject& piece = *block.child(i);
        eng::RectTransform& r = eng::rectOf(piece);
        if (isLine(piece) && r.anchoredPosition.y < medalY) r.anchoredPosition.y += lift;
    }
}

// Shortens the lost panel by the spare room between its text and its buttons. The medal's place is
// closed first, since raising the lower lines widens the room measured here. Once the panel has
// been shortened, gapClosed_ keeps later calls from moving anything.
void RaceComplete::closeMedalGap() {
    if (!rightContent || gapClosed_) return;
    eng::GameObject& block = *rightContent;
    closeMedalPlace(block);
    // The lowest shown line over the buttons and the top of the highest button.
    float linesBottom = 0, buttonsTop = 0;
    bool anyLine = false, anyButton = false;
    for (int i = 0; i < block.childCount(); ++i) {
        eng::GameObject& piece = *block.child(i);
        if (!piece.activeSelf()) continue;
        const eng::RectTransform& r = eng::rectOf(piece);
        const float top = r.anchoredPosition.y + r.sizeDelta.y / 2;
        const float bottom = r.anchoredPosition.y - r.sizeDelta.y / 2;
        if (piece.getComponent<ButtonResponderComplete>()) {
            buttonsTop = anyButton ? std::max(buttonsTop, top) : top;
            anyButton = true;
        } else {
            linesBottom = anyLine ? std::min(linesBottom, bottom) : bottom;
            anyLine = true;
        }
    }
    // With the text ending at −100, the buttons starting at −260 and a button gap of 20, the lift
    // is 140.
    const float lift = linesBottom - LOST_BUTTON_GAP - buttonsTop;
    if (!anyLine || !anyButton || lift <= 0) return;
    gapClosed_ = true;
    // The panel shrinks about its middle: the lines come down and the buttons up by half each.
    for (int i = 0; i < block.childCount(); ++i) {
        eng::GameObject& piece = *block.child(i);
        const bool isButton = piece.getComponent<ButtonResponderComplete>() != nullptr;
        eng::rectOf(piece).anchoredPosition.y += isButton ? lift / 2 : -lift / 2;
    }
    // CompletionLayout compares this height on its next update and lays the screen out again.
    eng::rectOf(block).sizeDelta.y -= lift;
}

bool RaceComplete::videoOfferAvailable(GameType gameType, int level) {
    const std::string prefix = race_record::rankPrefix(gameType);
    if (CSJSDelegate::RewardVideoHandler_Instance == 0 || !CSJSDelegate::rewardBasedVideoIsLoaded)
        return false;
    // There is nothing to offer for a game type without a rank prefix, or on the last level, where
    // no next one exists.
    if (prefix.empty() || !isValidLevel(level + 1)) return false;
    // Only a level that is still locked is worth a video; one that is already open brings no
    // offer.
    return eng::SavedStore::getInt(levelKey(prefix, level + 1)) == SELECTION_RANK_LOCKED;
}

void RaceComplete::showFigures(int level, std::optional<float> finishTime, int fieldSize) {
    if (positionLabel)
        positionLabel->text = std::to_string(playerRank) + "/" + std::to_string(fieldSize);
    const auto shownTime = [](std::optional<float> seconds) {
        return seconds ? GamePlay::getTimeString(*seconds) : std::string(NO_TIME_TEXT);
    };
    if (timeLabel) timeLabel->text = "Time- " + shownTime(finishTime);
    const float best = race_record::bestTime(level);
    // A stored best of 0 or less stands for no record and is shown as NO_TIME_TEXT instead of a
    // zero time.
    if (bestTimeLabel)
        bestTimeLabel->text =
            "Best Time- " + shownTime(best > 0 ? std::optional<float>(best) : std::nullopt);
    if (playerRank >= 1 && playerRank <= ROWS)
        if (const auto& strip = imgStrips[static_cast<size_t>(playerRank - 1)])
            strip->color = playerRowColor();
}

void RaceComplete::Update() {
    pulse();
}

void RaceComplete::pulse() {
    // Guards the array index below. The strip is also left alone while it is hidden, as in the
    // game types without a table.
    if (playerRank < 1 || playerRank > ROWS) return;
    const eng::Ref<eng::Image>& strip = imgStrips[static_cast<size_t>(playerRank - 1)];
    if (!strip || !strip->gameObject().activeInHierarchy()) return;
    // Capped at 1 so that a long frame lands on the target colour instead of shooting past it.
    const float k = std::min(1.0f, eng::Time::deltaTime * PULSE_RATE);
    if (fadeFlag == 0) {
        strip->color = eng::lerp(strip->color, pulseBright(), k);
        // Blending only creeps towards its target, so the turn comes at a threshold on the red
        // channel, which is higher in the bright colour than in the dark one.
        if (strip->color.r >= PULSE_TURN_BRIGHT) fadeFlag = 1;
    }
    // Tested separately, not as an else: the frame that reaches the bright threshold already takes
    // its first step back to dark.
    if (fadeFlag == 1) {
        strip->color = eng::lerp(strip->color, pulseDark(), k);
        if (strip->color.r <= PULSE_TURN_DARK) fadeFlag = 0;
    }
}

void RaceComplete::setTimeLabel(int rank, float time) {
    if (rank < 1 || rank > ROWS) {
        eng::log("RaceComplete: no table row for position " + std::to_string(rank));
        return;
    }
    const eng::Ref<eng::Label>& label = timeLabels[static_cast<size_t>(rank - 1)];
    if (!label) return;
    label->text = GamePlay::getTimeString(time);
    const Player* player = GamePlay::player;
    // Once the player is out of fuel, any time that comes in for the player's row is replaced by
    // the text; the other rows keep their times.
    if (player && player->reached == Outcome::OutOfFuel && rank == playerRank)
        label->text = FUEL_LOW_TEXT;
}

void RaceComplete::displayLoading() {
    setShown(loading, true);
}

void RaceComplete::playMenuMusic() {
    SoundBase* bank = SoundBase::Instance;
    if (!bank || !bank->source) return;
    eng::AudioSource& source = *bank->source;
    // The old sound is stopped before the clip is swapped. The source belongs to the sound bank,
    // which survives scene loads, so the music carries on into the next scene.
    if (source.isPlaying()) source.stop();
    source.mute = false;
    source.clip = bank->menuMusic;
    source.loop = true;
    source.play();
}

void RaceComplete::GoToLevels() {
    displayLoading();
    clearCrashFlags();
    // A missing level selection must not strand the player on the loading layer, so the fallback
    // scene is loaded instead; the menu music starts in both cases.
    if (eng::Scenes::has(LEVEL_SELECTION_SCENE)) {
        eng::Scenes::load(LEVEL_SELECTION_SCENE);
    } else {
        eng::log("RaceComplete: no level selection scene, back to the main menu");
        eng::Scenes::load(FALLBACK_SCENE);
    }
    playMenuMusic();
}

void RaceComplete::Retry() {
    displayLoading();
    clearCrashFlags();
    // Loads the current scene afresh and, unlike GoToLevels, leaves the menu music off.
    eng::Scenes::reload();
}

void RaceComplete::WatchReplay() {
    ReplayPlayback::request(ReplayPlayback::sayWhyOn(watchReplayButton));
}

void RaceComplete::WatchVideoAd() {
    eng::log("WV_UN_" + std::to_string(GamePlay::raceLevel()));
}

void RaceComplete::OnRewarded() {
    eng::log(".....Unlock Next lvl");
    // The log line promises the next level: open it, as a podium would.
    const GameType gameType = GamePlay::raceGameType();
    // The unlock is made before GoToLevels asks for the level selection, so that scene can already
    // find the new level open.
    race_record::unlockNext(race_record::rankPrefix(gameType), GamePlay::raceLevel());
    setShown(watchVideoButton, false);
    GoToLevels();
}

}  // namespace tr
