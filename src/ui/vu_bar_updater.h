#pragma once
// Marks a bar of the race interface and keeps its rectangle as it was at start (scale,
// anchored position, size), so effects can bring it back; the last one started is `agent`.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "ui/interface_state.h"

namespace tr {

class VuBarUpdater : public eng::Component {
  public:
    static inline eng::Ref<VuBarUpdater>& agent = InterfaceState::current.lastBar;

    int number = 0;
    eng::Vec3 ActualScale{1};
    eng::Vec2 ActualPosition{0};
    eng::Vec2 ActualSize{0};

    void Start() override;
};

}  // namespace tr
