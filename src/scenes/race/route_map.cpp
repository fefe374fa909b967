/*
 * Builds the map elements for all levels and lists them in a MapSelecter. Each map carries its own
 * MapManager, which receives the level's figures, its pick-up sets and pointers to the waypoint
 * holder and the player's arrow. The loop in buildMaps looks up the level data, buildRouteMap
 * assembles one map from it, and the finished map is then added to the selecter's list.
 */
#include "scenes/race/route_map.h"

#include <string>

#include "content/circuit_picture.h"
#include "content/library.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/level_data.h"
#include "race/map_manager.h"
#include "race/map_selecter.h"
#include "scenes/race/road_items.h"
#include "scenes/scene_kit.h"

namespace tr::race_scene {
namespace {

using scenes::MIDDLE;
using scenes::uiElement;
using scenes::uiImage;

// The map hangs from the screen's top-right corner, this far in (layout units), so it stays
// whole at every size and aspect.
constexpr eng::Vec2 TOP_RIGHT{1, 1};
// Both parts are negative because the offset starts at the top-right corner and runs left and
// down.
constexpr eng::Vec2 MAP_INSET{-54, -87};
constexpr eng::Vec2 WAYPOINT_DOT{6, 6};
constexpr eng::Vec2 PLAYER_ARROW{14, 14};

// Sets are appended, so this must run once on a fresh manager. An unknown set name still adds an
// entry, an empty template, which keeps the list in step with info.coinSets.
void copyLevel(MapManager& mm, const LevelInfo& info) {
    mm.trackLength = info.trackLength;
    mm.levelPlayerSpeed = info.levelPlayerSpeed;
    mm.laps = info.laps;
    mm.smashCount = info.smashCount;
    mm.policeModeTotalOpponents = info.policeModeTotalOpponents;
    for (const auto& name : info.coinSets) mm.coinSets.push_back(pickUpSetByName(name));
}

// Points are anchored to the middle, so a waypoint of (0, 0) lands at the centre of the map
// square. Names count from 0.
void buildWaypoints(eng::GameObject& waypoints, const LevelInfo& info) {
    for (size_t i = 0; i < info.waypoints.size(); ++i)
        uiImage(waypoints, "Waypoint_" + std::to_string(i), eng::Color(1, 1, 1, 0.8f), MIDDLE,
                info.waypoints[i], WAYPOINT_DOT)
            .rounded = true;
}

// `info` may be null for a level without data. The map then has no figures, dots or picture, but
// it still exists with its manager and arrow, so the selecter's list keeps one entry per level.
void buildRouteMap(eng::GameObject& mapLayer, const LevelInfo* info, int level) {
    eng::GameObject& map = uiElement(mapLayer, "Map_" + std::to_string(level), TOP_RIGHT, MAP_INSET,
                                     eng::Vec2(MAP_SIZE, MAP_SIZE));
    // uiElement sets only the anchor. With the pivot on the same corner, MAP_INSET measures to the
    // map's own corner and the map's size doesn't shift it.
    eng::rectOf(map).pivot = TOP_RIGHT;
    map.addComponent<eng::Image>().color = eng::Color(0, 0, 0, 0.25f);
    auto& mm = map.addComponent<MapManager>();
    eng::GameObject& waypoints =
        uiElement(map, "Waypoints", MIDDLE, eng::Vec2(0), eng::Vec2(MAP_SIZE, MAP_SIZE));
    mm.waypointsParent = &waypoints;
    if (info) {
        copyLevel(mm, *info);
        buildWaypoints(waypoints, *info);
        // Only the map that will survive gets its picture drawn.
        if (level == GamePlay::raceLevel())
            uiElement(map, "Track", MIDDLE, eng::Vec2(0), eng::Vec2(MAP_SIZE, MAP_SIZE))
                .addComponent<eng::Picture>()
                .texture = content::circuitPicture(info->waypoints, MAP_SIZE);
    }
    mm.playerPoint = &uiImage(map, "PlayerPoint", eng::Color(1, 0.9f, 0.1f), MIDDLE, eng::Vec2(0),
                              PLAYER_ARROW, content::icon("right"))
                          .gameObject();
    // An element with no image, starting at the same place and size as the visible arrow.
    mm.playerPointDummy = &uiElement(map, "PlayerPointDummy", MIDDLE, eng::Vec2(0), PLAYER_ARROW);
}

}  // namespace

void buildMaps(eng::GameObject& mapLayer) {
    eng::GameObject& holder = scenes::uiFill(mapLayer, "Maps");
    auto& selecter = holder.addComponent<MapSelecter>();
    const LevelData& data = LevelData::get();
    for (int level = FIRST_LEVEL; level <= LEVEL_COUNT; ++level) {
        buildRouteMap(holder, data.level(level), level);
        // buildRouteMap returns nothing, so the new map is taken as the holder's last child. This
        // holds as long as it adds exactly one direct child to the holder.
        selecter.maps.emplace_back(holder.child(holder.childCount() - 1));
    }
}

}  // namespace tr::race_scene
