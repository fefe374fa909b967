/*
 * Finds, reads and checks the level file, and holds the result for the rest of the run. A reload
 * always ends by storing a LevelData, even when the file is missing or broken, so a failure
 * travels as data: no levels, plus the reason. Parsing goes through the list entry by entry,
 * filing each sound level under its number and keeping a message for each refused one. Callers ask
 * for a level by number and, on null, ask for the reason. Storing new data destroys the old, so
 * references and level pointers taken earlier must not be kept across a reload.
 */
#include "race/level_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/bounded_file.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "progress/progress_keys.h"
#include "race/map_manager.h"

namespace tr {
namespace {

using nlohmann::json;

// Sanity bounds beyond which a number is a typing error, not level design.
constexpr int MAX_TRACK_LENGTH = 200000;
constexpr int MAX_LAPS = 50;
constexpr int MAX_LEVEL_SPEED = 200;
constexpr int MAX_TARGET_COUNT = 1000;
constexpr double MAX_MAP_COORDINATE = 10000.0;

// Held by pointer so that null can mean nothing has been loaded yet, which is what triggers the
// first read.
std::unique_ptr<LevelData>& current() {
    static std::unique_ptr<LevelData> data;
    return data;
}

bool isKnownPickUpSet(const std::string& name) {
    const auto& names = pickUpSetNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// When no folder holds the file, the path names the first place searched, or just the bare file
// name if there was no place to search.
std::string LevelData::defaultPath() {
    const eng::DataFolderSearch found =
        eng::findDataFolder(eng::currentDataFolderPlaces(), FILE_NAME);
    if (!found.folder.empty()) return found.folder + "/" + FILE_NAME;
    return found.looked.empty() ? FILE_NAME : found.looked.front() + "/" + FILE_NAME;
}

// The reference is to the holder, not to the data, so it sees the object that reload stores. Since
// reload stores one even on failure, the dereference never meets null.
const LevelData& LevelData::get() {
    auto& data = current();
    if (!data) reload();
    return *data;
}

void LevelData::set(LevelData data) {
    current() = std::make_unique<LevelData>(std::move(data));
}

// The new data is built apart and stored last, so the old data stays in force until the reading is
// over.
void LevelData::reload() {
    LevelData data;
    const eng::DataFolderSearch found =
        eng::findDataFolder(eng::currentDataFolderPlaces(), FILE_NAME);
    if (found.folder.empty())
        data.failFile(FILE_NAME, "is in none of the data folders (looked in " +
                                     eng::listFolders(found.looked) +
                                     "; THROTTLE_DATA_DIR names the folder holding it)");
    else if (data.loadFile(found.folder + "/" + FILE_NAME))
        eng::log("Levels read from " + data.fileName());
    // Both branches leave their messages in the list, so a missing file and a single bad field are
    // logged in the same way.
    for (const auto& e : data.errors()) eng::log(e);
    set(std::move(data));
}

// A file that cannot be read, or is over the size limit, becomes a whole-file failure before any
// parsing is tried.
bool LevelData::loadFile(const std::string& path) {
    std::string text;
    std::string why;
    if (!eng::readBoundedFile(path, MAX_FILE_BYTES, text, why)) {
        failFile(path, why);
        return false;
    }
    return parseText(text, path);
}

void LevelData::failFile(const std::string& path, const std::string& why) {
    levels_.clear();
    levelErrors_.clear();
    errors_.clear();
    fileName_ = path;
    // Kept without the path, because levelError puts the file name in front itself.
    fileError_ = why;
    errors_.push_back(path + ": " + why + "; no level can be raced");
}

// Every fault goes into the full list, but a level keeps only its first as its own reason. If
// level 7 has a bad theme and bad laps, both are logged and levelError(7) tells of the theme.
void LevelData::fail(int level, const std::string& field, const std::string& what) {
    const std::string message =
        fileName_ + ": level " + std::to_string(level) + ": field '" + field + "': " + what;
    errors_.push_back(message);
    if (!levelErrors_.count(level)) levelErrors_[level] = message;
}

// Starts from nothing, so an object can be parsed into again. True means the list could be read,
// not that its levels are valid; false means the whole file is refused.
bool LevelData::parseText(const std::string& text, const std::string& fileName) {
    fileName_ = fileName;
    levels_.clear();
    levelErrors_.clear();
    errors_.clear();
    fileError_.clear();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value to
    // be tested.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        fileError_ = "is not valid JSON";
        errors_.push_back(fileName_ + ": is not valid JSON; no level can be raced");
        return false;
    }
    if (!root.is_object() || !root.contains("levels") || !root["levels"].is_array()) {
        fileError_ = "has no \"levels\" list";
        errors_.push_back(fileName_ + ": has no \"levels\" list; no level can be raced");
        return false;
    }
    const json& list = root["levels"];
    // Checked before the loop, so an oversized list costs no validation and adds no message per
    // entry.
    if (list.size() > MAX_LEVEL_ENTRIES) {
        fileError_ = "has " + std::to_string(list.size()) + " entries in \"levels\", at most " +
                     std::to_string(MAX_LEVEL_ENTRIES);
        errors_.push_back(fileName_ + ": " + fileError_ + "; no level can be raced");
        return false;
    }
    // A number given twice is refused whichever copy is valid: keeping either would be a guess.
    std::set<int> seen;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        LevelInfo info;
        // A faulty entry still has its number set, so it counts as seen and a second copy of it is
        // caught.
        const bool valid = readLevel(&list[static_cast<size_t>(i)], i, info);
        if (info.level == 0) continue;  // no level number to file it under
        if (!seen.insert(info.level).second) {
            fail(info.level, "level", "the level appears more than once");
            // fail keeps a level's first message, so the duplicate message is written over it
            // here. The copy accepted earlier is then dropped.
            levelErrors_[info.level] = errors_.back();
            levels_.erase(info.level);
            continue;
        }
        if (valid) levels_[info.level] = std::move(info);
    }
    // Levels that already have a reason are skipped. A level whose number could not be read has
    // none, so it is reported as missing as well as by its place in the list.
    for (int n = FIRST_LEVEL; n <= LEVEL_COUNT; ++n)
        if (!levels_.count(n) && !levelErrors_.count(n)) fail(n, "level", "missing from the file");
    return true;
}

namespace {

std::string rangeText(long long min, long long max) {
    return "must be " + std::to_string(min) + " … " + std::to_string(max);
}

// Reads one whole-number field as a checked 64-bit value: a number beyond 64 bits is not
// whole here (the parser keeps it as a decimal), and one outside [min, max] is refused by
// its full value rather than cut to fit. False with the reason in `what`.
bool readWholeNumber(const json& obj, const char* field, long long min, long long max, int& out,
                     std::string& what) {
    const auto it = obj.find(field);
    if (it == obj.end()) {
        what = "missing";
        return false;
    }
    // 3.0 is refused too: the parser stores a number with a decimal point as floating point.
    if (!it->is_number_integer()) {
        what = "must be a whole number";
        return false;
    }
    const std::string found = "found " + it->dump();
    // A value above the signed maximum would turn negative when read as signed, so it is refused
    // while still unsigned.
    if (it->is_number_unsigned() &&
        it->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        what = rangeText(min, max) + ", " + found;
        return false;
    }
    const std::int64_t value = it->get<std::int64_t>();
    if (value < min || value > max) {
        what = rangeText(min, max) + ", " + found;
        return false;
    }
    // The cast cannot cut anything, because the callers' limits are ints themselves. On every
    // failure above, the output is left untouched.
    out = static_cast<int>(value);
    return true;
}

std::string listTooLong(std::size_t size, std::size_t limit) {
    return "has " + std::to_string(size) + " entries, at most " + std::to_string(limit);
}

// A map coordinate: a finite number within the map's range, converted only once checked.
bool readCoordinate(const json& value, float& out) {
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    // Compared as a double: 10000.0001 is refused here, though as a float it would round to 10000
    // and pass. The limits themselves are allowed.
    if (!std::isfinite(v) || std::abs(v) > MAX_MAP_COORDINATE) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

// The plain fields and the pick-up sets are all checked, so one run reports each of their faults.
// The waypoints stop at the first fault, since every check there relies on the ones before it. The
// output may be partly filled on failure; the caller stores it only when the result is true.
bool LevelData::readLevel(const void* raw, int index, LevelInfo& out) {
    const json& obj = *static_cast<const json*>(raw);
    // Until its own number is read, a level is named by its place in the list.
    int number = index + 1;
    std::string what;
    if (!obj.is_object()) {
        errors_.push_back(fileName_ + ": entry " + std::to_string(index + 1) +
                          " of \"levels\" is not an object");
        return false;
    }
    // Without a usable number the fault cannot be filed under a level, so it goes straight to the
    // list and out.level stays 0.
    if (!readWholeNumber(obj, "level", FIRST_LEVEL, LEVEL_COUNT, number, what)) {
        errors_.push_back(fileName_ + ": entry " + std::to_string(index + 1) +
                          ": field 'level': " + what);
        return false;
    }
    // Set before the other checks, so the caller can tell which level failed.
    out.level = number;
    struct IntField {
        const char* name;
        int* target;
        int min;
        int max;
    };
    const IntField fields[] = {
        {"theme", &out.theme, 0, THEME_COUNT - 1},
        // A track, a lap count or a target count of none is no race.
        {"trackLength", &out.trackLength, 1, MAX_TRACK_LENGTH},
        {"levelPlayerSpeed", &out.levelPlayerSpeed, 1, MAX_LEVEL_SPEED},
        {"laps", &out.laps, 1, MAX_LAPS},
        {"smashCount", &out.smashCount, 1, MAX_TARGET_COUNT},
        {"policeModeTotalOpponents", &out.policeModeTotalOpponents, 1, MAX_TARGET_COUNT},
    };
    bool ok = true;
    for (const auto& f : fields) {
        what.clear();
        if (!readWholeNumber(obj, f.name, f.min, f.max, *f.target, what)) {
            fail(number, f.name, what);
            ok = false;
        }
    }
    // An empty list passes: a level may have no pick-up sets at all.
    if (!obj.contains("coinSets") || !obj["coinSets"].is_array()) {
        fail(number, "coinSets", "must be a list of pick-up set names");
        ok = false;
    } else if (obj["coinSets"].size() > MAX_COIN_SETS) {
        fail(number, "coinSets", listTooLong(obj["coinSets"].size(), MAX_COIN_SETS));
        ok = false;
    } else {
        const json& sets = obj["coinSets"];
        for (size_t i = 0; i < sets.size(); ++i) {
            const std::string field = "coinSets[" + std::to_string(i) + "]";
            if (!sets[i].is_string()) {
                fail(number, field, "must be a name");
                ok = false;
            } else if (!isKnownPickUpSet(sets[i].get<std::string>())) {
                fail(number, field, "unknown pick-up set \"" + sets[i].get<std::string>() + "\"");
                ok = false;
            } else {
                out.coinSets.push_back(sets[i].get<std::string>());
            }
        }
    }
    if (!obj.contains("waypoints") || !obj["waypoints"].is_array()) {
        fail(number, "waypoints", "must be a list of [x, y] points");
        return false;
    }
    if (obj["waypoints"].size() > MAX_WAYPOINTS) {
        fail(number, "waypoints", listTooLong(obj["waypoints"].size(), MAX_WAYPOINTS));
        return false;
    }
    for (size_t i = 0; i < obj["waypoints"].size(); ++i) {
        const json& p = obj["waypoints"][i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            fail(number, "waypoints[" + std::to_string(i) + "]", "must be [x, y]");
            return false;
        }
        eng::Vec2 v(0);
        if (!readCoordinate(p[0], v.x) || !readCoordinate(p[1], v.y)) {
            fail(number, "waypoints[" + std::to_string(i) + "]",
                 "is out of range (each coordinate within ±" +
                     std::to_string(static_cast<int>(MAX_MAP_COORDINATE)) + ")");
            return false;
        }
        out.waypoints.push_back(v);
    }
    const int n = static_cast<int>(out.waypoints.size());
    // After the first point come bends of four points each. Nine points give the bends 1 to 4 and
    // 5 to 8; with ten, the last bend would run past the end of the list.
    if (n < route::MIN_WAYPOINTS || (n - 1) % 4 != 0) {
        fail(number, "waypoints", "needs 4m + 1 points (5, 9, 13, …), found " + std::to_string(n));
        return false;
    }
    // The length table adds the leg from the last point to the first by itself, so a repeated
    // point would add a leg of no length.
    if (out.waypoints.front() == out.waypoints.back()) {
        fail(number, "waypoints", "the last point repeats the first; the circuit closes by itself");
        return false;
    }
    const auto cumulative = route::cumulativeLengths(out.waypoints);
    // Written as a negated test so that a length that is not a number is refused too. The map
    // divides by this length.
    if (!(cumulative.back() > 0)) {
        fail(number, "waypoints", "the circuit has no length");
        return false;
    }
    for (int start = 1; start + 3 < n; start += 4) {
        // The table gives the distance to each point along the route, so equal values mean that
        // all four points of the bend coincide.
        if (cumulative[static_cast<size_t>(start + 3)] <= cumulative[static_cast<size_t>(start)]) {
            fail(number, "waypoints",
                 "the bend from point " + std::to_string(start) + " to point " +
                     std::to_string(start + 3) + " has no length");
            return false;
        }
    }
    return ok;
}

// The pointer leads into the stored map and lasts only until this data is parsed again or
// replaced.
const LevelInfo* LevelData::level(int number) const {
    auto it = levels_.find(number);
    return it == levels_.end() ? nullptr : &it->second;
}

// A whole-file fault is answered first, as then no level has a reason of its own. The last message
// is for numbers outside the level range.
std::string LevelData::levelError(int number) const {
    if (levels_.count(number)) return "";
    if (!fileError_.empty())
        return fileName_ + ": " + fileError_ + ", so level " + std::to_string(number) +
               " cannot be raced";
    auto it = levelErrors_.find(number);
    if (it != levelErrors_.end()) return it->second;
    return fileName_ + ": level " + std::to_string(number) + ": no such level";
}

}  // namespace tr
