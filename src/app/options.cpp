/*
 * Turns the command line into an AppOptions, or into an exit status when the run should not start.
 * The parser library writes simple options straight into the struct, while settings, screenshots,
 * the window size and the run's numbers arrive as text. Once the library is done, the helpers here
 * check that text and convert it, and the first bad one ends the work with status 2. classifyValue
 * stands apart: it picks the stored type of a setting's value and takes no part in parsing.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <sstream>

#include "progress/settings.h"

namespace app {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips a run of digits from `at`; returns how many there were.
std::size_t skipDigits(const std::string& text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at - start;
}

void skipSign(const std::string& text, std::size_t& at) {
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
}

// [+-]digits
bool isWholeNumberText(const std::string& text) {
    std::size_t at = 0;
    skipSign(text, at);
    // A lone sign has no digits and fails; "12a" fails because the scan stops before the end.
    return skipDigits(text, at) > 0 && at == text.size();
}

// [+-](digits[.digits] | .digits)[(e|E)[+-]digits]
bool isDecimalText(const std::string& text) {
    std::size_t at = 0;
    skipSign(text, at);
    // Digits before and after the point are counted together, so "5." and ".5" pass but "." does
    // not.
    std::size_t digits = skipDigits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += skipDigits(text, at);
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        skipSign(text, at);
        // An exponent mark needs digits of its own: "1e5" passes, while "1e" and "1e+" are plain
        // text.
        if (skipDigits(text, at) == 0) return false;
    }
    return at == text.size();
}

}  // namespace

// The whole-number form is tested first, because isDecimalText accepts bare digits too. "42" gives
// Int, "4.5" and "1e3" give Float, "abc" gives String.
ValueKind classifyValue(const std::string& text) {
    if (isWholeNumberText(text)) {
        // strtoll reports overflow through errno but does not clear it on success, so an older
        // error would be taken for this number's.
        errno = 0;
        const long long v = std::strtoll(text.c_str(), nullptr, 10);
        // Saved ints are 32-bit; a bigger whole number would be silently cut.
        if (errno == 0 && v >= INT_MIN && v <= INT_MAX) return ValueKind::Int;
        // 2147483649 ends here as String. The decimal test below would accept it too, and a float
        // would round it to 2147483648.
        return ValueKind::String;
    }
    if (!isDecimalText(text)) return ValueKind::String;
    // Like a whole number too big for an int, a decimal a float cannot hold (too big, or so
    // small it would round away) is kept as the text it is.
    errno = 0;
    // 1e39 sets errno and stays text; 0.1 passes, since ordinary rounding to the nearest float is
    // not an error.
    const float f = std::strtof(text.c_str(), nullptr);
    if (errno == 0 && std::isfinite(f)) return ValueKind::Float;
    return ValueKind::String;
}

// Feeds the --scene help text through sceneList and is not used as a filter: parseCommandLine
// refuses only an empty scene name. The list is built once, so the returned reference stays valid.
const std::vector<std::string>& startableScenes() {
    static const std::vector<std::string> names = {
        "MainMenu", "Help",     "LevelSelection", "LevelReview", "VehicleSelection",
        "GamePlay", "Showcase", "Options",        "Records"};
    return names;
}

namespace {

// The window limits are also written out in the --window error message in parseCommandLine, so
// change both together.
constexpr int MIN_WINDOW_WIDTH = 160;
constexpr int MIN_WINDOW_HEIGHT = 120;
constexpr int MAX_WINDOW_SIDE = 16384;
// The bounds of --fixed-dt and --render-scale are inclusive. Their error messages read these
// constants, but the help texts spell the numbers out and have to be changed by hand.
constexpr double MIN_FIXED_DT = 0.0001;
constexpr double MAX_FIXED_DT = 1.0;
constexpr double MIN_RENDER_SCALE = 0.5;
constexpr double MAX_RENDER_SCALE = 1.0;
// About 115 days of game clock: far beyond any run, well inside a float.
constexpr double MAX_RUN_SECONDS = 1e7;

// The whole text is one whole number within [min, max]: no sign on unsigned types, no
// decimals, nothing that wraps.
template <class T>
bool parseWhole(const std::string& text, T min, T max, T& out) {
    // Parsing goes into a local, so `out` keeps its old value when the text is refused.
    T value{};
    const char* end = text.data() + text.size();
    // from_chars skips no leading space, takes no plus sign, takes a minus only for signed types
    // and reports overflow in `ec`. For "1.5" it stops at the point, which leaves `ptr` short of
    // `end`.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max) return false;
    out = value;
    return true;
}

// The whole text is one finite decimal number within [min, max].
bool parseDecimal(const std::string& text, double min, double max, double& out) {
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars also reads "inf" and "nan". NaN compares false with both bounds and would slip
    // through the range test, hence the isfinite check.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < min || value > max)
        return false;
    out = value;
    return true;
}

// Gives limits in their short form for messages: 0.0001 and 1, where std::to_string would print
// 0.000100 and 1.000000.
std::string decimalText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

bool splitSetting(const std::string& text, StoreSetting& out) {
    // The first equals sign splits the text, so "a=b=c" gives key "a" and value "b=c". "a=" is
    // accepted with an empty value; "=b" is refused for want of a key.
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    out.key = text.substr(0, eq);
    out.value = text.substr(eq + 1);
    return true;
}

bool parseScreenshot(const std::string& text, Screenshot& out) {
    // The first colon splits the text, so the path may hold colons itself: "30:C:/a.png" gives
    // frame 30 and path "C:/a.png".
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    try {
        size_t used = 0;
        // stoi throws on text without a number and on overflow, which the catch turns into a
        // refusal. It also stops quietly at the first odd character: "3x:a.png" uses 1 character
        // while the colon is at 2, so it is refused.
        out.frame = std::stoi(text.substr(0, colon), &used);
        if (used != colon || out.frame < 1) return false;
    } catch (...) {
        return false;
    }
    out.path = text.substr(colon + 1);
    return true;
}

// WxH, each side two to five digits.
bool parseWindow(const std::string& text, int& w, int& h) {
    constexpr std::size_t MIN_DIGITS = 2;
    constexpr std::size_t MAX_DIGITS = 5;
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const std::string width = text.substr(0, x);
    const std::string height = text.substr(x + 1);
    for (const std::string* side : {&width, &height}) {
        std::size_t at = 0;
        const std::size_t digits = skipDigits(*side, at);
        // In "1280x720x2" the second side is "720x2"; its digits end at 3 of 5 characters, so it
        // is refused.
        if (digits < MIN_DIGITS || digits > MAX_DIGITS || at != side->size()) return false;
    }
    // The digit limit keeps stoi from throwing here: the largest side that gets this far, 99999,
    // fits an int and then fails the range test.
    w = std::stoi(width);
    h = std::stoi(height);
    return w >= MIN_WINDOW_WIDTH && h >= MIN_WINDOW_HEIGHT && w <= MAX_WINDOW_SIDE &&
           h <= MAX_WINDOW_SIDE;
}

// The numbers that steer a run, as given on the command line (empty: not given).
struct RunNumberTexts {
    // Unlike the others, this one is filled with the default seed before parsing, so it is not
    // empty when the flag is absent.
    std::string seed;
    std::string frames;
    std::string seconds;
    std::string fixedDt;
    std::string renderScale;
};

// Checked here rather than by the parser library, which lets NaN, infinities and wrapped
// negatives through.
std::string readRunNumbers(const RunNumberTexts& t, AppOptions& o) {
    // The result is the message for the first bad number, or an empty string when all are good. A
    // number not given leaves its field in `o` alone, and those accepted before a failure are
    // already written.
    if (!t.seed.empty() &&
        !parseWhole(t.seed, 0ULL, std::numeric_limits<unsigned long long>::max(), o.seed))
        return "--seed needs a whole number 0 … " +
               std::to_string(std::numeric_limits<unsigned long long>::max()) + ", got '" + t.seed +
               "'";
    if (!t.frames.empty() && !parseWhole(t.frames, 1, INT_MAX, o.frames))
        return "--frames needs a whole number 1 … " + std::to_string(INT_MAX) + ", got '" +
               t.frames + "'";
    double value = 0;
    if (!t.seconds.empty()) {
        // parseDecimal's lower bound is inclusive, so zero needs its own test; in AppOptions a
        // zero means no limit. The message prints the maximum as a long long because decimalText
        // would show 1e+07.
        if (!parseDecimal(t.seconds, 0, MAX_RUN_SECONDS, value) || value <= 0)
            return "--seconds needs a number above 0 and at most " +
                   std::to_string(static_cast<long long>(MAX_RUN_SECONDS)) + ", got '" + t.seconds +
                   "'";
        o.seconds = static_cast<float>(value);
    }
    if (!t.fixedDt.empty()) {
        if (!parseDecimal(t.fixedDt, MIN_FIXED_DT, MAX_FIXED_DT, value))
            return "--fixed-dt needs a number " + decimalText(MIN_FIXED_DT) + " … " +
                   decimalText(MAX_FIXED_DT) + ", got '" + t.fixedDt + "'";
        // The range was tested on the double, before narrowing, so a typed 0.0001 equals the limit
        // exactly and passes.
        o.fixedDt = static_cast<float>(value);
        o.fixedDtGiven = true;
    }
    if (!t.renderScale.empty()) {
        if (!parseDecimal(t.renderScale, MIN_RENDER_SCALE, MAX_RENDER_SCALE, value))
            return "--render-scale needs a number " + decimalText(MIN_RENDER_SCALE) + " … " +
                   decimalText(MAX_RENDER_SCALE) + ", got '" + t.renderScale + "'";
        o.renderScale = static_cast<float>(value);
    }
    return "";
}

std::string sceneList() {
    std::string list;
    for (const std::string& name : startableScenes()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

}  // namespace

// Works in three steps: declare the options, let the library parse, then convert the collected
// texts. The library writes through references into `o` and the locals below, so the values
// already in `o` act as defaults for whatever is not given.
std::optional<int> parseCommandLine(int argc, const char* const* argv, AppOptions& o,
                                    std::ostream& outStream, std::ostream& err) {
    CLI::App cli{"Throttle Rush: a motorbike racing game", "throttle-rush"};
    cli.set_version_flag("--version", std::string("throttle-rush ") + THROTTLE_VERSION);
    // These texts are only collected during the parse; they are split and checked after it, where
    // the error message can quote them.
    std::vector<std::string> sets, setStrs, shots;
    std::string window;
    RunNumberTexts numbers;
    // The default goes in as text so that the --seed help can show it; readRunNumbers later turns
    // it back into the same number.
    numbers.seed = std::to_string(o.seed);

    // The player's options come first in --help; the switches for developers and tests
    // after them.
    const std::string play = "Playing";
    const std::string dev = "Developer and testing";
    cli.add_option("--window", window, "Window size (default 1280x720)")
        ->type_name("WxH")
        ->group(play);
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)")->group(play);
    // Without the flag the saved Frame cap option holds, so no fixed default is shown.
    cli.add_option("--fps-cap", o.fpsCap,
                   "Frame cap for this run, 0 to 1000; 0 for uncapped with vsync off (default: "
                   "the saved Frame cap option, " +
                       std::to_string(tr::Settings::DEFAULT_FRAME_CAP) +
                       " at first; the saved option is left as it was)")
        ->check(CLI::Range(0, 1000))
        ->option_text("N")
        ->group(play);
    cli.add_option("--render-scale", numbers.renderScale,
                   "Draw the 3D scene at this share of the window's size (0.5 to 1, default 1; "
                   "the interface stays sharp). Saves processor time; on a software renderer "
                   "it adds frames only when the processor is very busy, as the stretch onto "
                   "the window costs the same at every scale")
        ->type_name("S")
        ->group(play);
    cli.add_option("--font", o.fontPath, "TrueType font file for the interface")
        ->type_name("PATH")
        ->group(play);
    // The path is not checked for an existing file, unlike --replay and --input-script, so a new
    // store can be named.
    cli.add_option("--store", o.storePath,
                   "Saved progress file (default: progress.db in the user's data folder)")
        ->type_name("PATH")
        ->group(play);
    // A value outside the two names is a parse error, so `levelFlow` is one of them or stays
    // empty, meaning the saved choice holds.
    cli.add_option("--level-flow", o.levelFlow,
                   "Level screens and end of race: 'selection' (level list and finishing table) "
                   "or 'board' (level board and scored results); saved for later runs "
                   "(default: the saved choice, selection at first)")
        ->check(CLI::IsMember({"selection", "board"}))
        ->option_text("selection|board")
        ->group(play);
    cli.add_option("--ads", o.ads, "Adverts: house (the game's own cards, the default) or off")
        ->check(CLI::IsMember({"house", "off"}))
        ->option_text("house|off")
        ->group(play);
    // A missing file is caught during the parse and ends with status 2, before the game starts.
    cli.add_option("--replay", o.replayPath,
                   "Play a recorded race again, exactly; the saved progress is not touched")
        ->check(CLI::ExistingFile)
        ->option_text("PATH")
        ->group(play);

    cli.add_flag("--headless", o.headless, "No window and no sound")->group(dev);
    cli.add_option("--scene", o.scene, "Start scene: " + sceneList() + " (default MainMenu)")
        ->option_text("NAME")
        ->group(dev);
    // A vector option would otherwise go on taking the words that follow as further values. With
    // extra arguments off, each --set takes one, and repeating the flag adds to the list.
    cli.add_option("--set", sets,
                   "Written to the saved store before the first scene loads "
                   "(whole number: int, decimal: float, else string); repeatable")
        ->allow_extra_args(false)
        ->option_text("KEY=VALUE")
        ->group(dev);
    cli.add_option("--set-str", setStrs, "The same, always saved as a string; repeatable")
        ->allow_extra_args(false)
        ->option_text("KEY=VALUE")
        ->group(dev);
    // The fixed seed holds only headless; a window draws its own, so no default is captured.
    cli.add_option("--seed", numbers.seed,
                   "Seed of the random generator (default: " + numbers.seed +
                       " when headless; a window draws one from the clock and logs it)")
        ->type_name("N")
        ->group(dev);
    cli.add_option("--fixed-dt", numbers.fixedDt, "Fixed frame time in seconds (0.0001 to 1)")
        ->type_name("SECONDS")
        ->group(dev);
    cli.add_option("--frames", numbers.frames, "Stop after this many frames")
        ->type_name("N")
        ->group(dev);
    cli.add_option("--seconds", numbers.seconds, "Stop after this many seconds of game clock")
        ->type_name("S")
        ->group(dev);
    cli.add_option("--log", o.logPath, "Write the log to a file ('-' for standard output)")
        ->type_name("PATH")
        ->group(dev);
    cli.add_option("--input-script", o.inputScript, "Scripted input file (format in the README)")
        ->check(CLI::ExistingFile)
        ->option_text("PATH")
        ->group(dev);
    cli.add_flag("--dump-store", o.dumpStore, "Print every saved key and exit")->group(dev);
    cli.add_flag("--log-buttons", o.logButtons,
                 "Log where every usable button shows and which button each press and click "
                 "reaches")
        ->group(dev);
    cli.add_flag("--autopilot", o.autopilot, "A computer rider drives the player's bike")
        ->group(dev);
    cli.add_option("--autopilot-skill", o.autopilotSkill,
                   "How well the computer rider rides: novice, club or expert (the default)")
        ->check(CLI::IsMember({"novice", "club", "expert"}))
        ->option_text("novice|club|expert")
        ->group(dev);
    cli.add_option("--autopilot-nitro", o.autopilotNitro,
                   "off: the computer rider fires no nitro charge (the start boost still runs; "
                   "default on)")
        ->check(CLI::IsMember({"on", "off"}))
        ->option_text("on|off")
        ->group(dev);
    cli.add_flag("--dev-delete-progress", o.devDeleteProgress,
                 "The main menu deletes every saved key")
        ->group(dev);
    cli.add_flag("--dev-unlock-cars", o.devUnlockCars, "The main menu unlocks all eight vehicles")
        ->group(dev);
    cli.add_flag("--dev-unlock-levels", o.devUnlockLevels,
                 "The main menu opens all 30 levels of every game type")
        ->group(dev);
    cli.add_flag("--dev-unlock-modes", o.devUnlockModes,
                 "The smash mode counts as unlocked (not on a phone)")
        ->group(dev);
    cli.add_option("--telemetry", o.telemetryPath, "Write race telemetry as CSV to this file")
        ->type_name("PATH")
        ->group(dev);
    cli.add_option("--telemetry-racers", o.telemetryRacersPath,
                   "Write one CSV row per racing vehicle and sampled frame to this file")
        ->type_name("PATH")
        ->group(dev);
    // Zero and negative steps are refused during the parse. The help shows the default by reading
    // the field, which still holds it at this point.
    cli.add_option("--telemetry-every", o.telemetryEvery, "Telemetry row every N frames")
        ->check(CLI::PositiveNumber)
        ->option_text("N=" + std::to_string(o.telemetryEvery))
        ->group(dev);
    cli.add_option("--screenshot", shots, "Write a PNG of that frame; repeatable")
        ->allow_extra_args(false)
        ->option_text("FRAME:PATH")
        ->group(dev);
    cli.add_option("--audio-out", o.audioOutPath,
                   "Headless: make the sounds and write the mix to this WAV file")
        ->type_name("PATH")
        ->group(dev);

    // The help and version exceptions derive from ParseError, so their handlers have to come
    // first; otherwise --help would end as an error with status 2.
    try {
        cli.parse(argc, argv);
        // The count tells a typed 60 from the default 60, which the value alone cannot.
        o.fpsCapGiven = cli.count("--fps-cap") > 0;
        // The seed text is never blank by default, so only the count shows whether the flag was
        // given.
        o.seedGiven = cli.count("--seed") > 0;
    } catch (const CLI::CallForHelp&) {
        outStream << cli.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        outStream << cli.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "throttle-rush: " << e.what() << "\nRun with --help for the options.\n";
        return 2;
    }

    // Reports a bad value in the same form and with the same status as the library's own errors,
    // so callers see one kind of failure.
    auto fail = [&](const std::string& msg) -> std::optional<int> {
        err << "throttle-rush: " << msg << "\nRun with --help for the options.\n";
        return 2;
    };
    for (const auto& s : sets) {
        StoreSetting st;
        if (!splitSetting(s, st)) return fail("--set needs KEY=VALUE, got '" + s + "'");
        o.settings.push_back(st);
    }
    // These go in after all the --set entries, whatever the order on the command line. Both flags
    // fill one list, and `forceString` marks the values that are to stay text, such as "007",
    // which classifyValue would call an Int.
    for (const auto& s : setStrs) {
        StoreSetting st;
        if (!splitSetting(s, st)) return fail("--set-str needs KEY=VALUE, got '" + s + "'");
        st.forceString = true;
        o.settings.push_back(st);
    }
    for (const auto& s : shots) {
        Screenshot shot;
        if (!parseScreenshot(s, shot))
            return fail("--screenshot needs FRAME:PATH, got '" + s + "'");
        o.screenshots.push_back(shot);
    }
    if (const std::string why = readRunNumbers(numbers, o); !why.empty()) return fail(why);
    // Without --window the text is empty and the size already in `o` stands.
    if (!window.empty() && !parseWindow(window, o.windowWidth, o.windowHeight))
        return fail("--window needs WxH (160x120 … 16384x16384), got '" + window + "'");
    // The field starts as MainMenu, so it can be empty here only if an empty name was passed.
    if (o.scene.empty()) return fail("--scene needs a scene name");
    return std::nullopt;
}

}  // namespace app
