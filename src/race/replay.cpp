/*
 * Turns a race into replay text and back, and keeps replay files on disk. The recorder fills a
 * header when the race scene is about to load, adds input and the latest outcome on each frame,
 * and writes everything out when the next scene load or the end of the run closes the race.
 * Playback goes the other way: the file is loaded and checked, then clocks, generator, run state
 * and input are put back as the header holds them. Each kept file is written under a temporary
 * name first and renamed into place only once complete.
 */
#include "race/replay.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/bounded_file.h"
#include "platform/durable_file.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/text_escape.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "vehicles/player.h"

namespace tr {
namespace fs = std::filesystem;
namespace {

constexpr char KIND_FLOAT[] = "float";
// A replay file bigger than this is not one of ours.
constexpr std::size_t MAX_REPLAY_BYTES = eng::InputScript::MAX_SCRIPT_BYTES;

// Seventeen significant digits let a double read back as the same value: 0.1 is written as
// 0.10000000000000001. The longest result, with sign, point and exponent, fits well inside the
// buffer.
std::string exactDouble(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string storeLine(const eng::SavedStore::Entry& e) {
    // Floats are written so they read back to the same bits.
    const std::string value =
        e.kind == KIND_FLOAT ? eng::exactNumber(eng::SavedStore::getFloat(e.key)) : e.value;
    // Tabs part the fields and the newline ends the entry, which is why key and value are escaped.
    return "# store " + e.kind + "\t" + eng::escapeField(e.key) + "\t" + eng::escapeField(value) +
           "\n";
}

bool wonRace(Outcome reached) {
    return reached == Outcome::Finished || reached == Outcome::TargetWon;
}

}  // namespace

// Header lines start with "# ", so the script can follow with no separator. Saved values take one
// line each, between the fixed fields and the script.
std::string writeReplay(const ReplayHeader& h, const std::string& script) {
    std::ostringstream out;
    out << REPLAY_MAGIC << "\n";
    out << "# version " << h.version << "\n";
    out << "# resume " << h.frame << " " << exactDouble(h.preciseTime) << " "
        << exactDouble(h.realtime) << " " << eng::exactNumber(h.timeScale) << "\n";
    out << "# random " << h.seed << " " << h.draws << "\n";
    out << "# axes " << eng::exactNumber(h.axisHorizontal) << " "
        << eng::exactNumber(h.axisVertical) << "\n";
    out << "# frame-time " << eng::exactNumber(h.fixedDeltaTime) << "\n";
    out << "# autopilot " << (h.run.autopilot ? 1 : 0) << "\n";
    out << "# rider " << riderSkillName(h.run.autopilotSkill) << " "
        << (h.run.autopilotNitro ? "on" : "off") << "\n";
    out << "# adverts " << (h.advertsOff ? "off" : "house") << "\n";
    out << "# interstitial-gap " << exactDouble(h.run.secondsSinceInterstitial) << "\n";
    out << "# help-cards-dismissed " << h.run.dontShowPoliceChaseAlert << " "
        << h.run.dontShowSmashAlert << "\n";
    out << "# race " << h.gameType << " " << h.level << "\n";
    out << "# outcome " << toCode(h.reached) << " " << h.rank << " "
        << eng::exactNumber(h.timeTaken) << " " << h.endFrame << "\n";
    for (const auto& e : h.store) out << storeLine(e);
    out << script;
    return out.str();
}

// The first failed check decides the result, and `header` may already be filled when a problem is
// returned.
ReplayProblem loadReplayFile(const std::string& path, ReplayHeader& header,
                             eng::InputScript& script, std::string& why) {
    std::string text;
    if (!eng::readBoundedFile(path, MAX_REPLAY_BYTES, text, why)) return ReplayProblem::Unreadable;
    if (!readReplayHeader(text, header, why)) {
        why = "is refused: " + why;
        return ReplayProblem::Damaged;
    }
    // Compared before the input is parsed, so a replay from another build is reported as such even
    // when its script would not parse here.
    if (header.version != buildId()) {
        why = "was recorded by another version of the game (build " + header.version +
              "; this is build " + buildId() + "), so it would not play the same race; refused";
        return ReplayProblem::OtherVersion;
    }
    if (!script.parse(text, why)) {
        why = "is refused: " + why;
        return ReplayProblem::Damaged;
    }
    return ReplayProblem::None;
}

// Entries go in one by one, so a false result leaves those before the damaged one already written.
// A kind other than int or float is stored as a string.
bool restoreSavedValues(const std::vector<eng::SavedStore::Entry>& entries) {
    try {
        for (const auto& e : entries) {
            if (e.kind == "int")
                eng::SavedStore::setInt(e.key, std::stoi(e.value));
            else if (e.kind == KIND_FLOAT)
                eng::SavedStore::setFloat(e.key, std::stof(e.value));
            else
                eng::SavedStore::setString(e.key, e.value);
        }
    } catch (const std::exception&) {
        // std::stoi and std::stof throw on text that is no number or is out of range.
        return false;
    }
    return true;
}

// The counterpart of resumeRunState: a value added to one must be added to the other, or a resumed
// race starts from a different state.
void takeRunState(ReplayHeader& h) {
    h.frame = eng::Time::frameCount;
    h.preciseTime = eng::Time::preciseTime;
    h.realtime = eng::Time::realtimeSinceStartup;
    h.timeScale = eng::Time::timeScale;
    h.seed = eng::Random::currentSeed();
    h.draws = eng::Random::draws();
    h.axisHorizontal = eng::Input::getAxis("Horizontal");
    h.axisVertical = eng::Input::getAxis("Vertical");
    h.run = RunState::current;
}

void resumeRunState(const ReplayHeader& h, const eng::InputState& before) {
    eng::Time::frameCount = h.frame;
    eng::Time::preciseTime = h.preciseTime;
    // The float clock is derived from the precise one, so the two agree from the first resumed
    // frame.
    eng::Time::time = static_cast<float>(h.preciseTime);
    eng::Time::realtimeSinceStartup = h.realtime;
    eng::Time::timeScale = h.timeScale;
    eng::Random::restore(h.seed, h.draws);
    RunState::current = h.run;
    eng::Input::resume(before, h.axisHorizontal, h.axisVertical);
}

void resumeRecordedRace(const ReplayHeader& h, eng::InputScript& script) {
    eng::InputState before;
    // Frame 0 has no frame before it, so `before` keeps its defaults; beforeSceneLoad records the
    // earlier input under the same condition.
    if (h.frame >= 1) script.apply(h.frame, before);
    resumeRunState(h, before);
}

// A win at rank 3 beats a loss at rank 1, and among wins rank 2 in 80 seconds beats rank 3 in 70.
// Full equality gives false, so a tie never counts as better.
bool betterRace(const ReplayHeader& a, const ReplayHeader& b) {
    if (wonRace(a.reached) != wonRace(b.reached)) return wonRace(a.reached);
    // A rank of 0 means none was given, and 1000 sorts it behind the real positions.
    const int rankA = a.rank > 0 ? a.rank : 1000, rankB = b.rank > 0 ? b.rank : 1000;
    if (rankA != rankB) return rankA < rankB;
    return a.timeTaken < b.timeTaken;
}

// ---- RaceRecorder ----

void RaceRecorder::beforeSceneLoad(const std::string& scene, bool autopilot, float fixedDeltaTime,
                                   bool clockFollowsWall) {
    // Must come first: loading the race scene again from a race would otherwise overwrite the
    // header and input still to be saved.
    if (recording_) save();
    recording_ = scene == RACE_SCENE;
    if (!recording_) return;
    header_ = ReplayHeader{};
    header_.version = buildId();
    takeRunState(header_);
    header_.fixedDeltaTime = fixedDeltaTime;
    // Set after takeRunState, which replaces the whole of `run`.
    header_.run.autopilot = autopilot;
    header_.advertsOff = advertsOff;
    header_.store = eng::SavedStore::all();
    header_.gameType = eng::SavedStore::getInt(keys::GAME_TYPE);
    header_.level = eng::SavedStore::getInt(keys::SELECTED_LEVEL);
    recorder_.clear();
    // The input as it stood when the race was loaded, so the first frame sees the same edges.
    if (header_.frame >= 1)
        recorder_.record(header_.frame, lastInput_, eng::Time::unscaledDeltaTime, clockFollowsWall);
}

void RaceRecorder::input(const eng::InputState& state, bool clockFollowsWall) {
    // Kept outside races too, because beforeSceneLoad needs the input of the frame before the
    // race.
    lastInput_ = state;
    if (!recording_) return;
    recorder_.record(eng::Time::frameCount, state, eng::Time::unscaledDeltaTime, clockFollowsWall);
    noteOutcome();
}

void RaceRecorder::noteOutcome() {
    const Player* player = GamePlay::player;
    // With no player the last values noted stay, so the outcome survives until save.
    if (!player) return;
    header_.reached = player->reached;
    header_.rank = player->rank;
    header_.timeTaken = player->timeTaken;
}

void RaceRecorder::finish() {
    if (recording_) save();
    recording_ = false;
}

void RaceRecorder::save() {
    header_.endFrame = eng::Time::frameCount;
    // Cleared before the early returns, so an unkept race never reports its predecessor's success.
    keptLast_ = false;
    if (directory_.empty()) return;
    std::string why;
    if (!raceFitsAReplay(header_, why)) {
        eng::log("Replay: this race is not kept: " + why);
        return;
    }
    std::error_code ec;
    fs::create_directories(directory_, ec);
    if (ec) {
        eng::log("Replay: cannot make the folder \"" + directory_ + "\" (" + ec.message() +
                 "); this race is not kept");
        return;
    }
    const std::string text = writeReplay(header_, recorder_.text());
    keptLast_ = keepLast(text);
    if (keptLast_) eng::log("Replay: the race was kept as " + lastName(1));
    keepIfBest(text);
}

std::string RaceRecorder::lastName(int age) {
    return "last-" + std::to_string(age) + ".replay";
}

bool RaceRecorder::writeTemporary(const std::string& name, const std::string& text,
                                  std::string& temporary) const {
    // The temporary sits in the target's own folder, so the rename need not cross file systems.
    temporary = (fs::path(directory_) / (name + ".part")).string();
    std::string why;
    if (eng::writeSynced(temporary, text, why)) return true;
    eng::log("Replay: \"" + temporary + "\" " + why + "; this race is not kept as " + name);
    return false;
}

bool RaceRecorder::putInPlace(const std::string& temporary, const std::string& name) const {
    const std::string target = (fs::path(directory_) / name).string();
    std::string why;
    if (eng::renameSynced(temporary, target, why)) return true;
    eng::log("Replay: cannot keep \"" + target + "\" (" + why + ")");
    return false;
}

// The new race is whole on disk before any older one moves: each rename replaces the next
// older file, so the oldest kept drops off only when the newest is in place.
bool RaceRecorder::keepLast(const std::string& text) const {
    std::string temporary;
    if (!writeTemporary(lastName(1), text, temporary)) return false;
    const fs::path dir(directory_);
    std::error_code ec;
    // Runs from the oldest down: last-4 becomes last-5, and so on until last-1 becomes last-2,
    // which frees last-1. Counting upwards would overwrite last-2 before it had moved.
    for (int age = LAST_KEPT - 1; age >= 1; --age) {
        const fs::path from = dir / lastName(age);
        if (fs::exists(from, ec)) fs::rename(from, dir / lastName(age + 1), ec);
    }
    return putInPlace(temporary, lastName(1));
}

// A best replay that cannot be read is kept aside and replaced: one damaged file must not
// stop the level's races from being kept, nor lose what the player might still want of it.
void RaceRecorder::keepIfBest(const std::string& text) const {
    // Without a valid type and level there is no best file to compete for; the race can still be
    // among the last ones.
    if (!isValidGameType(header_.gameType) || !isValidLevel(header_.level)) return;
    const std::string name = "best-type" + std::to_string(header_.gameType) + "-level" +
                             std::to_string(header_.level) + ".replay";
    const std::string path = (fs::path(directory_) / name).string();
    std::string old, why;
    ReplayHeader kept;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        const bool read = eng::readBoundedFile(path, MAX_REPLAY_BYTES, old, why);
        if (read && readReplayHeader(old, kept, why)) {
            // A best race from another build gives way whatever its result, since loadReplayFile
            // would refuse it. Within one build a tie leaves the older file.
            if (kept.version == header_.version && !betterRace(header_, kept)) return;
        } else {
            std::string notMoved;
            const std::string aside = eng::setFileAside(path, notMoved);
            // Giving up here leaves the unreadable file untouched, where going on would replace
            // it.
            if (aside.empty()) {
                eng::log("Replay: the best race \"" + path + "\" is refused (" + why +
                         ") and cannot be set aside (" + notMoved + "); this race is not kept");
                return;
            }
            eng::log("Replay: the best race \"" + path + "\" is refused (" + why +
                     "); it was kept as \"" + aside + "\" and this race takes its place");
        }
    }
    std::string temporary;
    if (writeTemporary(name, text, temporary) && putInPlace(temporary, name))
        eng::log("Replay: the best race of this level was kept as " + name);
}

}  // namespace tr
