#pragma once
// The "LevelSelection" scene: the row of the chosen game type's levels.
namespace tr {
void registerLevelSelectionScene();
}  // namespace tr
