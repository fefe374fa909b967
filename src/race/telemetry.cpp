/*
 * Samples the race into two independent CSV sinks that share one frame counter. frame() advances
 * the counter while either sink is open and asks each one whether the count is due; row() and
 * racerRows() then build the text from the race manager and the player. Both open calls restart
 * the counter, so opening the second file also restarts the sampling rhythm of the first.
 */
#include "race/telemetry.h"

#include <cstdio>
#include <memory>

#include "platform/time.h"
#include "race/game_play.h"
#include "race/race_screens.h"
#include "vehicles/opponent.h"
#include "vehicles/player.h"

namespace tr {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

// One CSV file with its sampling.
struct Sink {
    std::unique_ptr<std::FILE, FileCloser> file;
    int every = 1;

    bool open(const std::string& path, int n, const char* header, std::string& error) {
        // The old file is closed before the arguments are checked, so a failed open leaves the
        // sink closed and due() false.
        file.reset();
        if (n < 1) {
            error = "--telemetry-every must be 1 or more, got " + std::to_string(n);
            return false;
        }
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (!f) {
            error = "cannot write telemetry file '" + path + "'";
            return false;
        }
        file.reset(f);
        every = n;
        std::fputs(header, f);
        std::fputc('\n', f);
        // Pushes the header out at once, so the file has its columns even while no race has
        // produced a row.
        std::fflush(f);
        return true;
    }
    // Frames count from 1, so the first one is sampled: with `every` 3 the rows fall on frames 1,
    // 4 and 7.
    bool due(int frame) const { return file && (frame - 1) % every == 0; }
    void write(const std::string& text) const {
        if (!text.empty()) std::fputs(text.c_str(), file.get());
    }
};

struct State {
    Sink race;
    Sink racers;
    int frame = 0;
};

State& state() {
    static State s;
    return s;
}

void appendRacer(std::string& out, int frame, int index, const Vehicle& v, bool isPlayer) {
    const eng::Vec3 pos = v.transform().position();
    // Only an opponent has a chase flag and a target; the cast gives null for the player, whose
    // two columns read 0. The order of the values must match RACERS_HEADER.
    const auto* opp = dynamic_cast<const Opponent*>(&v);
    char buf[512];
    std::snprintf(buf, sizeof buf, "%d,%d,%s,%d,%d,%.3f,%d,%.4f,%.4f,%.3f,%.3f,%d,%d,%d,%.3f,%d\n",
                  frame, index, csvField(v.name).c_str(), isPlayer ? 1 : 0, v.rank, v.distance,
                  v.lap, v.speed.z, v.maxSpeed, pos.x, pos.y, toCode(v.reached), v.isKnockedOut,
                  opp ? toCode(opp->chaseFlag) : 0, opp ? opp->targetX : 0.0f, v.checkpointsPassed);
    out += buf;
}

// The pop-up's text while it shows, its line breaks written as "\n" so a row stays one line.
std::string popUpField(const eng::Ref<eng::Label>& label) {
    if (!label || !label->gameObject().activeInHierarchy()) return "";
    std::string text;
    for (char c : label->text) text += c == '\n' ? std::string("\\n") : std::string(1, c);
    return csvField(text);
}

}  // namespace

// Names come from the roster or the player; a comma or quote in one must not split the row.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote inside the field is doubled: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

bool Telemetry::open(const std::string& path, int every, std::string& error) {
    state().frame = 0;
    return state().race.open(path, every, HEADER, error);
}

bool Telemetry::openRacers(const std::string& path, int every, std::string& error) {
    state().frame = 0;
    return state().racers.open(path, every, RACERS_HEADER, error);
}

void Telemetry::close() {
    state().race.file.reset();
    state().racers.file.reset();
}

bool Telemetry::isOpen() {
    return state().race.file || state().racers.file;
}

std::string Telemetry::racerRows(int frame) {
    const GamePlay* race = GamePlay::agent;
    const Player* player = GamePlay::player;
    if (!race || !player) return "";
    std::string out;
    appendRacer(out, frame, 0, *player, true);
    if (!race->opponentsParent) return out;
    // The index counts only children that are opponents, so others leave no gap. It is a place in
    // the present child list, not a lasting identity.
    int index = 1;
    for (const auto* obj : race->opponentsParent->children())
        if (const auto* opp = obj->getComponent<Opponent>())
            appendRacer(out, frame, index++, *opp, false);
    return out;
}

std::string Telemetry::row(int frame) {
    const GamePlay* race = GamePlay::agent;
    if (!race) return "";
    const Player* p = GamePlay::player;
    // Without a player the race's own columns stay real and the player's read 0, which keeps the
    // number of columns constant.
    const eng::Vec3 pos = p ? p->transform().position() : eng::Vec3(0);
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%d,%.4f,%d,%.4f,%.3f,%.3f,%d,%d,%.4f,%.3f,%.3f,%d,%d,%.3f,%.3f,%.3f,%g,%.3f,"
                  "%.3f,%d,%d,%d,%d,%d,%d",
                  frame, eng::Time::time, toCode(race->raceStatus), race->gameTime,
                  p ? p->distance : 0.0f, p ? p->currDistance : 0.0f, p ? p->lap : 0,
                  p ? p->rank : 0, p ? p->speed.z : 0.0f, pos.x, pos.y, p ? toCode(p->reached) : 0,
                  p ? p->isKnockedOut : 0, race->fuel, race->nitro, race->health, race->bend,
                  race->bendStartDistance, race->bendEndDistance, race->lapLength,
                  race->coinsCollected, p ? p->checkpointsPassed : 0, race->isPaused,
                  RaceScreens::crashesShown, RaceScreens::continuesTaken);
    // The pop-up text has no fixed length, so it is joined on outside the fixed buffer.
    return std::string(buf) + "," + popUpField(race->lapPopUpLabel) + "," +
           std::to_string(race->totalDestroyed) + "," + std::to_string(race->winFlag);
}

void Telemetry::frame() {
    State& s = state();
    if (!isOpen()) return;
    s.frame += 1;
    // Rows carry the engine's frame number, while sampling follows the count since opening. A row
    // that falls due without a race is dropped, not postponed.
    const int frameNo = eng::Time::frameCount;
    if (s.race.due(s.frame)) {
        const std::string line = row(frameNo);
        if (!line.empty()) s.race.write(line + "\n");
    }
    if (s.racers.due(s.frame)) s.racers.write(racerRows(frameNo));
}

}  // namespace tr
