#pragma once
// Weak references to engine objects and components. Objects are owned by their parent or
// scene; everything else holds a Ref, which turns false once its target has been destroyed.
#include <memory>
#include <type_traits>

namespace eng {

// Base of everything a Ref can point at: carries the lifetime token.
class Tracked {
  public:
    Tracked() : life_(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;
    const std::shared_ptr<char>& lifetimeToken() const { return life_; }

  protected:
    // Called when the object is torn down, so that Refs read false even before memory goes.
    void expireRefs() { life_.reset(); }

  private:
    std::shared_ptr<char> life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    Ref(T& p) { reset(&p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* p = nullptr) {
        ptr_ = p;
        life_.reset();
        if (p && p->lifetimeToken())
            life_ = p->lifetimeToken();
        else
            ptr_ = nullptr;
    }
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace eng
