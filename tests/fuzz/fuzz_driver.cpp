// Feeds mutated inputs through the loaders the game uses and checks what must hold for any
// input: saved store files (SavedStore::open), level files (LevelData), input scripts
// (InputScript), replay headers (readReplayHeader), saved values read by the menus and the
// race, and font files (FontFace, in a build with a window). Run by ctest on a fixed seed
// and a bounded count; run it by hand with a larger --count to look further:
//
//     build/throttle_fuzz TARGET [--seed N] [--count N]    TARGET: font store levels replay script
//     values
//
// A broken promise prints the case and writes its input next to the message; exit status 1.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#ifdef THROTTLE_WINDOWED
#include "platform/sdl/font.h"
#endif
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/level_data.h"
#include "race/replay.h"
#include "scenes/registry.h"
#include "vehicles/player.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Text that breaks parsers and number conversions more often than random bytes do.
const std::vector<std::string>& hostileTokens() {
    // Built once and handed out by reference. The zero byte is made with a count because a string
    // built from the literal "\0" would stop at the zero and come out empty. The last entry is
    // never valid UTF-8, which the level mutator has to allow for when it writes JSON.
    static const std::vector<std::string> tokens = {"18446744073709551615",
                                                    "18446744073709551616",
                                                    "-9223372036854775808",
                                                    "2147483648",
                                                    "-2147483649",
                                                    "99999999999999999999",
                                                    "1e400",
                                                    "-1e400",
                                                    "1e-400",
                                                    "nan",
                                                    "inf",
                                                    "-inf",
                                                    "-0",
                                                    "0.5",
                                                    "1e38",
                                                    "3.5e38",
                                                    "",
                                                    "\n",
                                                    "\t",
                                                    "\\",
                                                    "\"",
                                                    "[",
                                                    "]",
                                                    "{",
                                                    "}",
                                                    ",",
                                                    "#",
                                                    " ",
                                                    std::string(1, '\0'),
                                                    "\x7f",
                                                    "\xC3\xA9",
                                                    "\xff\xfe"};
    return tokens;
}

// The single source of randomness for a run. Each draw moves the one generator on, so adding,
// removing or reordering a draw changes all cases after it for the same seed. The standard leaves
// the algorithm of uniform_int_distribution open, so a seed repeats its cases only with the same
// standard library.
class Mutator {
  public:
    explicit Mutator(std::uint64_t seed) : rng_(seed) {}

    // Gives 0 to n - 1. With n at 0 the bound n - 1 would wrap to the largest size_t, so 0 comes
    // back without a draw; that 0 is not a valid index, and callers that index must know their
    // container is not empty.
    std::size_t below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }
    // A draw from 0 to 99 is compared with the percentage: chance(70) holds for 0 to 69, chance(0)
    // never holds.
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
    const std::string& token() { return hostileTokens()[below(hostileTokens().size())]; }

    std::int32_t hostileInt() {
        // Small values, neighbouring pairs such as 30 and 31, and both ends of the 32-bit range
        // with the value next to each. They are drawn more often than plain random numbers, which
        // would almost never land on them.
        static const std::int32_t ends[] = {0,
                                            1,
                                            -1,
                                            2,
                                            16,
                                            17,
                                            30,
                                            31,
                                            100,
                                            101,
                                            std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(),
                                            std::numeric_limits<std::int32_t>::min() + 1,
                                            std::numeric_limits<std::int32_t>::max() - 1};
        if (chance(70)) return ends[below(std::size(ends))];
        // The generator yields 64 bits; the cast keeps the low 32, so any int can come out,
        // negative ones included.
        return static_cast<std::int32_t>(rng_());
    }

    // A few byte-level edits: flips, inserts of hostile tokens, cuts and repeats.
    std::string mutateBytes(std::string text) {
        // One to eight edits, each made on the result of the one before. The text came in by
        // value, so the caller's sample stays as it was for the next case.
        const std::size_t edits = 1 + below(8);
        for (std::size_t e = 0; e < edits; ++e) {
            // The position may equal the size, which lets an insert append at the end and keeps
            // the draw valid for an empty text. The cases that touch an existing byte pull it back
            // to the last one or skip.
            const std::size_t at = below(text.size() + 1);
            switch (below(5)) {
                case 0:
                    // Flips exactly one bit: 'A' (0x41) with bit 5 flipped becomes 'a' (0x61). The
                    // check for empty text comes first because size() - 1 would wrap.
                    if (!text.empty())
                        text[std::min(at, text.size() - 1)] ^= static_cast<char>(1 << below(8));
                    break;
                case 1:
                    text.insert(at, token());
                    break;
                case 2:
                    // Cuts up to 63 bytes. Erasing at the very end is legal and removes nothing,
                    // and a length past the end is clamped by std::string.
                    text.erase(at, below(64));
                    break;
                case 3:
                    // Repeats up to 255 bytes right where they stand: "abcd" at position 1 with
                    // length 2 becomes "abcbcd". substr makes a copy first, so the string is not
                    // read while it is being changed.
                    if (at < text.size()) text.insert(at, text.substr(at, below(256)));
                    break;
                default:
                    // Overwrites one byte with the low eight bits of a draw, which may happen to
                    // be the value already there.
                    if (!text.empty())
                        text[std::min(at, text.size() - 1)] = static_cast<char>(rng_());
            }
        }
        return text;
    }

  private:
    std::mt19937_64 rng_;
};

// One broken promise. The input is kept whole, since main writes it to a file from which the case
// can be studied; for the saved values it is a dump of the store instead of a file's bytes.
struct Failure {
    std::string what;
    std::string input;
};

// How the cases went, for the summary line: a fuzzer whose inputs are all refused at the
// first byte tests little, and this shows it.
std::map<std::string, int>& tally() {
    // Shared by the target functions, which count outcomes under a label, and by main, which
    // prints them. A new label starts at zero on its first increment, and the map gives the labels
    // in alphabetical order.
    static std::map<std::string, int> counts;
    return counts;
}

// ---- level files ----

// Lists far past the limits are refused before their entries are read; a few of them show
// that stays so, more would only slow the run.
constexpr int HUGE_LIST_PERCENT = 5;

// Picks one of nine kinds of value: numbers at the ends of 64 bits, a huge and a fractional
// double, lists of strings or of pairs, an empty object, a hostile string, or a 32-bit integer.
// The field it lands in is not known here, so the type is often wrong as well as the value.
json hostileJsonValue(Mutator& m) {
    switch (m.below(9)) {
        case 0:
            return std::numeric_limits<std::uint64_t>::max();
        case 1:
            return std::numeric_limits<std::int64_t>::min();
        case 2:
            return 1e300;
        case 3:
            return -0.5;
        case 4: {
            json list = json::array();
            // Either 100000 entries or 0 to 399, so the empty list turns up too.
            const std::size_t n = m.chance(HUGE_LIST_PERCENT) ? 100000 : m.below(400);
            for (std::size_t i = 0; i < n; ++i) list.push_back("fuelCan");
            return list;
        }
        case 5: {
            json list = json::array();
            const std::size_t n = m.chance(HUGE_LIST_PERCENT) ? 100001 : m.below(400);
            // Each entry is an array of two doubles, both whole numbers from -100 to 99. The
            // braces become a JSON array here because the first element is not a string.
            for (std::size_t i = 0; i < n; ++i)
                list.push_back({static_cast<double>(m.below(200)) - 100.0,
                                static_cast<double>(m.below(200)) - 100.0});
            return list;
        }
        case 6:
            return json::object();
        case 7:
            return m.token();
        default:
            return static_cast<std::int64_t>(m.hostileInt());
    }
}

// Replaces one field of one level (or the whole list) with a hostile value.
std::string mutateLevelStructure(const json& shipped, Mutator& m) {
    // Works on a copy, so each case starts from the shipped levels and not from the edits of the
    // case before.
    json file = shipped;
    json& levels = file["levels"];
    // Needs at least one level in the list. The reference stays valid through the edits below
    // because they change fields inside the level and never the list that holds it.
    json& level = levels[m.below(levels.size())];
    static const char* fields[] = {"level",
                                   "theme",
                                   "trackLength",
                                   "levelPlayerSpeed",
                                   "laps",
                                   "smashCount",
                                   "policeModeTotalOpponents",
                                   "coinSets",
                                   "waypoints"};
    // One to three edits on the same level. A field may be drawn twice, in which case the later
    // edit works on what the earlier one left.
    const std::size_t edits = 1 + m.below(3);
    for (std::size_t e = 0; e < edits; ++e) {
        const char* field = fields[m.below(std::size(fields))];
        if (m.chance(10)) {
            level.erase(field);
        } else if (m.chance(20) && level[field].is_array() && !level[field].empty()) {
            // Only one entry of the list is replaced, so the rest still looks right and the loader
            // has to notice the odd one among good neighbours.
            level[field][m.below(level[field].size())] = hostileJsonValue(m);
        } else {
            // An earlier edit may have erased the field, and reading level[field] in the condition
            // above then creates it as null. That null does not survive, since this assignment
            // overwrites it.
            level[field] = hostileJsonValue(m);
        }
    }
    // A hostile token may be invalid UTF-8; it goes into the file as replacement characters.
    return file.dump(-1, ' ', false, json::error_handler_t::replace);
}

void checkLevels(const tr::LevelData& data, const std::string& name,
                 std::vector<std::string>& broken) {
    // Both ends count. Each level must be either refused with a reason that names the file, or
    // accepted with its values within the limits below; problems are added to the list, which is
    // not cleared here.
    for (int n = tr::FIRST_LEVEL; n <= tr::LEVEL_COUNT; ++n) {
        const tr::LevelInfo* info = data.level(n);
        if (!info) {
            // The reason must contain the name given to parseText, so a player or developer can
            // tell which file to look at.
            const std::string why = data.levelError(n);
            if (why.find(name) == std::string::npos)
                broken.push_back("level " + std::to_string(n) +
                                 " refused without naming the file: " + why);
            continue;
        }
        // A list exactly at its limit is allowed; only one entry more breaks the promise.
        if (info->coinSets.size() > tr::LevelData::MAX_COIN_SETS ||
            info->waypoints.size() > tr::LevelData::MAX_WAYPOINTS)
            broken.push_back("level " + std::to_string(n) + " accepted with a list over its limit");
        for (const auto& p : info->waypoints)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                broken.push_back("level " + std::to_string(n) + " accepted a non-finite waypoint");
        // Valid themes run from 0 to THEME_COUNT - 1.
        if (info->theme < 0 || info->theme >= tr::LevelData::THEME_COUNT)
            broken.push_back("level " + std::to_string(n) + " accepted theme " +
                             std::to_string(info->theme));
        // A track, laps or targets of none is no race.
        if (info->trackLength < 1 || info->laps < 1 || info->smashCount < 1 ||
            info->policeModeTotalOpponents < 1)
            broken.push_back("level " + std::to_string(n) + " accepted a count of none or below");
    }
}

// An accepted level holds exactly the numbers its file gives: nothing wrapped or cut to fit.
void checkNumbersKept(const tr::LevelData& data, const std::string& text,
                      std::vector<std::string>& broken) {
    // With exceptions turned off, text that is not JSON gives a discarded value instead of
    // throwing. Byte edits produce such text often.
    const json file = json::parse(text, nullptr, false);
    // Without a readable list of levels there is nothing to compare the loaded numbers with, so
    // this check stays silent and leaves the case to checkLevels.
    if (file.is_discarded() || !file.contains("levels") || !file["levels"].is_array()) return;
    for (const json& entry : file["levels"]) {
        // An entry without an integer level number cannot be matched to a loaded level.
        if (!entry.is_object() || !entry.contains("level") || !entry["level"].is_number_integer())
            continue;
        const tr::LevelInfo* info = data.level(entry["level"].get<int>());
        // The lookup above narrows the number to int, so the full value is compared again. With
        // 32-bit int, 4294967300 narrows to 4 and finds level 4, but it is not 4, and the entry is
        // passed over instead of being held against the wrong level.
        if (!info || entry["level"].get<std::int64_t>() != info->level) continue;
        const std::pair<const char*, int> fields[] = {
            {"theme", info->theme},
            {"trackLength", info->trackLength},
            {"levelPlayerSpeed", info->levelPlayerSpeed},
            {"laps", info->laps},
            {"smashCount", info->smashCount},
            {"policeModeTotalOpponents", info->policeModeTotalOpponents}};
        for (const auto& [field, kept] : fields) {
            // The fuzzed file is anything: a field may be missing or of any type, and the
            // checker reads it only once it knows which.
            const auto found = entry.find(field);
            // The level was accepted, so a missing field or one of another type is itself a broken
            // promise. A number written as 4.0 counts as another type, since JSON reads it as
            // floating point.
            if (found == entry.end() || !found->is_number_integer()) {
                broken.push_back("level " + std::to_string(info->level) + " accepted with field '" +
                                 field + "' " +
                                 (found == entry.end() ? "missing" : "reading " + found->dump()));
                continue;
            }
            const json& v = *found;
            // Numbers without a sign are stored as unsigned and compared as such. A kept value of
            // -1 turns into 18446744073709551615 when cast, which would equal that number in the
            // file; the test for kept >= 0 stops this wrapped value from passing as the same.
            const bool same =
                v.is_number_unsigned()
                    ? v.get<std::uint64_t>() == static_cast<std::uint64_t>(kept) && kept >= 0
                    : v.get<std::int64_t>() == kept;
            if (!same)
                broken.push_back("level " + std::to_string(info->level) + " field '" + field +
                                 "' reads " + std::to_string(kept) + " from " + v.dump());
        }
    }
}

std::vector<Failure> fuzzLevels(Mutator& m, int count, const fs::path&) {
    std::ifstream in(tr::LevelData::defaultPath());
    const std::string shippedText{std::istreambuf_iterator<char>(in), {}};
    // This parse throws if the shipped file is missing or is not JSON, so the run stops here
    // instead of going on with no levels to mutate.
    const json shipped = json::parse(shippedText);
    std::vector<Failure> failures;
    const std::string name = "fuzzed-levels.json";
    for (int i = 0; i < count; ++i) {
        // Half the cases stay valid JSON with wrong contents and reach the checks on fields; the
        // other half are edited as bytes and mostly try the parser.
        const std::string text =
            m.chance(50) ? mutateLevelStructure(shipped, m) : m.mutateBytes(shippedText);
        tr::LevelData data;
        data.parseText(text, name);
        // One level in the middle stands for the case in the tally; the label says nothing about
        // how many other levels were read.
        ++tally()[data.level(tr::LEVEL_COUNT / 2) ? "half the ladder read" : "some levels refused"];
        std::vector<std::string> broken;
        checkLevels(data, name, broken);
        checkNumbersKept(data, text, broken);
        for (const auto& b : broken)
            failures.push_back({"case " + std::to_string(i) + ": " + b, text});
    }
    return failures;
}

// ---- input scripts ----

const char SAMPLE_SCRIPT[] =
    "1 press Up\n2 axis Horizontal 0.5\n3 axis Vertical -1\n4 tilt 0.3 0 -1\n"
    "5 touch begin 3 100 200\n6 touch move 3 120 210\n7 touch end 3\n8 pointer down 10 20\n"
    "9 pointer move 30 40\n10 pointer up\n11 screen 800 480\n12 mobile 1\n13 focus 0\n"
    "14 focus 1\n15 type Ana\n16 jump\n17 release Up\n18 press Left\n40 quit\n";

// Returns the first problem found, or an empty string when the state keeps all the rules.
std::string stateProblem(const eng::InputState& s) {
    auto finite = [](eng::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    // Written as "not within the limit" because any comparison with NaN is false: fabs(NaN) > 1
    // would let NaN through, while !(fabs(NaN) <= 1) catches it.
    if (!(std::fabs(s.padHorizontal) <= 1) || !(std::fabs(s.padVertical) <= 1))
        return "a pad axis left -1 … 1";
    if (!std::isfinite(s.acceleration.x) || !std::isfinite(s.acceleration.y) ||
        !std::isfinite(s.acceleration.z))
        return "the tilt is not finite";
    if (!finite(s.mousePosition)) return "the pointer is not finite";
    for (const auto& t : s.touches)
        if (!finite(t.position) || !finite(t.deltaPosition)) return "a touch is not finite";
    if (s.screenWidth < 1 || s.screenHeight < 1) return "the screen has no size";
    return "";
}

// Numbers at and just past the script's limits.
const std::vector<std::string>& edgeNumbers() {
    // Kept as text, not numbers, so that spellings such as "1e5" and "-0" reach the parsers as
    // written. The script and replay mutators both draw from this list.
    static const std::vector<std::string> numbers = {
        "0",     "1",     "-1",    "0.999", "1.0001", "-1.0001",   "8",   "8.5",
        "-8.01", "65535", "65536", "16384", "16385",  "100000",    "1e5", "100001",
        "0.5",   "2",     "3",     "-0",    "1e-30",  "4294967296"};
    return numbers;
}

// One or two words of the sample replaced, so most scripts still parse and reach the game;
// sometimes bytes are edited as well.
std::string mutateScript(Mutator& m) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(SAMPLE_SCRIPT);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        // Splits on white space, so a line becomes its frame number, its command and its
        // arguments. No sample line is blank, so each list has at least two words, as the index
        // drawn below requires.
        lines.emplace_back(std::istream_iterator<std::string>(words),
                           std::istream_iterator<std::string>());
    }
    const std::size_t edits = 1 + m.below(2);
    for (std::size_t e = 0; e < edits; ++e) {
        auto& words = lines[m.below(lines.size())];
        // Mostly an argument: a broken frame or command refuses the whole script at once.
        const bool argument = words.size() > 2 && m.chance(80);
        // Arguments start at index 2. "5 touch begin 3 100 200" has six words, so the draw is 2 +
        // below(4), one of 2 to 5. A line such as "16 jump" has no argument, and any of its words
        // may be hit.
        const std::size_t at = argument ? 2 + m.below(words.size() - 2) : m.below(words.size());
        // A token may be empty, a space or a line break, so a replacement can also change how many
        // words or lines the parser sees.
        words[at] = m.chance(70) ? edgeNumbers()[m.below(edgeNumbers().size())] : m.token();
    }
    std::string text;
    for (const auto& words : lines) {
        for (const auto& w : words) text += w + " ";
        text += "\n";
    }
    return m.chance(20) ? m.mutateBytes(text) : text;
}

std::vector<Failure> fuzzScripts(Mutator& m, int count, const fs::path&) {
    std::vector<Failure> failures;
    for (int i = 0; i < count; ++i) {
        const std::string text = mutateScript(m);
        eng::InputScript script;
        std::string error;
        const bool parsed = script.parse(text, error);
        ++tally()[parsed ? "parsed" : "refused"];
        if (!parsed) {
            // A refusal must say which line is at fault and must leave the script empty, so that a
            // half-read script cannot be played.
            if (error.find("line ") == std::string::npos || !script.empty())
                failures.push_back(
                    {"case " + std::to_string(i) + ": refusal without its line: " + error, text});
            continue;
        }
        eng::InputState state;
        // The sample's last command is on frame 40, so the loop also covers a few frames after the
        // script has run out. Each frame gets a fresh state, so whatever lasts from frame to frame
        // must come from the script object.
        for (int frame = 1; frame <= 45; ++frame) {
            eng::InputState frameState;
            script.apply(frame, frameState);
            // Checked before the state is handed to Input, so a bad value is reported against the
            // script and its frame.
            if (const std::string why = stateProblem(frameState); !why.empty()) {
                failures.push_back(
                    {"case " + std::to_string(i) + " frame " + std::to_string(frame) + ": " + why,
                     text});
                break;
            }
            eng::Input::beginFrame(frameState, 1.0f / 60);
            // stateProblem sees only the raw state; this asks for the axes by name, as Input
            // reports them after taking that state in.
            if (!std::isfinite(eng::Input::getAxis("Horizontal")) ||
                !std::isfinite(eng::Input::getAxis("Vertical"))) {
                failures.push_back({"case " + std::to_string(i) + ": an axis is not finite", text});
                break;
            }
        }
        // Both breaks above also end up here, so Input, which the cases share, is reset after each
        // script that was played. Refused scripts never reached it.
        eng::Input::reset();
    }
    return failures;
}

// ---- replay headers ----

std::string sampleReplay() {
    // A header that keeps the rules in headerProblem, so that one changed word is usually the only
    // thing wrong. The numbers agree with each other: frame 138 at 60 frames a second is 2.3
    // seconds, and the script's frames 140 to 2990 lie between frame and endFrame.
    tr::ReplayHeader h;
    h.version = tr::buildId();
    h.frame = 138;
    h.preciseTime = 2.3;
    h.realtime = 2.5;
    h.seed = 20261223;
    h.draws = 73;
    h.axisHorizontal = -0.5f;
    h.gameType = 1;
    h.level = 4;
    h.reached = tr::Outcome::Finished;
    h.rank = 2;
    h.timeTaken = 65.25f;
    h.endFrame = 3000;
    // Each saved value is a key, a type and its text. The doubled backslash puts a backslash and a
    // "t" into the name, not a tab, so the sample carries an escaped character.
    h.store = {{"FirstTimeFlag", "int", "1"},
               {"BestTime_4", "float", "61.5"},
               {"PlayerName", "string", "Ana\\tB"}};
    return tr::writeReplay(h, "140 press Up\n200 nitro\n2990 release Up\n");
}

// What an accepted header promises the run that takes it.
std::string headerProblem(const tr::ReplayHeader& h) {
    // The order matters: once frame is not negative and endFrame is not before it, the difference
    // cannot be negative and can be held against the limit.
    if (h.frame < 0 || h.endFrame < h.frame || h.endFrame - h.frame > tr::MAX_RACE_FRAMES)
        return "its frames are out of order or too many";
    if (h.draws > tr::MAX_RANDOM_DRAWS) return "its stream position is past the limit";
    // The ranges here are tested as "not inside" so that NaN, which compares false with
    // everything, counts as out of range.
    if (!(h.preciseTime >= 0 && h.preciseTime <= tr::MAX_CLOCK_SECONDS) ||
        !(h.realtime >= 0 && h.realtime <= tr::MAX_CLOCK_SECONDS))
        return "a clock is out of range";
    if (!(h.timeScale >= 0 && h.timeScale <= tr::MAX_TIME_SCALE))
        return "the time scale is out of range";
    // Zero is refused for the frame time, though it is allowed for the time scale above.
    if (!(h.fixedDeltaTime > 0 && h.fixedDeltaTime <= eng::InputScript::MAX_FRAME_SECONDS))
        return "the frame time is out of range";
    if (!(std::fabs(h.axisHorizontal) <= 1) || !(std::fabs(h.axisVertical) <= 1))
        return "an axis is out of range";
    // Restoring writes to whichever store is open, so a store in memory is opened first and no
    // file is touched.
    eng::SavedStore::openInMemory();
    if (!tr::restoreSavedValues(h.store)) return "a saved value cannot be restored";
    return "";
}

// A header word replaced by an edge number or a hostile token, or bytes edited.
std::string mutateReplay(const std::string& sample, Mutator& m) {
    std::vector<std::string> lines;
    std::istringstream in(sample);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::size_t edits = 1 + m.below(3);
    for (std::size_t e = 0; e < edits; ++e) {
        // Picks from index 1 to 14, or to the last line of a shorter file. The first line is never
        // chosen here, so only the byte edits below can damage it. The text needs at least two
        // lines.
        std::string& line = lines[1 + m.below(std::min<std::size_t>(lines.size() - 1, 14))];
        std::vector<std::size_t> spaces;
        for (std::size_t i = 0; i < line.size(); ++i)
            if (line[i] == ' ' || line[i] == '\t') spaces.push_back(i);
        // Only words that follow white space are replaced, so a line without any uses up its edit
        // and stays as it is.
        if (spaces.empty()) continue;
        const std::size_t at = spaces[m.below(spaces.size())] + 1;
        // In "a 12 b" the spaces are at 1 and 4; drawing the first gives at = 2 and end = 4, and
        // "12" is replaced. After a trailing space the search finds nothing and end is the line's
        // size, so the new word is simply appended.
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        line.replace(at, end - at,
                     m.chance(70) ? edgeNumbers()[m.below(edgeNumbers().size())] : m.token());
    }
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return m.chance(30) ? m.mutateBytes(text) : text;
}

std::vector<Failure> fuzzReplays(Mutator& m, int count, const fs::path&) {
    const std::string sample = sampleReplay();
    std::vector<Failure> failures;
    for (int i = 0; i < count; ++i) {
        // One case in ten is a plain cut, from nothing at all up to one byte short of the whole
        // sample, which tries an end of input at any point.
        const std::string text =
            m.chance(10) ? sample.substr(0, m.below(sample.size())) : mutateReplay(sample, m);
        tr::ReplayHeader header;
        std::string error;
        // A refusal has to come back as false with a reason. Catching here turns an exception into
        // a reported failure with its input, and lets the remaining cases run.
        try {
            const bool read = tr::readReplayHeader(text, header, error);
            ++tally()[read ? "read" : "refused"];
            if (!read && error.empty())
                failures.push_back(
                    {"case " + std::to_string(i) + ": refused without a reason", text});
            if (read)
                if (const std::string why = headerProblem(header); !why.empty())
                    failures.push_back({"case " + std::to_string(i) + ": read, but " + why, text});
        } catch (const std::exception& e) {
            failures.push_back({"case " + std::to_string(i) + ": threw " + e.what(), text});
        }
    }
    return failures;
}

// ---- saved store files ----

std::string readBytes(const fs::path& p) {
    // A file that cannot be opened reads as an empty string; fuzzFonts relies on this to notice a
    // missing font.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are out of
    // its buffer before the caller opens the file again.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A store as the game leaves it: a few dozen keys of every kind, closed cleanly.
std::string sampleStore(const fs::path& dir) {
    const fs::path path = dir / "sample.db";
    eng::SavedStore::open(path.string());
    for (int n = 1; n <= 30; ++n) {
        // The ranks run through 0, 1, 2 and -1 as n goes from 1 to 4, so a negative value is
        // stored as well.
        eng::SavedStore::setInt(tr::levelKey("LevelRank_", n), n % 4 - 1);
        eng::SavedStore::setFloat(tr::levelKey("BestTime_", n), 60.5f + static_cast<float>(n));
    }
    // The name holds a real tab, then a backslash followed by "n". Printed raw, the tab would add
    // a column to the dump, which the check on dump lines in fuzzStore would notice.
    eng::SavedStore::setString(tr::keys::PLAYER_NAME, "Ana\tB\\n");
    eng::SavedStore::setInt(tr::keys::TOTAL_COINS, 1200);
    // Closing must come before reading: on the last close SQLite folds a write-ahead log, if there
    // is one, into the main file, and only that file is read here.
    eng::SavedStore::close();
    const std::string bytes = readBytes(path);
    fs::remove(path);
    return bytes;
}

// Judged apart from the store's own code: a file SQLite reads whole, with a full header.
bool isHealthyStore(const std::string& bytes, const fs::path& dir) {
    constexpr std::size_t HEADER_BYTES = 100;
    // SQLite takes an empty file for a new database and would find nothing wrong with it, so a
    // file too short for a full header is ruled out before SQLite is asked.
    if (bytes.size() < HEADER_BYTES) return false;
    // SQLite may change a file that it opens for writing, so the verdict is reached on a copy,
    // which is removed afterwards.
    const fs::path copy = dir / "judged-copy.db";
    writeBytes(copy, bytes);
    sqlite3* db = nullptr;
    // Stays false unless every step below succeeds, so a file that cannot be opened or queried
    // counts as not healthy.
    bool healthy = false;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // The text belongs to the statement and must be used before finalize. The read-only
            // test is needed because a changed header byte can make SQLite refuse writes to a file
            // whose pages still pass the check.
            healthy = verdict && std::string(verdict) == "ok" && !sqlite3_db_readonly(db, "main");
        }
        // Finalizing a null statement does nothing, so this also serves when prepare failed. It
        // must come before the close, which fails while a statement is still open.
        sqlite3_finalize(stmt);
    }
    // Needed after a failed open too, since SQLite usually hands back a handle even then.
    sqlite3_close(db);
    fs::remove(copy);
    return healthy;
}

std::vector<fs::path> movedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The -wal and -shm files that SQLite keeps beside a database may be moved with it. They
        // are left out so that one damaged store counts as one file.
        if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

std::vector<Failure> fuzzStore(Mutator& m, int count, const fs::path& dir) {
    const std::string sample = sampleStore(dir);
    std::vector<Failure> failures;
    for (int i = 0; i < count; ++i) {
        // Each case has its own directory, so a moved file found in it must come from this case's
        // open.
        const fs::path caseDir = dir / ("case" + std::to_string(i));
        fs::create_directory(caseDir);
        const fs::path path = caseDir / "progress.db";
        // Header bytes and page edges break a store most often; random edits elsewhere too.
        std::string bytes = sample;
        if (m.chance(15)) {
            // Cut around the header, half the time to the few bytes SQLite takes for a new file.
            bytes.resize(m.chance(50) ? m.below(4) : m.below(200));
        } else if (m.chance(50) && bytes.size() > 100) {
            // Overwrites one byte of the 100-byte header, sometimes with the value it already had.
            // The guard on the size keeps the index in range.
            bytes[m.below(100)] = static_cast<char>(m.below(256));
            if (m.chance(30)) bytes.resize(m.below(bytes.size()));
        } else {
            bytes = m.mutateBytes(bytes);
        }
        writeBytes(path, bytes);
        const bool onDisk = eng::SavedStore::open(path.string());
        std::ostringstream dump;
        // Dumped before the test write below, so the output shows what opening the file yielded
        // and not the added key.
        app::dumpStore(dump);
        const std::string notice = eng::SavedStore::lastRecoveryNotice();
        // The write and read back must work whether the store ended up on disk or in memory.
        eng::SavedStore::setInt("FuzzWrite", i);
        const bool kept = eng::SavedStore::getInt("FuzzWrite") == i;
        // The files are compared only after the store has been closed and has finished with them.
        eng::SavedStore::close();
        const auto moved = movedAside(caseDir);
        // A moved file decides the label first, whether or not a new store could then be opened on
        // disk.
        ++tally()[!moved.empty() ? "moved aside" : onDisk ? "opened" : "kept in memory"];
        auto fail = [&](const std::string& what) {
            failures.push_back({"case " + std::to_string(i) + ": " + what, bytes});
        };
        if (!kept) fail("a value written after opening was not kept");
        if (!onDisk && notice.empty()) fail("the store is kept in memory without a notice");
        if (moved.size() > 1) fail("one open moved more than one file aside");
        // A damaged file may be the only copy of a player's progress, so it must be set aside
        // exactly as it was found.
        if (moved.size() == 1 && readBytes(moved[0]) != bytes)
            fail("the file moved aside is not the damaged file byte for byte");
        if (moved.size() == 1 && notice.find(moved[0].string()) == std::string::npos)
            fail("the notice does not name the moved file");
        // An empty file where there were bytes before means progress was thrown away; that is a
        // failure unless the old contents were moved aside.
        if (moved.empty() && readBytes(path).empty() && !bytes.empty())
            fail("a store that was not moved aside lost its contents");
        // Judged on the bytes the case began with, as the file itself has been opened and written
        // since. The rule goes one way only: a healthy store that comes with a notice is not
        // reported.
        if (notice.empty() && !isHealthyStore(bytes, caseDir))
            fail("a file that is not a healthy store was used without a word");
        std::istringstream lines(dump.str());
        // Two tabs make three fields. A raw tab inside a value would raise the count, and a raw
        // line break would split the entry into lines with the wrong count.
        for (std::string line; std::getline(lines, line);)
            if (std::count(line.begin(), line.end(), '\t') != 2)
                fail("a dump line does not hold exactly one key: " + line);
        // Comes last because the moved file is read and the judged copy is made inside this
        // directory.
        fs::remove_all(caseDir);
    }
    return failures;
}

// ---- saved values through the menus and the race ----

const std::vector<std::string>& savedIntKeys() {
    static const std::vector<std::string> keys = {
        tr::keys::GAME_TYPE,     tr::keys::SELECTED_LEVEL, tr::keys::LAST_LEVEL_PLAYED,
        tr::keys::SELECTED_CAR,  tr::keys::SELECTED_FLAG,  tr::keys::PLAYER_TEXTURE,
        tr::keys::CONTROLS_TYPE, "SpeedPercent1",          "HandlingPercent1",
        "BrakePercent1",         "SpeedPercent3",          "HandlingPercent3",
        "BrakePercent3",         tr::keys::OPTION4,        tr::keys::TOTAL_COINS,
        "VehicleStatus3",        "VehicleStatus8",         "SpeedPercent8"};
    return keys;
}

// Writes hostile values: straight into the store, or as --set text through the command line.
void writeHostileValues(Mutator& m) {
    for (const auto& key : savedIntKeys()) {
        // Leaves about a fifth of the keys unset, so the game also has to cope with values that
        // are missing. This works because fuzzValues empties the store first.
        if (m.chance(20)) continue;
        if (m.chance(25)) {
            app::AppOptions options;
            // Two tokens are joined, so the text may be a broken number: "0.5" and "2147483648"
            // give "0.52147483648".
            options.settings.push_back({key, m.token() + m.token(), false});
            app::applySettings(options);
        } else {
            eng::SavedStore::setInt(key, m.hostileInt());
        }
    }
    std::string indexes;
    // Fifteen numbers, each followed by a semicolon. The remainder keeps the sign, so they range
    // from -119 to 119: -1 stays -1, and the largest int, 2147483647, becomes 7.
    for (int i = 0; i < 15; ++i) indexes += std::to_string(m.hostileInt() % 120) + ";";
    eng::SavedStore::setString(tr::keys::SELECTED_PLAYER_NAME_INDEXES,
                               m.chance(50) ? m.mutateBytes(indexes) : indexes);
    eng::SavedStore::setString(tr::keys::PLAYER_NAME, m.mutateBytes("Ana"));
    // One value is not finite at all; the other is finite but far below any time a race could
    // take.
    eng::SavedStore::setFloat(tr::levelKey("BestTime_", 1),
                              m.chance(50) ? std::numeric_limits<float>::infinity() : -1e38f);
}

std::vector<Failure> fuzzValues(Mutator& m, int count, const fs::path&) {
    std::vector<Failure> failures;
    constexpr int RACE_FRAMES = 90;
    // A wide bound for a bike that has run away, not the edge of the road.
    constexpr float MAX_SIDEWAYS = 1000;
    for (int i = 0; i < count; ++i) {
        // Starts from an empty store, so neither the last case's hostile values nor anything the
        // game saved during it leaks into this one.
        eng::SavedStore::deleteAll();
        writeHostileValues(m);
        // Taken before the engine runs, because the game may save over the hostile values. This
        // text is what a failure records as its input.
        std::ostringstream dump;
        app::dumpStore(dump);
        // The second chance is only drawn when the first fails: 25 in 100 cases open the main
        // menu, 15 (a fifth of the other 75) the vehicle screen, and 60 the race.
        const std::string scene = m.chance(25)   ? "MainMenu"
                                  : m.chance(20) ? "VehicleSelection"
                                                 : "GamePlay";
        {
            // The inner block ends the engine's life before the next case clears the store, and
            // keeps the bike pointer from being used after the engine is gone.
            eng::Engine engine;
            // The registry outlives the engine, so it is emptied before the scenes are registered
            // again for this case.
            eng::Scenes::clearRegistry();
            scenes::registerAllScenes();
            engine.loadNow(scene);
            engine.runFrames(RACE_FRAMES);
            // Null when there is no bike. For the race scene that is tallied as refused and is not
            // a failure; what must not happen is a race that starts with a position out of bounds.
            const tr::Player* bike = tr::GamePlay::player;
            ++tally()[scene == "MainMenu"           ? "start screen"
                      : scene == "VehicleSelection" ? "vehicle screen"
                      : bike                        ? "raced"
                                                    : "race refused"];
            if (bike) {
                const float x = bike->transform().position().x;
                if (!std::isfinite(x) || std::fabs(x) > MAX_SIDEWAYS)
                    failures.push_back(
                        {"case " + std::to_string(i) + ": the bike is at x = " + std::to_string(x),
                         dump.str()});
            }
        }
    }
    return failures;
}

// ---- fonts ----

#ifdef THROTTLE_WINDOWED
constexpr char SHIPPED_FONT[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Edits where a font's numbers live: the table directory, and the first bytes of a table.
std::string mutateFont(const std::string& font, Mutator& m) {
    std::string bytes = font;
    const auto u16 = [&](std::size_t at) {
        // Font files store numbers with the high byte first: 0x01 0x02 reads as 258. The casts to
        // unsigned char stop a byte such as 0xff from being extended to a negative number.
        return (static_cast<unsigned char>(bytes[at]) << 8) |
               static_cast<unsigned char>(bytes[at + 1]);
    };
    const auto u32 = [&](std::size_t at) {
        // The high half is widened before the shift, since shifting 0x8000 by 16 would not fit in
        // a 32-bit int.
        return (static_cast<std::size_t>(u16(at)) << 16) | static_cast<std::size_t>(u16(at + 2));
    };
    // The number of tables stands at byte 4. It is read once, before any edit, so later damage to
    // that field does not change how the directory is walked here.
    const std::size_t tables = u16(4);
    const std::size_t edits = 1 + m.below(6);
    for (std::size_t e = 0; e < edits; ++e) {
        std::size_t at = 0;
        if (m.chance(30)) {
            // The directory is a 12-byte header followed by 16 bytes for each table.
            at = m.below(12 + 16 * tables);
        } else {
            const std::size_t record = 12 + 16 * m.below(tables);
            // A record holds the table's offset at byte 8 and its length at byte 12: record 2
            // starts at 44, so they are at 52 and 56. Earlier edits may have changed them, which
            // is why the start is checked before use.
            const std::size_t start = u32(record + 8), length = u32(record + 12);
            if (start >= bytes.size()) continue;
            // Seven times in ten the edit falls in the table's first 64 bytes, otherwise anywhere
            // in it. An empty table gives its start.
            at = start + m.below(std::min<std::size_t>(length, m.chance(70) ? 64 : length));
        }
        // A damaged length can lead past the end of the file, so the position is checked again and
        // such an edit is dropped.
        if (at >= bytes.size()) continue;
        if (m.chance(60))
            bytes[at] = static_cast<char>(1 << m.below(8)) ^ bytes[at];
        else
            bytes[at] = static_cast<char>(m.chance(50) ? 0xff : m.below(256));
    }
    if (m.chance(10)) bytes.resize(m.below(bytes.size()));
    return m.chance(15) ? m.mutateBytes(bytes) : bytes;
}

std::vector<Failure> fuzzFonts(Mutator& m, int count, const fs::path& dir) {
    const std::string font = readBytes(SHIPPED_FONT);
    std::vector<Failure> failures;
    // A font that is missing or far too small is reported as a failure, so the run ends with
    // status 1 instead of passing without a test. It also means the mutator can rely on the header
    // being there.
    if (font.size() < 1024) {
        failures.push_back({std::string("no font to mutate at ") + SHIPPED_FONT, ""});
        return failures;
    }
    const fs::path path = dir / "fuzzed.ttf";
    // ASCII mixed with two-byte and three-byte UTF-8 sequences, so layout has to decode characters
    // of different lengths.
    const std::string sample =
        "Throttle Rush 0123456789 \xC3\x84\xC3\xA9 \xE2\x82\xAC \xE2\x80\xA6";
    for (int i = 0; i < count; ++i) {
        const std::string bytes = mutateFont(font, m);
        writeBytes(path, bytes);
        eng::text::FontFace face;
        std::string error;
        const bool loaded = face.load(path.string(), error);
        ++tally()[loaded ? "loaded" : "refused"];
        if (!loaded) {
            // A refusal must contain the path of the font it refused.
            if (error.find(path.string()) == std::string::npos)
                failures.push_back(
                    {"case " + std::to_string(i) + ": refused without its name: " + error, bytes});
            continue;
        }
        // Every path the interface takes through a face: metrics, kerning, outlines, layout.
        eng::text::GlyphAtlas atlas;
        // The smallest and largest sizes the atlas allows, and one in between.
        for (const int px :
             {eng::text::GlyphAtlas::MIN_PIXELS, 24, eng::text::GlyphAtlas::MAX_PIXELS}) {
            // The result is not looked at; damaged tables must simply not bring the call down.
            eng::text::layoutText(atlas, face, 0, px, sample, eng::Rect{0, 0, 400, 300},
                                  eng::TextAlign::MiddleCenter, eng::Vec2(2, 2));
            for (int k = 0; k < 40; ++k) {
                // Half the code points lie below 0x3000 and the rest anywhere in Unicode up to
                // 0x10FFFF, which includes the surrogates and many that the font has no glyph for.
                const auto cp =
                    static_cast<std::uint32_t>(m.chance(50) ? m.below(0x3000) : m.below(0x110000));
                int w = 0, h = 0, x = 0, y = 0;
                face.rasterise(cp, static_cast<float>(px), w, h, x, y);
                face.kerning(cp, 'A', static_cast<float>(px));
                // Of the calls in this loop only the advance has its result judged.
                if (!std::isfinite(face.advance(cp, static_cast<float>(px))))
                    failures.push_back(
                        {"case " + std::to_string(i) + ": an advance is not finite", bytes});
            }
        }
    }
    return failures;
}
#endif

// ---- driver ----

using Target = std::function<std::vector<Failure>(Mutator&, int, const fs::path&)>;

const std::map<std::string, Target>& targets() {
    // main both checks the target name against this map and finds the function in it, so a new
    // target needs an entry here and a mention in the usage text. The font target exists only in a
    // build with a window; elsewhere its name leads to the usage message.
    static const std::map<std::string, Target> all = {
#ifdef THROTTLE_WINDOWED
        {"font", fuzzFonts},
#endif
        {"levels", fuzzLevels}, {"replay", fuzzReplays}, {"script", fuzzScripts},
        {"store", fuzzStore},   {"values", fuzzValues}};
    return all;
}

int usage() {
    std::cerr
        << "usage: throttle_fuzz font|store|levels|replay|script|values [--seed N] [--count N]\n";
    // Status 2 tells a wrong call apart from a broken promise, which ends with status 1.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, because argv[1] is null when no target is given.
    if (argc < 2 || !targets().count(argv[1])) return usage();
    const std::string target = argv[1];
    std::uint64_t seed = 1;
    int count = 100;
    // Flags come in pairs of a name and a value, hence the step of two and the bound that makes
    // sure a value follows.
    for (int a = 2; a + 1 < argc; a += 2) {
        const std::string flag = argv[a];
        if (flag == "--seed") {
            seed = std::strtoull(argv[a + 1], nullptr, 10);
        } else if (flag == "--count") {
            count = std::atoi(argv[a + 1]);
        } else {
            return usage();
        }
    }
    // mkdtemp writes the final name over the X characters, so this must be an array that can be
    // changed and not a pointer to a literal. Each run gets a directory of its own, so runs side
    // by side do not meet.
    char pattern[] = "/tmp/throttle-fuzz.XXXXXX";
    if (!mkdtemp(pattern)) return usage();
    const fs::path dir = pattern;
    // The game's own log lines would drown the report; only broken promises are printed.
    eng::Log::clearSinks();
    Mutator mutator(seed);
    // The lookup cannot throw, since the name was checked at the top of main.
    const std::vector<Failure> failures = targets().at(target)(mutator, count, dir);
    // Some targets leave a store open when they return, so it is closed before the working
    // directory goes.
    eng::SavedStore::close();
    int written = 0;
    for (const auto& f : failures) {
        // Written outside the working directory, which is removed below. The name is built from
        // target, seed and a running number, such as throttle-fuzz-levels-1-0, so repeating a run
        // with the same seed writes over its earlier files.
        const fs::path input =
            fs::temp_directory_path() / ("throttle-fuzz-" + target + "-" + std::to_string(seed) +
                                         "-" + std::to_string(written++));
        writeBytes(input, f.input);
        std::cerr << target << ": " << f.what << " (input: " << input.string() << ")\n";
    }
    fs::remove_all(dir);
    std::cout << target << ": " << count << " cases from seed " << seed << " (";
    // Empty before the first entry and a comma afterwards, so the list has no separator at either
    // end.
    const char* separator = "";
    for (const auto& [what, n] : tally()) {
        std::cout << separator << n << " " << what;
        separator = ", ";
    }
    std::cout << "), " << failures.size() << " broken\n";
    return failures.empty() ? 0 : 1;
}
