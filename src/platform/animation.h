#pragma once
// Clip animation with named clips. A clip is a function that poses an object tree at a time;
// states blend by weight per layer and are sampled by the engine after the tweens.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace eng {

enum class WrapMode { Once, Loop, PingPong, ClampForever };
enum class AnimationBlendMode { Blend, Additive };

struct AnimationClip {
    std::string name;
    float length = 1;
    WrapMode wrapMode = WrapMode::Loop;
    // Poses `root` at `time` seconds with the given weight (0 … 1).
    std::function<void(GameObject& root, float time, float weight)> sample;
    // Clips that add into one shared pose may also split `sample` in two: `accumulate` adds
    // this clip's share and `pose` places the parts. The animation then places them once,
    // after the last such clip in a row, instead of after every clip of the frame.
    std::function<void(GameObject& root, float time, float weight)> accumulate;
    std::function<void(GameObject& root)> pose;
};
using AnimationClipPtr = std::shared_ptr<AnimationClip>;

struct AnimationState {
    std::string name;
    AnimationClipPtr clip;
    float speed = 1;
    float time = 0;
    float weight = 0;
    WrapMode wrapMode = WrapMode::Loop;
    int layer = 0;
    AnimationBlendMode blendMode = AnimationBlendMode::Blend;
    bool enabled = false;
    float fadeTarget = -1;  // cross-fade target weight, or -1 for none
    float fadeSpeed = 0;

    float length() const { return clip ? clip->length : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
    void setNormalizedTime(float t) { time = t * length(); }
};

class Animation : public PassiveComponent {
  public:
    void addClip(const AnimationClipPtr& clip);
    AnimationState* state(std::string_view name);
    // Plays a clip alone on its layer at full weight.
    bool play(const std::string& name);
    // Fades the clip in and the other clips of its layer out over `fadeLength` seconds.
    void crossFade(const std::string& name, float fadeLength = 0.3f);
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;
    void stop();
    const std::vector<AnimationState>& states() const { return states_; }

    // Engine side: advance and pose.
    void sampleFrame(float dt);

    bool playAutomatically = true;
    std::string defaultClip;
    void Start() override;

  private:
    std::vector<AnimationState> states_;
    std::vector<const AnimationState*> order_;  // this frame's sampling order
};

}  // namespace eng
