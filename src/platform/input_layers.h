#pragma once
// Which layer of the interface hears this frame's pointer presses and keys, worked out once a
// frame by the engine (after input, before any start or update step) from the interface as
// the last frame left it, so no reader's place in the frame changes the answer.
// The rule: every canvas is a layer, and so is an object carrying an InputLayer (a pop-up
// inside a canvas). A press goes to the topmost layer that has something drawn under it; a
// modal layer, while shown, takes every press and every key, and nothing under it hears them.
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace eng {

class World;

class InputLayer : public PassiveComponent {
  public:
    bool modal = false;
};

class InputLayers {
  public:
    // Engine side: once a frame, after input.
    static void route(World& world);
    // Whether a press at `p` (screen pixels) reaches `obj`: it lies in the layer that took it.
    static bool pointerReaches(const GameObject& obj, Vec2 p);
    // Whether keys reach `obj`: no modal layer shows, or `obj` is in the topmost one or is
    // drawn over it. What is drawn in no canvas hears keys only while no modal layer shows.
    static bool keysReach(const GameObject& obj);
    // The layer an object belongs to: its nearest ancestor (or itself) that is one.
    static const GameObject* layerOf(const GameObject& obj);

  private:
    // The layer a press at `p` goes to; none when nothing is drawn there and no modal shows.
    static const GameObject* ownerAt(Vec2 p);
};

}  // namespace eng
