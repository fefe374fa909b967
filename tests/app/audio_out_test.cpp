// A headless lap race recorded with --audio-out, through the real executable: the file's format
// and length, its level (headroom, not one clipped sample), every race event audible at the
// frame the race logged it, the same bytes from the same seed, and plain headless runs that
// make no sound at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../case_names.h"

namespace {

namespace fs = std::filesystem;

constexpr int RATE = 44100;
constexpr int CHANNELS = 2;
constexpr double FRAME_SECONDS = 1.0 / 60;
// Long enough for the count, "GO!", the first crash and the first pick-ups of the course.
constexpr double RACE_SECONDS = 13.5;
constexpr char RACE[] =
    "--headless --scene GamePlay --set GameType=1 --set SelectedLevel=5 --autopilot --seed 7";
// Steering off the autopilot's line for a while runs the bike into an obstacle.
constexpr char CRASH_SCRIPT[] = "400 press Left\n520 release Left\n";

constexpr double FULL_SCALE = 32767;
constexpr double PEAK_LIMIT_DBFS = -1;
// An event is heard when the loudest 10 ms just after its frame stands this far above the
// 300 ms before it; music beats and the engine reach about 7 dB, sounds that are masked less.
constexpr double ONSET_RISE_DB = 8;
constexpr double ONSET_WINDOW = 0.01;
constexpr double ONSET_LOOK_AHEAD = 0.1;
constexpr double ONSET_BACKGROUND = 0.3;
constexpr double SILENCE_POWER = 1e-12;
// The race's own record of an event may land a frame or two from the sound it starts.
constexpr int TELEMETRY_SLACK_FRAMES = 2;

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
};

std::uint32_t le(const std::string& b, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<Wav> parseWav(const std::string& b) {
    constexpr size_t HEADER = 44;
    if (b.size() < HEADER || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0 ||
        b.compare(36, 4, "data") != 0)
        return std::nullopt;
    Wav w;
    w.format = static_cast<int>(le(b, 20, 2));
    w.channels = static_cast<int>(le(b, 22, 2));
    w.rate = static_cast<int>(le(b, 24, 4));
    w.bits = static_cast<int>(le(b, 34, 2));
    const size_t data = le(b, 40, 4);
    if (data != b.size() - HEADER || le(b, 4, 4) != b.size() - 8) return std::nullopt;
    w.samples.resize(data / sizeof(std::int16_t));
    std::memcpy(w.samples.data(), b.data() + HEADER, w.samples.size() * sizeof(std::int16_t));
    return w;
}

// One run of the race: its sound, the sounds it logged as they started, its telemetry.
struct Recording {
    int status = -1;
    std::string bytes;
    std::optional<Wav> wav;
    std::multimap<std::string, int> starts;  // clip name → frame
    std::vector<std::map<std::string, std::string>> telemetry;
};

std::multimap<std::string, int> soundStarts(const std::string& log) {
    std::multimap<std::string, int> starts;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        int frame = 0;
        char name[64] = {};
        if (std::sscanf(line.c_str(), "Audio out: frame %d starts \"%63[^\"]\"", &frame, name) == 2)
            starts.emplace(name, frame);
    }
    return starts;
}

std::vector<std::map<std::string, std::string>> readCsv(const std::string& text) {
    std::vector<std::map<std::string, std::string>> rows;
    std::istringstream in(text);
    std::string header;
    std::getline(in, header);
    std::vector<std::string> names;
    std::istringstream hs(header);
    for (std::string n; std::getline(hs, n, ',');) names.push_back(n);
    for (std::string line; std::getline(in, line);) {
        std::map<std::string, std::string> row;
        std::istringstream ls(line);
        std::string cell;
        for (size_t i = 0; i < names.size() && std::getline(ls, cell, ','); ++i)
            row[names[i]] = cell;
        rows.push_back(row);
    }
    return rows;
}

// A scratch folder per test process; sounds are made into its own cache, never the user's.
class Scratch {
  public:
    Scratch() : dir_(fs::temp_directory_path() / ("throttle-audio-" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Scratch() { fs::remove_all(dir_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    fs::path operator/(const std::string& name) const { return dir_ / name; }

    // Runs the game with the scratch cache; standard output and errors go to `output`.
    int run(const std::string& args, const fs::path& output) const {
        const std::string cmd = "XDG_CACHE_HOME='" + (dir_ / "cache").string() + "' " +
                                THROTTLE_EXE + " " + args + " >'" + output.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Recording record(const std::string& tag, const std::string& script = "") const {
        const fs::path wav = *this / (tag + ".wav"), log = *this / (tag + ".log"),
                       csv = *this / (tag + ".csv"), store = *this / (tag + ".db");
        std::string args = std::string(RACE) + " --seconds " + std::to_string(RACE_SECONDS) +
                           " --store '" + store.string() + "' --audio-out '" + wav.string() +
                           "' --log '" + log.string() + "' --telemetry '" + csv.string() + "'";
        if (!script.empty()) {
            const fs::path file = *this / (tag + ".txt");
            std::ofstream(file) << script;
            args += " --input-script '" + file.string() + "'";
        }
        Recording r;
        r.status = run(args, *this / (tag + ".out"));
        r.bytes = readAll(wav);
        r.wav = parseWav(r.bytes);
        r.starts = soundStarts(readAll(log));
        r.telemetry = readCsv(readAll(csv));
        return r;
    }

  private:
    fs::path dir_;
};

// Mean power of the left channel over [from, to) seconds, 0 outside the file.
double power(const Wav& w, double from, double to) {
    const auto frames = static_cast<long>(w.samples.size() / CHANNELS);
    const long a = std::clamp(static_cast<long>(from * RATE), 0L, frames);
    const long b = std::clamp(static_cast<long>(to * RATE), 0L, frames);
    if (b <= a) return 0;
    double sum = 0;
    for (long i = a; i < b; ++i) {
        const double s = w.samples[static_cast<size_t>(i * CHANNELS)] / FULL_SCALE;
        sum += s * s;
    }
    return sum / static_cast<double>(b - a);
}

// How far the sound rises at the start of `frame` (frames count from 1), in dB.
double onsetRise(const Wav& w, int frame) {
    const double t = (frame - 1) * FRAME_SECONDS;
    const double before = power(w, t - ONSET_BACKGROUND, t - ONSET_WINDOW);
    double after = 0;
    for (double k = -ONSET_WINDOW; k < ONSET_LOOK_AHEAD; k += ONSET_WINDOW / 2)
        after = std::max(after, power(w, t + k, t + k + ONSET_WINDOW));
    return 10 * std::log10((after + SILENCE_POWER) / (before + SILENCE_POWER));
}

// The first telemetry frame where `column` moves the way `changed` asks, or -1.
int firstChange(const Recording& r, const std::string& column,
                bool (*changed)(double before, double after)) {
    for (size_t i = 1; i < r.telemetry.size(); ++i) {
        const auto& prev = r.telemetry[i - 1];
        const auto& row = r.telemetry[i];
        if (!prev.count(column) || !row.count(column)) return -1;
        if (changed(std::stod(prev.at(column)), std::stod(row.at(column))))
            return std::stoi(row.at("frame"));
    }
    return -1;
}

bool rises(double before, double after) {
    return after > before;
}
bool falls(double before, double after) {
    return after < before;
}

class RecordedRace : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scratch = std::make_unique<Scratch>();
        clean = scratch->record("clean");
        crash = scratch->record("crash", CRASH_SCRIPT);
    }
    static void TearDownTestSuite() { scratch.reset(); }

    static inline std::unique_ptr<Scratch> scratch;
    static inline Recording clean, crash;
};

TEST_F(RecordedRace, IsSixteenBitStereoAtTheMixersRateAndAsLongAsTheRun) {
    for (const Recording* r : {&clean, &crash}) {
        ASSERT_EQ(r->status, 0);
        ASSERT_TRUE(r->wav) << "not a whole WAV file";
        EXPECT_EQ(r->wav->format, 1) << "PCM";
        EXPECT_EQ(r->wav->channels, CHANNELS);
        EXPECT_EQ(r->wav->rate, RATE);
        EXPECT_EQ(r->wav->bits, 16);
        EXPECT_EQ(r->wav->samples.size(),
                  static_cast<size_t>(std::lround(RACE_SECONDS * RATE)) * CHANNELS);
    }
}

TEST_F(RecordedRace, PeaksBelowMinusOneDecibelWithNoClippedSample) {
    const double limit = FULL_SCALE * std::pow(10.0, PEAK_LIMIT_DBFS / 20);
    for (const Recording* r : {&clean, &crash}) {
        ASSERT_TRUE(r->wav);
        int peak = 0;
        for (std::int16_t s : r->wav->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, limit);
        EXPECT_GT(peak, limit / 4) << "the race is heard at all";
    }
}

TEST_F(RecordedRace, TheSameSeedGivesTheSameBytes) {
    const Recording again = scratch->record("again");
    ASSERT_FALSE(clean.bytes.empty());
    EXPECT_TRUE(again.bytes == clean.bytes);
}

// Each event of the race: the clip it starts, the run that reaches it, and where the race's
// telemetry shows it happening (when it does), to tie the logged frame to the race.
struct RaceEvent {
    const char* name;
    const char* clip;
    bool crashRun;
    const char* column;  // nullptr: no telemetry of it
    bool (*changed)(double, double);
    int expectedCount;  // how many starts of the clip the run logs at least
};

std::string caseName(const RaceEvent& e) {
    return case_names::identifier(e.name);
}
void PrintTo(const RaceEvent& e, std::ostream* os) {
    *os << caseName(e);
}

class RaceEvents : public RecordedRace, public ::testing::WithParamInterface<RaceEvent> {};

TEST_P(RaceEvents, IsHeardAsAnOnsetAtTheFrameTheRaceReached) {
    const RaceEvent& e = GetParam();
    const Recording& r = e.crashRun ? crash : clean;
    ASSERT_TRUE(r.wav);
    const auto [first, last] = r.starts.equal_range(e.clip);
    ASSERT_NE(first, last) << e.clip << " never started";
    EXPECT_GE(std::distance(first, last), e.expectedCount);
    int frame = first->second;
    for (auto it = first; it != last; ++it) frame = std::min(frame, it->second);
    if (e.column) {
        const int raced = firstChange(r, e.column, e.changed);
        ASSERT_GE(raced, 0) << "the telemetry never shows " << e.name;
        EXPECT_LE(std::abs(raced - frame), TELEMETRY_SLACK_FRAMES)
            << e.clip << " at frame " << frame << ", the race at " << raced;
    }
    EXPECT_GE(onsetRise(*r.wav, frame), ONSET_RISE_DB) << e.clip << " at frame " << frame;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RaceEvents,
    ::testing::Values(RaceEvent{"nitro at the start", "nitroLaunch", false, nullptr, nullptr, 1},
                      RaceEvent{"countdown", "countdown", false, nullptr, nullptr, 3},
                      RaceEvent{"go", "goNow", false, "raceStatus", rises, 1},
                      RaceEvent{"nitro pick up", "fuelNitroCollected", false, nullptr, nullptr, 1},
                      RaceEvent{"coin pick up", "coinCollected", false, "coins", rises, 1},
                      RaceEvent{"crash", "playerHitsObtacles", true, "health", falls, 1}),
    case_names::ByCaseName());

// Every beat of the count is heard, not only the first.
TEST_F(RecordedRace, EveryCountIsHeard) {
    ASSERT_TRUE(clean.wav);
    const auto [first, last] = clean.starts.equal_range("countdown");
    for (auto it = first; it != last; ++it)
        EXPECT_GE(onsetRise(*clean.wav, it->second), ONSET_RISE_DB) << "frame " << it->second;
}

TEST(HeadlessSound, APlainHeadlessRunMakesNoSound) {
    Scratch scratch;
    const int status = scratch.run(
        std::string(RACE) + " --frames 300 --store '" + (scratch / "plain.db").string() + "'",
        scratch / "plain.out");
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(scratch / "cache")) << "sounds were synthesised and cached";
}

TEST(HeadlessSound, AnAudioOutPathThatCannotBeWrittenExitsTwoNamingIt) {
    Scratch scratch;
    const std::string path = (scratch / "no-such-folder" / "race.wav").string();
    const int status =
        scratch.run("--headless --frames 5 --store '" + (scratch / "bad.db").string() +
                        "' --audio-out '" + path + "'",
                    scratch / "bad.out");
    EXPECT_EQ(status, 2);
    const std::string out = readAll(scratch / "bad.out");
    EXPECT_NE(out.find(path), std::string::npos) << out;
}

}  // namespace
