#pragma once
// The race scene "GamePlay": camera with the race manager, vehicle selector, level maps,
// in-race interface, road furniture and every template the race creates.
namespace tr {

void registerGamePlayScene();

}  // namespace tr
