#pragma once
// The "LevelSelection" scene of the selection flow: the row of the chosen game type's levels.
// Registered by the level screens' dispatch (level_board_scene.h), which picks it or the board.
namespace tr {
void buildLevelSelectionScreen();
}  // namespace tr
