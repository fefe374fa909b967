#pragma once
// Recorded races. A replay file is an input script whose leading comment lines (the header)
// hold what else shaped the race: the build, the clocks and the random generator where the
// race began, the saved store as it stood, the session's switches and the outcome.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_recorder.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"
#include "progress/run_state.h"
#include "vehicles/autopilot.h"

namespace tr {

// A hash of the sources that built this game; a replay from other code would drift.
const char* buildId();

struct ReplayHeader {
    std::string version;
    // Where the race began: the frame before its first one, and the clocks then.
    int frame = 0;
    double preciseTime = 0;
    double realtime = 0;
    float timeScale = 1;
    std::uint64_t seed = 0;
    std::uint64_t draws = 0;
    float axisHorizontal = 0;
    float axisVertical = 0;
    float fixedDeltaTime = 1.0f / 60.0f;
    bool advertsOff = false;  // --ads off: no advert cards shown in the race
    // The run's own state where the race began (the computer rider's switches, the help cards
    // put away, ...); the file keeps the parts that shape a race.
    RunState run;
    std::vector<eng::SavedStore::Entry> store;
    // The outcome, written when the race is left.
    // The saved "GameType" as it stood, whatever number it held.
    int gameType = 0;
    int level = 0;
    Outcome reached = Outcome::Racing;
    int rank = 0;
    float timeTaken = 0;
    int endFrame = 0;
};

inline constexpr char REPLAY_MAGIC[] = "# Throttle Rush replay";
// What a recorder keeps and a reader accepts; a header beyond these is damaged.
inline constexpr int MAX_RACE_FRAMES = 1 << 20;  // about 4.8 hours at 60 frames a second
// Restoring the generator draws every number again: this many take about a second.
inline constexpr std::uint64_t MAX_RANDOM_DRAWS = std::uint64_t{1} << 28;
inline constexpr double MAX_CLOCK_SECONDS = 1e9;
inline constexpr double MAX_TIME_SCALE = 100;

std::string writeReplay(const ReplayHeader& header, const std::string& script);
// Reads the header of a replay file's text; false with the reason (naming the damaged field)
// when it is not one.
bool readReplayHeader(const std::string& text, ReplayHeader& out, std::string& error);
// Whether a race's length, generator and clocks are within what a replay keeps; the recorder
// asks before it writes one, the reader after it has read one.
bool raceFitsAReplay(const ReplayHeader& header, std::string& why);
// Why a replay file cannot be played: it could not be read, it was recorded by other code
// (which would drift), or its text is damaged.
enum class ReplayProblem { None, Unreadable, OtherVersion, Damaged };

// Reads a replay file and its input, and checks it was recorded by this very build; on a
// problem `why` tells it as it follows the file's name ("is refused: ...").
ReplayProblem loadReplayFile(const std::string& path, ReplayHeader& header,
                             eng::InputScript& script, std::string& why);
// Writes a replay's saved values into the store that is open; false when one is damaged.
bool restoreSavedValues(const std::vector<eng::SavedStore::Entry>& entries);
// The clocks, the generator, the input axes and the session's switches as they stand now.
void takeRunState(ReplayHeader& header);
// Puts them back as `header` holds them; `before` is the input of the frame before.
void resumeRunState(const ReplayHeader& header, const eng::InputState& before);
// Puts the clocks, the generator, the session's switches and the input where they stood when
// the recorded race was loaded.
void resumeRecordedRace(const ReplayHeader& header, eng::InputScript& script);

// Whether race `a` went better than race `b` of the same level: a finish or a won target
// beats anything else, then the better position, then the shorter time.
bool betterRace(const ReplayHeader& a, const ReplayHeader& b);

// Records every race of a run and keeps the files: the last LAST_KEPT races and the best
// race of each level and game type. Driven by the app from the engine's hooks.
class RaceRecorder {
  public:
    static constexpr int LAST_KEPT = 5;
    static constexpr char RACE_SCENE[] = "GamePlay";

    explicit RaceRecorder(std::string directory) : directory_(std::move(directory)) {}
    // Before every scene load: ends the race being recorded, starts one for the race scene.
    void beforeSceneLoad(const std::string& scene, bool autopilot, float fixedDeltaTime,
                         bool clockFollowsWall);
    // Every frame's input, before the engine's own taps.
    void input(const eng::InputState& state, bool clockFollowsWall);
    // At the end of the run.
    void finish();
    bool recording() const { return recording_; }
    // Whether races are kept at all (a run that plays a replay keeps none).
    bool keepsRaces() const { return !directory_.empty(); }
    const std::string& directory() const { return directory_; }
    // Whether the last race that ended was kept as the newest replay.
    bool keptLast() const { return keptLast_; }
    // The run's advert mode, which the races it records keep.
    bool advertsOff = false;

  private:
    void noteOutcome();
    void save();
    static std::string lastName(int age);
    // The text in a flushed temporary file beside `name`; false (nothing left) when refused.
    bool writeTemporary(const std::string& name, const std::string& text,
                        std::string& temporary) const;
    bool putInPlace(const std::string& temporary, const std::string& name) const;
    bool keepLast(const std::string& text) const;
    void keepIfBest(const std::string& text) const;

    std::string directory_;
    bool recording_ = false;
    bool keptLast_ = false;
    ReplayHeader header_;
    eng::InputState lastInput_;
    std::string script_;
    eng::InputRecorder recorder_;
};

}  // namespace tr
