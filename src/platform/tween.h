#pragma once
// Tween service: moves, rotates, scales and shakes objects, or drives a float or colour,
// over a time with a named ease, an optional delay and a completion callback.
// Ticked by the engine after the timed routines, on the game clock unless told otherwise.
#include <functional>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace eng {

class GameObject;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
};
// The ease a tween gets when none is named.
constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Maps linear progress t in [0, 1] to eased progress; every ease maps 0→0 and 1→1.
float evaluateEase(Ease ease, float t);

class Tween {
  public:
    enum class Kind { Move, MoveLocal, RotateTo, RotateAround, Scale, Shake, Value, ColorValue };

    Tween& setEase(Ease e) {
        ease = e;
        return *this;
    }
    Tween& setDelay(float seconds) {
        delay = seconds;
        return *this;
    }
    Tween& setOnComplete(std::function<void()> fn) {
        onComplete = std::move(fn);
        return *this;
    }
    // Runs on the real clock, unaffected by the time scale.
    Tween& setIgnoreTimeScale(bool ignore = true) {
        ignoreTimeScale = ignore;
        return *this;
    }
    int id() const { return id_; }

    Kind kind = Kind::Value;
    Ref<GameObject> target;
    bool hasTarget = false;  // a target-bound tween ends when its object is gone
    Ease ease = DEFAULT_EASE;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    bool begun = false;
    bool dead = false;    // finished or stopped; dropped at the end of the tick
    bool frozen = false;  // paused by pauseAll; still counted for its object
    bool ignoreTimeScale = false;
    Vec3 from{0}, to{0}, axis{0, 0, 1};
    float angle = 0;
    Quat fromRotation{1, 0, 0, 0};
    Color fromColor, toColor;
    std::function<void(float)> onValue;
    std::function<void(Color)> onColor;
    std::function<void()> onComplete;

  private:
    friend class Tweens;
    int id_ = 0;
};

// Static facade over the running engine's tween list.
class Tweens {
  public:
    static Tween& move(GameObject& obj, const Vec3& worldTo, float seconds);
    static Tween& moveLocal(GameObject& obj, const Vec3& localTo, float seconds);
    // Turns the local rotation to the given Euler angles (degrees).
    static Tween& rotate(GameObject& obj, const Vec3& eulerTo, float seconds);
    // Turns by an angle (degrees) about a local axis.
    static Tween& rotateAround(GameObject& obj, const Vec3& axis, float degrees, float seconds);
    static Tween& scale(GameObject& obj, const Vec3& to, float seconds);
    // Shakes the local position by up to `strength` on each axis, fading out, then restores it.
    static Tween& shake(GameObject& obj, const Vec3& strength, float seconds);
    // Drives a float; bound to `owner` when given (stopped with it and counted for it).
    static Tween& value(GameObject* owner, float from, float to, float seconds,
                        std::function<void(float)> onValue);
    static Tween& color(GameObject* owner, const Color& from, const Color& to, float seconds,
                        std::function<void(Color)> onColor);

    static void stop(GameObject& obj);  // stops every tween of the object, no callbacks
    static void stopAll();
    // Freezes every tween running now (tweens added later run); resumeAll thaws them.
    static void pauseAll();
    static void resumeAll();
    // Whether some live tween is frozen.
    static bool paused();
    static int count(GameObject& obj);
    static int countAll();

    // Engine side.
    static void tick(float gameDelta, float realDelta);

  private:
    static Tween& add(std::unique_ptr<Tween> t);
};

}  // namespace eng
