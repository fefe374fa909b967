/*
 * Calls the register function of each scene module, which makes this the one list to extend when a
 * module is added: it needs its include and its call here.
 */
#include "scenes/registry.h"

#include "scenes/gameplay_scene.h"
#include "scenes/help_scene.h"
#include "scenes/level_board_scene.h"
#include "scenes/level_review_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/options_scene.h"
#include "scenes/records_scene.h"
#include "scenes/showcase_scene.h"
#include "scenes/theme_scenes.h"
#include "scenes/vehicle_selection_scene.h"

namespace scenes {

// Run this before loading a scene by name, since the name has no builder until then.
void registerAllScenes() {
    tr::registerMainMenuScene();
    tr::registerHelpScene();
    tr::registerGamePlayScene();
    // "LevelSelection": the level selection or the level board, as the saved flow says.
    tr::registerLevelScreenScene();
    tr::registerLevelReviewScene();
    tr::registerThemeScenes();
    tr::registerShowcaseScene();
    tr::registerVehicleSelectionScene();
    tr::registerOptionsScene();
    tr::registerRecordsScene();
}

}  // namespace scenes
