// The level ladder: races every level of the four game types headless with the computer rider
// at each skill, on the first bike and on the bike a club rider has bought by then along the
// level board, over several seeds, in parallel, and writes the figures and the difficulty
// targets to a markdown file. Exits 1 when a target it could check is not met.
// Usage: throttle_ladder --game PATH [--out PATH] [--jobs N] [--seeds N] [--levels 1,10,20]
//        [--game-types 1,2]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ladder.h"
#include "progress/bike_catalog.h"
#include "progress/progress_keys.h"
#include "race/level_data.h"
#include "race/replay.h"

// POSIX leaves this declaration to the program. It has to stand outside the namespace to name the
// C library's variable, and `runGame` passes it on so that the game inherits the environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using ladder::Rider;

constexpr int DEFAULT_SEEDS = 5;
// Caps only the number picked automatically; `--jobs` may go beyond it.
constexpr int MAX_JOBS = 8;  // the machine is shared
// Passed to the game as `--telemetry-every`. Position changes are counted between written rows, so
// a larger step would miss short swaps and lower that figure.
constexpr int TELEMETRY_EVERY = 6;
// Seconds of game clock a race may take: its distance at one unit a frame, and some more for
// the countdown and a slow finish; the target games their own clock and a help card.
constexpr float LAP_RACE_UNITS_PER_SECOND = 60;
constexpr float LAP_RACE_SPARE_SECONDS = 90;
constexpr float TARGET_GAME_SPARE_SECONDS = 40;
constexpr float CHASE_SECONDS_PER_TARGET = 80;
constexpr float SMASH_SECONDS_PER_CAR = 25;
constexpr int KNOCK_OUT_LAPS = 2;

// One race to run. The five values together name its work folder, which keeps races running side
// by side out of each other's files.
struct Job {
    int gameType;
    int level;
    int bike;
    Rider rider;
    int seed;
};

// `jobs` at 0 and an empty `levels` mean that nothing was asked for; `main` fills in both before
// anything else reads them.
struct Settings {
    std::string game;
    std::string out = "docs/level_ladder.md";
    int jobs = 0;
    int seeds = DEFAULT_SEEDS;
    std::vector<int> levels;
    std::vector<int> gameTypes{1, 2, 3, 4};
};

// Tracks shorter than 4000 count as 4000 and at least one lap is taken, so the result is above 0:
// a length of 3000 over 3 laps gives 12000.
float raceDistance(const tr::LevelInfo& info, int gameType) {
    const int laps =
        gameType == tr::toCode(tr::GameType::KnockOut) ? KNOCK_OUT_LAPS : std::max(info.laps, 1);
    // The lap is the whole number of road passes nearest the track length; near enough here.
    return static_cast<float>(std::max(info.trackLength, 4000)) * static_cast<float>(laps);
}

// A chase with 3 opponents gets 80 × 3 + 40 = 280 seconds, a smash of 4 cars 25 × 4 + 40 = 140,
// and a lap race over 12000 units 12000 / 60 + 90 = 290. A race that needs longer is cut off and
// ends up without an outcome.
float raceSeconds(const tr::LevelInfo& info, int gameType) {
    if (gameType == tr::toCode(tr::GameType::HP))
        return CHASE_SECONDS_PER_TARGET *
                   static_cast<float>(std::clamp(info.policeModeTotalOpponents, 1, 5)) +
               TARGET_GAME_SPARE_SECONDS;
    if (gameType == tr::toCode(tr::GameType::SmashAndCrash))
        return SMASH_SECONDS_PER_CAR * static_cast<float>(std::max(info.smashCount, 1)) +
               TARGET_GAME_SPARE_SECONDS;
    return raceDistance(info, gameType) / LAP_RACE_UNITS_PER_SECOND + LAP_RACE_SPARE_SECONDS;
}

// The expert without nitro gets the same skill as the expert; `race` adds the separate nitro
// switch that tells them apart.
const char* skillFlag(Rider r) {
    if (r == Rider::Novice) return tr::riderSkillName(tr::RiderSkill::Novice);
    if (r == Rider::Club) return tr::riderSkillName(tr::RiderSkill::Club);
    return tr::riderSkillName(tr::RiderSkill::Expert);
}

// Starts the game and blocks until it ends. It returns the exit status, or -1 when the game could
// not be started, could not be waited for or was ended by a signal. Waiting on its own pid keeps
// one worker from collecting another worker's game.
int runGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers lead into `args`, which has to stay unchanged until the spawn. The cast is
    // there because the call takes non-const strings, and the list has to end in a null pointer.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the game's standard output and errors to nowhere, so that games running side by side
    // do not write over the runner's own messages.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // `argv[0]` is used as a path as it stands; there is no search through PATH.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A missing file gives an empty string, which `readTelemetry` then reports as empty telemetry.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs one job from start to finish in a folder of its own. `result` is meant to be used only when
// this returns true; otherwise `error` holds the reason.
bool race(const Settings& s, const fs::path& work, const Job& job, ladder::RaceResult& result,
          std::string& error) {
    const tr::LevelInfo* info = tr::LevelData::get().level(job.level);
    if (!info) {
        error = "level " + std::to_string(job.level) + " is not in the level data";
        return false;
    }
    // For example `g1-l10-b3-r1-s2` for the club rider. Store, log and telemetry all go in here,
    // so no race sees the progress saved by another.
    const fs::path dir =
        work / ("g" + std::to_string(job.gameType) + "-l" + std::to_string(job.level) + "-b" +
                std::to_string(job.bike) + "-r" + std::to_string(static_cast<int>(job.rider)) +
                "-s" + std::to_string(job.seed));
    fs::create_directories(dir);
    std::vector<std::string> args{
        s.game,
        "--headless",
        "--scene",
        "GamePlay",
        "--set",
        "GameType=" + std::to_string(job.gameType),
        "--set",
        "SelectedLevel=" + std::to_string(job.level),
        "--set",
        "SelectedCar=" + std::to_string(job.bike),
        "--autopilot",
        "--autopilot-skill",
        skillFlag(job.rider),
        "--seed",
        std::to_string(job.seed),
        "--seconds",
        std::to_string(static_cast<int>(raceSeconds(*info, job.gameType))),
        "--ads",
        "off",
        "--store",
        (dir / "store.db").string(),
        "--log",
        (dir / "log.txt").string(),
        "--telemetry",
        (dir / "telemetry.csv").string(),
        "--telemetry-every",
        std::to_string(TELEMETRY_EVERY)};
    // A bike not owned would race as the first one.
    if (job.bike != ladder::FIRST_BIKE) {
        args.push_back("--set");
        args.push_back("VehicleStatus" + std::to_string(job.bike) + "=1");
    }
    if (job.rider == Rider::ExpertNoNitro) {
        args.push_back("--autopilot-nitro");
        args.push_back("off");
    }
    const int rc = runGame(args);
    // `readTelemetry` adds to the result it is given and reads its game type, so the reset and
    // these fields have to come before the call.
    result = ladder::RaceResult{};
    result.gameType = job.gameType;
    result.level = job.level;
    result.bike = job.bike;
    result.rider = job.rider;
    result.seed = job.seed;
    const bool ok =
        rc == 0 && ladder::readTelemetry(readAll(dir / "telemetry.csv"),
                                         raceDistance(*info, job.gameType), result, error);
    // The telemetry is not read after a failed exit, so this is the only message such a race gets.
    if (rc != 0) error = "the game exited with status " + std::to_string(rc);
    // With an error code, a folder that cannot be removed does not throw out of the worker thread,
    // which would end the whole program.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok;
}

// Races the jobs on `jobs` workers; false when a race could not be read.
bool raceAll(const Settings& s, const fs::path& work, const std::vector<Job>& jobs,
             ladder::Ladder& into) {
    // The workers share this counter, and each `next++` hands an index to exactly one of them. A
    // worker stops when its index is past the end, so long races hold up only the worker running
    // them.
    std::atomic<size_t> next{0};
    std::mutex lock;
    bool ok = true;
    std::vector<std::thread> workers;
    for (int w = 0; w < s.jobs; ++w) {
        workers.emplace_back([&] {
            for (size_t i = next++; i < jobs.size(); i = next++) {
                ladder::RaceResult r;
                std::string error;
                const bool raced = race(s, work, jobs[i], r, error);
                // Taken after the race, so the games run in parallel and only the bookkeeping
                // waits. It guards the ladder, `ok` and the error output.
                std::lock_guard<std::mutex> g(lock);
                if (!raced) {
                    std::cerr << "level ladder: game type " << jobs[i].gameType << " level "
                              << jobs[i].level << " seed " << jobs[i].seed << ": " << error << "\n";
                    ok = false;
                    // One failed race is reported and left out, and the others still run.
                    continue;
                }
                into.add(r);
            }
        });
    }
    // The workers use this function's local variables by reference, so all of them have to end
    // before it returns.
    for (auto& t : workers) t.join();
    return ok;
}

// One bad item rejects the whole list, and callers take the empty result as an error: `1,,3`,
// `3x`, `0` and `31` all fail.
std::vector<int> parseList(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        if (end == item.c_str() || *end || v < 1 || v > ladder::LEVELS) return {};
        out.push_back(static_cast<int>(v));
    }
    return out;
}

// A plain function because `boardFlow` takes a function pointer. A bike missing from the catalogue
// costs 0, which the flow would buy at once.
int bikePrice(int bike) {
    const tr::BikeModel* m = tr::bikeModel(bike);
    return m ? m->price : 0;
}

// An option without its value falls through to the last branch and is refused like an unknown one.
bool parseArgs(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--game" && hasValue) {
            s.game = argv[++i];
        } else if (a == "--out" && hasValue) {
            s.out = argv[++i];
        } else if (a == "--jobs" && hasValue) {
            // `atoi` gives 0 for text that is no number, so the test below catches that as well as
            // 0 and negative counts.
            s.jobs = std::atoi(argv[++i]);
            if (s.jobs < 1) return false;
        } else if (a == "--seeds" && hasValue) {
            s.seeds = std::atoi(argv[++i]);
            if (s.seeds < 1) return false;
        } else if (a == "--levels" && hasValue) {
            s.levels = parseList(argv[++i]);
            if (s.levels.empty()) return false;
        } else if (a == "--game-types" && hasValue) {
            s.gameTypes = parseList(argv[++i]);
            // `parseList` allows numbers up to the level count, so game types need this tighter
            // limit.
            if (s.gameTypes.empty() ||
                *std::max_element(s.gameTypes.begin(), s.gameTypes.end()) > ladder::GAME_TYPES)
                return false;
        } else {
            return false;
        }
    }
    return !s.game.empty();
}

// Expects `s.levels` already filled in; an empty list would be written as no levels instead of
// every level.
std::string header(const Settings& s) {
    std::string levels = "every level";
    if (static_cast<int>(s.levels.size()) != ladder::LEVELS) {
        levels = "levels";
        for (size_t i = 0; i < s.levels.size(); ++i)
            levels += (i ? ", " : " ") + std::to_string(s.levels[i]);
    }
    return "# Level ladder\n\n"
           "Written by `scripts/level_ladder.sh` (`throttle_ladder`) from build " +
           std::string(tr::buildId()) + ": " + levels +
           " of the four game types raced headless by the computer rider (`--autopilot-skill "
           "novice|club|expert`, and the expert with `--autopilot-nitro off` in the lap race), "
           "seeds 1 to " +
           std::to_string(s.seeds) +
           ", on the first bike and on the bike the club rider has bought by then along the "
           "level board.\n\n"
           "A lap-race cell reads: finishes of the seeds (runs out of fuel as \"dry\") · median "
           "position (a race not finished counts as 16th) · median position changes · median share "
           "of the race ridden before first "
           "taking the lead · median fuel left · median coins the board adds · \"low\" when "
           "\"ENERGY LOW!\" showed in a seed. A target-game cell: wins · median seconds left · "
           "median coins.\n\n"
           "The board flow opens the game types as the main menu does, counts every level passed "
           "at the first go, and takes the club rider's median coins of a race for what it "
           "earns there.\n";
}

}  // namespace

// Races in two passes, because the bikes for the second depend on the coins of the first. Returns
// 2 for bad arguments, bad level data, an unwritable report or a race that could not be read, 1
// for a missed target, and 0 otherwise.
int main(int argc, char** argv) {
    Settings s;
    if (!parseArgs(argc, argv, s)) {
        std::cerr << "usage: throttle_ladder --game PATH [--out PATH] [--jobs N] [--seeds N] "
                     "[--levels 1,10,20] [--game-types 1,2]\n";
        return 2;
    }
    if (s.levels.empty())
        for (int l = 1; l <= ladder::LEVELS; ++l) s.levels.push_back(l);
    // `hardware_concurrency` may return 0 when it does not know, and the clamp turns that into one
    // worker.
    if (s.jobs == 0)
        s.jobs = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MAX_JOBS);
    if (!tr::LevelData::get().errors().empty()) {
        for (const auto& e : tr::LevelData::get().errors()) std::cerr << e << "\n";
        return 2;
    }
    std::error_code ec;
    // The process id keeps the folders of two runs on one machine apart.
    const fs::path work = fs::temp_directory_path(ec) /
                          ("throttle-ladder-" + std::to_string(static_cast<long>(getpid())));
    fs::create_directories(work, ec);

    // First every rider on the first bike, and the club rider on each bike of the board path,
    // which fixes the board flow; then the others on the bikes the flow gives them.
    std::vector<Job> jobs;
    // Per seed, lap-race level 1 gives 5 races: three riders, bike 3 and the expert without nitro.
    // From level 13 on it is 7, as bikes 5 and 8 have joined.
    for (int gt : s.gameTypes)
        for (int level : s.levels)
            for (int seed = 1; seed <= s.seeds; ++seed) {
                for (Rider r : {Rider::Novice, Rider::Club, Rider::Expert})
                    jobs.push_back({gt, level, ladder::FIRST_BIKE, r, seed});
                // A bike of the path is raced from a few levels before the club rider could
                // have it, which is all the board flow reads.
                for (int bike : ladder::boardBikePath())
                    if (level >= ladder::earliestBoardLevel(bike))
                        jobs.push_back({gt, level, bike, Rider::Club, seed});
                if (gt == tr::toCode(tr::GameType::Rally))
                    jobs.push_back({gt, level, ladder::FIRST_BIKE, Rider::ExpertNoNitro, seed});
            }
    ladder::Ladder results;
    bool ok = raceAll(s, work, jobs, results);
    // Read from the club results alone. The second pass adds only novice and expert races, so the
    // flow stays true for the finished ladder.
    const ladder::BoardFlow flow = ladder::boardFlow(results, bikePrice);
    jobs.clear();
    for (int gt : s.gameTypes)
        for (int level : s.levels) {
            const int bike = flow.bikeFor(gt, level);
            // These levels were raced on the first bike already, and a second helping would count
            // each seed twice in its cell.
            if (bike == ladder::FIRST_BIKE) continue;
            for (int seed = 1; seed <= s.seeds; ++seed)
                for (Rider r : {Rider::Novice, Rider::Expert})
                    jobs.push_back({gt, level, bike, r, seed});
        }
    // `raceAll` stands on the left so that the second pass runs even when the first had a failure.
    ok = raceAll(s, work, jobs, results) && ok;
    fs::remove_all(work, ec);

    const auto targets = ladder::checkTargets(results, flow);
    std::ofstream out(s.out, std::ios::binary);
    out << ladder::report(results, flow, targets, header(s));
    if (!out) {
        std::cerr << "level ladder: cannot write " << s.out << "\n";
        return 2;
    }
    int failed = 0;
    for (const auto& t : targets) {
        // A target that lacked its levels does not fail the run, whatever its `met` says.
        if (!t.checked || t.met) continue;
        std::cout << "FAILED: " << t.name << " (" << t.detail << ")\n";
        ++failed;
    }
    std::cout << "wrote " << s.out << ": " << (targets.size() - static_cast<size_t>(failed))
              << " of " << targets.size() << " targets met or not checked\n";
    // An unread race outranks a missed target, since the figures then rest on fewer seeds than
    // asked for. The report has been written by this point.
    if (!ok) return 2;
    return failed ? 1 : 0;
}
