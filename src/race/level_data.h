#pragma once
// The per-level numbers and route maps of the 30 levels, read once from data/levels.json and
// validated. A level with a bad field is kept out with a message naming file, level and field;
// the race scene refuses to start such a level.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/math.h"

namespace tr {

// Names of the pick-up sets a level may list; the race scene has a template for each.
inline const std::vector<std::string>& pickUpSetNames() {
    static const std::vector<std::string> names{"fuelCan", "fuelRow", "nitroBottle",
                                                "fuelAndNitro"};
    return names;
}

struct LevelInfo {
    int level = 0;
    int theme = 0;
    int trackLength = 0;
    int levelPlayerSpeed = 0;
    int laps = 0;
    int smashCount = 0;
    int policeModeTotalOpponents = 0;
    std::vector<std::string> coinSets;
    std::vector<eng::Vec2> waypoints;
};

class LevelData {
  public:
    static constexpr char FILE_NAME[] = "levels.json";
    static constexpr int THEME_COUNT = 5;
    // A race frame grows with a level's pick-up sets and waypoints (docs/performance.md); at
    // these limits the race logic stays a small share of a 60 fps frame.
    static constexpr std::size_t MAX_COIN_SETS = 32;
    static constexpr std::size_t MAX_WAYPOINTS = 257;
    // Room for every level at its limits many times over; a bigger file is not level data.
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;
    static constexpr std::size_t MAX_LEVEL_ENTRIES = 60;

    // The loaded data of this run (read on first use from defaultPath()).
    static const LevelData& get();
    // Replaces the data of this run (tests, reloads).
    static void set(LevelData data);
    static void reload();
    // The level file in the first data folder that holds one (platform/data_folder.h), else
    // where the first folder would hold it.
    static std::string defaultPath();

    // Parse and validate; false when nothing at all could be read. Per-level faults go to
    // errors() and keep only that level out.
    bool parseText(const std::string& text, const std::string& fileName);
    bool loadFile(const std::string& path);
    // Nothing could be read: every level is refused with `why`.
    void failFile(const std::string& path, const std::string& why);

    // The level's data, or null when it is missing or failed validation.
    const LevelInfo* level(int number) const;
    // Why a level cannot be raced ("" when it can).
    std::string levelError(int number) const;
    const std::vector<std::string>& errors() const { return errors_; }
    const std::string& fileName() const { return fileName_; }

  private:
    bool readLevel(const void* json, int index, LevelInfo& out);
    void fail(int level, const std::string& field, const std::string& what);

    std::string fileName_;
    std::string fileError_;
    std::map<int, LevelInfo> levels_;
    std::map<int, std::string> levelErrors_;
    std::vector<std::string> errors_;
};

}  // namespace tr
