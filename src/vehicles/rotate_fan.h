#pragma once
// A fan or propeller: turns by `Y` and `Z` degrees about its own axes after every frame's
// updates. Runs by itself.
#include "platform/object.h"

namespace tr {

class RotateFan : public eng::Component {
  public:
    int Y = 0;
    int Z = 0;

    void LateUpdate() override;
};

}  // namespace tr
