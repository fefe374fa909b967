#pragma once
// Every scene of the game, registered by name with the engine.
namespace scenes {
void registerAllScenes();
}
