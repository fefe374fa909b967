#pragma once
// One-shot particle bursts of the race (pick-ups, dashes, crashes, the win), shared by the
// bike's builder and the race interface's templates.
#include <string>

#include "platform/render.h"
#include "platform/scene.h"

namespace tr::race_scene {

// An effect that plays once where it is made and removes itself.
eng::Template burstTemplate(const std::string& name, eng::Color color, int count);

}  // namespace tr::race_scene
