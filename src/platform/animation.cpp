/*
 * Plays named clips on one object and blends them into a pose. Playing, fading and stopping only
 * change the time, weight and fade fields of the states; sampleFrame() later advances the enabled
 * ones, sorts those that contribute and calls their clips, so a change becomes visible at the next
 * sampled frame. Starting or fading in a clip affects the other blend states of its layer and
 * leaves other layers and additive states alone.
 */
#include "platform/animation.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// fmod(fmod(t, len) + len, len) to the bit, for len > 0, without the library where the answer
// is known: fmod leaves a time already in [0, len) as it is, and for len <= x < 2 len it is
// x - len, which is exact there (the two are within a factor of two).
float wrapLoop(float t, float len) {
    const float inside = t >= 0 && t < len ? t : std::fmod(t, len);
    // The second wrap brings negative times into range: with len 2, t = -0.5 becomes 1.5 and
    // stays, while t = 2.5 becomes 0.5, then 2.5, then 0.5 again. Adding len and taking it off
    // also rounds as the full formula does, so it cannot be dropped.
    const float shifted = inside + len;
    return shifted >= len && shifted < 2 * len ? shifted - len : std::fmod(shifted, len);
}

}  // namespace

void Animation::addClip(const AnimationClipPtr& clip) {
    if (!clip) return;
    if (auto* s = state(clip->name)) {
        // A clip of a known name replaces the old one but keeps the state's time, weight, wrap
        // mode and layer.
        s->clip = clip;
        return;
    }
    AnimationState st;
    st.name = clip->name;
    st.clip = clip;
    st.wrapMode = clip->wrapMode;
    // May move the vector's storage, so pointers obtained from state() must not be kept across an
    // addClip().
    states_.push_back(st);
    if (defaultClip.empty()) defaultClip = clip->name;
}

AnimationState* Animation::state(std::string_view name) {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void Animation::Start() {
    if (playAutomatically && !defaultClip.empty() && !isPlaying()) play(defaultClip);
}

bool Animation::play(const std::string& name) {
    AnimationState* target = state(name);
    if (!target) return false;
    for (auto& s : states_) {
        if (s.layer != target->layer || &s == target) continue;
        if (s.blendMode == AnimationBlendMode::Additive) continue;
        s.enabled = false;
        // Disabling alone would not silence the state, because sampling also takes disabled states
        // whose time and weight are above zero.
        s.weight = 0;
        s.fadeTarget = -1;
    }
    target->enabled = true;
    target->weight = 1;
    target->time = 0;
    target->fadeTarget = -1;
    return true;
}

void Animation::crossFade(const std::string& name, float fadeLength) {
    AnimationState* target = state(name);
    if (!target) return;
    if (fadeLength <= 0) {
        play(name);
        return;
    }
    // Weight change per second for a full fade: 0.25 s gives 4, so a state already at weight 0.5
    // arrives in half that time.
    const float speed = 1.0f / fadeLength;
    for (auto& s : states_) {
        if (s.layer != target->layer || &s == target || !s.enabled) continue;
        if (s.blendMode == AnimationBlendMode::Additive) continue;
        s.fadeTarget = 0;
        s.fadeSpeed = speed;
    }
    // A target that is still enabled, perhaps halfway through fading out, goes on from its present
    // time and weight, which avoids a jump.
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0;
        target->weight = 0;
    }
    target->fadeTarget = 1;
    target->fadeSpeed = speed;
}

bool Animation::isPlaying(std::string_view name) const {
    for (auto& s : states_)
        if (s.name == name) return s.enabled;
    return false;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s.enabled; });
}

void Animation::stop() {
    for (auto& s : states_) {
        s.enabled = false;
        // Time zero together with the cleared flag keeps the state out of the pose; the weight is
        // left as it was.
        s.time = 0;
        s.fadeTarget = -1;
    }
}

void Animation::sampleFrame(float dt) {
    for (auto& s : states_) {
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        const float len = s.length();
        if (len > 0) {
            switch (s.wrapMode) {
                case WrapMode::Loop:
                    s.time = wrapLoop(s.time, len);
                    break;
                case WrapMode::PingPong:
                    break;  // sampled below from the unwrapped time
                case WrapMode::ClampForever:
                    s.time = std::clamp(s.time, 0.0f, len);
                    break;
                case WrapMode::Once:
                    // A finished clip is disabled with its time at the end, so it no longer counts
                    // as playing but holds its last pose while its weight is above zero.
                    if (s.time >= len) {
                        s.time = len;
                        s.enabled = false;
                    }
                    break;
            }
        }
        if (s.fadeTarget >= 0) {
            s.weight = moveTowards(s.weight, s.fadeTarget, s.fadeSpeed * dt);
            // The exact comparison works because moveTowards stops on the target instead of
            // passing it. With speed 4 and dt 0.1, a fade in goes 0.4, 0.8, 1. A state faded to
            // zero is switched off here.
            if (s.weight == s.fadeTarget) {
                if (s.fadeTarget == 0) s.enabled = false;
                s.fadeTarget = -1;
            }
        }
    }
    // Pose: blend states first, additive ones on top, lower layers first.
    // Inserted after their equals, so the order is stable; the list is kept between frames
    // because this runs for every rider every frame.
    auto before = [](const AnimationState* a, const AnimationState* b) {
        if (a->layer != b->layer) return a->layer < b->layer;
        return a->blendMode < b->blendMode;
    };
    order_.clear();
    // A clip needs `sample` to be listed at all, even when it is then posed through `accumulate`
    // and `pose`.
    for (auto& s : states_)
        if ((s.enabled || s.time > 0) && s.clip && s.clip->sample && s.weight > 0)
            order_.insert(std::upper_bound(order_.begin(), order_.end(), &s, before), &s);
    const std::function<void(GameObject&)>* unplaced = nullptr;
    for (const AnimationState* s : order_) {
        float t = s->time;
        const float len = s->length();
        if (s->wrapMode == WrapMode::PingPong && len > 0) {
            // Folds the time into a there-and-back cycle: with len 2, t = 3 gives m = 3 and
            // samples at 1 on the way back, and t = 5 gives m = 1 on the way out again.
            const float m = std::fmod(std::fabs(t), 2 * len);
            t = m > len ? 2 * len - m : m;
        }
        const AnimationClip& clip = *s->clip;
        const float weight = std::clamp(s->weight, 0.0f, 1.0f);
        if (clip.accumulate && clip.pose) {
            clip.accumulate(gameObject(), t, weight);
            unplaced = &clip.pose;
            continue;
        }
        // Shares gathered so far are placed before a plain clip samples, so that the later clip
        // still goes on top.
        if (unplaced) (*unplaced)(gameObject());
        unplaced = nullptr;
        clip.sample(gameObject(), t, weight);
    }
    if (unplaced) (*unplaced)(gameObject());
}

}  // namespace eng
