#pragma once
// Box colliders with world bounds, the once-per-frame trigger pass and ray casts.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace eng {

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};
    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool intersects(const Bounds& o) const;
    bool contains(const Vec3& p) const;
};

// An axis-aligned box on its object; `enabled` switches it off for triggers and rays.
class BoxCollider : public PassiveComponent {
  public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

    // World-space axis-aligned bounds (rotation taken into account by enclosing the box).
    Bounds bounds() const;
    bool live() const;
    ~BoxCollider() override;

  private:
    friend class Physics;
    int serial_ = 0;
    std::uint64_t sweptAt_ = 0;  // the trigger pass that last took it from the sweep order
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0;
    Vec3 point{0};
};

class Physics {
  public:
    // The first enabled collider along the ray within maxDistance, nearest first; `ignore`
    // (the caster's own collider, which a ray from inside it would hit at once) is skipped.
    static std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance,
                                             const BoxCollider* ignore = nullptr);
    // Whether the collider raycast() would return is on an object tagged `tag`. Only boxes
    // of that tag are worked out unless one of them lies on the ray, so a look-ahead for a
    // rare kind of obstacle skips the boxes of everything else.
    static bool firstHitHasTag(const Vec3& origin, const Vec3& direction, float maxDistance,
                               std::string_view tag, const BoxCollider* ignore = nullptr);

    // Whether any collider, live or not, is on an object tagged `tag`: a caller can then skip
    // working out a look-ahead ray that could find nothing.
    static bool anyTagged(std::string_view tag);

    // Engine side.
    static void registerCollider(BoxCollider& c);
    static void unregisterCollider(BoxCollider& c);
    static void triggerPass();
    static void reset();
    static int colliderCount();

  private:
    struct SweepEntry;
    static void sortedLiveBoxes(std::vector<SweepEntry>& live);
};

}  // namespace eng
