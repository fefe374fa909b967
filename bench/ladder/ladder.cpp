/*
 * Turns the telemetry of single races into difficulty figures and a markdown report.
 * `readTelemetry` fills one `RaceResult`, `Ladder::add` files it under game type, level, rider and
 * bike, and `figuresOf` boils a cell down to counts and medians when asked. `boardFlow` then plays
 * the club rider through the level boards on those medians, so the first-pass club results have to
 * be in the ladder before it runs. `checkTargets` and `report` only read the ladder and the flow,
 * and a cell nobody raced reads as zero runs rather than as an error.
 */
#include "ladder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "menus/gui_events.h"
#include "progress/progress_keys.h"
#include "results/race_score.h"

namespace ladder {
namespace {

// The game types are kept as plain ints because the telemetry results, the ladder's keys and the
// flow's maps all carry ints. They also serve as case labels in `gameTypeName`, so they have to
// stay compile-time constants.
constexpr int LAP_RACE = tr::toCode(tr::GameType::Rally);
constexpr int KNOCK_OUT = tr::toCode(tr::GameType::KnockOut);
constexpr int POLICE_CHASE = tr::toCode(tr::GameType::HP);
constexpr int SMASH = tr::toCode(tr::GameType::SmashAndCrash);
constexpr float FUEL_WARNING_AT = 30;  // the race's "ENERGY LOW!" threshold
// The place a lap race or knock-out counts as when the rider did not finish. It pulls the median
// hard: places 2 and 3 with three seeds unfinished sort to 2, 3, 16, 16, 16, and the median is 16.
constexpr float LAST_PLACE = 16;

// ---- the targets' figures ----
constexpr float EXPERT_PODIUM_SHARE = 0.8f;  // 4 of 5 seeds
// Compared with the median of `leadShare`, which stays 1 in a race never led, so never leading
// counts as leading late.
constexpr float FIRST_LEAD_SHARE = 0.2f;     // of the race distance
constexpr float FIRST_LEAD_FROM_LEVEL = 2;
constexpr float MIN_POSITION_CHANGES = 5;
constexpr int NITRO_NEEDED_FROM_LEVEL = 20;
// Of 5 runs, 0.6 × 5 = 3 have to miss the podium; a run that did not finish is a miss too.
constexpr float NO_NITRO_MISS_SHARE = 0.6f;  // 3 of 5 seeds off the podium
constexpr int NOVICE_PODIUM_TO_LEVEL = 3;
constexpr int NOVICE_OFF_PODIUM_FROM_LEVEL = 15;
constexpr int NOVICE_FUEL_OUT_FROM_LEVEL = 20;
// Has to divide `LEVELS` evenly: 30 levels make 6 blocks of 5. Otherwise the last block would take
// in levels past the end, whose median position reads as 0.
constexpr int LADDER_BLOCK = 5;
constexpr int NOVICE_TIME_UP_FROM_LEVEL = 10;
constexpr int NOVICE_TIME_UP_LEVELS = 2;
constexpr int FUEL_WARNING_FROM_LEVEL = 20;
// Counts pairs of game type and level, so level 25 warned in both the lap race and the knock-out
// makes two.
constexpr int FUEL_WARNING_LEVELS = 3;
// Allowed on either side of the wanted level: a bike wanted at level 15 passes from 13 to 17.
constexpr int BIKE_LEVEL_SLACK = 2;
constexpr float BOUGHT_BIKE_GAIN = 1;  // places

// Maps a bike to the lap-race level by which it is meant to be bought. The keys have to match
// `boardBikePath()`, since the flow buys no other bike and one missing from the path would read as
// never bought.
const std::map<int, int>& wantedBikeLevels() {
    static const std::map<int, int> levels{{3, 6}, {5, 15}, {8, 25}};
    return levels;
}

// Splits one line in a single pass, with `quoted` telling whether a comma is text or a separator.
// The line `a,"b,""c""",` gives the three fields `a`, `b,"c"` and an empty one. The result has at
// least one field, even for an empty line.
std::vector<std::string> splitCsv(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one, or `""` inside a quoted
            // field would end it. The extra `++i` skips the second quote of the pair.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                out.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Takes its own copy because it sorts. An even count averages the middle two, so 2, 3, 5, 9 gives
// 4 and a median place can be a half. An empty list gives 0.
float median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5f;
}

// These two game types end in a win or a loss instead of a place, so a win stands in for both
// finishing and the podium, and fuel warnings are not counted in them.
bool isTargetGame(int gameType) {
    return gameType == POLICE_CHASE || gameType == SMASH;
}

// The format has to hold exactly one conversion for a double. Text beyond 63 characters is cut off
// by `snprintf`.
std::string fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string levelList(const std::vector<int>& levels) {
    std::string s;
    for (int l : levels) s += (s.empty() ? "" : ", ") + std::to_string(l);
    return s;
}

// A target over levels: met when no level fails; the detail lists the failures.
Target overLevels(const std::string& name, const std::vector<int>& levels,
                  const std::vector<int>& failed, const std::string& what) {
    // The order is name, checked, met, detail. With no levels at all, `failed` is empty too and
    // `met` comes out true, so `checked` has to be read before `met`.
    Target t{name, !levels.empty(), failed.empty(), ""};
    if (!t.checked)
        t.detail = "no level of it was raced";
    else if (failed.empty())
        t.detail = "met on levels " + levelList(levels);
    else
        t.detail = what + ": levels " + levelList(failed);
    return t;
}

// `levels()` lists each level once, so a count of `LEVELS` means the whole board as long as levels
// run from 1 to `LEVELS`. A level counts whichever rider or bike raced it.
bool hasAllLevels(const Ladder& ladder, int gameType) {
    return static_cast<int>(ladder.levels(gameType).size()) == LEVELS;
}

// How many levels before the wanted one a bike is already raced. A larger lead costs more races in
// the first pass; with too small a lead the flow could reach a bike on a level without results and
// fall back to the first bike's coins.
constexpr int BOARD_LEVEL_LEAD = 12;
// Lap-race levels beyond level 1 open before the smash opens, and smash levels before the
// police chase does.
constexpr int LEVELS_TO_OPEN_NEXT_GAME = tr::GUIEvents::DEFAULT_LEVELS_TO_UNLOCK;
// The order decides the flow's outcome: coins from a round's lap race can buy the bike ridden in
// the same round's knock-out. The report's board table has its column titles written out in this
// order as well.
constexpr int BOARD_ORDER[] = {LAP_RACE, KNOCK_OUT, SMASH, POLICE_CHASE};

}  // namespace

// Bike 3 is wanted at level 6, and 6 - 12 is below the board, so it starts at 1; bike 5 starts at
// 15 - 12 = 3 and bike 8 at 25 - 12 = 13. A bike without a wanted level starts at 1.
int earliestBoardLevel(int bike) {
    const auto it = wantedBikeLevels().find(bike);
    return it == wantedBikeLevels().end() ? 1 : std::max(1, it->second - BOARD_LEVEL_LEAD);
}

const char* riderName(Rider r) {
    switch (r) {
        case Rider::Novice:
            return "novice";
        case Rider::Club:
            return "club";
        case Rider::ExpertNoNitro:
            return "expert, no nitro";
        case Rider::Expert:
            break;
    }
    return "expert";
}

// In the target games only a win counts, so time up, running out of fuel and a race cut off with
// `reached` at 0 are all unfinished.
bool RaceResult::finished() const {
    return reached == tr::toCode(tr::Outcome::Finished) ||
           reached == tr::toCode(tr::Outcome::TargetWon);
}

// A lap race needs both the finish and the place: a rider lying second when the fuel runs out is
// not on the podium.
bool RaceResult::podium() const {
    if (isTargetGame(gameType)) return reached == tr::toCode(tr::Outcome::TargetWon);
    return reached == tr::toCode(tr::Outcome::Finished) && position <= tr::PODIUM_LAST;
}

// Needs `out` freshly made with `gameType` already set, because position changes are added to what
// is there, a fuel warning is never cleared, and the game type picks the rules. It walks the rows
// until the first one with an outcome, scores the race from that row and ignores the rest.
bool readTelemetry(const std::string& csv, float raceDistance, RaceResult& out,
                   std::string& error) {
    std::istringstream in(csv);
    std::string line;
    if (!std::getline(in, line)) {
        error = "the telemetry is empty";
        return false;
    }
    // Columns are found by name, so their order in the file is free and extra ones do no harm.
    std::map<std::string, size_t> col;
    const auto names = splitCsv(line);
    for (size_t i = 0; i < names.size(); ++i) col[names[i]] = i;
    // This check has to come before any row is read: `col[name]` in the lambda below would add a
    // missing name with index 0 and silently read the first column instead.
    for (const char* need :
         {"raceStatus", "gameTime", "distance", "rank", "reached", "fuel", "coins", "destroyed"}) {
        if (!col.count(need)) {
            error = std::string("the telemetry has no column \"") + need + "\"";
            return false;
        }
    }
    // 0 stands for no running row yet, so the first rank seen is not counted as a change.
    int lastRank = 0;
    bool led = false;
    bool any = false;
    while (std::getline(in, line)) {
        const auto f = splitCsv(line);
        // Drops a row with fewer fields than the heading, such as one cut short at the end of the
        // file, which also keeps the field lookups below in range.
        if (f.size() < names.size()) continue;
        auto num = [&](const char* name) { return std::strtod(f[col[name]].c_str(), nullptr); };
        any = true;
        const int status = static_cast<int>(num("raceStatus"));
        const int rank = static_cast<int>(num("rank"));
        // These figures are overwritten on each row, so a race that never gets an outcome still
        // ends with the values of its last complete row.
        out.reached = static_cast<int>(num("reached"));
        out.position = rank;
        out.fuelLeft = static_cast<float>(num("fuel"));
        out.timeLeft = static_cast<float>(num("gameTime"));
        out.destroyed = static_cast<int>(num("destroyed"));
        const int coinsCollected = static_cast<int>(num("coins"));
        // Ranks outside the running race are left out of the count. Ranks 16, 14, 14, 12 on
        // successive running rows make 2 changes, since a jump of several places between two rows
        // counts once.
        if (status == tr::toCode(tr::RaceStatus::Running) &&
            out.reached == tr::toCode(tr::Outcome::Racing)) {
            if (lastRank != 0 && rank != lastRank) out.positionChanges += 1;
            lastRank = rank;
            // Only the first row in the lead sets the share: leading first at 30000 of 120000
            // gives 0.25. A race never led keeps the default of 1.
            if (!led && rank == 1) {
                led = true;
                const float d = static_cast<float>(num("distance"));
                out.leadShare = raceDistance > 0 ? std::clamp(d / raceDistance, 0.0f, 1.0f) : 0;
            }
            if (!isTargetGame(out.gameType) && out.fuelLeft <= FUEL_WARNING_AT)
                out.fuelWarning = true;
        }
        if (out.reached == tr::toCode(tr::Outcome::Racing)) continue;
        tr::RaceFigures race;
        race.gameType = tr::toGameType(out.gameType);
        race.reached = static_cast<tr::Outcome>(out.reached);
        // `out.position` keeps the rank as read, while the scoring is given at least 1 in case the
        // row says 0.
        race.position = std::max(rank, 1);
        race.coinsCollected = coinsCollected;
        race.fuel = out.fuelLeft;
        // Time left is passed on for the target games only; a lap race or knock-out is scored with
        // 0.
        race.gameTime = isTargetGame(out.gameType) ? out.timeLeft : 0;
        // The telemetry has one column for both takedowns and smashed cars, so it fills both
        // fields and the game type goes along with them.
        race.takenDown = out.destroyed;
        race.destroyed = out.destroyed;
        // Reached only from a row with an outcome, so a race that ran out of clock keeps its 0
        // coins and lowers the median of its cell.
        out.coins = tr::scoreRace(race).total();
        return true;
    }
    // A heading followed only by short rows counts as no rows too.
    if (!any) {
        error = "the telemetry has no rows";
        return false;
    }
    return true;  // the clock ran out first: reached stays 0
}

// With no runs all figures stay 0. A median position of 0 therefore means not raced, not a place
// ahead of first, which is why position comparisons ask `Ladder::has` beforehand.
LevelFigures figuresOf(const std::vector<RaceResult>& runs) {
    LevelFigures f;
    std::vector<float> pos, changes, lead, fuel, time, coins;
    for (const RaceResult& r : runs) {
        f.runs += 1;
        f.finishes += r.finished() ? 1 : 0;
        f.podiums += r.podium() ? 1 : 0;
        f.outOfFuel += r.reached == tr::toCode(tr::Outcome::OutOfFuel) ? 1 : 0;
        f.timeUps += r.reached == tr::toCode(tr::Outcome::TimeUp) ? 1 : 0;
        f.fuelWarnings += r.fuelWarning ? 1 : 0;
        // A race not finished counts as last.
        pos.push_back(r.finished() || isTargetGame(r.gameType) ? static_cast<float>(r.position)
                                                               : LAST_PLACE);
        changes.push_back(static_cast<float>(r.positionChanges));
        lead.push_back(r.leadShare);
        fuel.push_back(r.fuelLeft);
        time.push_back(r.timeLeft);
        coins.push_back(static_cast<float>(r.coins));
    }
    // Each median is taken on its own, so the figures of one level may come from different seeds.
    f.medianPosition = median(pos);
    f.medianChanges = median(changes);
    f.medianLeadShare = median(lead);
    f.medianFuel = median(fuel);
    f.medianTimeLeft = median(time);
    f.medianCoins = median(coins);
    return f;
}

// Adds to the cell without looking at the seed, so racing the same job twice would weigh it
// double. There is no locking here; callers on several threads have to hold their own.
void Ladder::add(const RaceResult& r) {
    cells_[{r.gameType, r.level, static_cast<int>(r.rider), r.bike}].push_back(r);
}

// Looks up with `find` because indexing would create an empty cell, and `levels()` would then list
// a level nobody raced. The shared empty vector lets a missing cell be returned by reference too.
const std::vector<RaceResult>& Ladder::runs(int gameType, int level, Rider rider, int bike) const {
    static const std::vector<RaceResult> none;
    const auto it = cells_.find({gameType, level, static_cast<int>(rider), bike});
    return it == cells_.end() ? none : it->second;
}

bool Ladder::has(int gameType, int level, Rider rider, int bike) const {
    return !runs(gameType, level, rider, bike).empty();
}

LevelFigures Ladder::figures(int gameType, int level, Rider rider, int bike) const {
    return figuresOf(runs(gameType, level, rider, bike));
}

// One level has a cell for each rider and bike that raced it, hence the search before adding it to
// the list.
std::vector<int> Ladder::levels(int gameType) const {
    std::vector<int> out;
    for (const auto& [key, runs] : cells_) {
        if (std::get<0>(key) != gameType) continue;
        const int level = std::get<1>(key);
        if (std::find(out.begin(), out.end(), level) == out.end()) out.push_back(level);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Level 0 also gives the first bike, which `checkTargets` relies on when it asks for the level
// before a bike's first one.
int BoardFlow::bikeFor(int gameType, int level) const {
    const auto it = bikeOn.find({gameType, level});
    return it == bikeOn.end() ? FIRST_BIKE : it->second;
}

// Plays the boards round by round, feeding each race's median coins back into the balance that
// buys the next bike. With 5 levels to unlock, lap-race level 5 in round 5 opens smash in that
// same round, smash level 5 in round 9 opens the police chase, and the last chase level falls in
// round 38.
BoardFlow boardFlow(const Ladder& ladder, int (*price)(int bike)) {
    BoardFlow flow;
    std::map<int, int> next;  // the next level of each game type
    for (int gt : BOARD_ORDER) next[gt] = 1;
    // Level n + 1 opens with a podium on level n.
    auto open = [&](int gt) {
        if (gt == SMASH) return next[LAP_RACE] > LEVELS_TO_OPEN_NEXT_GAME;
        if (gt == POLICE_CHASE) return next[SMASH] > LEVELS_TO_OPEN_NEXT_GAME;
        return true;
    };
    // The bike bought last is ridden in all game types from then on, and the flow never goes back
    // to an older one.
    int bike = FIRST_BIKE;
    size_t nextBike = 0;
    int balance = 0;
    const auto& path = boardBikePath();
    for (int round = 1;; ++round) {
        bool rode = false;
        for (int gt : BOARD_ORDER) {
            if (!open(gt) || next[gt] > LEVELS) continue;
            rode = true;
            // Moved on before the race is looked at, so a level counts as passed whatever the
            // results say, and `open` sees the new value for the game types later in the same
            // round.
            const int level = next[gt]++;
            // A loop, because one balance can cover two bikes: with 5000 coins and prices of 1200
            // and 3000 it buys both, keeps 800 and rides the second. The path is bought strictly
            // in order, so a dear bike holds back those behind it, and a price of 0 is paid at
            // once.
            while (nextBike < path.size() && balance >= price(path[nextBike])) {
                balance -= price(path[nextBike]);
                bike = path[nextBike++];
            }
            flow.bikeOn[{gt, level}] = bike;
            // Only the lap race is noted, as the wanted levels are lap-race levels. A bike passed
            // over by a double purchase never gets an entry.
            if (gt == LAP_RACE && bike != FIRST_BIKE && !flow.firstLevelOn.count(bike))
                flow.firstLevelOn[bike] = level;
            // Without club results on the owned bike, the first bike's coins stand in; without
            // those either, the race earns nothing. The bike recorded for the level is still the
            // owned one.
            const int ridden = ladder.has(gt, level, Rider::Club, bike) ? bike : FIRST_BIKE;
            if (ladder.has(gt, level, Rider::Club, ridden))
                balance += static_cast<int>(
                    std::lround(ladder.figures(gt, level, Rider::Club, ridden).medianCoins));
            flow.races.push_back({round, gt, level, bike, balance});
        }
        // Ends once no game type had a level left to ride. Each earlier round used up at least one
        // level, so the loop cannot run on.
        if (!rode) break;
    }
    return flow;
}

// Each block gathers the levels a target applies to and those that miss it, then adds one `Target`
// for the report. Levels without the rider in question are mostly left out through `has`, so a
// partial run is judged on what it raced.
std::vector<Target> checkTargets(const Ladder& ladder, const BoardFlow& flow) {
    std::vector<Target> out;
    // Nothing impossible.
    for (int gt : {LAP_RACE, KNOCK_OUT}) {
        std::vector<int> levels, failed;
        for (int l : ladder.levels(gt)) {
            if (!ladder.has(gt, l, Rider::Expert, FIRST_BIKE)) continue;
            levels.push_back(l);
            const LevelFigures f = ladder.figures(gt, l, Rider::Expert, FIRST_BIKE);
            // One unfinished seed fails the level. Of 5 runs, 4 podiums pass because 4 is not
            // below 0.8 × 5; of 3 runs all have to reach it, since 2 is below 2.4.
            if (f.finishes < f.runs ||
                static_cast<float>(f.podiums) < EXPERT_PODIUM_SHARE * static_cast<float>(f.runs))
                failed.push_back(l);
        }
        out.push_back(overLevels(std::string(gt == LAP_RACE ? "Lap race" : "Knock-out") +
                                     ": the expert on the first bike finishes every level and "
                                     "reaches the podium in 4 of 5 seeds",
                                 levels, failed, "a seed unfinished or off the podium"));
    }
    for (int gt : {POLICE_CHASE, SMASH}) {
        std::vector<int> levels, failed;
        for (int l : ladder.levels(gt)) {
            if (!ladder.has(gt, l, Rider::Expert, FIRST_BIKE)) continue;
            levels.push_back(l);
            const LevelFigures f = ladder.figures(gt, l, Rider::Expert, FIRST_BIKE);
            // Finishing means winning in these games, so a single lost seed is enough to fail the
            // level.
            if (f.finishes < f.runs) failed.push_back(l);
        }
        out.push_back(overLevels(std::string(gt == POLICE_CHASE ? "Police chase" : "Smash") +
                                     ": the expert on the first bike wins every level",
                                 levels, failed, "a seed lost"));
    }
    // Nothing trivial.
    {
        // The no-nitro target keeps its own list of levels, because another rider races it and it
        // starts later on the board.
        std::vector<int> levels, lateLead, changes, noNitroLevels, noNitroPodium;
        for (int l : ladder.levels(LAP_RACE)) {
            if (l >= FIRST_LEAD_FROM_LEVEL && ladder.has(LAP_RACE, l, Rider::Expert, FIRST_BIKE)) {
                levels.push_back(l);
                const LevelFigures f = ladder.figures(LAP_RACE, l, Rider::Expert, FIRST_BIKE);
                // Both tests are strict, so a median of exactly 20 % or exactly 5 changes still
                // meets the target.
                if (f.medianLeadShare < FIRST_LEAD_SHARE) lateLead.push_back(l);
                if (f.medianChanges < MIN_POSITION_CHANGES) changes.push_back(l);
            }
            if (l >= NITRO_NEEDED_FROM_LEVEL &&
                ladder.has(LAP_RACE, l, Rider::ExpertNoNitro, FIRST_BIKE)) {
                noNitroLevels.push_back(l);
                const LevelFigures f =
                    ladder.figures(LAP_RACE, l, Rider::ExpertNoNitro, FIRST_BIKE);
                const float misses = static_cast<float>(f.runs - f.podiums);
                // With 5 runs, 2 podiums leave 3 misses and pass; 3 podiums leave 2 misses and
                // fail.
                if (misses < NO_NITRO_MISS_SHARE * static_cast<float>(f.runs))
                    noNitroPodium.push_back(l);
            }
        }
        out.push_back(overLevels(
            "Lap race from level 2: the expert first takes the lead after 20 % of the race", levels,
            lateLead, "leads too early (median)"));
        out.push_back(overLevels(
            "Lap race from level 2: the expert's position changes at least 5 times a race", levels,
            changes, "fewer changes (median)"));
        out.push_back(
            overLevels("Lap race from level 20: without nitro the expert misses the "
                       "podium in 3 of 5 seeds",
                       noNitroLevels, noNitroPodium, "reaches the podium without nitro"));
    }
    // A ladder for the novice.
    {
        std::vector<int> early, earlyFailed, late, lateFailed, fuelLevels, fuelFailed;
        for (int l : ladder.levels(LAP_RACE)) {
            if (!ladder.has(LAP_RACE, l, Rider::Novice, FIRST_BIKE)) continue;
            const LevelFigures f = ladder.figures(LAP_RACE, l, Rider::Novice, FIRST_BIKE);
            // The ranges overlap, so these are separate tests: level 2 counts for the podium and
            // for fuel, level 16 for being off the podium and for fuel.
            if (l <= NOVICE_PODIUM_TO_LEVEL) {
                early.push_back(l);
                // Besides the median place, more than half of the seeds have to finish: 3 of 5 is
                // enough, 2 of 4 is not.
                if (f.medianPosition > tr::PODIUM_LAST || f.finishes * 2 <= f.runs)
                    earlyFailed.push_back(l);
            }
            if (l >= NOVICE_OFF_PODIUM_FROM_LEVEL) {
                late.push_back(l);
                // Fails only when the median and most of the seeds both say podium, so exactly
                // half of the seeds on it does not fail the level.
                if (f.medianPosition <= tr::PODIUM_LAST && f.podiums * 2 > f.runs)
                    lateFailed.push_back(l);
            }
            if (l < NOVICE_FUEL_OUT_FROM_LEVEL) {
                fuelLevels.push_back(l);
                if (f.outOfFuel > 0) fuelFailed.push_back(l);
            }
        }
        out.push_back(overLevels("Lap race levels 1-3: the novice reaches the podium", early,
                                 earlyFailed, "off the podium (median)"));
        out.push_back(overLevels("Lap race from level 15: the novice is off the podium", late,
                                 lateFailed, "on the podium (median)"));
        out.push_back(overLevels("Lap race before level 20: the novice never runs out of fuel",
                                 fuelLevels, fuelFailed, "out of fuel"));
        Target steady{
            "Lap race: the novice's median position worsens steadily (no block of 5 "
            "levels better than the one before)",
            hasAllLevels(ladder, LAP_RACE), true, ""};
        if (steady.checked) {
            // Holds the mean of the block before. The first block has none and is not compared.
            float before = 0;
            for (int first = 1; first <= LEVELS; first += LADDER_BLOCK) {
                float sum = 0;
                for (int l = first; l < first + LADDER_BLOCK; ++l)
                    sum += ladder.figures(LAP_RACE, l, Rider::Novice, FIRST_BIKE).medianPosition;
                const float mean = sum / LADDER_BLOCK;
                steady.detail += (steady.detail.empty() ? "" : ", ") + std::to_string(first) + "-" +
                                 std::to_string(first + LADDER_BLOCK - 1) + ": " +
                                 fmt("%.1f", mean);
                // A higher number is a worse place, so a mean that drops breaks the climb: 2.4,
                // 3.0, 2.8 fails at the third block, while equal means pass. The unrounded means
                // are compared, so two blocks printed alike can still differ.
                if (first > 1 && mean < before) steady.met = false;
                before = mean;
            }
            steady.detail = "block means " + steady.detail;
        } else {
            steady.detail = "needs all 30 levels";
        }
        out.push_back(steady);
        for (int gt : {POLICE_CHASE, SMASH}) {
            Target t{std::string(gt == POLICE_CHASE ? "Police chase" : "Smash") +
                         ": the novice loses some levels from 10 on by time",
                     hasAllLevels(ladder, gt), false, ""};
            std::vector<int> lost;
            for (int l : ladder.levels(gt)) {
                const LevelFigures f = ladder.figures(gt, l, Rider::Novice, FIRST_BIKE);
                // Needs more than half of the seeds lost by time, such as 3 of 5. A level the
                // novice did not race has 0 runs, and 0 > 0 keeps it out.
                if (l >= NOVICE_TIME_UP_FROM_LEVEL && f.timeUps * 2 > f.runs) lost.push_back(l);
            }
            t.met = static_cast<int>(lost.size()) >= NOVICE_TIME_UP_LEVELS;
            t.detail = t.checked ? "lost by time (most seeds): levels " +
                                       (lost.empty() ? std::string("none") : levelList(lost))
                                 : "needs all 30 levels";
            out.push_back(t);
        }
    }
    // Coins that matter.
    {
        Target when{
            "Board flow: the club rider buys bikes 3, 5 and 8 by about lap-race levels 6, "
            "15 and 25",
            hasAllLevels(ladder, LAP_RACE), true, ""};
        // Shares its `checked` with the target above. It starts as met and is only turned down by
        // a bike that could be compared.
        Target gain{
            "Board flow: each bought bike moves the club rider's median position up "
            "a place on the first lap-race level ridden on it",
            when.checked, true, ""};
        for (const auto& [bike, wanted] : wantedBikeLevels()) {
            const auto it = flow.firstLevelOn.find(bike);
            // 0 stands for a bike that never appeared in a lap race, which fails the first target
            // and leaves the second alone.
            const int got = it == flow.firstLevelOn.end() ? 0 : it->second;
            when.detail += (when.detail.empty() ? "" : ", ") + ("bike " + std::to_string(bike)) +
                           " from level " + (got ? std::to_string(got) : std::string("never"));
            if (!got || std::abs(got - wanted) > BIKE_LEVEL_SLACK) when.met = false;
            if (!got || got > LEVELS) continue;
            // The bike ridden one level earlier is the one replaced, which after a double purchase
            // is not the neighbour on the path.
            const int before = flow.bikeFor(LAP_RACE, got - 1);
            if (!ladder.has(LAP_RACE, got, Rider::Club, bike) ||
                !ladder.has(LAP_RACE, got, Rider::Club, before))
                continue;
            // Both medians come from the same level, so the difference is the bike's and not the
            // next level's difficulty. Going from 5th to 4th gains 1 and passes; 4.5 to 4 gains
            // only 0.5 and fails.
            const float p0 = ladder.figures(LAP_RACE, got, Rider::Club, before).medianPosition;
            const float p1 = ladder.figures(LAP_RACE, got, Rider::Club, bike).medianPosition;
            gain.detail += (gain.detail.empty() ? "" : ", ") + ("bike " + std::to_string(bike)) +
                           " on level " + std::to_string(got) + ": " + fmt("%.0f", p0) + " to " +
                           fmt("%.0f", p1);
            if (p0 - p1 < BOUGHT_BIKE_GAIN) gain.met = false;
        }
        if (!when.checked) when.detail = gain.detail = "needs all 30 levels";
        out.push_back(when);
        out.push_back(gain);
    }
    // Fuel as a tension.
    {
        // `levels` decides whether the target can be checked at all, `warned` whether it is met.
        std::vector<int> levels, warned;
        for (int gt : {LAP_RACE, KNOCK_OUT})
            for (int l : ladder.levels(gt)) {
                if (l < FUEL_WARNING_FROM_LEVEL || !ladder.has(gt, l, Rider::Expert, FIRST_BIKE))
                    continue;
                levels.push_back(l);
                if (ladder.figures(gt, l, Rider::Expert, FIRST_BIKE).fuelWarnings > 0)
                    warned.push_back(gt * 100 + l);
            }
        Target t{
            "Lap race and knock-out from level 20: the expert sees \"ENERGY LOW!\" in "
            "some races",
            !levels.empty(), false, ""};
        // A full set of lap-race levels asks for three warned entries, a shorter run for one.
        const int needed = hasAllLevels(ladder, LAP_RACE) ? FUEL_WARNING_LEVELS : 1;
        t.met = static_cast<int>(warned.size()) >= needed;
        std::string list;
        // Takes apart the number packed above: 227 is game type 2, level 27. That works as long as
        // levels stay below 100.
        for (int code : warned)
            list += (list.empty() ? "" : ", ") +
                    std::string(code / 100 == LAP_RACE ? "lap " : "KO ") +
                    std::to_string(code % 100);
        t.detail = "shown on " + (list.empty() ? std::string("no level") : list);
        out.push_back(t);
    }
    return out;
}

namespace {

// A cell reads like `4/5 (1 dry) · P3 · 6 ch · 25 % · 41 fuel · 120 c · low`. The legend in
// `header` of the runner explains the parts in this order, so the two have to change together.
// Medians are printed as whole numbers, while the targets compare the exact ones.
std::string lapCell(const LevelFigures& f) {
    if (f.runs == 0) return "";
    std::string s = std::to_string(f.finishes) + "/" + std::to_string(f.runs);
    if (f.outOfFuel) s += " (" + std::to_string(f.outOfFuel) + " dry)";
    s += " · P" + fmt("%.0f", f.medianPosition) + " · " + fmt("%.0f", f.medianChanges) + " ch · " +
         fmt("%.0f", f.medianLeadShare * 100) + " % · " + fmt("%.0f", f.medianFuel) + " fuel · " +
         fmt("%.0f", f.medianCoins) + " c";
    if (f.fuelWarnings) s += " · low";
    return s;
}

// Finishes are wins here, and the number in brackets counts only the losses by time, so the two
// need not add up to the runs.
std::string targetCell(const LevelFigures& f) {
    if (f.runs == 0) return "";
    std::string s = std::to_string(f.finishes) + "/" + std::to_string(f.runs) + " won";
    if (f.timeUps) s += " (" + std::to_string(f.timeUps) + " time up)";
    return s + " · " + fmt("%.0f", f.medianTimeLeft) + " s left · " + fmt("%.0f", f.medianCoins) +
           " c";
}

const char* gameTypeName(int gt) {
    switch (gt) {
        case LAP_RACE:
            return "Lap race";
        case KNOCK_OUT:
            return "Knock-out";
        case POLICE_CHASE:
            return "Police chase";
        default:
            return "Smash";
    }
}

}  // namespace

// Builds the whole text in memory and leaves writing it to the caller. It depends on `flow.races`
// being in the order ridden, since rounds are grouped by neighbouring entries.
std::string report(const Ladder& ladder, const BoardFlow& flow, const std::vector<Target>& targets,
                   const std::string& header) {
    std::ostringstream out;
    out << header << "\n## Targets\n\n| target | met | figures |\n|---|---|---|\n";
    for (const Target& t : targets)
        out << "| " << t.name << " | "
            << (!t.checked ? "not checked"
                : t.met    ? "yes"
                           : "**NO**")
            << " | " << t.detail << " |\n";
    // The opening levels are written out as 5 in this text, so a change of
    // `LEVELS_TO_OPEN_NEXT_GAME` needs the wording changed too.
    out << "\n## The club rider along the level boards\n\n"
        << "Round by round, the level ridden of each game type open (smash opens after lap-race "
           "level 5, the police chase after smash level 5), the bike ridden and the balance "
           "after the round. Every level counts as passed at the first go.\n\n"
           "| round | lap race | knock-out | smash | police chase | bike | balance after |\n"
           "|---|---|---|---|---|---|---|\n";
    // The outer loop has no step of its own: the inner one moves `i` past all races of the round,
    // and at least past the one that gave the round.
    for (size_t i = 0; i < flow.races.size();) {
        const int round = flow.races[i].round;
        std::map<int, int> levelOf;
        int bike = FIRST_BIKE;
        int balance = 0;
        for (; i < flow.races.size() && flow.races[i].round == round; ++i) {
            levelOf[flow.races[i].gameType] = flow.races[i].level;
            // The last race of the round wins, so a bike bought halfway through is shown for the
            // whole round.
            bike = flow.races[i].bike;
            balance = flow.races[i].balanceAfter;
        }
        out << "| " << round << " |";
        for (int gt : BOARD_ORDER)
            out << " " << (levelOf.count(gt) ? std::to_string(levelOf[gt]) : std::string("—"))
                << " |";
        out << " " << bike << " | " << balance << " |\n";
    }
    out << "\n## The club rider on each bike of the path, lap race\n\n"
        << "Median position over the seeds, on the levels each bike was raced.\n\n"
        << "| level | bike 1 |";
    for (int b : boardBikePath()) out << " bike " << b << " |";
    out << "\n|---|---|";
    for (size_t i = 0; i < boardBikePath().size(); ++i) out << "---|";
    out << "\n";
    std::vector<int> bikes{FIRST_BIKE};
    // The same bikes in the same order as the heading above, the first bike and then the path, so
    // cells line up with their titles.
    bikes.insert(bikes.end(), boardBikePath().begin(), boardBikePath().end());
    for (int l : ladder.levels(LAP_RACE)) {
        out << "| " << l << " |";
        for (int b : bikes) {
            const bool raced = ladder.has(LAP_RACE, l, Rider::Club, b);
            out << " "
                << (raced ? "P" + fmt("%.0f",
                                      ladder.figures(LAP_RACE, l, Rider::Club, b).medianPosition)
                          : std::string())
                << " |";
        }
        out << "\n";
    }
    const Rider riders[] = {Rider::Novice, Rider::Club, Rider::Expert, Rider::ExpertNoNitro};
    // Relies on the game type codes running from 1 to `GAME_TYPES` without a gap.
    for (int gt = 1; gt <= GAME_TYPES; ++gt) {
        if (ladder.levels(gt).empty()) continue;
        const bool target = isTargetGame(gt);
        for (bool board : {false, true}) {
            out << "\n## " << gameTypeName(gt)
                << (board ? ", on the club rider's board bike" : ", on the first bike") << "\n\n";
            out << "| level |" << (board ? " bike |" : "");
            int columns = 0;
            for (Rider r : riders) {
                // The expert without nitro is raced only in the lap race on the first bike. The
                // rows below repeat this condition, and the two have to agree or cells slip under
                // the wrong title.
                if (r == Rider::ExpertNoNitro && (board || gt != LAP_RACE)) continue;
                out << " " << riderName(r) << " |";
                ++columns;
            }
            out << "\n|---|" << (board ? "---|" : "");
            for (int i = 0; i < columns; ++i) out << "---|";
            out << "\n";
            for (int l : ladder.levels(gt)) {
                const int bike = board ? flow.bikeFor(gt, l) : FIRST_BIKE;
                // Levels where the club rider still has the first bike are already in the table
                // before, so the board table starts at the first bought bike.
                if (board && bike == FIRST_BIKE) continue;
                out << "| " << l << " |" << (board ? " " + std::to_string(bike) + " |" : "");
                for (Rider r : riders) {
                    if (r == Rider::ExpertNoNitro && (board || gt != LAP_RACE)) continue;
                    // A combination nobody raced gives figures with 0 runs, which both cell
                    // functions turn into a blank cell.
                    const LevelFigures f = ladder.figures(gt, l, r, bike);
                    out << " " << (target ? targetCell(f) : lapCell(f)) << " |";
                }
                out << "\n";
            }
        }
    }
    return out.str();
}

}  // namespace ladder
