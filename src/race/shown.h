#pragma once
// Shows or hides the object behind a scene reference; a reference to nothing is skipped, as
// the race's optional interface pieces may be absent.
#include "platform/object.h"
#include "platform/ref.h"

namespace tr {

inline void setShown(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (obj) obj->setActive(on);
}

template <class C>
void setShown(const eng::Ref<C>& c, bool on) {
    if (c) c->gameObject().setActive(on);
}

template <class C>
bool isShowing(const eng::Ref<C>& c) {
    return c && c->gameObject().activeInHierarchy();
}

}  // namespace tr
