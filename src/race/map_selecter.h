#pragma once
// Keeps only the route map of the chosen level: the race scene holds one map per level.
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace tr {

class MapSelecter : public eng::Component {
  public:
    std::vector<eng::Ref<eng::GameObject>> maps;

    void Awake() override;
};

}  // namespace tr
