/*
 * Configures a rider's animation clips and poses the lean. A rider goes through setUpRider first,
 * which prepares the clips and hands back the two lean states; showLean then poses them by writing
 * their times, and StateLookup spares repeated callers the search by name.
 */
#include "vehicles/rider_lean.h"

#include <vector>

namespace tr::rider {

void setUpLean(eng::Animation& anim) {
    for (const char* name : {LEFT, RIGHT}) {
        eng::AnimationState* s = anim.state(name);
        if (!s) continue;
        s->layer = LEAN_LAYER;
        s->blendMode = eng::AnimationBlendMode::Additive;
        s->wrapMode = eng::WrapMode::ClampForever;
        s->enabled = true;
        s->weight = 1;
        // The pose is the time the component sets, not a time that runs on by itself.
        s->speed = 0;
    }
}

void showLean(eng::Animation& anim, float steer) {
    showLean(anim.state(LEFT), anim.state(RIGHT), steer);
}

void showLean(eng::AnimationState* left, eng::AnimationState* right, float steer) {
    // A steer of 0.4 sets LEFT to -0.4 and RIGHT to 0.4; the side that falls below 0 relies on the
    // ClampForever mode from setUpLean.
    if (left) left->setNormalizedTime(-steer);
    if (right) right->setNormalizedTime(steer);
}

void setUpRiding(eng::Animation& anim) {
    eng::AnimationState* s = anim.state(RIDING);
    if (!s) return;
    s->speed = RIDING_SPEED;
    s->wrapMode = eng::WrapMode::Loop;
}

LeanStates setUpRider(eng::Animation& anim, bool leanPoses) {
    if (leanPoses) setUpLean(anim);
    setUpRiding(anim);
    return {anim.state(LEFT), anim.state(RIGHT)};
}

void setSpeed(eng::Animation& anim, const char* clip, float speed) {
    if (eng::AnimationState* s = anim.state(clip)) s->speed = speed;
}

void crossFadeIfIdle(eng::Animation& anim, const char* clip) {
    if (!anim.isPlaying(clip)) anim.crossFade(clip);
}

eng::AnimationState* StateLookup::in(eng::Animation& anim) {
    const std::vector<eng::AnimationState>& states = anim.states();
    // A moved or resized state array would leave found_ dangling, so either one forces a new
    // search. A null result is kept the same way.
    if (anim_.get() != &anim || first_ != states.data() || count_ != states.size()) {
        anim_.reset(&anim);
        first_ = states.data();
        count_ = states.size();
        found_ = anim.state(clip_);
    }
    return found_;
}

}  // namespace tr::rider
