#pragma once
// A bend warning board: scrolls toward the player by the player's speed and removes itself
// once it is well behind. The race manager places the boards ahead of each bend.
#include "platform/object.h"

namespace tr {

class SignBoard : public eng::Component {
  public:
    static constexpr float REMOVE_BEHIND = -50;

    void Update() override;
};

}  // namespace tr
