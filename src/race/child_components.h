#pragma once
// The first component of type T on each child of one parent, in child order, found once and
// kept: found again only when the children change (one added, gone, moved or reordered) or a
// child gains or loses a component. The race's ranking and route map read the field through
// it every frame instead of a type look-up per child.
#include <cstddef>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace tr {

template <class T>
class ChildComponents {
  public:
    // The components under `parent` (children without one are left out); empty for none.
    const std::vector<T*>& of(const eng::GameObject* parent) {
        if (!parent) {
            forget();
            return found_;
        }
        if (parent != parent_.get() || stale(*parent)) refresh(*parent);
        return found_;
    }

  private:
    struct Entry {
        eng::Ref<eng::GameObject> child;
        eng::Ref<T> component;
        bool had = false;
        std::size_t componentCount = 0;
    };

    bool stale(const eng::GameObject& parent) const {
        const int n = parent.childCount();
        if (n != static_cast<int>(entries_.size())) return true;
        for (int i = 0; i < n; ++i) {
            const Entry& e = entries_[static_cast<std::size_t>(i)];
            const eng::GameObject* child = parent.child(i);
            if (child != e.child.get() || child->components().size() != e.componentCount ||
                e.had != static_cast<bool>(e.component))
                return true;
        }
        return false;
    }

    void refresh(const eng::GameObject& parent) {
        forget();
        parent_.reset(&parent);
        for (int i = 0; i < parent.childCount(); ++i) {
            eng::GameObject* child = parent.child(i);
            T* component = child->getComponent<T>();
            entries_.push_back(
                {child, component, component != nullptr, child->components().size()});
            if (component) found_.push_back(component);
        }
    }

    void forget() {
        parent_.reset();
        entries_.clear();
        found_.clear();
    }

    eng::Ref<const eng::GameObject> parent_;
    std::vector<Entry> entries_;
    std::vector<T*> found_;
};

}  // namespace tr
