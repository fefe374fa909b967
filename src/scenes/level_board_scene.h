#pragma once
// The level scene "LevelSelection" of the board flow: the theme picture, the dragged strip of
// level pages with their badges and scores, the arrows, the back button, the locked-page label
// and the loading overlay.
namespace tr {

void buildLevelBoard();
// "LevelSelection" as the saved level flow presents it.
void buildLevelScreenOfFlow();
void registerLevelScreenScene();

}  // namespace tr
