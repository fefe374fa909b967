#pragma once
// The per-frame drift of the fading effects: an interface element rises on its rectangle (an
// object without one on its transform), spins about z and grows.
#include "platform/object.h"

namespace tr {

void riseBy(eng::GameObject& obj, float units);
void spinBy(eng::GameObject& obj, float degrees);
void growBy(eng::GameObject& obj, float factor);

}  // namespace tr
