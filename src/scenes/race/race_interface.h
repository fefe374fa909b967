#pragma once
// Builders of the race interface: the in-race canvas (pop-ups, alerts, the target meter, the
// standings panel, the countdown, the help card), the map canvas with the rank line and the
// route maps, the game-over canvas, and the interface templates the race manager instantiates
// (knock-out label, rank line and dots, the win burst).
namespace tr {
class GamePlay;
}

namespace tr::race_scene {

// The three canvases, handed to the race manager.
void buildInterface(GamePlay& gp);
void buildInterfaceTemplates(GamePlay& gp);

}  // namespace tr::race_scene
