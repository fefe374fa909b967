/*
 * Builds the chase camera and the holder of the player's bike templates. buildChaseCamera makes
 * the plain camera object; buildRaceCamera puts GamePlay on that same object and sets the race's
 * field and road limits. The bike templates come separately from buildCarSelector.
 */
#include "scenes/race/camera.h"

#include "platform/audio.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "progress/bike_catalog.h"
#include "race/car_selector.h"
#include "race/game_play.h"
#include "scenes/race/bike.h"

namespace tr::race_scene {
namespace {

constexpr float FIELD_OF_VIEW = 40;
// A full roster of rivals and no traffic, so the last of the field is the last racer.
constexpr int LAP_RACE_RIVALS = 15;
constexpr int LAP_RACE_TRAFFIC = 0;
constexpr int KNOCK_OUT_CHECKPOINTS = 3;
constexpr int LEVEL_COINS = 30;
constexpr float ROAD_MIN_X = -19;
constexpr float ROAD_MAX_X = 19;

}  // namespace

eng::GameObject& buildChaseCamera(const std::string& name) {
    eng::GameObject& camera = eng::createObject(name);
    camera.transform.localPosition = CHASE_CAMERA_POSITION;
    camera.transform.setEulerAngles(CHASE_CAMERA_EULER);
    camera.addComponent<eng::Camera>().fieldOfView = FIELD_OF_VIEW;
    camera.addComponent<eng::AudioListener>();
    camera.addComponent<eng::WorldBendController>();
    return camera;
}

// The manager shares the camera's object, and buildPauseScreen relies on that: it fetches the
// AudioListener through the GamePlay it is given.
GamePlay& buildRaceCamera() {
    auto& gp = buildChaseCamera("RaceCamera").addComponent<GamePlay>();
    gp.totalOpponents = LAP_RACE_RIVALS;
    gp.extraOpponents = LAP_RACE_TRAFFIC;
    gp.totalCheckpoints = KNOCK_OUT_CHECKPOINTS;
    gp.totalCoins = LEVEL_COINS;
    gp.minX = ROAD_MIN_X;
    gp.maxX = ROAD_MAX_X;
    return gp;
}

void buildCarSelector() {
    eng::GameObject& obj = eng::createObject("CarSelector");
    auto& sel = obj.addComponent<CarSelector>();
    // Bike numbers start at 1 and list indexes at 0, so bike 1 is entry 0 in both lists; pushing
    // to both in one pass keeps the indexes matched.
    for (int number = 1; number <= BIKE_COUNT; ++number) {
        sel.carTemplates.push_back(bikeTemplate(catalogLook(number, false)));
        sel.carTemplatesHP.push_back(bikeTemplate(catalogLook(number, true)));
    }
}

}  // namespace tr::race_scene
