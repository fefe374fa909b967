#pragma once
// Keeps the race read-outs clear of the standings and the route map: a strip across the top
// in a landscape window, dropped below both in a portrait one. Runs every frame on the strip.
#include "platform/object.h"

namespace tr {

class ReadOutLayout : public eng::Component {
  public:
    // Offsets of the strip's top below the screen's top, in layout units.
    float landscapeTop = -58;
    float portraitTop = -300;

    void Start() override;
    void Update() override;
    // The offset for a screen of this size.
    float topFor(int width, int height) const;
};

}  // namespace tr
