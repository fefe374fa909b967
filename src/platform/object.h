#pragma once
// Scene objects, their transforms and the component base with its lifecycle hooks.
// Objects are owned by their parent (or by the world when they are roots); components by
// their object. Destruction is deferred to the end of the frame.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace eng {

class GameObject;
class World;
class BoxCollider;
class Component;

namespace detail {
// Type tests on components, asked every frame by type look-ups, answered from a table: per
// requested type, per component class (its index, given when attached), the offset of the
// requested part within the component, found by one dynamic_cast per class and type.
constexpr std::ptrdiff_t CAST_UNKNOWN = std::numeric_limits<std::ptrdiff_t>::max();
constexpr std::ptrdiff_t CAST_NONE = std::numeric_limits<std::ptrdiff_t>::min();
template <class T>
inline std::vector<std::ptrdiff_t> castTable;
template <class T>
T* componentAs(Component* c);
}  // namespace detail

// Placement of an object: local values relative to the parent, world values derived.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition{0, 0, 0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& deg) { setRotation(quatFromEuler(deg)); }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation); }
    void setLocalEulerAngles(const Vec3& deg) { localRotation = quatFromEuler(deg); }
    Vec3 lossyScale() const;

    void translate(const Vec3& worldDelta);
    // Rotates about an axis given in local space.
    void rotate(const Vec3& localAxis, float degrees);
    void setPositionZ(float z);
    void setPositionX(float x);
    void setPositionY(float y);

    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    GameObject& gameObject() const { return *owner_; }

  private:
    // The world matrix and its inverse as last worked out, with what they were made from:
    // the local values (compared bit for bit, as they are public fields) and the parent's
    // stamp. An unchanged chain hands them out without a matrix product or an inverse.
    struct WorldCache {
        Mat4 world{1.0f};
        Mat4 inverse{1.0f};
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;  // 0 until first worked out; new on every change
        std::uint64_t inverseStamp = 0;
    };
    const Mat4& cachedWorld() const;
    const Mat4& rebuildWorld(const Mat4* parentWorld, const Transform* parent,
                             std::uint64_t parentStamp) const;
    const Mat4& cachedInverse() const;
    // The inverse of the world matrix just handed out by cachedWorld().
    const Mat4& inverseOfCurrentWorld() const;
    // Sets the world position to `edit` of the current one, the parent's chain checked once
    // for both ways.
    template <class Edit>
    void editPosition(Edit edit);

    GameObject* owner_;
    mutable WorldCache cache_;
};

// Base of every behaviour attached to an object. Hooks, as the engine calls them:
// Awake once when the object is first active, Start before its first Update, Update every
// frame, LateUpdate after every Update, trigger entry/exit, OnDestroy at teardown.
class Component : public Tracked {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    template <class T>
    T* getComponent() const;

    // A disabled component gets no Start, Update, LateUpdate or trigger calls.
    bool enabled = true;
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void Start() {}
    // The base steps do nothing and say so: the engine stops calling them.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnTriggerEnter(BoxCollider& /*other*/) {}
    virtual void OnTriggerExit(BoxCollider& /*other*/) {}
    virtual void OnDestroy() {}

    // Timed routines: started by name, run to their first wait at once.
    void startRoutine(const std::string& name, Routine routine);
    void stopRoutine(const std::string& name);
    void stopAllRoutines();
    bool isRoutineRunning(const std::string& name) const;

    // False for components that are only data for the renderer, mixer or physics.
    bool hasFrameSteps() const { return frameSteps_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // Torn down with its object; the memory goes at the end of the frame.
    bool destroyed() const { return dead_; }

  protected:
    bool frameSteps_ = true;

  private:
    friend class GameObject;
    friend class World;
    template <class T>
    friend T* detail::componentAs(Component* c);
    GameObject* owner_ = nullptr;
    // Index of the component's own class, given when attached (0: none, cast the long way).
    std::uint32_t classIndex_ = 0;
    bool awoken_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool started_ = false;
    bool dead_ = false;
};

// A component the engine gives no Update or LateUpdate: renderers, labels, colliders and the
// like, which others read. Keeps the frame loop from visiting hundreds of idle objects.
class PassiveComponent : public Component {
  protected:
    PassiveComponent() { frameSteps_ = false; }
};

// An object's tag, read as a string. Every assignment moves one shared count, so a list
// kept by tag (the look-ahead rays' boxes) knows when to look again.
class Tag {
  public:
    Tag() = default;
    Tag& operator=(std::string_view value) {
        value_ = value;
        ++assignments_;
        return *this;
    }
    Tag& operator=(const char* value) { return *this = std::string_view(value); }
    Tag& operator=(const std::string& value) { return *this = std::string_view(value); }

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    std::size_t size() const { return value_.size(); }
    bool empty() const { return value_.empty(); }
    friend bool operator==(const Tag& a, std::string_view b) { return a.value_ == b; }

    // Assignments to any tag so far.
    static std::uint64_t assignments() { return assignments_; }

  private:
    std::string value_ = "Untagged";
    static inline std::uint64_t assignments_ = 0;
};

class GameObject : public Tracked {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    Tag tag;
    Transform transform;

    // Active flags: own and in hierarchy (false when any ancestor is inactive).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const {
        return activeKnownAt_ == *activationEpoch_ ? activeKnown_ : findActiveInHierarchy();
    }
    void setActive(bool active);

    // Hierarchy: children in order; re-parenting keeps world placement unless told not to.
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    std::vector<GameObject*> children() const;
    void setParent(GameObject* newParent, bool worldPositionStays = true);
    int siblingIndex() const;
    // Direct child by name; "a/b" walks down a path.
    GameObject* find(std::string_view path) const;
    // Any descendant by name, depth first.
    GameObject* findDeep(std::string_view name) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Marks the object (and its subtree) for destruction at the end of the frame.
    void destroy();
    bool pendingDestroy() const { return pendingDestroy_; }
    // Keeps the object when another scene is loaded (roots only).
    void dontDestroyOnLoad();
    bool survivesSceneLoad() const { return survives_; }
    int sceneId() const { return sceneId_; }

    World& world() const { return *world_; }

  private:
    friend class World;
    void attach(std::unique_ptr<Component> c);
    // The walks below an object already known active (or with inactive ones included):
    // every child passed is active when its parent is, so no chain is walked again.
    template <class T>
    T* firstInSubtree(bool includeInactive) const;
    template <class T>
    void collectInSubtree(std::vector<T*>& out, bool includeInactive) const;

    // Walks up the chain (through the parents' own answers) and keeps the answer.
    bool findActiveInHierarchy() const;

    World* world_;
    // The world's activation epoch, new whenever an active flag or a parent changes anywhere:
    // the answer of activeInHierarchy() holds while it stays the same.
    const std::uint64_t* activationEpoch_;
    mutable std::uint64_t activeKnownAt_ = 0;
    mutable bool activeKnown_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    bool survives_ = false;
    int sceneId_ = 0;
};

// Creates an empty object in the running world (a root unless a parent is given).
GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
// Defers destruction to the end of the frame; null and already-dead targets are ignored.
void destroy(GameObject* obj);
inline void destroy(const Ref<GameObject>& obj) {
    destroy(obj.get());
}
// Finds a root-level or nested object of the running world by name.
GameObject* findObject(std::string_view name);

// ---- template implementations ----

template <class T>
T* detail::componentAs(Component* c) {
    const std::uint32_t index = c->classIndex_;
    if (index == 0) return dynamic_cast<T*>(c);
    std::vector<std::ptrdiff_t>& table = castTable<T>;
    if (index >= table.size()) table.resize(index + 1, CAST_UNKNOWN);
    std::ptrdiff_t& offset = table[index];
    if (offset == CAST_UNKNOWN) {
        // The offset is the same for every object of one class, virtual bases included.
        T* t = dynamic_cast<T*>(c);
        offset =
            t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : CAST_NONE;
    }
    if (offset == CAST_NONE) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_) {
        if (c->dead_) continue;
        if (auto* t = detail::componentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    return firstInSubtree<T>(includeInactive);
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    collectInSubtree(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::firstInSubtree(bool includeInactive) const {
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_) {
        if (!includeInactive && !ch->activeSelf_) continue;
        if (auto* t = ch->firstInSubtree<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::collectInSubtree(std::vector<T*>& out, bool includeInactive) const {
    for (auto& c : components_) {
        if (c->dead_) continue;
        if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
    }
    for (auto& ch : children_) {
        if (!includeInactive && !ch->activeSelf_) continue;
        ch->collectInSubtree(out, includeInactive);
    }
}

}  // namespace eng
