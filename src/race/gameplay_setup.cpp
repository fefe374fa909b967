// Race manager: creation step, start step per game type, road, field and pick-ups.
#include <algorithm>
#include <string>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/saved_store.h"
#include "platform/time.h"
#include "progress/monitor.h"
#include "progress/progress_keys.h"
#include "progress/settings.h"
#include "race/game_play.h"
#include "race/level_data.h"
#include "race/map_manager.h"
#include "race/road_units.h"
#include "race/shown.h"
#include "race/sound_base.h"
#include "race/theme_holder.h"
#include "ui/gradient.h"
#include "vehicles/opp_texture_manager.h"
#include "vehicles/opponent.h"
#include "vehicles/player.h"

namespace tr {
namespace {

constexpr int HELP_LEVELS = 3;
// Lives given in Awake, whatever the game type; fuel is not set until Start.
constexpr float START_HEALTH = 3;
constexpr float START_FUEL = Player::FUEL_CAP;
constexpr int LAP_RACE_KNOCK_OUT_LAPS = 2;
constexpr int TARGET_GAME_LAPS = 100;
constexpr int SMASH_GAME_OPPONENTS = 10;
// Time limits grow with the work: each HP target adds 80 seconds and each SmashAndCrash wreck adds
// 25.
constexpr float SECONDS_PER_TARGET = 80;
constexpr float SECONDS_PER_SMASH = 25;
// Number of HP targets that fills the target meter. Three targets fill it to 3 / 5 = 0.6.
constexpr float TARGET_METER_FULL = 5;
constexpr float SMALL_FONT_FACTOR = 0.75f;
constexpr float MIN_BLOCK_LENGTH = 1;
constexpr float SPEED_BAND_WIDTH = 0.1f;
constexpr float LAP_RACE_ACCELERATION = 0.003f;
constexpr float SMASH_ACCELERATION = 0.0015f;
constexpr float HP_RIVAL_SPEED = 0.95f;
constexpr float HP_PLAYER_START_SPEED = 0.5f;
constexpr float SMASH_SPEED_MIN = 0.5f;
constexpr float SMASH_SPEED_MAX = 0.7f;
constexpr int SMASH_SPREAD_MIN = 100;
constexpr int SMASH_SPREAD_MAX = 550;
// Splits opponentTemplates by position: indexes 0 to 7 are racers and those from 8 up are traffic.
// Reordering that list changes which vehicles can be picked for each role.
constexpr int RACER_TEMPLATES = 8;
constexpr int GRID_COLUMNS = 4;
constexpr float GRID_COLUMN_WIDTH = 10;
// Columns are numbered from 1, so the four lanes lie at x = -15.5, -5.5, 4.5 and 14.5.
constexpr float GRID_LEFT = -25.5f;
constexpr float GRID_FIRST_ROW = 25;
constexpr float GRID_ROW_DEPTH = 30;
constexpr float GRID_STAGGER = 0.1f;
// Roster slots are dealt from the last one down, so the first vehicle on the grid takes the
// highest slot.
constexpr int ROSTER_FIRST_SLOT = Monitor::RIVAL_COUNT - 1;
constexpr float RANK_LINE_BOTTOM = -300;
constexpr float CHECKPOINT_HEIGHT = 2.5f;
constexpr float FIRST_BEND_DELAY = 0.1f;
constexpr float REFUSED_MESSAGE_SECONDS = 3;
constexpr char CAMERA_PARENT[] = "CameraParent";
constexpr char COIN_TAG[] = "Coin";

constexpr char CRASH_HELP[] =
    "Chase Dash & Bump any car From the \nSide To Crash it in a given time.\nYou lose if you "
    "hit the back of the enemy Car.";
constexpr char POLICE_CHASE_HELP[] =
    "Chase & repeated Dash and Bump into \nthe targeted cars from every side to bust them.\nKeep "
    "away from other cars else you get busted.";

}  // namespace

// Falls back to FIRST_LEVEL when the stored number is not a valid level. The store itself is left
// as it was, which lets readSavedSelection compare both values and log the difference.
int GamePlay::raceLevel() {
    const int saved = eng::SavedStore::getInt(keys::SELECTED_LEVEL);
    return isValidLevel(saved) ? saved : FIRST_LEVEL;
}

// A stored code that maps to None becomes Rally, so the switch in startGameType has a real type to
// work on.
GameType GamePlay::raceGameType() {
    const GameType saved = toGameType(eng::SavedStore::getInt(keys::GAME_TYPE));
    return saved != GameType::None ? saved : GameType::Rally;
}

// Rounds the track to a whole number of passes through the road templates, so a lap ends where the
// template cycle ends. With blocks of 60 and 4 templates a pass is 240: a track of 1000 leaves 40
// over and becomes 960, while 1100 leaves 140 over and becomes 1200.
int GamePlay::computeLapLength(int trackLength, int blockLength, int templateCount) {
    // Both factors are raised to at least 1, which keeps the division below from dividing by zero.
    const int unit = std::max(blockLength, 1) * std::max(templateCount, 1);
    int q = trackLength / unit;
    const int r = trackLength - q * unit;
    // Exactly half a pass left over rounds down, because the test is strict.
    if (r > unit / 2) q += 1;
    // A track shorter than half a pass would give a lap of 0: one pass is the shortest lap.
    q = std::max(q, 1);
    return q * unit;
}

// Gives the low end of a vehicle's speed band from its one-based grid number. With 10 racers,
// number 1 gets 0.55, numbers 2 to 4 get 0.65, 5 to 7 get 0.75 and the rest 0.85. Traffic is
// numbered after the racers, so it also lands in the 0.85 band.
float GamePlay::speedBandLow(int i, int totalRacers) {
    if (i < totalRacers / 4) return 0.55f;
    if (i < totalRacers / 2) return 0.65f;
    if (static_cast<float>(i) < static_cast<float>(totalRacers) * 0.75f) return 0.75f;
    return 0.85f;
}

// ---- creation step ----

void GamePlay::readSavedSelection() {
    const int savedLevel = eng::SavedStore::getInt(keys::SELECTED_LEVEL);
    currentLevel = raceLevel();
    if (currentLevel != savedLevel)
        eng::log("SelectedLevel " + std::to_string(savedLevel) +
                 " is not a level 1 … 30; the race "
                 "uses level " +
                 std::to_string(currentLevel));
    const int savedType = eng::SavedStore::getInt(keys::GAME_TYPE);
    gameType_ = raceGameType();
    if (toCode(gameType) != savedType)
        eng::log("GameType " + std::to_string(savedType) +
                 " is not a game type 1 … 4; the race "
                 "uses game type " +
                 std::to_string(toCode(gameType)));
}

// createVehicle hangs each rival under opponentsParent, so this has to run before the field is
// built in Start.
void GamePlay::createRaceParents() {
    opponentsParent = &eng::createObject("Opponents");
    signBoardsParent = &eng::createObject("SignBoards");
}

void GamePlay::Awake() {
    HELP_MAX_LEVELS = HELP_LEVELS;
    eng::Time::targetFrameRate = TARGET_FRAME_RATE;
    crashHelp = CRASH_HELP;
    policeChaseHelp = POLICE_CHASE_HELP;
    setShown(helpAlert, false);
    // Must come before the theme scene is added, the level label is written and the checkpoints
    // are cleared, since those steps depend on the level or game type chosen here.
    readSavedSelection();
    agent = this;
    raceStatus_ = RaceStatus::Waiting;
    isPaused_ = 0;
    eng::Scenes::add("ThemeHolder_" + std::to_string(currentLevel));
    // The stored control type is overwritten before it is read, so each race begins from tilt;
    // Start changes to Touch where tilt cannot steer.
    eng::SavedStore::setInt(keys::CONTROLS_TYPE, CONTROLS_TYPE_TILT);
    control_type =
        eng::SavedStore::getInt(keys::CONTROLS_TYPE) == CONTROLS_TYPE_TILT ? Tilt : Touch;

    // Checkpoints belong to KnockOut alone. A count of 0 makes the loop in placeCheckpoints do
    // nothing for the other types.
    if (gameType != GameType::KnockOut) totalCheckpoints = 0;
    controller = getComponent<eng::WorldBendController>();
    createRaceParents();
    if (popUpLabel) {
        popUpLabel->text = "Level " + std::to_string(currentLevel);
        popUpLabel->gameObject().setActive(true);
    }
    setShown(whiteAlertBg, false);
    startRoutine("hidePopUpLabel", hidePopUpLabel());
    OppTextureManager::newRace();
    eng::log("Level " + std::to_string(currentLevel));
    // Stored before the level is checked, so a level that is then refused still counts as the last
    // one played.
    eng::SavedStore::setInt(keys::LAST_LEVEL_PLAYED, currentLevel);
    health_ = START_HEALTH;
    // An empty string means the level data has no complaint. The check comes after the label is
    // set to the level number, so that the refusal text replaces it.
    if (const std::string why = LevelData::get().levelError(currentLevel); !why.empty())
        refuseRace(why);
}

void GamePlay::OnDestroy() {
    // Clears the shared pointer only if it still points here; a newer race manager may have
    // claimed it in its own Awake before this one is destroyed.
    if (agent == this) agent = nullptr;
}

// Marks the race as not playable, tells the player and arranges the return to level selection.
// Callers must stop their own set-up afterwards, because this only records the refusal.
void GamePlay::refuseRace(const std::string& reason) {
    // The first reason wins; later calls change neither the message nor the stored reason and
    // start no second routine.
    if (raceRefused) return;
    raceRefused = true;
    refusalReason = reason;
    raceStatus_ = RaceStatus::Waiting;
    eng::log("Race not started: " + reason);
    if (popUpLabel) {
        popUpLabel->text = "This level cannot be played";
        popUpLabel->gameObject().setActive(true);
    }
    // While started() is false the routine is not begun here; Start begins it when it finds
    // raceRefused set.
    if (started()) startRoutine("refusedRoutine", refusedRoutine());
}

eng::Routine GamePlay::refusedRoutine() {
    co_await eng::WaitSeconds{REFUSED_MESSAGE_SECONDS};
    // If there is no such scene to load, the message simply stays on screen.
    if (eng::Scenes::has("LevelSelection")) eng::Scenes::load("LevelSelection");
}

// ---- start step ----

void GamePlay::Start() {
    // Without a tilt sensor (a computer, or a phone whose tilt does not reach the game) the
    // on-screen arrows steer. Read here, after the first frame's input, which is when the
    // platform is known; the buttons start after the race manager.
    if (!eng::Input::isMobilePlatform() || !eng::Input::hasTiltSensor()) control_type = Touch;
    // These three checks guard the rest of the step: the methods below use MapManager::agent and
    // ThemeHolder::agent without testing them again in most places.
    if (!raceRefused && !MapManager::agent)
        refuseRace("no route map for level " + std::to_string(currentLevel));
    if (!raceRefused && !ThemeHolder::agent)
        refuseRace("theme scene ThemeHolder_" + std::to_string(currentLevel) + " has no theme");
    if (!raceRefused && !player) refuseRace("no vehicle for the player");
    if (raceRefused) {
        startRoutine("refusedRoutine", refusedRoutine());
        return;
    }
    eng::log("gameType " + std::to_string(toCode(gameType)));
    if (lapPopUpLabel) lapPopUpLabelScale = lapPopUpLabel->transform().localScale;
    // Comes before createField because it sets the opponent counts for HP and SmashAndCrash.
    startGameType();
    targetLap = 0;
    fuel_ = START_FUEL;
    showRaceLayers();
    setUpSky();
    // The road comes before the field and the pick-ups: it sets levelSpeed, from which rival
    // speeds are derived, and lapLength, over which pick-ups and checkpoints are spread. On
    // failure buildRoad has already refused the race, so nothing more is set up.
    if (!buildRoad()) return;
    createField();
    createProgressBar();
    // Has to follow createField, as there are no vehicles to hide before it.
    if (gameType == GameType::HP) hideOpponents();
    mountCamera();
    placePickUps();
    placeCheckpoints();
    startRoutine("delayedStart", delayedStart());
    cam = getComponent<eng::Camera>();
    isAccelerate_ = false;
    autoThrottle = Settings::savedAutoThrottle();
}

// Sets laps, opponents, time limit, start status and indicators for the chosen type. Rally and
// KnockOut leave the status at Waiting from Awake. Run it once per race: font sizes and
// handlingMultiplier are scaled from their current values, so a second run would scale them again.
void GamePlay::startGameType() {
    MapManager& map = *MapManager::agent;
    switch (gameType) {
        case GameType::Rally:
            totalLaps_ = map.laps;
            setShown(targetIndicator, false);
            setShown(opponentBackPointer, false);
            setShown(startArch, true);
            setShown(finishArch, false);
            break;
        case GameType::KnockOut:
            totalLaps_ = LAP_RACE_KNOCK_OUT_LAPS;
            setShown(targetIndicator, false);
            setShown(opponentBackPointer, false);
            break;
        case GameType::HP: {
            if (helpAlert && instructions.size() > 1)
                if (auto* pic = helpAlert->getComponentInChildren<eng::Picture>(true))
                    pic->texture = instructions[1];
            totalLaps_ = TARGET_GAME_LAPS;
            extraOpponents = 0;
            totalOpponents = map.policeModeTotalOpponents;
            // Both the running time and the full time start equal. Five targets give 5 * 80 = 400
            // seconds.
            gameTime_ = actualGametime_ = static_cast<float>(totalOpponents) * SECONDS_PER_TARGET;
            setShown(lapPopUpLabel, false);
            // Levels up to HELP_MAX_LEVELS wait unless the alert has been switched off. Level 2
            // with the flag at 0 waits; level 4 runs at once.
            raceStatus_ = currentLevel > HELP_MAX_LEVELS || dontShowPoliceChaseAlert == 1
                              ? RaceStatus::Running
                              : RaceStatus::Waiting;
            animateCamera = false;
            startRoutine("enableSpawningOpponents", enableSpawningOpponents());
            setShown(lapArch, false);
            if (lapPopUpLabel)
                lapPopUpLabel->fontSize = static_cast<int>(
                    static_cast<float>(lapPopUpLabel->fontSize) * SMALL_FONT_FACTOR);
            const float fill = static_cast<float>(totalOpponents) / TARGET_METER_FULL;
            if (targetIndicator) {
                targetIndicator->fillAmount = fill;
                // The indicator's first child carries an image of its own, which gets the same
                // fill so the two agree.
                if (auto* first = targetIndicator->gameObject().child(0))
                    if (auto* img = first->getComponent<eng::Image>()) img->fillAmount = fill;
            }
            break;
        }
        case GameType::SmashAndCrash: {
            eng::log("dontShowSmashAlert" + std::to_string(dontShowSmashAlert));
            if (dontShowSmashAlert == 0) {
                startRoutine("showHelpPopUp", showHelpPopUp());
                eng::log("...dontShowSmashAlert" + std::to_string(dontShowSmashAlert));
            }
            totalOpponents = SMASH_GAME_OPPONENTS;
            totalLaps_ = TARGET_GAME_LAPS;
            totalDestroyed_ = 0;
            toBeDestroyed_ = map.smashCount;
            // A smash count of 4 gives 4 * 25 = 100 seconds. toBeDestroyed has to be set first.
            gameTime_ = actualGametime_ = static_cast<float>(toBeDestroyed) * SECONDS_PER_SMASH;
            eng::log("currentLevel " + std::to_string(currentLevel));
            raceStatus_ = currentLevel > HELP_MAX_LEVELS || dontShowSmashAlert == 1
                              ? RaceStatus::Running
                              : RaceStatus::Waiting;
            animateCamera = false;
            setShown(targetIndicator, false);
            setShown(opponentBackPointer, false);
            setShown(lapArch, false);
            if (lapPopUpLabel) {
                lapPopUpLabel->fontSize = static_cast<int>(
                    static_cast<float>(lapPopUpLabel->fontSize) * SMALL_FONT_FACTOR);
                if (auto* g = lapPopUpLabel->gameObject().getComponent<Gradient>())
                    g->enabled = false;
            }
            startRoutine("showSmashedPopUp", showSmashedPopUp());
            handlingMultiplier *= 2;
            break;
        }
        default:
            break;
    }
}

void GamePlay::showRaceLayers() {
    for (auto& layer : gamePlayCanvases) setShown(layer, true);
    setShown(gameOverCanvas, false);
}

void GamePlay::setUpSky() {
    if (!skyMaterial) return;
    // Only the horizontal offset is reset, so the sky starts from the same place whatever the
    // material held before; the vertical offset is kept.
    skyMaterial->mainTextureOffset = eng::Vec2(0, skyMaterial->mainTextureOffset.y);
    if (ThemeHolder::agent) skyMaterial->mainTexture = ThemeHolder::agent->skyTexture;
}

// Any index is wrapped into the template list, negative ones included: with 4 templates, 5 gives 1
// and -1 gives 3. The list must not be empty, or the remainder divides by zero; buildRoad checks
// that first.
eng::GameObject* GamePlay::spawnRoadBlock(int templateIndex, const eng::Vec3& position) {
    const auto& roads = ThemeHolder::agent->roadTemplates;
    const int n = static_cast<int>(roads.size());
    const int index = ((templateIndex % n) + n) % n;
    return &roads[static_cast<size_t>(index)].instantiate(position, eng::identityQuat());
}

// Lays the first three blocks end to end and fixes the lap length. The first block is measured and
// its length spaces all three, so templates are expected to be equally long. Returns false after
// refusing the race.
bool GamePlay::buildRoad() {
    ThemeHolder& theme = *ThemeHolder::agent;
    const int count = static_cast<int>(theme.roadTemplates.size());
    if (count == 0) {
        refuseRace(theme.themeName + " has no road block templates");
        return false;
    }
    roadBlockNumber = 0;
    road_111 = spawnRoadBlock(roadBlockNumber++, eng::Vec3(0));
    road_111->name = "road_111";
    road1_Collider = road_111->getComponent<eng::BoxCollider>();
    if (!road1_Collider) {
        refuseRace(theme.themeName + ": road block '" + theme.roadTemplates[0].name() +
                   "' has no collider to measure");
        return false;
    }
    levelSpeed = static_cast<float>(MapManager::agent->levelPlayerSpeed);
    float blockExact = road1_Collider->bounds().size().z;
    if (blockExact < MIN_BLOCK_LENGTH) {
        eng::log(theme.themeName + ": road block '" + theme.roadTemplates[0].name() +
                 "' is shorter than one unit; it is laid as one unit long");
        // Keeps the whole-number length below at 1 or more once the fraction is cut off.
        blockExact = MIN_BLOCK_LENGTH;
    }
    // The lap is counted in whole units, but the blocks are laid with the exact length. A block of
    // 99.6 counts as 99 for the lap and is still placed 99.6 minus the overlap further on, which
    // avoids a gap.
    const int block = static_cast<int>(blockExact);
    lapLength_ = nextLapEnd_ = computeLapLength(MapManager::agent->trackLength, block, count);
    const eng::Vec3 origin = road_111->transform.position();
    const float z2 = origin.z - ROAD_OVERLAP + blockExact;
    road_222 = spawnRoadBlock(roadBlockNumber++, eng::Vec3(origin.x, origin.y, z2));
    road2_Collider = road_222->getComponent<eng::BoxCollider>();
    // Wraps the next template number back into the list; with 2 templates it goes from 2 to 0.
    roadBlockNumber %= count;
    // The third block uses the last template and does not advance roadBlockNumber.
    road_333 =
        spawnRoadBlock(count - 1, eng::Vec3(origin.x, origin.y, z2 - ROAD_OVERLAP + blockExact));
    road3_Collider = road_333->getComponent<eng::BoxCollider>();
    return true;
}

// ---- rival field ----

void GamePlay::createField() {
    // Rally vehicles take their identity from the roster, so the field may not outgrow it. Rivals
    // are kept ahead of traffic: if the roster had 10 slots, 8 rivals and 5 traffic would become 8
    // and 2.
    if (gameType == GameType::Rally && totalOpponents + extraOpponents > Monitor::RIVAL_COUNT) {
        const int keepTraffic = std::max(0, Monitor::RIVAL_COUNT - totalOpponents);
        totalOpponents = std::min(totalOpponents, Monitor::RIVAL_COUNT);
        eng::log("The field has " + std::to_string(totalOpponents + extraOpponents) +
                 " vehicles but the roster has " + std::to_string(Monitor::RIVAL_COUNT) +
                 " slots; the race takes " + std::to_string(totalOpponents) + " rivals and " +
                 std::to_string(keepTraffic) + " traffic");
        extraOpponents = keepTraffic;
    }
    const int racers = totalOpponents;
    const int vehicles = totalOpponents + extraOpponents;
    if (vehicles <= 0) return;
    if (opponentTemplates.empty()) {
        eng::log("No rival templates; the race runs without a field");
        return;
    }
    // Other game types pass an empty roster, which makes createVehicle skip the naming step.
    const std::vector<int> roster =
        gameType == GameType::Rally ? Monitor::getSelectedPlayersIndexes() : std::vector<int>{};
    int column = 1;
    float rowZ = GRID_FIRST_ROW;
    int rosterSlot = ROSTER_FIRST_SLOT;
    for (int i = 1; i <= vehicles; ++i) {
        createVehicle(i, racers, column, rowZ, rosterSlot, roster);
        // Slot, column and row move on even when createVehicle left the vehicle out, so its place
        // on the grid stays empty.
        rosterSlot -= 1;
        if (i % GRID_COLUMNS != 0) {
            column += 1;
        } else {
            column = 1;
            rowZ += GRID_ROW_DEPTH;
        }
        // Each vehicle stands 0.1 further on than the one before. The first row lies at z = 25,
        // 25.1, 25.2 and 25.3, and the fifth vehicle at 55.4.
        rowZ += GRID_STAGGER;
    }
}

// Builds one vehicle and tunes it for the game type. Column, row and slot are only read here,
// though passed by reference; createField advances them. General speeds are set first and the HP
// and SmashAndCrash blocks then overwrite them, so their order matters.
void GamePlay::createVehicle(int i, int racers, int& column, float& rowZ, int& rosterSlot,
                             const std::vector<int>& roster) {
    const int templates = static_cast<int>(opponentTemplates.size());
    const int racerTemplates = std::min(templates, RACER_TEMPLATES);
    const bool traffic = i > racers;
    int pick = 0;
    if (traffic) {
        if (templates <= RACER_TEMPLATES) {
            eng::log("No traffic templates; traffic vehicle " + std::to_string(i) + " left out");
            return;
        }
        // The upper bound has to be exclusive, since the result indexes the list. With 11
        // templates, traffic comes from 8 to 10.
        pick = eng::Random::range(RACER_TEMPLATES, templates);
    } else {
        pick = eng::Random::range(0, racerTemplates);
    }
    const eng::Vec3 at(static_cast<float>(column) * GRID_COLUMN_WIDTH + GRID_LEFT, 0, rowZ);
    eng::GameObject& obj = opponentTemplates[static_cast<size_t>(pick)].instantiate(
        at, eng::identityQuat(), opponentsParent.get());
    auto* opp = obj.getComponent<Opponent>();
    if (!opp) {
        eng::log("Rival template '" + opponentTemplates[static_cast<size_t>(pick)].name() +
                 "' has no Opponent; left out");
        eng::destroy(&obj);
        return;
    }
    // Traffic is not excluded here, so in Rally it takes a roster slot too.
    if (gameType == GameType::Rally && rosterSlot >= 0 &&
        rosterSlot < static_cast<int>(roster.size())) {
        const int index = roster[static_cast<size_t>(rosterSlot)];
        opp->assignedIndex = index;
        if (index >= 0 && index < Monitor::ROSTER_SIZE)
            opp->name = Monitor::playerNames[static_cast<size_t>(index)];
    }
    // Must follow the roster step, because the livery is chosen from assignedIndex.
    if (auto* livery = obj.getComponent<OppTextureManager>())
        livery->setTexture(opp->assignedIndex % FLAG_COUNT);
    const float l = levelSpeed / SPEED_RATING_DIVISOR;
    const float low = speedBandLow(i, racers);
    opp->maxSpeed = l * eng::Random::range(low, low + SPEED_BAND_WIDTH);
    if (gameType == GameType::Rally || gameType == GameType::KnockOut)
        opp->acceleration = opp->maxSpeed * LAP_RACE_ACCELERATION;
    if (gameType == GameType::HP && player) {
        opp->maxSpeed = player->maxSpeed * HP_RIVAL_SPEED;
        opp->acceleration = player->acceleration;
        // Gives the player a rolling start at half of top speed. It is repeated with the same
        // value for each HP vehicle.
        player->speed.z = player->maxSpeed * HP_PLAYER_START_SPEED;
    }
    if (traffic) opp->type = Opponent::TYPE_TRAFFIC;
    if (rankDot && MapManager::agent) {
        eng::GameObject& dot = rankDot.instantiate();
        dot.setParent(&MapManager::agent->gameObject(), false);
        eng::rectOf(dot).anchoredPosition = eng::Vec2(0);
        opp->rankDot = dot.getComponent<eng::Image>();
    }
    if (gameType == GameType::SmashAndCrash && player) {
        // Rivals are slower than the player, so they can be caught. A player top speed of 60 gives
        // them 30 to 42.
        opp->maxSpeed = player->maxSpeed * eng::Random::range(SMASH_SPEED_MIN, SMASH_SPEED_MAX);
        opp->acceleration = opp->maxSpeed * SMASH_ACCELERATION;
        setShown(opp->rankDot, false);
        const int u = eng::Random::range(SMASH_SPREAD_MIN, SMASH_SPREAD_MAX);
        // Moves the vehicle forward from its grid place by a random distance, and currDistance
        // starts from that same distance.
        obj.transform.translate(eng::Vec3(0, 0, static_cast<float>(u)));
        opp->currDistance = static_cast<float>(u);
    }
}

void GamePlay::createProgressBar() {
    if (!rankLine || !rankLineParent || !player) return;
    eng::GameObject& bar = rankLine.instantiate();
    bar.setParent(&rankLineParent->gameObject(), true);
    auto& rect = eng::rectOf(bar);
    rect.anchoredPosition = eng::Vec2(RANK_LINE_X, RANK_LINE_BOTTOM);
    // Doubles the width of this copy only; the rankLine template keeps its size.
    rect.sizeDelta.x *= 2;
    auto* img = bar.getComponent<eng::Image>();
    if (img) img->color = eng::Color::green();
    player->rankLine = img;
}

// The camera sits on the same game object as the race manager, so moving that object under the
// mount makes the view follow the vehicle. camParent is set only when a mount was found.
void GamePlay::mountCamera() {
    eng::GameObject* mount = player ? player->gameObject().findDeep(CAMERA_PARENT) : nullptr;
    if (!mount) {
        eng::log("The player's vehicle has no \"CameraParent\"; the camera stays where it is");
        return;
    }
    gameObject().setParent(mount, true);
    camParent = mount;
}

void GamePlay::placePickUps() {
    const auto& sets = MapManager::agent->coinSets;
    const int n = static_cast<int>(sets.size());
    // Spaced in floating point: a whole-number share of the lap would round to 0 on long lists.
    const double spacing = static_cast<double>(lapLength) / static_cast<double>(n + 1);
    for (int i = 1; i <= n; ++i) {
        const auto z = static_cast<float>(spacing * i);
        eng::GameObject& obj = sets[static_cast<size_t>(i - 1)].instantiate(eng::Vec3(0, 0, z));
        eng::GameObject* lead = obj.child(0);
        // A set stays only if it has a first child that is not itself tagged as a coin; otherwise
        // the whole set is removed.
        if (!lead || lead->tag == COIN_TAG) eng::destroy(&obj);
    }
}

void GamePlay::placeCheckpoints() {
    if (!checkpointTemplate) return;
    const int k = totalCheckpoints;
    for (int i = 1; i <= k; ++i) {
        // Spread like the pick-ups: a lap of 960 with 2 checkpoints places them at 320 and 640.
        const float z = static_cast<float>((lapLength / (k + 1)) * i);
        checkpointTemplate.instantiate(eng::Vec3(0, CHECKPOINT_HEIGHT, z));
    }
}

eng::Routine GamePlay::delayedStart() {
    co_await eng::WaitSeconds{FIRST_BEND_DELAY};
    // Tested again because the map manager may have gone during the wait.
    if (MapManager::agent) MapManager::agent->loadNextBend();
    if (SoundBase::Instance) SoundBase::Instance->playGameplayMusic(currentLevel);
}

namespace {

// A set-up value a ride can reach: `value`, or zero (with a log line) for one below zero.
template <typename Number>
Number reachable(const char* field, Number value) {
    // Not-a-number fails this test as well, so it also becomes 0. There is no upper limit.
    if (value >= 0) return value;
    eng::log(std::string("Race set-up: ") + field + " " + std::to_string(value) +
             " is below zero; taken as 0");
    return 0;
}

}  // namespace

// Overwrites only the fields that are present; a present 0 is still applied. Fields are
// independent, so changing lapLength does not move nextLapEnd. Call it after Start for fuel and
// lap values, because Start assigns those itself and would replace them.
void GamePlay::setUp(const RaceSetup& setup) {
    if (setup.gameType) gameType_ = *setup.gameType;
    if (setup.raceStatus) raceStatus_ = *setup.raceStatus;
    if (setup.totalLaps) totalLaps_ = reachable("totalLaps", *setup.totalLaps);
    if (setup.lapLength) lapLength_ = reachable("lapLength", *setup.lapLength);
    if (setup.nextLapEnd) nextLapEnd_ = reachable("nextLapEnd", *setup.nextLapEnd);
    if (setup.fuel) fuel_ = reachable("fuel", *setup.fuel);
    if (setup.health) health_ = reachable("health", *setup.health);
    if (setup.nitro) nitro_ = reachable("nitro", *setup.nitro);
    if (setup.nitroCount) nitroCount_ = reachable("nitroCount", *setup.nitroCount);
    if (setup.coinsCollected) coinsCollected_ = reachable("coinsCollected", *setup.coinsCollected);
    if (setup.totalDestroyed) totalDestroyed_ = reachable("totalDestroyed", *setup.totalDestroyed);
    if (setup.toBeDestroyed) toBeDestroyed_ = reachable("toBeDestroyed", *setup.toBeDestroyed);
    if (setup.gameTime) gameTime_ = reachable("gameTime", *setup.gameTime);
    if (setup.actualGametime) actualGametime_ = reachable("actualGametime", *setup.actualGametime);
    if (setup.knockOutFlag) knockOutFlag_ = reachable("knockOutFlag", *setup.knockOutFlag);
    if (setup.winFlag) winFlag_ = reachable("winFlag", *setup.winFlag);
    // A bend lies anywhere along the road and turns either way.
    if (setup.bendStartDistance) bendStartDistance_ = *setup.bendStartDistance;
    if (setup.bendEndDistance) bendEndDistance_ = *setup.bendEndDistance;
    if (setup.bendAngle) bendAngle_ = *setup.bendAngle;
}

}  // namespace tr
