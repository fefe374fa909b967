// Rider clips for the clip animation. A clip poses the rider tree of the object that plays
// it: its child "Rider" (and "Body", the bike, when there is one; otherwise the object
// itself leans). Blend clips are averaged by weight and the additive leans go on top, all
// from the rest pose taken the first time, so nothing drifts however the clips are mixed.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "content/cache.h"
#include "content/library.h"
#include "platform/time.h"

namespace content {
namespace {

using eng::Quat;
using eng::Vec3;

constexpr float MAX_LEAN = 24;       // degrees at full steer
constexpr Vec3 HIP{0, 1.0f, -0.3f};  // the rider pitches about the seat
constexpr float RIDE_LENGTH = 1.0f, STAND_LENGTH = 2.0f, JUMP_LENGTH = 1.0f, LEAN_LENGTH = 1.0f;
constexpr float PI = 3.14159265f;

struct Pose {
    float lift = 0, forward = 0, pitch = 0, bikePitch = 0;
    Pose operator*(float w) const { return {lift * w, forward * w, pitch * w, bikePitch * w}; }
    Pose operator+(const Pose& o) const {
        return {lift + o.lift, forward + o.forward, pitch + o.pitch, bikePitch + o.bikePitch};
    }
};

struct Rest {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

struct RiderState {
    std::weak_ptr<char> life;
    // The token `life` watches: while it lives, no other object can hold the same address.
    const char* token = nullptr;
    int frame = -1;
    Pose sum;
    float weight = 0;
    float lean = 0;
    eng::Ref<eng::GameObject> rider, body;
    Rest riderRest, bodyRest, rootRest;
};

// Whether the state was made for this very object, not one since destroyed at its address
// (an object torn down has no token, and then only a state whose own has gone is kept).
bool madeFor(const RiderState& s, const eng::GameObject& root) {
    const std::shared_ptr<char>& token = root.lifetimeToken();
    if (!token) return s.life.expired();
    return s.token == token.get() && !s.life.expired();
}

RiderState& stateOf(eng::GameObject& root) {
    static std::unordered_map<const eng::GameObject*, RiderState> states;
    // A rider's clips ask for its state several times a frame, one rider after another.
    static const eng::GameObject* lastRoot = nullptr;
    static RiderState* last = nullptr;
    if (last && lastRoot == &root && last->frame == eng::Time::frameCount && madeFor(*last, root))
        return *last;
    if (states.size() > 512) {
        std::erase_if(states, [](auto& kv) { return kv.second.life.expired(); });
        last = nullptr;
    }
    RiderState& s = states[&root];
    lastRoot = &root;
    last = &s;
    if (!madeFor(s, root)) {
        s = RiderState{};
        s.life = root.lifetimeToken();
        s.token = root.lifetimeToken().get();
        s.rider = root.find("Rider");
        // A rider may sit on the body that the object carries.
        if (!s.rider) s.rider = root.findDeep("Rider");
        s.body = root.find("Body");
        if (s.rider)
            s.riderRest = {s.rider->transform.localPosition, s.rider->transform.localRotation};
        if (s.body) s.bodyRest = {s.body->transform.localPosition, s.body->transform.localRotation};
        s.rootRest = {root.transform.localPosition, root.transform.localRotation};
    }
    if (s.frame != eng::Time::frameCount) {
        s.frame = eng::Time::frameCount;
        s.sum = Pose{};
        s.weight = 0;
        s.lean = 0;
    }
    return s;
}

// Places the parts from the rest pose, the weighted pose and the lean.
void apply(eng::GameObject& root, RiderState& s) {
    const Pose p = s.sum * (1.0f / std::max(s.weight, 1.0f));
    const Quat lean = eng::angleAxis(s.lean, {0, 0, 1});
    if (s.rider) {
        const Quat pitch = eng::angleAxis(p.pitch, {1, 0, 0});
        const Vec3 pivotShift = HIP - pitch * HIP;
        const Vec3 pos = s.riderRest.position + pivotShift + Vec3(0, p.lift, p.forward);
        const bool leansItself = static_cast<bool>(s.body);
        s.rider->transform.localPosition = leansItself ? lean * pos : pos;
        s.rider->transform.localRotation =
            (leansItself ? lean : Quat(1, 0, 0, 0)) * s.riderRest.rotation * pitch;
    }
    if (s.body) {
        const Quat pitch = eng::angleAxis(p.bikePitch, {1, 0, 0});
        s.body->transform.localPosition = lean * s.bodyRest.position;
        s.body->transform.localRotation = lean * s.bodyRest.rotation * pitch;
    } else {
        root.transform.localRotation = lean * s.rootRest.rotation;
    }
}

void placeParts(eng::GameObject& root) {
    apply(root, stateOf(root));
}

// Gives the clip its one-call sample from the share it adds and the placing.
void sampleInOne(eng::AnimationClip& c) {
    c.pose = placeParts;
    c.sample = [add = c.accumulate](eng::GameObject& root, float t, float w) {
        add(root, t, w);
        placeParts(root);
    };
}

using PoseAt = Pose (*)(float t);

Pose ride(float t) {
    return {0.015f * std::sin(2 * PI * t / RIDE_LENGTH), 0,
            1.5f * std::sin(2 * PI * t / RIDE_LENGTH + 1), 0};
}
Pose stand(float t) {
    return {0.06f + 0.01f * std::sin(2 * PI * t / STAND_LENGTH), -0.05f, -14, 0};
}
Pose jump(float t) {
    const float k = std::sin(PI * std::clamp(t / JUMP_LENGTH, 0.0f, 1.0f));
    return {0.22f * k, 0.05f * k, -6 * k, -7 * k};
}

eng::AnimationClipPtr blendClip(const std::string& name, float length, eng::WrapMode wrap,
                                PoseAt pose) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrapMode = wrap;
    c->accumulate = [pose](eng::GameObject& root, float t, float w) {
        RiderState& s = stateOf(root);
        s.sum = s.sum + pose(t) * w;
        s.weight += w;
    };
    sampleInOne(*c);
    return c;
}

eng::AnimationClipPtr leanClip(const std::string& name, float direction) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = name;
    c->length = LEAN_LENGTH;
    c->wrapMode = eng::WrapMode::ClampForever;
    // A positive roll about z tips the top toward -x: leaning right is a negative roll.
    c->accumulate = [direction](eng::GameObject& root, float t, float w) {
        RiderState& s = stateOf(root);
        s.lean += -direction * MAX_LEAN * std::clamp(t / LEAN_LENGTH, 0.0f, 1.0f) * w;
    };
    sampleInOne(*c);
    return c;
}

}  // namespace

eng::AnimationClipPtr riderClip(const std::string& name) {
    return cachedByKey<eng::AnimationClip>("clip_" + name, [&]() -> eng::AnimationClipPtr {
        if (name == "ride" || name == "RIDING")
            return blendClip(name, RIDE_LENGTH, eng::WrapMode::Loop, ride);
        if (name == "stand" || name == "STANDING")
            return blendClip(name, STAND_LENGTH, eng::WrapMode::Loop, stand);
        if (name == "jump" || name == "JUMP")
            return blendClip(name, JUMP_LENGTH, eng::WrapMode::Once, jump);
        if (name == "leanLeft" || name == "LEFT") return leanClip(name, -1);
        if (name == "leanRight" || name == "RIGHT") return leanClip(name, 1);
        // Unknown clips hold the rest pose.
        return blendClip(name, 1, eng::WrapMode::Loop, [](float) { return Pose{}; });
    });
}

}  // namespace content
