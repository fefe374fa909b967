#pragma once
// Builders of the race's managers: the chase camera that carries the race manager, and the
// selector holding the player's bike templates. The showcase scene shares the chase camera.
#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace tr {
class GamePlay;
}

namespace tr::race_scene {

// Where the chase camera sits behind the bike, and its tilt.
constexpr eng::Vec3 CHASE_CAMERA_POSITION{0, 3.6f, -8.5f};
constexpr eng::Vec3 CHASE_CAMERA_EULER{9, 0, 0};

// A root camera behind the bike that hears the sounds and bends the world.
eng::GameObject& buildChaseCamera(const std::string& name);
// The chase camera with the race manager and the race's field and road set-up.
GamePlay& buildRaceCamera();
void buildCarSelector();

}  // namespace tr::race_scene
