/*
 * Runs every tween from a single list shared by the whole program. The factory methods fill in a
 * Tween and hand it to add, which returns a reference so that callers can chain setters before the
 * next tick. On each tick a tween works off its delay, reads its start value from the object, and
 * then writes an eased value to the object or a callback. Stopped and finished tweens are only
 * marked dead during the pass; they are erased after it, and completion callbacks run last.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/random.h"

namespace eng {
namespace {

constexpr float PI = 3.14159265f;
constexpr float BACK_OVERSHOOT = 1.70158f;

struct TweenList {
    std::vector<std::unique_ptr<Tween>> items;
    int nextId = 1;
};
TweenList& list() {
    static TweenList l;
    return l;
}

}  // namespace

float evaluateEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            // Mirror of InQuad: at t = 0.5 it gives 0.75, where InQuad gives 0.25.
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InSine:
            return 1 - std::cos(t * PI / 2);
        case Ease::OutSine:
            return std::sin(t * PI / 2);
        case Ease::InOutSine:
            return -(std::cos(PI * t) - 1) / 2;
        case Ease::InBack: {
            const float s = BACK_OVERSHOOT;
            // Dips below 0 before rising: at t = 0.5 it gives 0.25 * (1.351 - 1.702), about
            // -0.088.
            return t * t * ((s + 1) * t - s);
        }
        case Ease::OutBack: {
            const float s = BACK_OVERSHOOT;
            const float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            const float s = BACK_OVERSHOOT * 1.525f;
            const float u = t * 2;
            // Both halves meet at 0.5: at t = 0.5, u is 1 and v is -1, which gives 0.5 * (-1 + 2).
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            const float v = u - 2;
            return 0.5f * (v * v * ((s + 1) * v + s) + 2);
        }
        case Ease::InElastic: {
            if (t == 0 || t == 1) return t;
            return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1.075f) * (2 * PI) / 0.3f);
        }
        case Ease::OutElastic: {
            // The ends are returned exactly because the decaying sine does not quite settle: at t
            // = 1 the formula below would give about 1.0005.
            if (t == 0 || t == 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * (2 * PI) / 0.3f) + 1;
        }
        case Ease::InOutElastic: {
            if (t == 0 || t == 1) return t;
            const float u = t * 2;
            if (u < 1)
                return -0.5f * std::pow(2.0f, 10 * (u - 1)) *
                       std::sin((u - 1.1125f) * (2 * PI) / 0.45f);
            return std::pow(2.0f, -10 * (u - 1)) * std::sin((u - 1.1125f) * (2 * PI) / 0.45f) *
                       0.5f +
                   1;
        }
    }
    // Reached only by a value outside the enum, which is then treated as linear.
    return t;
}

// The reference stays good while the list grows, because the vector moves the owning pointers and
// not the tweens. It ends when the tween is erased after a tick or cleared by stopAll. Ids count
// up from 1, so 0 marks a tween that was not added.
Tween& Tweens::add(std::unique_ptr<Tween> t) {
    t->id_ = list().nextId++;
    Tween& ref = *t;
    list().items.push_back(std::move(t));
    return ref;
}

namespace {
std::unique_ptr<Tween> bound(GameObject& obj, Tween::Kind kind, float seconds) {
    auto t = std::make_unique<Tween>();
    t->kind = kind;
    t->target = Ref<GameObject>(obj);
    // Kept apart from the reference so tick can tell a tween whose object is gone, which must end,
    // from one that had no object at all.
    t->hasTarget = true;
    t->duration = seconds;
    return t;
}
}  // namespace

Tween& Tweens::move(GameObject& obj, const Vec3& worldTo, float seconds) {
    auto t = bound(obj, Tween::Kind::Move, seconds);
    t->to = worldTo;
    return add(std::move(t));
}

Tween& Tweens::moveLocal(GameObject& obj, const Vec3& localTo, float seconds) {
    auto t = bound(obj, Tween::Kind::MoveLocal, seconds);
    t->to = localTo;
    return add(std::move(t));
}

Tween& Tweens::rotate(GameObject& obj, const Vec3& eulerTo, float seconds) {
    auto t = bound(obj, Tween::Kind::RotateTo, seconds);
    t->to = eulerTo;
    return add(std::move(t));
}

Tween& Tweens::rotateAround(GameObject& obj, const Vec3& axis, float degrees, float seconds) {
    auto t = bound(obj, Tween::Kind::RotateAround, seconds);
    t->axis = axis;
    t->angle = degrees;
    return add(std::move(t));
}

Tween& Tweens::scale(GameObject& obj, const Vec3& to, float seconds) {
    auto t = bound(obj, Tween::Kind::Scale, seconds);
    t->to = to;
    return add(std::move(t));
}

Tween& Tweens::shake(GameObject& obj, const Vec3& strength, float seconds) {
    auto t = bound(obj, Tween::Kind::Shake, seconds);
    // For a shake, `to` holds the greatest offset per axis and not a destination. The fade follows
    // linear progress, so the ease has no effect on it.
    t->to = strength;
    t->ease = Ease::Linear;
    return add(std::move(t));
}

namespace {
// A value tween, bound to its owner when it has one (stopped with it and counted for it).
std::unique_ptr<Tween> unbound(GameObject* owner, Tween::Kind kind, float seconds) {
    auto t = std::make_unique<Tween>();
    t->kind = kind;
    if (owner) {
        t->target = Ref<GameObject>(owner);
        t->hasTarget = true;
    }
    t->duration = seconds;
    return t;
}
}  // namespace

Tween& Tweens::value(GameObject* owner, float from, float to, float seconds,
                     std::function<void(float)> onValue) {
    auto t = unbound(owner, Tween::Kind::Value, seconds);
    // A float tween travels in the x components. Its start is given here, and begin leaves it
    // alone even when there is an owner.
    t->from = Vec3(from, 0, 0);
    t->to = Vec3(to, 0, 0);
    t->onValue = std::move(onValue);
    return add(std::move(t));
}

Tween& Tweens::color(GameObject* owner, const Color& from, const Color& to, float seconds,
                     std::function<void(Color)> onColor) {
    auto t = unbound(owner, Tween::Kind::ColorValue, seconds);
    t->fromColor = from;
    t->toColor = to;
    t->onColor = std::move(onColor);
    return add(std::move(t));
}

// Marks instead of erasing, because a value callback may call this while tick is walking the list
// by index. The entries go at the end of a tick.
void Tweens::stop(GameObject& obj) {
    for (auto& t : list().items)
        if (t->hasTarget && t->target.get() == &obj) t->dead = true;
}

void Tweens::stopAll() {
    // Destroys the tweens at once, so references returned by the factory methods end here.
    // Completions already collected by tick still run, since it holds them in its own vector.
    list().items.clear();
}
// Freezes the tweens running now; a tween added later runs, so a paused screen can still
// animate its own buttons.
void Tweens::pauseAll() {
    for (auto& t : list().items) t->frozen = true;
}
void Tweens::resumeAll() {
    for (auto& t : list().items) t->frozen = false;
}
bool Tweens::paused() {
    const auto& items = list().items;
    // A stopped tween can stay in the list until the next tick, so dead ones must not count as
    // paused.
    return std::any_of(items.begin(), items.end(), [](auto& t) { return !t->dead && t->frozen; });
}

int Tweens::count(GameObject& obj) {
    return static_cast<int>(std::count_if(list().items.begin(), list().items.end(), [&](auto& t) {
        return !t->dead && t->hasTarget && t->target.get() == &obj;
    }));
}

int Tweens::countAll() {
    return static_cast<int>(
        std::count_if(list().items.begin(), list().items.end(), [](auto& t) { return !t->dead; }));
}

namespace {

// Called once per tween, after its delay has run out. A delayed move therefore starts from where
// the object is by then, not from where it was when the tween was made.
void begin(Tween& t, GameObject* obj) {
    t.begun = true;
    if (!obj) return;
    switch (t.kind) {
        case Tween::Kind::Move:
            t.from = obj->transform.position();
            break;
        case Tween::Kind::MoveLocal:
        case Tween::Kind::Shake:
            t.from = obj->transform.localPosition;
            break;
        case Tween::Kind::RotateTo:
        case Tween::Kind::RotateAround:
            t.fromRotation = obj->transform.localRotation;
            break;
        case Tween::Kind::Scale:
            t.from = obj->transform.localScale;
            break;
        default:
            break;
    }
}

// Needs a live object for all kinds but Value and ColorValue; tick makes sure of that before
// calling.
void apply(Tween& t, GameObject* obj, float linear) {
    const float e = evaluateEase(t.ease, linear);
    // Eases like back and elastic overshoot: interpolate without clamping.
    auto mix = [e](const Vec3& a, const Vec3& b) { return a + (b - a) * e; };
    switch (t.kind) {
        case Tween::Kind::Move:
            obj->transform.setPosition(mix(t.from, t.to));
            break;
        case Tween::Kind::MoveLocal:
            obj->transform.localPosition = mix(t.from, t.to);
            break;
        case Tween::Kind::Scale:
            obj->transform.localScale = mix(t.from, t.to);
            break;
        case Tween::Kind::RotateTo: {
            const Vec3 fromEuler = eulerFromQuat(t.fromRotation);
            Vec3 delta = t.to - fromEuler;
            for (int i = 0; i < 3; ++i) {  // the short way round
                // Wraps each angle difference into -180 up to 180. A turn of 270 becomes 810,
                // leaves 90 after fmod, and ends as -90.
                delta[i] = std::fmod(delta[i] + 540.0f, 360.0f) - 180.0f;
            }
            obj->transform.localRotation = quatFromEuler(fromEuler + delta * e);
            break;
        }
        case Tween::Kind::RotateAround:
            // Multiplying on the right turns about the axis in the object's starting orientation.
            // The angle is not shortened, so 720 makes two full turns.
            obj->transform.localRotation = t.fromRotation * angleAxis(t.angle * e, t.axis);
            break;
        case Tween::Kind::Shake: {
            // The last step puts back the exact starting position, with no random offset left
            // over.
            if (linear >= 1) {
                obj->transform.localPosition = t.from;
                break;
            }
            const float fade = 1 - linear;
            const Vec3 jitter(Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f),
                              Random::range(-1.0f, 1.0f));
            // Offsets start from the saved position, so they do not add up from step to step. With
            // strength 0.2 and linear at 0.75, the offset is at most 0.05.
            obj->transform.localPosition = t.from + jitter * t.to * fade;
            break;
        }
        case Tween::Kind::Value:
            if (t.onValue) t.onValue(t.from.x + (t.to.x - t.from.x) * e);
            break;
        case Tween::Kind::ColorValue:
            if (t.onColor) {
                const Color& a = t.fromColor;
                const Color& b = t.toColor;
                t.onColor({a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e,
                           a.a + (b.a - a.a) * e});
            }
            break;
    }
}

}  // namespace

void Tweens::tick(float gameDelta, float realDelta) {
    auto& l = list();
    std::vector<std::function<void()>> completions;
    // Index loop: callbacks and value setters may add tweens, which start next tick.
    const size_t count = l.items.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *l.items[i];
        if (t.dead) continue;
        GameObject* obj = t.hasTarget ? t.target.get() : nullptr;
        if (t.hasTarget && !obj) {
            t.dead = true;  // its object is gone
            continue;
        }
        const bool valueOnly = t.kind == Tween::Kind::Value || t.kind == Tween::Kind::ColorValue;
        // apply would dereference the missing object for these kinds, so the tween is dropped
        // first.
        if (!obj && !valueOnly) {
            t.dead = true;
            continue;
        }
        // Tested after the object checks, so a frozen tween still ends when its object is gone.
        // Its delay stands still too.
        if (t.frozen) continue;
        float dt = t.ignoreTimeScale ? realDelta : gameDelta;
        if (t.delay > 0) {
            t.delay -= dt;
            if (t.delay > 0) continue;
            // Time beyond the delay counts towards the motion: with 0.1 left and a step of 0.25,
            // the tween starts with 0.15 already elapsed.
            dt = -t.delay;
            t.delay = 0;
        }
        if (!t.begun) begin(t, obj);
        t.elapsed += dt;
        // A duration of 0 or less finishes on the first step and avoids the division.
        const float linear = t.duration > 0 ? std::min(1.0f, t.elapsed / t.duration) : 1.0f;
        apply(t, obj, linear);
        if (linear >= 1) {
            // Moved out because the tween is erased before its callback runs.
            if (t.onComplete) completions.push_back(std::move(t.onComplete));
            t.dead = true;
        }
    }
    // Erasing before the callbacks means that they see counts without the finished tweens, and can
    // add or stop tweens without disturbing the loop above.
    l.items.erase(std::remove_if(l.items.begin(), l.items.end(), [](auto& t) { return t->dead; }),
                  l.items.end());
    for (auto& fn : completions) fn();
}

}  // namespace eng
