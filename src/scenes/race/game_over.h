#pragma once
// Builder of the race's game-over layer: the completion screen with its finishing table, the
// result block (header, outcome, badge, position and times, prompts) and its layout.
#include "platform/object.h"

namespace tr::race_scene {

// The layer, shown by the race manager when the race ends.
eng::GameObject& buildGameOver();

}  // namespace tr::race_scene
