#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace eng {
namespace {

struct PhysicsState {
    std::vector<BoxCollider*> colliders;
    int nextSerial = 1;
    // Pairs overlapping after the last trigger pass, as (lower serial, higher serial).
    std::unordered_set<std::uint64_t> overlapping;
    std::unordered_map<int, Ref<BoxCollider>> bySerial;
    // The boxes of the last trigger pass in its sweep order, which changes little from one
    // frame to the next: taken in that order, an insertion sort finds it in about one pass.
    std::vector<BoxCollider*> sweepOrder;
    std::uint64_t passes = 0;
    // Registrations and removals so far, for lists drawn from `colliders`.
    std::uint64_t colliderChanges = 0;
    // The colliders of the last tag a look-ahead ray asked for, in registration order, with
    // the counts they were drawn at: a new collider, a removal or any tag set redraws them.
    struct TagList {
        std::string tag;
        std::vector<BoxCollider*> colliders;
        std::uint64_t colliderChanges = 0;
        std::uint64_t tagAssignments = 0;
        bool drawn = false;
    } tagged;
};
PhysicsState& state() {
    static PhysicsState s;
    return s;
}

std::uint64_t pairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
}

void notify(BoxCollider& self, BoxCollider& other, bool enter) {
    // Copy: a handler may add components.
    std::vector<Component*> comps;
    for (auto& c : self.gameObject().components()) comps.push_back(c.get());
    for (Component* c : comps) {
        if (!c->isActiveAndEnabled() || !c->started()) continue;
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerExit(other);
    }
}

}  // namespace

bool Bounds::intersects(const Bounds& o) const {
    const Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
           a1.z >= b0.z;
}

bool Bounds::contains(const Vec3& p) const {
    const Vec3 a = min(), b = max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
}

Bounds BoxCollider::bounds() const {
    // Most road actors are unrotated: position and scale along the chain are enough.
    // The chain is kept so that the scale is multiplied root first, as lossyScale() does,
    // without a second walk up the chain (a ray tests every collider).
    constexpr int KEPT_DEPTH = 8;
    const Transform* chain[KEPT_DEPTH];
    int depth = 0;
    Vec3 offset = center;
    bool unrotated = true;
    for (const GameObject* o = &gameObject(); o && unrotated; o = o->parent()) {
        const Transform& t = o->transform;
        unrotated = t.localRotation == Quat(1, 0, 0, 0);
        offset = t.localPosition + offset * t.localScale;
        if (depth < KEPT_DEPTH) chain[depth] = &t;
        ++depth;
    }
    if (unrotated) {
        if (depth > KEPT_DEPTH) return {offset, glm::abs(size * transform().lossyScale()) * 0.5f};
        Vec3 s = chain[depth - 1]->localScale;
        for (int i = depth - 2; i >= 0; --i) s = s * chain[i]->localScale;
        return {offset, glm::abs(size * s) * 0.5f};
    }
    const Mat4 m = transform().worldMatrix();
    const Vec3 c = Vec3(m * Vec4(center, 1));
    const Vec3 h = size * 0.5f;
    // Extents of the rotated, scaled box along the world axes.
    Vec3 e(0);
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3 col = Vec3(m[axis]) * h[axis];
        e += Vec3(std::fabs(col.x), std::fabs(col.y), std::fabs(col.z));
    }
    return {c, e};
}

bool BoxCollider::live() const {
    return isActiveAndEnabled() && !gameObject().pendingDestroy();
}

BoxCollider::~BoxCollider() {
    Physics::unregisterCollider(*this);
}

void Physics::registerCollider(BoxCollider& c) {
    auto& s = state();
    if (c.serial_ != 0) return;
    c.serial_ = s.nextSerial++;
    s.colliders.push_back(&c);
    ++s.colliderChanges;
    s.bySerial[c.serial_] = Ref<BoxCollider>(c);
}

void Physics::unregisterCollider(BoxCollider& c) {
    auto& s = state();
    if (c.serial_ == 0) return;
    s.colliders.erase(std::remove(s.colliders.begin(), s.colliders.end(), &c), s.colliders.end());
    std::erase(s.sweepOrder, &c);
    ++s.colliderChanges;
    s.bySerial.erase(c.serial_);
    // Pairs with a destroyed collider end silently.
    for (auto it = s.overlapping.begin(); it != s.overlapping.end();) {
        const int lo = static_cast<int>(*it >> 32), hi = static_cast<int>(*it & 0xffffffffu);
        if (lo == c.serial_ || hi == c.serial_)
            it = s.overlapping.erase(it);
        else
            ++it;
    }
    c.serial_ = 0;
}

void Physics::reset() {
    auto& s = state();
    for (auto* c : s.colliders) c->serial_ = 0;
    s.colliders.clear();
    s.sweepOrder.clear();
    ++s.colliderChanges;
    s.overlapping.clear();
    s.bySerial.clear();
}

int Physics::colliderCount() {
    return static_cast<int>(state().colliders.size());
}

// A live box with its world bounds and z range, as the trigger pass sweeps it.
struct Physics::SweepEntry {
    BoxCollider* c;
    Bounds b;
    float zMin, zMax;
};

// The live boxes sorted by their near edge along z (ties by serial), found from the order of
// the pass before. A box edge that is not a number leaves no one order, so then the boxes are
// sorted from their registration order, as they always were.
void Physics::sortedLiveBoxes(std::vector<SweepEntry>& live) {
    auto& s = state();
    const auto add = [&](BoxCollider* c) {
        const Bounds b = c->bounds();
        live.push_back({c, b, b.min().z, b.max().z});
    };
    const auto before = [](const SweepEntry& a, const SweepEntry& b) {
        return a.zMin != b.zMin ? a.zMin < b.zMin : a.c->serial_ < b.c->serial_;
    };
    const std::uint64_t pass = ++s.passes;
    live.clear();
    for (BoxCollider* c : s.sweepOrder) {
        c->sweptAt_ = pass;
        if (c->live()) add(c);
    }
    for (BoxCollider* c : s.colliders)
        if (c->sweptAt_ != pass && c->live()) add(c);
    const bool ordered = std::none_of(live.begin(), live.end(), [](const SweepEntry& e) {
        return std::isnan(e.zMin) || std::isnan(e.zMax);
    });
    if (ordered) {
        for (size_t i = 1; i < live.size(); ++i)
            for (size_t j = i; j > 0 && before(live[j], live[j - 1]); --j)
                std::swap(live[j], live[j - 1]);
    } else {
        live.clear();
        for (BoxCollider* c : s.colliders)
            if (c->live()) add(c);
        std::sort(live.begin(), live.end(), before);
    }
    s.sweepOrder.clear();
    for (const SweepEntry& e : live) s.sweepOrder.push_back(e.c);
}

void Physics::triggerPass() {
    auto& s = state();
    // Sweep along z: sort by the near edge, compare only boxes whose z ranges meet.
    static std::vector<SweepEntry> live;
    sortedLiveBoxes(live);
    static std::unordered_set<std::uint64_t> now;
    now.clear();
    std::vector<std::pair<int, int>> entered;
    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = i + 1; j < live.size() && live[j].zMin <= live[i].zMax; ++j) {
            if (!live[i].c->isTrigger && !live[j].c->isTrigger) continue;
            if (&live[i].c->gameObject() == &live[j].c->gameObject()) continue;
            if (!live[i].b.intersects(live[j].b)) continue;
            const auto key = pairKey(live[i].c->serial_, live[j].c->serial_);
            now.insert(key);
            if (!s.overlapping.count(key))
                entered.emplace_back(live[i].c->serial_, live[j].c->serial_);
        }
    }
    std::vector<std::pair<int, int>> exited;
    for (auto key : s.overlapping)
        if (!now.count(key))
            exited.emplace_back(static_cast<int>(key >> 32), static_cast<int>(key & 0xffffffffu));
    std::swap(s.overlapping, now);

    // Events in a fixed order, so runs repeat exactly.
    std::sort(entered.begin(), entered.end());
    std::sort(exited.begin(), exited.end());
    auto fire = [&](const std::vector<std::pair<int, int>>& pairs, bool enter) {
        for (auto [a, b] : pairs) {
            auto ia = s.bySerial.find(a), ib = s.bySerial.find(b);
            if (ia == s.bySerial.end() || ib == s.bySerial.end()) continue;
            BoxCollider* ca = ia->second.get();
            BoxCollider* cb = ib->second.get();
            if (!ca || !cb) continue;
            notify(*ca, *cb, enter);
            notify(*cb, *ca, enter);
        }
    };
    fire(exited, false);
    fire(entered, true);
}

namespace {

const std::vector<BoxCollider*>& collidersTagged(std::string_view tag) {
    PhysicsState& s = state();
    PhysicsState::TagList& list = s.tagged;
    if (list.drawn && list.colliderChanges == s.colliderChanges &&
        list.tagAssignments == Tag::assignments() && list.tag == tag)
        return list.colliders;
    list.tag = tag;
    list.colliders.clear();
    for (BoxCollider* c : s.colliders)
        if (c->gameObject().tag == tag) list.colliders.push_back(c);
    list.colliderChanges = s.colliderChanges;
    list.tagAssignments = Tag::assignments();
    list.drawn = true;
    return list.colliders;
}

// Distance along the unit direction `d` at which the ray enters the box, when it does so
// within maxDistance (slab test; 0 when it starts inside).
std::optional<float> rayEntry(const Bounds& b, const Vec3& origin, const Vec3& d,
                              float maxDistance) {
    const Vec3 lo = b.min(), hi = b.max();
    float tmin = 0, tmax = maxDistance;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-9f) {
            if (origin[a] < lo[a] || origin[a] > hi[a]) return std::nullopt;
            continue;
        }
        float t0 = (lo[a] - origin[a]) / d[a];
        float t1 = (hi[a] - origin[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        tmin = std::max(tmin, t0);
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return std::nullopt;
    }
    return tmin;
}

}  // namespace

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance, const BoxCollider* ignore) {
    const float len = glm::length(direction);
    if (len < 1e-9f || maxDistance <= 0) return std::nullopt;
    const Vec3 d = direction / len;
    std::optional<RaycastHit> best;
    for (auto* c : state().colliders) {
        if (c == ignore || !c->live()) continue;
        const auto t = rayEntry(c->bounds(), origin, d, maxDistance);
        if (!t) continue;
        if (!best || *t < best->distance) best = RaycastHit{c, *t, origin + d * *t};
    }
    return best;
}

bool Physics::anyTagged(std::string_view tag) {
    return !collidersTagged(tag).empty();
}

bool Physics::firstHitHasTag(const Vec3& origin, const Vec3& direction, float maxDistance,
                             std::string_view tag, const BoxCollider* ignore) {
    const float len = glm::length(direction);
    if (len < 1e-9f || maxDistance <= 0) return false;
    const Vec3 d = direction / len;
    // With no box of the tag on the ray the nearest hit cannot carry it; with one, the
    // full cast settles which box comes first, ties included.
    bool tagOnRay = false;
    for (BoxCollider* c : collidersTagged(tag)) {
        if (c == ignore || !c->live() || !rayEntry(c->bounds(), origin, d, maxDistance)) continue;
        tagOnRay = true;
        break;
    }
    if (!tagOnRay) return false;
    const auto hit = raycast(origin, direction, maxDistance, ignore);
    return hit && hit->collider->gameObject().tag == tag;
}

}  // namespace eng
