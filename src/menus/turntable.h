#pragma once
// Turns its object slowly about the vertical axis (the bike behind the main menu). Decorative:
// the scene pairs it with eng::DecorativeMotion so a menu at rest redraws at the low rate.
#include "platform/object.h"

namespace tr {

class Turntable : public eng::Component {
  public:
    float degreesPerSecond = 25;
    void Update() override;
};

}  // namespace tr
