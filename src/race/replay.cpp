#include "race/replay.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/bounded_file.h"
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

std::string exactDouble(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string storeLine(const eng::SavedStore::Entry& e) {
    // Floats are written so they read back to the same bits.
    const std::string value =
        e.kind == KIND_FLOAT ? eng::exactNumber(eng::SavedStore::getFloat(e.key)) : e.value;
    return "# store " + e.kind + "\t" + eng::escapeField(e.key) + "\t" + eng::escapeField(value) +
           "\n";
}

bool wonRace(int reached) {
    return reached == REACHED_FINISHED || reached == REACHED_TARGET_WON;
}

}  // namespace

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
    out << "# autopilot " << (h.autopilot ? 1 : 0) << " " << riderSkillName(h.autopilotSkill) << " "
        << (h.autopilotNitro ? "on" : "off") << "\n";
    out << "# adverts " << (h.advertsOff ? "off" : "house") << "\n";
    out << "# help-cards-dismissed " << h.dontShowPoliceChaseAlert << " " << h.dontShowSmashAlert
        << "\n";
    out << "# race " << h.gameType << " " << h.level << "\n";
    out << "# outcome " << h.reached << " " << h.rank << " " << eng::exactNumber(h.timeTaken) << " "
        << h.endFrame << "\n";
    for (const auto& e : h.store) out << storeLine(e);
    out << script;
    return out.str();
}

bool readReplayHeader(const std::string& text, ReplayHeader& h, std::string& error) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != REPLAY_MAGIC) {
        error = "it is not a replay of this game (no replay header)";
        return false;
    }
    h = ReplayHeader{};
    bool sawResume = false, sawOutcome = false;
    while (std::getline(in, line) && line.rfind("# ", 0) == 0) {
        std::istringstream words(line.substr(2));
        std::string what;
        words >> what;
        bool ok = true;
        if (what == "version") {
            ok = static_cast<bool>(words >> h.version);
        } else if (what == "resume") {
            ok = static_cast<bool>(words >> h.frame >> h.preciseTime >> h.realtime >> h.timeScale);
            sawResume = ok;
        } else if (what == "random") {
            ok = static_cast<bool>(words >> h.seed >> h.draws);
        } else if (what == "axes") {
            ok = static_cast<bool>(words >> h.axisHorizontal >> h.axisVertical);
        } else if (what == "frame-time") {
            ok = static_cast<bool>(words >> h.fixedDeltaTime) && h.fixedDeltaTime > 0 &&
                 h.fixedDeltaTime <= eng::InputScript::MAX_FRAME_SECONDS;
        } else if (what == "autopilot") {
            int on = 0;
            ok = static_cast<bool>(words >> on);
            h.autopilot = on != 0;
            // The rider's skill and nitro follow; a header without them rode as an expert.
            std::string skill, nitro;
            if (ok && words >> skill) ok = parseRiderSkill(skill, h.autopilotSkill);
            if (ok && words >> nitro) ok = nitro == "on" || nitro == "off";
            h.autopilotNitro = nitro != "off";
        } else if (what == "adverts") {
            std::string mode;
            ok = static_cast<bool>(words >> mode) && (mode == "off" || mode == "house");
            h.advertsOff = mode == "off";
        } else if (what == "help-cards-dismissed") {
            ok = static_cast<bool>(words >> h.dontShowPoliceChaseAlert >> h.dontShowSmashAlert);
        } else if (what == "race") {
            ok = static_cast<bool>(words >> h.gameType >> h.level);
        } else if (what == "outcome") {
            ok = static_cast<bool>(words >> h.reached >> h.rank >> h.timeTaken >> h.endFrame);
            sawOutcome = ok;
        } else if (what == "store") {
            const std::string rest = line.substr(8);
            const auto tab1 = rest.find('\t');
            const auto tab2 = tab1 == std::string::npos ? tab1 : rest.find('\t', tab1 + 1);
            ok = tab2 != std::string::npos;
            if (ok)
                h.store.push_back({eng::unescapeField(rest.substr(tab1 + 1, tab2 - tab1 - 1)),
                                   rest.substr(0, tab1),
                                   eng::unescapeField(rest.substr(tab2 + 1))});
        }
        if (!ok) {
            error = "its header line \"" + line + "\" is damaged";
            return false;
        }
    }
    if (h.version.empty() || !sawResume || !sawOutcome) {
        error = "its header is incomplete";
        return false;
    }
    if (h.frame < 0 || h.endFrame < h.frame) {
        error = "its frames are out of order";
        return false;
    }
    return true;
}

ReplayProblem loadReplayFile(const std::string& path, ReplayHeader& header,
                             eng::InputScript& script, std::string& why) {
    std::string text;
    if (!eng::readBoundedFile(path, MAX_REPLAY_BYTES, text, why)) return ReplayProblem::Unreadable;
    if (!readReplayHeader(text, header, why)) {
        why = "is refused: " + why;
        return ReplayProblem::Damaged;
    }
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
        return false;
    }
    return true;
}

void takeRunState(ReplayHeader& h) {
    h.frame = eng::Time::frameCount;
    h.preciseTime = eng::Time::preciseTime;
    h.realtime = eng::Time::realtimeSinceStartup;
    h.timeScale = eng::Time::timeScale;
    h.seed = eng::Random::currentSeed();
    h.draws = eng::Random::draws();
    h.axisHorizontal = eng::Input::getAxis("Horizontal");
    h.axisVertical = eng::Input::getAxis("Vertical");
    h.dontShowPoliceChaseAlert = GamePlay::dontShowPoliceChaseAlert;
    h.dontShowSmashAlert = GamePlay::dontShowSmashAlert;
}

void resumeRunState(const ReplayHeader& h, const eng::InputState& before) {
    eng::Time::frameCount = h.frame;
    eng::Time::preciseTime = h.preciseTime;
    eng::Time::time = static_cast<float>(h.preciseTime);
    eng::Time::realtimeSinceStartup = h.realtime;
    eng::Time::timeScale = h.timeScale;
    eng::Random::restore(h.seed, h.draws);
    GamePlay::dontShowPoliceChaseAlert = h.dontShowPoliceChaseAlert;
    GamePlay::dontShowSmashAlert = h.dontShowSmashAlert;
    eng::Input::resume(before, h.axisHorizontal, h.axisVertical);
}

void resumeRecordedRace(const ReplayHeader& h, eng::InputScript& script) {
    eng::InputState before;
    if (h.frame >= 1) script.apply(h.frame, before);
    resumeRunState(h, before);
}

bool betterRace(const ReplayHeader& a, const ReplayHeader& b) {
    if (wonRace(a.reached) != wonRace(b.reached)) return wonRace(a.reached);
    const int rankA = a.rank > 0 ? a.rank : 1000, rankB = b.rank > 0 ? b.rank : 1000;
    if (rankA != rankB) return rankA < rankB;
    return a.timeTaken < b.timeTaken;
}

// ---- RaceRecorder ----

void RaceRecorder::beforeSceneLoad(const std::string& scene, bool autopilot, float fixedDeltaTime,
                                   bool clockFollowsWall) {
    if (recording_) save();
    recording_ = scene == RACE_SCENE;
    if (!recording_) return;
    header_ = ReplayHeader{};
    header_.version = buildId();
    takeRunState(header_);
    header_.fixedDeltaTime = fixedDeltaTime;
    header_.autopilot = autopilot;
    header_.autopilotSkill = Autopilot::skill;
    header_.autopilotNitro = Autopilot::nitroAllowed;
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
    lastInput_ = state;
    if (!recording_) return;
    recorder_.record(eng::Time::frameCount, state, eng::Time::unscaledDeltaTime, clockFollowsWall);
    noteOutcome();
}

void RaceRecorder::noteOutcome() {
    const Player* player = GamePlay::player;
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
    keptLast_ = false;
    if (directory_.empty()) return;
    std::error_code ec;
    fs::create_directories(directory_, ec);
    if (ec) {
        eng::log("Replay: cannot make the folder \"" + directory_ + "\" (" + ec.message() +
                 "); this race is not kept");
        return;
    }
    const std::string text = writeReplay(header_, recorder_.text());
    rotateLast();
    keptLast_ = writeFile("last-1.replay", text);
    if (keptLast_) eng::log("Replay: the race was kept as last-1.replay");
    keepIfBest(text);
}

bool RaceRecorder::writeFile(const std::string& name, const std::string& text) const {
    const fs::path target = fs::path(directory_) / name;
    const fs::path temp = fs::path(directory_) / (name + ".part");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            eng::log("Replay: cannot write \"" + temp.string() + "\"");
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) eng::log("Replay: cannot keep \"" + target.string() + "\" (" + ec.message() + ")");
    return !ec;
}

// The newest race is last-1; the oldest kept drops off the end.
void RaceRecorder::rotateLast() const {
    std::error_code ec;
    const fs::path dir(directory_);
    fs::remove(dir / ("last-" + std::to_string(LAST_KEPT) + ".replay"), ec);
    for (int i = LAST_KEPT - 1; i >= 1; --i) {
        const fs::path from = dir / ("last-" + std::to_string(i) + ".replay");
        if (fs::exists(from, ec))
            fs::rename(from, dir / ("last-" + std::to_string(i + 1) + ".replay"), ec);
    }
}

void RaceRecorder::keepIfBest(const std::string& text) const {
    if (!isValidGameType(header_.gameType) || !isValidLevel(header_.level)) return;
    const std::string name = "best-type" + std::to_string(header_.gameType) + "-level" +
                             std::to_string(header_.level) + ".replay";
    std::string old, why;
    ReplayHeader kept;
    const bool hasOld =
        eng::readBoundedFile((fs::path(directory_) / name).string(), MAX_REPLAY_BYTES, old, why) &&
        readReplayHeader(old, kept, why) && kept.version == header_.version;
    if (hasOld && !betterRace(header_, kept)) return;
    if (writeFile(name, text)) eng::log("Replay: the best race of this level was kept as " + name);
}

}  // namespace tr
