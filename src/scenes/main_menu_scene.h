#pragma once
// The home screen "MainMenu": the title over a bike on a turntable, the rider's name and
// flag, the game-type buttons with their locks and alerts, Help, and the quit question.
namespace tr {
void registerMainMenuScene();
}  // namespace tr
