#pragma once
// The start screen "MainMenu": the game's title over a bike on a turntable, the choice of
// game type and level, and the way into the race.
namespace tr {
void registerMainMenuScene();
}  // namespace tr
