/*
 * Implements scene objects: where they stand, whether they are active, how they are nested and how
 * components join them. World matrices are found by walking up the parents, each level reusing its
 * stored matrix while its local values and the parent's stamp still match. Active answers are kept
 * in a similar way, against an epoch that the world renews on activation and parent changes.
 * Nesting is ownership, so changing parents moves a unique pointer between child lists or to and
 * from the world. Routines, waking and destruction are handed on to the world.
 */
#include "platform/object.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace eng {

// ---- Transform ----

namespace {

// The point `p` (w = 1) through `m`, as Vec3(m * Vec4(p, 1)) to the bit: the same products
// summed in the library's order, without the fourth row nobody reads.
Vec3 throughMatrix(const Mat4& m, const Vec3& p) {
    const Vec3 near = Vec3(m[0]) * p.x + Vec3(m[1]) * p.y;
    const Vec3 far = Vec3(m[2]) * p.z + Vec3(m[3]) * 1.0f;
    return near + far;
}

// Stamps of world matrices: every one worked out gets a new one.
std::uint64_t g_lastStamp = 0;

// Index of each component class seen, from 1, for the type look-ups' tables.
std::uint32_t classIndexOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::uint32_t> indices;
    // The argument is worked out before the insertion, so the first class gets 1 and the second 2;
    // a class already listed keeps its number. 0 stays free to mean "not attached yet".
    return indices.try_emplace(type, static_cast<std::uint32_t>(indices.size() + 1)).first->second;
}

}  // namespace

Vec3 Transform::position() const {
    const GameObject* p = owner_->parent();
    if (!p) return localPosition;
    return p->transform.transformPoint(localPosition);
}

void Transform::setPosition(const Vec3& world) {
    const GameObject* p = owner_->parent();
    if (!p) {
        localPosition = world;
        return;
    }
    // World to local goes through the parent's inverse, not this object's own, because
    // localPosition is expressed in the parent's space.
    localPosition = throughMatrix(p->transform.cachedInverse(), world);
}

Quat Transform::rotation() const {
    const GameObject* p = owner_->parent();
    return p ? p->transform.rotation() * localRotation : localRotation;
}

void Transform::setRotation(const Quat& world) {
    const GameObject* p = owner_->parent();
    localRotation = p ? glm::inverse(p->transform.rotation()) * world : world;
}

// Multiplies scales axis by axis up to the root, leaving rotations out: 2 under a parent of 3
// gives 6. Under a rotated, unevenly scaled parent this differs from the scale held in the world
// matrix.
Vec3 Transform::lossyScale() const {
    const GameObject* p = owner_->parent();
    return p ? p->transform.lossyScale() * localScale : localScale;
}

void Transform::rotate(const Vec3& localAxis, float degrees) {
    localRotation = localRotation * angleAxis(degrees, localAxis);
}

// Takes the local position to world space, lets `edit` change it and brings it back. Under an
// unrotated parent at x = 10 with scale 2, local x = 3 is world 16; setting world x to 20 stores
// (20 - 10) / 2 = 5.
template <class Edit>
void Transform::editPosition(Edit edit) {
    const GameObject* p = owner_->parent();
    if (!p) {
        edit(localPosition);
        return;
    }
    const Transform& parent = p->transform;
    Vec3 world = throughMatrix(parent.cachedWorld(), localPosition);
    edit(world);
    // Skips the cache check, which holds because cachedWorld() ran just above and `edit` touches
    // nothing but the local copy `world`.
    localPosition = throughMatrix(parent.inverseOfCurrentWorld(), world);
}

void Transform::translate(const Vec3& worldDelta) {
    editPosition([&](Vec3& p) { p = p + worldDelta; });
}

void Transform::setPositionZ(float z) {
    editPosition([z](Vec3& p) { p.z = z; });
}

void Transform::setPositionX(float x) {
    editPosition([x](Vec3& p) { p.x = x; });
}

void Transform::setPositionY(float y) {
    editPosition([y](Vec3& p) { p.y = y; });
}

// Translation times rotation times scale, so a point is scaled first, then rotated, then moved.
Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition);
    // Most objects are unrotated; times the identity the product is m to the bit, so the
    // 4x4 product (the costliest part of every world position) is skipped.
    if (localRotation != Quat(1, 0, 0, 0)) m = m * glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

Mat4 Transform::worldMatrix() const {
    return cachedWorld();
}

const Mat4& Transform::cachedWorld() const {
    const GameObject* p = owner_->parent();
    const Transform* parent = p ? &p->transform : nullptr;
    // This call must come before the stamp is read: it may rebuild the parent and give it a new
    // stamp. Reading the stamp first would let a child keep a matrix made from the parent's old
    // one.
    const Mat4* parentWorld = parent ? &parent->cachedWorld() : nullptr;
    const std::uint64_t parentStamp = parent ? parent->cache_.stamp : 0;
    const WorldCache& c = cache_;
    if (c.stamp != 0 && c.parent == parent && c.parentStamp == parentStamp &&
        sameBits(c.position, localPosition) && sameBits(c.rotation, localRotation) &&
        sameBits(c.scale, localScale))
        return c.world;
    return rebuildWorld(parentWorld, parent, parentStamp);
}

// Kept out of line: the check above runs a hundred times a frame for each rebuild, and
// with the product inlined it paid for saving every register the product needs.
[[gnu::noinline]] const Mat4& Transform::rebuildWorld(const Mat4* parentWorld,
                                                      const Transform* parent,
                                                      std::uint64_t parentStamp) const {
    WorldCache& c = cache_;
    c.world = parentWorld ? *parentWorld * localMatrix() : localMatrix();
    c.position = localPosition;
    c.rotation = localRotation;
    c.scale = localScale;
    c.parent = parent;
    c.parentStamp = parentStamp;
    // The new stamp makes the stored inverse stale and, through parentStamp, the children's
    // matrices too; they find out when next asked. The counter is shared by all transforms, so two
    // rebuilds never carry the same stamp.
    c.stamp = ++g_lastStamp;
    return c.world;
}

const Mat4& Transform::cachedInverse() const {
    // Called for its effect: it brings the cache up to date before the inverse is compared with
    // it.
    cachedWorld();
    return inverseOfCurrentWorld();
}

const Mat4& Transform::inverseOfCurrentWorld() const {
    // The inverse is worked out on first demand after a rebuild, so objects whose inverse nobody
    // asks for never pay for it.
    if (cache_.inverseStamp != cache_.stamp) {
        cache_.inverse = glm::inverse(cache_.world);
        cache_.inverseStamp = cache_.stamp;
    }
    return cache_.inverse;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return throughMatrix(cachedWorld(), local);
}

// ---- Component ----

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform;
}

bool Component::isActiveAndEnabled() const {
    return enabled && !dead_ && owner_ && owner_->activeInHierarchy();
}

void Component::startRoutine(const std::string& name, Routine routine) {
    if (!routine.valid()) return;
    if (!owner_->activeInHierarchy()) {
        log("Routine '" + name + "' not started: object '" + owner_->name + "' is inactive");
        return;
    }
    owner_->world().addRoutine(*this, name, std::move(routine));
}

void Component::stopRoutine(const std::string& name) {
    owner_->world().stopRoutine(*this, name);
}

void Component::stopAllRoutines() {
    owner_->world().stopRoutines(*this);
}

bool Component::isRoutineRunning(const std::string& name) const {
    return owner_->world().hasRoutine(*this, name);
}

// ---- GameObject ----

GameObject::GameObject(World& world, std::string n)
    : name(std::move(n)),
      transform(*this),
      world_(&world),
      activationEpoch_(&world.activationEpoch()),
      sceneId_(world.currentSceneId) {}

GameObject::~GameObject() = default;

bool GameObject::findActiveInHierarchy() const {
    // Asking the parent fills its cached answer too, so siblings asked in the same epoch stop one
    // level up.
    activeKnown_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
    activeKnownAt_ = *activationEpoch_;
    return activeKnown_;
}

namespace {
void stopSubtreeRoutines(GameObject& obj) {
    for (auto& c : obj.components()) c->stopAllRoutines();
    for (auto* ch : obj.children()) stopSubtreeRoutines(*ch);
}
}  // namespace

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flag changes, and the epoch renewed before the second reading, or
    // that one would return the cached old answer. Under an inactive parent both readings are
    // false, so the flag changes but nothing is stopped or woken.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    world_->activationChanged();
    const bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) stopSubtreeRoutines(*this);
    if (!wasActive && nowActive) world_->wake(*this);
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    for (int i = 0; i < parent_->childCount(); ++i)
        if (parent_->children_[static_cast<size_t>(i)].get() == this) return i;
    return 0;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Walks from the new parent to its root; meeting this object there would mean a cycle of
    // objects owning each other.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            log("setParent refused: '" + name + "' cannot become its own descendant");
            return;
        }
    }
    // World placement is read while the old parent is still linked; afterwards these calls would
    // answer for the new one.
    const Vec3 worldPos = transform.position();
    const Quat worldRot = transform.rotation();
    const Vec3 worldScale = transform.lossyScale();

    // Holds ownership between the two lists, as erasing the emptied slot must not destroy the
    // object.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
        self = std::move(*it);
        sib.erase(it);
    } else {
        world_->detachRoot(*this, self);
    }
    parent_ = newParent;
    world_->activationChanged();
    world_->structureChanged();
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        world_->adoptRoot(std::move(self));

    if (!worldPositionStays) return;
    // parent_ is already the new parent here, so the setters convert into its space.
    transform.setPosition(worldPos);
    transform.setRotation(worldRot);
    const Vec3 parentScale = newParent ? newParent->transform.lossyScale() : Vec3(1);
    // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. An axis where
    // the parent's scale is 0 takes the world value as it is, avoiding a division by zero.
    transform.localScale = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
}

GameObject* GameObject::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& c : children_) {
        if (c->name != head || c->pendingDestroy_) continue;
        if (slash == std::string_view::npos) return c.get();
        // A failed descent goes on to the next sibling, so with two children named "a", "a/b"
        // finds b under the second if the first has none.
        if (auto* deeper = c->find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

GameObject* GameObject::findDeep(std::string_view n) const {
    for (auto& c : children_) {
        // A child marked for destruction is not returned itself, but the search still goes on
        // below it.
        if (c->name == n && !c->pendingDestroy_) return c.get();
        if (auto* d = c->findDeep(n)) return d;
    }
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    // Set before the componentAs calls below, so they use the offset table instead of a
    // dynamic_cast each time. typeid on the reference gives the most derived class.
    ref.classIndex_ = classIndexOf(typeid(ref));
    components_.push_back(std::move(c));
    world_->structureChanged();
    world_->registerComponent(ref);
    if (auto* col = detail::componentAs<BoxCollider>(&ref)) Physics::registerCollider(*col);
    if (detail::componentAs<Animation>(&ref))
        world_->registerPlayback(ref, World::PlaybackKind::Clip);
    else if (detail::componentAs<AudioSource>(&ref))
        world_->registerPlayback(ref, World::PlaybackKind::Sound);
    else if (detail::componentAs<ParticleEffect>(&ref))
        world_->registerPlayback(ref, World::PlaybackKind::Particles);
    // Outside a scene build, a component added to a live object wakes at once.
    if (world_->buildDepth == 0 && activeInHierarchy()) world_->wake(*this);
}

void GameObject::destroy() {
    world_->markDestroy(*this);
}

void GameObject::dontDestroyOnLoad() {
    if (parent_) {
        log("dontDestroyOnLoad: '" + name + "' is not a root object; moving it to the root");
        // With the parent gone the object belongs to the world's roots, and its world placement is
        // kept.
        setParent(nullptr, true);
    }
    survives_ = true;
}

GameObject& createObject(const std::string& name, GameObject* parent) {
    return Engine::current().world().create(name, parent);
}

void destroy(GameObject* obj) {
    if (obj) obj->destroy();
}

GameObject* findObject(std::string_view name) {
    return Engine::current().world().find(name);
}

}  // namespace eng
