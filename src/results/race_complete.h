#pragma once
// The race completion screen on the race's game-over layer. During the race it is the time
// sheet finishing vehicles write to; when the layer shows it fills the finishing table, tells
// the outcome, records the podium and best time, and pulses the player's row until the player
// leaves through its prompts. Driven by the race manager showing the layer.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "bridges/reward_grants.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "race/race_scene_state.h"

namespace tr {

class MenuFocus;

class RaceComplete : public eng::Component {
  public:
    static constexpr int ROWS = 16;
    static constexpr int BADGES = 3;
    static constexpr char LEVEL_SELECTION_SCENE[] = "LevelSelection";
    static constexpr char FALLBACK_SCENE[] = "MainMenu";
    static constexpr char FUEL_LOW_TEXT[] = "Fuel Low!";
    // In place of a time nobody rode: a rider still out on the road, a bike that ran dry, a
    // level without a best time.
    static constexpr char NO_TIME_TEXT[] = "---";
    static constexpr char WON_TEXT[] = "You Won!";
    // A loss is headed by how it ended ("Finished 16th", "Out of fuel"); this stands in when
    // there is no such line, and the line under it says no medal was won.
    static constexpr char LOST_TEXT[] = "Race over";
    static constexpr char NO_MEDAL_TEXT[] = "No medal";
    // On a lost race's panel the buttons come up to this far below the last line shown.
    static constexpr float LOST_BUTTON_GAP = 30;
    // Between the lines over the medal's empty place and those under it, in a lost race.
    static constexpr float LOST_LINE_GAP = 5;
    // The pulse of the player's row: towards the bright colour until its red reaches
    // PULSE_TURN_BRIGHT, then towards the dark one until it falls to PULSE_TURN_DARK.
    static constexpr float PULSE_RATE = 5;
    static constexpr float PULSE_TURN_BRIGHT = 49.0f / 255;
    static constexpr float PULSE_TURN_DARK = 26.0f / 255;
    static eng::Color playerRowColor();
    static eng::Color pulseBright();
    static eng::Color pulseDark();
    static eng::Color newBestColor();

    // ---- scene settings ----
    eng::Ref<eng::GameObject> loading;
    eng::Ref<eng::GameObject> tapToContinue;
    eng::Ref<eng::GameObject> Big_Canvas_TapToContinue;
    eng::Ref<eng::GameObject> nextLevel;
    eng::Ref<eng::GameObject> Big_Canvas_NextLevel;
    eng::Ref<eng::Picture> rwBadge;
    std::array<eng::TexturePtr, BADGES> badgeImages;
    eng::Ref<eng::Label> levelLabel;
    eng::Ref<eng::Label> headerLabel;
    eng::Ref<eng::Label> positionLabel;
    eng::Ref<eng::Label> timeLabel;
    eng::Ref<eng::Label> bestTimeLabel;
    eng::Ref<eng::GameObject> rightContent;
    std::array<eng::Ref<eng::Image>, ROWS> imgStrips;
    std::array<eng::Ref<eng::Picture>, ROWS> rwFlags;
    std::vector<eng::TexturePtr> flagImages;
    std::array<eng::Ref<eng::Label>, ROWS> playerNameLabels;
    std::array<eng::Ref<eng::Label>, ROWS> timeLabels;
    static inline RaceComplete*& agent = RaceSceneState::current.raceComplete;
    int playerRank = 0;
    int fadeFlag = 0;
    eng::Ref<eng::GameObject> watchVideoButton;
    // "Watch replay": offered while the run keeps its races; says why when it cannot play.
    eng::Ref<eng::GameObject> watchReplayButton;
    eng::Ref<eng::GameObject> wineffect;
    // "New record!", sprung in when this race beat the level's record.
    eng::Ref<eng::GameObject> newRecordBanner;
    // The plain line under the header: how the ride ended.
    eng::Ref<eng::Label> outcomeLabel;
    // The layer's keyboard and pad focus: the shown prompt is its first focus and the
    // autopilot's choice; Escape goes back to the level selection.
    eng::Ref<MenuFocus> menuFocus;
    // The "no medal" line's colour.
    eng::Color lostBadgeColor{0.62f, 0.62f, 0.66f, 1};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void setTimeLabel(int rank, float time);
    void GoToLevels();
    void displayLoading();
    void WatchVideoAd();
    void OnRewarded();
    // Runs the same race again.
    void Retry();
    // Plays the race just ridden again, as it was ridden.
    void WatchReplay();

    // Whether this race's end recorded a new best time.
    bool newBest() const { return newBest_; }
    // Whether this race set a new record of its level and game type.
    bool newRecord() const { return newRecord_; }

  private:
    // The grant operation of this race's level, offered to the advertising controller.
    std::optional<RewardGrantOffer> rewardGrant_;
    void fillTable(const std::string& playerName);
    void centreWithoutTable();
    void showWon(GameType gameType, int level);
    void showLost(GameType gameType, int level);
    // The player's time is none for a ride that did not reach the line.
    void showFigures(int level, std::optional<float> finishTime, int fieldSize);
    // Closes the space a lost race's missing medal leaves between its lines and its buttons.
    void closeMedalGap();
    // Brings the lines under the medal's place up under the lines over it.
    void closeMedalPlace(eng::GameObject& block);
    bool gapClosed_ = false;
    void offerPrompt(const eng::Ref<eng::GameObject>& prompt);
    void pulse();
    static bool videoOfferAvailable(GameType gameType, int level);
    static void playMenuMusic();

    bool newBest_ = false;
    bool newRecord_ = false;
};

}  // namespace tr
