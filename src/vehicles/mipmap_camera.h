#pragma once
// The overhead follow camera: keeps its own height and follows the `player` transform in x and
// z after every frame's updates. Runs by itself.
#include "platform/object.h"
#include "platform/ref.h"

namespace tr {

class mipmapcamera : public eng::Component {
  public:
    eng::Ref<eng::GameObject> player;

    void LateUpdate() override;
};

}  // namespace tr
