#include "scenes/gameplay_scene.h"

#include "platform/scene.h"
#include "progress/level_flow.h"
#include "race/game_play.h"
#include "race/race_scene_state.h"
#include "race/replay_playback.h"
#include "race/sound_base.h"
#include "scenes/race/camera.h"
#include "scenes/race/race_interface.h"
#include "scenes/race/replay_badge.h"
#include "scenes/race/results_sequence.h"
#include "scenes/race/rivals.h"
#include "scenes/race/road_items.h"
#include "scenes/race/world.h"
#include "ui/interface_state.h"

namespace tr {
namespace {

// The end of the race belongs to the level flow: the selection flow's completion screen is
// part of the race interface; the board's flow ends in its results sequence instead.
void buildRaceEnd(GamePlay& gp) {
    if (levelFlow() == LevelFlow::Board) race_scene::buildResultsSequence(gp);
}

// The order of these calls is the creation order, which fixes the order of every start and
// update step of the race.
void buildGamePlayScene() {
    // Nothing of an earlier race, or of the screen before, carries into this one.
    RaceSceneState::reset();
    InterfaceState::reset();
    createSoundBase();
    // The selector's start step must come before the race manager's: it is created first.
    race_scene::buildCarSelector();
    GamePlay& gp = race_scene::buildRaceCamera();
    race_scene::buildWorld(gp, gp.gameObject());
    race_scene::buildInterface(gp);
    gp.opponentTemplates = race_scene::opponentTemplates();
    gp.signBoardTemplate = race_scene::signBoardTemplate();
    gp.checkpointTemplate = race_scene::checkpointTemplate();
    race_scene::buildInterfaceTemplates(gp);
    buildRaceEnd(gp);
    if (ReplayPlayback::playing()) race_scene::buildReplayBadge();
}

}  // namespace

void registerGamePlayScene() {
    eng::Scenes::registerScene("GamePlay", buildGamePlayScene);
}

}  // namespace tr
