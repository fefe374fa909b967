/*
 * Scales the turn by frame time, keeping its speed steady.
 */
#include "menus/turntable.h"

#include "platform/time.h"

namespace tr {

void Turntable::Update() {
    transform().rotate({0, 1, 0}, degreesPerSecond * eng::Time::deltaTime);
}

}  // namespace tr
