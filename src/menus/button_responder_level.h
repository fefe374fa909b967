#pragma once
// One level's button in the level selection: its lock or rank badge and green heading, the
// refusal on a locked level, the start of an open one, the unlock animations after a race and
// the rewarded-video offer. Driven by the button framework; reads LevelSelection::agent.
#include <optional>

#include "bridges/reward_grants.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "ui/button_listener.h"
#include "ui/menu_scene_state.h"

namespace tr {

class ButtonResponderLevel : public ButtonListener {
  public:
    static constexpr float BADGE_SIZE = 100;
    static constexpr float UNLOCKED_BADGE_SIZE = 85;
    static constexpr float BADGE_DROP_SCALE = 2.5f;
    static constexpr float BADGE_DROP_SECONDS = 0.25f;
    static constexpr float BADGE_SHAKE_SECONDS = 0.5f;
    static constexpr float STEP_SECONDS = 1;
    static constexpr float LOCK_SHRINK_SECONDS = 0.3f;
    static constexpr float LOCK_SHRUNK_WAIT = 0.35f;
    static constexpr float REFUSAL_SECONDS = 0.7f;
    static inline const eng::Color OPEN_HEADING{0.35f, 0.95f, 0.35f, 1};

    int buttonNumber = 1;
    eng::Ref<eng::GameObject> lockedSet;
    eng::Ref<eng::GameObject> unlockedSet;
    eng::Ref<eng::Label> headingLabel;
    eng::Ref<eng::Label> scoreLabel;
    eng::Ref<eng::Label> starsLabel;
    // The level's best time in this game type; empty without a record.
    eng::Ref<eng::Label> recordLabel;
    eng::Ref<eng::GameObject> watchVideoButton;
    eng::Ref<eng::Picture> rwIcon;
    eng::TexturePtr lockPicture;
    // Where the badge sits on the button (canvas units from its middle).
    eng::Vec2 badgePosition{0};

    // The level whose rewarded video was asked for and not yet granted (0: none).
    static inline int& awaitingReward = MenuSceneState::current.awaitingReward;

    void respondToButtonClick();
    void playBadgeSound();
    void WatchVideoAd();
    void OnRewaredAdUnlockLevel();
    void UnlockLevelByReward();
    // Starts the routine that turns the lock into an open badge (the level just unlocked).
    void startUnlockLevel();
    // Shows the watch-video control when this is the next level a video may open.
    void offerVideo();
    int rank() const;
    bool locked() const;
    // The refusal effect's copy of the lock, while it fades.
    bool refusalShowing() const;

  protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnButtonClicked() override;

  private:
    // This level's grant operation, offered to the advertising controller while it lives.
    std::optional<RewardGrantOffer> rewardGrant_;
    eng::Routine animateLevelBadgesAndUnlockLevel();
    eng::Routine unlockLevel();
    void showBadge(int rank, float size);
    void colourHeading();
    void refuse();
    void startLevel();
    void shake();

    eng::Ref<eng::GameObject> refusal_;
};

}  // namespace tr
