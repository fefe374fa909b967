#pragma once
// Builder of the race's game-over layer in the level-board flow: the results sequence with its
// backdrops, medal, four score boxes, coin balance and buttons, and its star and coin
// templates. Replaces the layer the race interface built.
namespace tr {
class GamePlay;
}

namespace tr::race_scene {

void buildResultsSequence(GamePlay& gp);

}  // namespace tr::race_scene
