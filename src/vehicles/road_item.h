#pragma once
// Placement shared by the road items: an item keeps its lap position (`currDistance`) and is
// drawn relative to the player's, so it scrolls toward the player by the player's speed and
// comes round again every lap. Near the lap arch, items just past the line are drawn beyond it.
namespace eng {
class GameObject;
}

namespace tr {

class Vehicle;

namespace road {

// Within this many units of either end of its lap an item is drawn relative to the lap arch.
constexpr float BORDER_RANGE = 300;

// True when `currDistance` lies within BORDER_RANGE of either end of a lap of `lapLength`.
bool whetherOnBorder(float currDistance, int lapLength);
// World z of an item at lap position `currDistance`, with the player at `playerCurrDistance`
// and the lap arch at `archZ`.
float placeZ(float currDistance, float playerCurrDistance, float archZ, int lapLength);
// Puts a road item at the z its lap position gives; nothing moves before the race has a player.
void placeItem(Vehicle& item);
// Shows every child of `item` again and switches their box colliders back on.
void rearmChildren(eng::GameObject& item);

}  // namespace road

}  // namespace tr
