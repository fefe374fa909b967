#pragma once
// What the race benchmarks share: a headless lap race with the computer rider, and the
// process's peak memory.
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "progress/progress_keys.h"
#include "scenes/gameplay_scene.h"
#include "scenes/theme_scenes.h"
#include "vehicles/autopilot.h"

namespace bench {

// Peak resident set size of this process in MiB (VmHWM), or 0 where it is not reported.
inline double peakResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// A fresh engine with "GamePlay" loading game type 1 at `level`, the computer rider on the
// player's bike; the scene is built on the first frame.
inline std::unique_ptr<eng::Engine> startAutopilotRace(int level) {
    auto engine = std::make_unique<eng::Engine>();
    eng::SavedStore::deleteAll();
    eng::Scenes::clearRegistry();
    tr::registerGamePlayScene();
    tr::registerThemeScenes();
    tr::Autopilot::enabled = true;
    eng::SavedStore::setInt(tr::keys::GAME_TYPE, tr::toCode(tr::GameType::Rally));
    eng::SavedStore::setInt(tr::keys::SELECTED_LEVEL, level);
    eng::Scenes::load("GamePlay");
    return engine;
}

}  // namespace bench
