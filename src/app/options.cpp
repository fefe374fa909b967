#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <regex>

namespace app {

ValueKind classifyValue(const std::string& text) {
    static const std::regex whole(R"([+-]?[0-9]+)");
    static const std::regex decimal(R"([+-]?([0-9]+\.[0-9]*|\.[0-9]+|[0-9]+)([eE][+-]?[0-9]+)?)");
    if (std::regex_match(text, whole)) {
        errno = 0;
        const long long v = std::strtoll(text.c_str(), nullptr, 10);
        // Saved ints are 32-bit; a bigger whole number would be silently cut.
        if (errno == 0 && v >= INT_MIN && v <= INT_MAX) return ValueKind::Int;
        return ValueKind::String;
    }
    if (std::regex_match(text, decimal) && std::isfinite(std::strtof(text.c_str(), nullptr)))
        return ValueKind::Float;
    return ValueKind::String;
}

namespace {

bool splitSetting(const std::string& text, StoreSetting& out) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    out.key = text.substr(0, eq);
    out.value = text.substr(eq + 1);
    return true;
}

bool parseScreenshot(const std::string& text, Screenshot& out) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    try {
        size_t used = 0;
        out.frame = std::stoi(text.substr(0, colon), &used);
        if (used != colon || out.frame < 1) return false;
    } catch (...) {
        return false;
    }
    out.path = text.substr(colon + 1);
    return true;
}

bool parseWindow(const std::string& text, int& w, int& h) {
    static const std::regex size(R"(([0-9]{2,5})x([0-9]{2,5}))");
    std::smatch m;
    if (!std::regex_match(text, m, size)) return false;
    w = std::stoi(m[1]);
    h = std::stoi(m[2]);
    return w >= 160 && h >= 120;
}

}  // namespace

std::optional<int> parseCommandLine(int argc, const char* const* argv, AppOptions& o,
                                    std::ostream& outStream, std::ostream& err) {
    CLI::App cli{"Throttle Rush: a motorbike racing game", "throttle-rush"};
    cli.set_version_flag("--version", std::string("throttle-rush ") + THROTTLE_VERSION);
    std::vector<std::string> sets, setStrs, shots;
    std::string window;

    cli.add_flag("--headless", o.headless, "No window and no sound");
    cli.add_option("--scene", o.scene, "Start scene")->capture_default_str();
    cli.add_option("--set", sets,
                   "KEY=VALUE written to the saved store before the first scene loads "
                   "(whole number: int, decimal: float, else string); repeatable")
        ->allow_extra_args(false);
    cli.add_option("--set-str", setStrs, "KEY=VALUE saved as a string; repeatable")
        ->allow_extra_args(false);
    cli.add_option("--store", o.storePath, "Saved store file (default: the user's data directory)");
    cli.add_option("--seed", o.seed, "Seed of the random generator")->capture_default_str();
    cli.add_option("--fixed-dt", o.fixedDt, "Fixed frame time in seconds")
        ->check(CLI::Range(0.0001, 1.0))
        ->each([&](const std::string&) { o.fixedDtGiven = true; });
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds of game clock")
        ->check(CLI::PositiveNumber);
    cli.add_option("--log", o.logPath, "Write the log to a file ('-' for standard output)");
    cli.add_option("--input-script", o.inputScript, "Scripted input file (format in the README)")
        ->check(CLI::ExistingFile);
    cli.add_flag("--dump-store", o.dumpStore, "Print every saved key and exit");
    cli.add_flag("--autopilot", o.autopilot, "A computer rider drives the player's bike");
    cli.add_option("--telemetry", o.telemetryPath, "Write race telemetry as CSV to this file");
    cli.add_option("--telemetry-racers", o.telemetryRacersPath,
                   "Write one CSV row per racing vehicle and sampled frame to this file");
    cli.add_option("--telemetry-every", o.telemetryEvery, "Telemetry row every N frames")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--window", window, "Window size WxH (default 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
    cli.add_option("--fps-cap", o.fpsCap, "Frame cap; 0 for uncapped with vsync off")
        ->check(CLI::Range(0, 1000))
        ->capture_default_str();
    cli.add_option("--render-scale", o.renderScale,
                   "Draw the 3D scene at this share of the window's size (0.5 to 1; the "
                   "interface stays sharp)")
        ->check(CLI::Range(0.5f, 1.0f))
        ->capture_default_str();
    cli.add_option("--screenshot", shots, "FRAME:PATH writes a PNG of that frame; repeatable")
        ->allow_extra_args(false);
    cli.add_option("--font", o.fontPath, "TrueType font file for the interface");

    try {
        cli.parse(argc, argv);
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

    auto fail = [&](const std::string& msg) -> std::optional<int> {
        err << "throttle-rush: " << msg << "\nRun with --help for the options.\n";
        return 2;
    };
    for (const auto& s : sets) {
        StoreSetting st;
        if (!splitSetting(s, st)) return fail("--set needs KEY=VALUE, got '" + s + "'");
        o.settings.push_back(st);
    }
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
    if (!window.empty() && !parseWindow(window, o.windowWidth, o.windowHeight))
        return fail("--window needs WxH (at least 160x120), got '" + window + "'");
    if (o.scene.empty()) return fail("--scene needs a scene name");
    return std::nullopt;
}

}  // namespace app
