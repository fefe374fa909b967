#pragma once
// One-shot particle bursts of the race (pick-ups, dashes, crashes, the win) and the soft
// ground shadows, shared by the bike's, rivals', pick-ups' and interface builders.
#include <string>

#include "platform/render.h"
#include "platform/scene.h"

namespace tr::race_scene {

// An effect that plays once where it is made and removes itself.
eng::Template burstTemplate(const std::string& name, eng::Color color, int count);
// A soft round shadow of `width` × `length` on the road under `carrier`, kept on the ground.
eng::GameObject& groundShadow(eng::GameObject& carrier, float width, float length);

}  // namespace tr::race_scene
