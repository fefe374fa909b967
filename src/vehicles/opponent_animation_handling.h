#pragma once
// A rival's rider: rides while the race runs, stands on the grid and while paused, jumps
// hurdles with its bike and leans into the road's bends. On the lean mount that carries the
// rival's body; the engine runs it every frame, the rival calls its jump and standing clips.
#include "platform/animation.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "race/race_scene_state.h"
#include "vehicles/rider_lean.h"

namespace tr {

class OpponentAnimationHandling : public eng::Component {
  public:
    static constexpr float BEND_DEAD_ZONE = 0.3f;
    static constexpr float LEAN_RATE = 2;
    static constexpr float RIDING_SPEED = 1;
    static constexpr float STANDING_SPEED = 0.5f;
    // Riders on the grid start standing at staggered times within this many seconds.
    static constexpr float STAND_STAGGER = 4;

    eng::Ref<eng::Animation> anim;
    eng::AnimationState* leanLeft = nullptr;
    eng::AnimationState* leanRight = nullptr;
    float inputSteer = 0;
    float inputHorizontal = 0;
    bool leftRightAnimation = false;
    float initialAnimSpeed = 0.7f;

    void Start() override;
    void Update() override;

    void playJump();
    void PlayStandingAnim();
    // The stagger of the n-th rider to start: spread evenly over [0, STAND_STAGGER) without a
    // draw from the race's random generator, so the look never changes a seeded race.
    static float standDelay(int n);

  private:
    eng::Routine startRiding();
    void lean();
    static inline int& started_ = RaceSceneState::current.ridersStarted;
    rider::StateLookup riding_{rider::RIDING};
    rider::StateLookup jump_{rider::JUMP};
    rider::StateLookup standing_{rider::STANDING};
    rider::StateLookup left_{rider::LEFT};
    rider::StateLookup right_{rider::RIGHT};
};

}  // namespace tr
