#pragma once
// The results sequence of the level-board flow, on the race's game-over layer: records the
// podium and the unlock at once, fades in, shows the medal with its star burst, counts the four
// score boxes into the total with ticks and flying coins, adds the score to the coin balance
// and raises the buttons. The race manager shows the layer; the buttons drive the stages.
#include <array>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "race/race_scene_state.h"
#include "results/race_score.h"

namespace tr {

class RaceCompletedStats : public eng::Component {
  public:
    // Stages of `animationFlag`.
    static constexpr int STAGE_FADING = 0;
    static constexpr int STAGE_BADGE = 1;
    static constexpr int STAGE_COUNTING = 2;
    static constexpr int STAGE_DONE = 3;
    static constexpr int STAR_COUNT = 100;
    // Backdrop alpha per second; a won target game fades in slower.
    static constexpr float FADE_RATE = 2;
    static constexpr float TARGET_WON_FADE_RATE = 0.5f;
    // Buttons rise from this far below their place (canvas units).
    static constexpr float BUTTON_RISE = 300;

    static inline RaceCompletedStats*& agent = RaceSceneState::current.raceCompletedStats;

    // ---- scene settings ----
    eng::Ref<eng::Image> background;
    eng::Ref<eng::Image> background222;
    eng::Ref<eng::Label> headingLabel;
    eng::Ref<eng::Label> totalCoinsLabel;
    // The big medal (an image); its parent also holds the stars and the flying coins.
    eng::Ref<eng::Image> badge;
    eng::Ref<eng::Label> positionLabel;
    eng::Ref<eng::Label> suffixLabel;
    eng::Ref<eng::Image> smallBadge;
    eng::Ref<eng::Label> smallPositionLabel;
    eng::Ref<eng::Image> thirdIcon;
    eng::Ref<eng::Image> coinsBar;
    eng::Ref<eng::Image> fuelBar;
    std::array<eng::Ref<eng::GameObject>, 4> statsBoxes;
    // Entry 0 is Next.
    std::vector<eng::Ref<eng::GameObject>> buttons;
    // 0 the total, 1 … 3 the boxes' icons, 4 the coin balance.
    std::array<eng::Ref<eng::GameObject>, 5> coinIcons;
    eng::Ref<eng::GameObject> bestStarIcon;
    // The burst lands here, behind the boxes that come in later.
    eng::Ref<eng::GameObject> starsParent;
    eng::Template starTemplate;
    eng::Template coinTemplate;
    std::array<eng::Color, 3> starColors{};
    std::array<std::string, 3> positionNames;
    std::array<eng::TexturePtr, 4> positionIcons;
    eng::TexturePtr clock;
    eng::TexturePtr secondsBar;
    eng::Ref<eng::Label> mainScore, mainScoreMaximum;
    eng::Ref<eng::Label> score_1, scoreMaximum_1;
    eng::Ref<eng::Label> score_2, scoreMaximum_2;
    eng::Ref<eng::Label> score_3;
    // Keyboard and pad layers: the badge's Next, and the buttons after the count.
    eng::Ref<eng::GameObject> badgeKeys;
    eng::Ref<eng::GameObject> endKeys;
    // "New record!", sprung in with the medal when this race beat the level's record.
    eng::Ref<eng::GameObject> newRecordBanner;

    // ---- state ----
    int animationFlag = STAGE_FADING;
    eng::Vec3 badgeActualScale{1, 1, 1};
    eng::Vec2 nextButtonPosition{0};
    int rank = 0;
    int finalScore = 0;
    int maximumScore = 0;
    std::array<int, 3> positionScores{30, 20, 10};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void respondToNextButton();
    // Starts the score count of the race's game type (none for an unknown one).
    void launchStats();
    // The engine sound of the player's bike is silent while this is true.
    static bool silencesEngine();
    // Whether this race set a new record of its level and game type.
    bool newRecord() const { return newRecord_; }

  private:
    void readRace();
    void setHeading();
    void hideEverything();
    void fillPositionLabel();
    void animateBadge();
    void slideInBox(int box);
    void flyCoin(int fromIcon);
    void setFirstBoxCaptions();
    void raiseButtons();
    void raise(eng::GameObject& button, float delay);
    void stopMusic();
    eng::Routine animate2DStars();
    eng::Routine countScore();

    RaceFigures race_;
    RaceScore score_;
    int level_ = 0;
    float raceTime_ = 0;
    bool newRecord_ = false;
};

}  // namespace tr
