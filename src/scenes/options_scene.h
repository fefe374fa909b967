#pragma once
// The "Options" scene: the settings and the keys, over the running scene or alone.
namespace tr {
void registerOptionsScene();
}
