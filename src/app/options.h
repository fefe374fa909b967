#pragma once
// The command line of the game executable.
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/random.h"

namespace app {

struct StoreSetting {
    std::string key;
    std::string value;
    bool forceString = false;
};

struct Screenshot {
    int frame = 0;
    std::string path;
};

struct AppOptions {
    bool headless = false;
    std::string scene = "MainMenu";
    std::vector<StoreSetting> settings;
    std::string storePath;  // empty: the user's data directory
    unsigned long long seed = eng::Random::DEFAULT_SEED;
    float fixedDt = 1.0f / 60.0f;
    bool fixedDtGiven = false;
    int frames = 0;       // 0: no limit
    float seconds = 0;    // 0: no limit
    std::string logPath;  // "-" standard output
    std::string inputScript;
    std::string replayPath;
    bool dumpStore = false;
    bool logButtons = false;
    bool autopilot = false;
    std::string autopilotSkill = "expert";  // "novice", "club" or "expert"
    std::string autopilotNitro = "on";      // "on" or "off"
    // Developer switches of the main menu.
    bool devDeleteProgress = false;
    bool devUnlockCars = false;
    bool devUnlockLevels = false;
    bool devUnlockModes = false;
    std::string telemetryPath;
    std::string telemetryRacersPath;
    int telemetryEvery = 1;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    int fpsCap = 60;
    // --fullscreen or --fps-cap given: this run's screen, over the saved setting.
    bool fpsCapGiven = false;
    bool seedGiven = false;
    float renderScale = 1;  // share of the window's size the 3D scene is drawn at
    std::vector<Screenshot> screenshots;
    std::string fontPath;
    std::string audioOutPath;  // empty: a headless run makes no sound
    // "selection" or "board"; empty keeps the saved choice.
    std::string levelFlow;
    std::string ads = "house";  // "house" or "off"
};

// The scenes `--scene` offers in --help, the main menu first.
const std::vector<std::string>& startableScenes();

// Parses argv. Returns nullopt to go on; otherwise the exit status (0 after --help or
// --version, 2 after a bad flag or value, with the message already written to `err`).
std::optional<int> parseCommandLine(int argc, const char* const* argv, AppOptions& out,
                                    std::ostream& outStream, std::ostream& err);

// How a --set value is stored: a whole number is an int, a decimal number a float,
// anything else a string.
enum class ValueKind { Int, Float, String };
ValueKind classifyValue(const std::string& text);

}  // namespace app
