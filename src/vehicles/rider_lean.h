#pragma once
// The rider clips' names and the lean poses shared by the three rider animation components:
// the two lean clips sit on their own layer, add to whatever the riding layer plays, and show
// a lean by their normalized time.
#include <cstddef>

#include "platform/animation.h"
#include "platform/ref.h"

namespace tr::rider {

inline constexpr char RIDING[] = "RIDING";
inline constexpr char STANDING[] = "STANDING";
inline constexpr char JUMP[] = "JUMP";
inline constexpr char LEFT[] = "LEFT";
inline constexpr char RIGHT[] = "RIGHT";
inline constexpr int LEAN_LAYER = 10;
inline constexpr float RIDING_SPEED = 0.7f;

// Puts "LEFT" and "RIGHT" on the lean layer, additive, clamped forever, enabled at weight 1
// and still (the components set their times every frame); a missing clip is skipped.
void setUpLean(eng::Animation& anim);
// Shows a lean of `steer` (−1 … 1): "LEFT" at −steer, "RIGHT" at steer, normalized.
void showLean(eng::Animation& anim, float steer);
// The same on the two lean states (either may be missing).
void showLean(eng::AnimationState* left, eng::AnimationState* right, float steer);
// "RIDING" at the start speed, looping.
void setUpRiding(eng::Animation& anim);

// The lean clips' states, for the components' `leanLeft` and `leanRight`.
struct LeanStates {
    eng::AnimationState* left = nullptr;
    eng::AnimationState* right = nullptr;
};
// A rider's start: the lean set-up when `leanPoses`, and the riding loop.
LeanStates setUpRider(eng::Animation& anim, bool leanPoses);
// Sets a clip's playback speed; a missing clip is skipped.
void setSpeed(eng::Animation& anim, const char* clip, float speed);
// Cross-fades to `clip` unless it is already playing.
void crossFadeIfIdle(eng::Animation& anim, const char* clip);

// One clip's state on an animation, found by name once (the components ask every frame) and
// found again when it is asked of another animation or the animation's states change (a clip
// added moves them).
class StateLookup {
  public:
    explicit StateLookup(const char* clip) : clip_(clip) {}
    // The state, or null when the animation has no such clip.
    eng::AnimationState* in(eng::Animation& anim);
    bool playing(eng::Animation& anim) {
        const eng::AnimationState* s = in(anim);
        return s && s->enabled;
    }

  private:
    const char* clip_;
    eng::Ref<eng::Animation> anim_;
    const eng::AnimationState* first_ = nullptr;
    std::size_t count_ = 0;
    eng::AnimationState* found_ = nullptr;
};

}  // namespace tr::rider
