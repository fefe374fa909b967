#pragma once
// Builders of the race's surroundings: the sun light, the sky on the camera, the lap arch
// with its start and finish banners, the start light and the arrow over the rival ahead.
// The showcase scene shares the light and the sky.
#include "platform/render.h"

namespace tr {
class GamePlay;
}

namespace tr::race_scene {

eng::GameObject& buildSunLight();
// The sky picture of `theme`, hung far ahead of the camera so it never bends with the road.
eng::MaterialPtr buildSky(eng::GameObject& camera, int theme);
// Everything above, handed to the race manager.
void buildWorld(GamePlay& gp, eng::GameObject& camera);

}  // namespace tr::race_scene
