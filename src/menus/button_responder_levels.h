#pragma once
// One page of the level board: the level's map picture, its number, its badges, its best score
// out of the maximum and the full-score star, or the locked look. Opens its level when
// pressed, and on the page of the level just won plays the results-to-unlock animation.
// Created by LevelsManager, which sets `buttonNumber`.
#include <array>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "ui/button_listener.h"

namespace tr {

class ButtonResponderLevels : public ButtonListener {
  public:
    static constexpr float BADGE_POP_SECONDS = 0.25f;
    static constexpr float FIRST_RANK_POP_SCALE = 2.5f;
    static constexpr float OTHER_RANK_POP_SCALE = 2;

    int buttonNumber = 0;
    eng::Ref<eng::Image> mapIcon;
    eng::Ref<eng::Image> mapBg;
    eng::Ref<eng::Image> outline;
    std::array<eng::Ref<eng::Image>, 3> badgeIcons;
    eng::Ref<eng::GameObject> scoreLabelSet;
    eng::Ref<eng::GameObject> levelLockedSet;
    eng::Ref<eng::Label> levelNumberLabel;
    eng::Ref<eng::Label> scoreLabel;
    eng::Ref<eng::GameObject> fullScoreStar;
    // The level's best time (and in the target games its best score); empty without a record.
    eng::Ref<eng::Label> recordLabel;

    void respondToButtonClick();
    void unlockLevel();
    void playBadgeSound();
    bool locked() const;

    // Badge slots lit by a rank (1 lights three, 3 lights one) and their pop-in scale.
    static int litBadges(int rank);
    static float popScale(int rank);
    // "best/maximum", or "0" while the level has no maximum.
    static std::string scoreText(int best, int maximum);
    static bool fullScore(int best, int maximum);

  protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnButtonDown() override {}
    void OnButtonClicked() override;

  private:
    void lockedLook();
    void openLook();
    void showScoreAndBadges();
    eng::Routine animateLevelBadgesAndUnlockLevel();
    int rankHeld() const;
};

}  // namespace tr
