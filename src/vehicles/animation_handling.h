#pragma once
// The player's rider: the riding loop follows the bike's speed, the rider stands while paused
// or before the start, jumps with the bike and leans with the steering. One per race, on the
// rider's clip animation, reached through `agent`; the engine runs it every frame.
#include "platform/animation.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "race/race_scene_state.h"

namespace tr {

class AnimationHandling : public eng::Component {
  public:
    static constexpr float STEER_DEAD_ZONE = 0.15f;
    static constexpr float LEAN_IN_RATE = 4;
    static constexpr float LEAN_OUT_RATE = 5;
    static constexpr float STANDING_SPEED = 0.45f;
    static constexpr float MAX_RIDING_SPEED = 1;

    static inline AnimationHandling*& agent = RaceSceneState::current.animationHandling;
    eng::Ref<eng::Animation> anim;
    eng::AnimationState* leanLeft = nullptr;
    eng::AnimationState* leanRight = nullptr;
    float inputSteer = 0;
    bool leftRightAnimation = false;
    float initialAnimSpeed = 0;
    float animationSpeed = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Plays the jump clip; a rider without a clip animation is skipped.
    void playJump();

  private:
    void lean();
    void ride(float v);
    void stand();
};

}  // namespace tr
