#pragma once
// The player's rider animation: plays the jump clip when the bike jumps. The riding, standing
// and lean clips come with the rider animation work. One per race, reached through `agent`.
#include "platform/animation.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace tr {

class AnimationHandling : public eng::Component {
  public:
    static constexpr char JUMP_CLIP[] = "jump";

    static inline AnimationHandling* agent = nullptr;
    eng::Ref<eng::Animation> anim;
    float inputSteer = 0;
    bool leftRightAnimation = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Plays the jump clip; a rider without a clip animation is skipped.
    void playJump();
};

}  // namespace tr
