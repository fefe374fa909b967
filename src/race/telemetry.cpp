#include "race/telemetry.h"

#include <cstdio>
#include <memory>

#include "platform/time.h"
#include "race/game_play.h"
#include "vehicles/player.h"

namespace tr {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

struct State {
    std::unique_ptr<std::FILE, FileCloser> file;
    int every = 1;
    int frame = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool Telemetry::open(const std::string& path, int every, std::string& error) {
    close();
    if (every < 1) {
        error = "--telemetry-every must be 1 or more, got " + std::to_string(every);
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot write telemetry file '" + path + "'";
        return false;
    }
    State& s = state();
    s.file.reset(f);
    s.every = every;
    s.frame = 0;
    std::fputs(HEADER, f);
    std::fputc('\n', f);
    std::fflush(f);
    return true;
}

void Telemetry::close() {
    state().file.reset();
}

bool Telemetry::isOpen() {
    return static_cast<bool>(state().file);
}

std::string Telemetry::row(int frame) {
    const GamePlay* race = GamePlay::agent;
    if (!race) return "";
    const Player* p = GamePlay::player;
    const eng::Vec3 pos = p ? p->transform().position() : eng::Vec3(0);
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%d,%.4f,%d,%.4f,%.3f,%.3f,%d,%d,%.4f,%.3f,%.3f,%d,%d,%.3f,%.3f,%.3f,%g,%.3f,"
                  "%.3f,%d",
                  frame, eng::Time::time, race->raceStatus, race->gameTime, p ? p->distance : 0.0f,
                  p ? p->currDistance : 0.0f, p ? p->lap : 0, p ? p->rank : 0,
                  p ? p->speed.z : 0.0f, pos.x, pos.y, p ? p->reached : 0, p ? p->isKnockedOut : 0,
                  race->fuel, race->nitro, race->health, race->bend, race->bendStartDistance,
                  race->bendEndDistance, race->lapLength);
    return buf;
}

void Telemetry::frame() {
    State& s = state();
    if (!s.file) return;
    s.frame += 1;
    if ((s.frame - 1) % s.every != 0) return;
    const std::string line = row(eng::Time::frameCount);
    if (line.empty()) return;
    std::fputs(line.c_str(), s.file.get());
    std::fputc('\n', s.file.get());
}

}  // namespace tr
