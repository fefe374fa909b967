#include "app/app.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "content/library.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "race/telemetry.h"
#include "scenes/registry.h"
#include "ui/menu_focus.h"
#include "vehicles/autopilot.h"
#ifdef THROTTLE_WINDOWED
#include "platform/sdl/sdl_backend.h"
#endif

namespace app {

void applySettings(const AppOptions& options) {
    for (const auto& s : options.settings) {
        const ValueKind kind = s.forceString ? ValueKind::String : classifyValue(s.value);
        switch (kind) {
            case ValueKind::Int:
                eng::SavedStore::setInt(s.key, std::stoi(s.value));
                break;
            case ValueKind::Float:
                eng::SavedStore::setFloat(s.key, std::strtof(s.value.c_str(), nullptr));
                break;
            case ValueKind::String:
                eng::SavedStore::setString(s.key, s.value);
                break;
        }
    }
}

std::string escapeDumpField(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    constexpr unsigned char FIRST_PRINTABLE = 0x20;
    constexpr unsigned char DELETE_CHARACTER = 0x7f;
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < FIRST_PRINTABLE || byte == DELETE_CHARACTER) {
                    out += "\\x";
                    out += HEX[byte >> 4];
                    out += HEX[byte & 0xf];
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

void dumpStore(std::ostream& out) {
    for (const auto& e : eng::SavedStore::all())
        out << escapeDumpField(e.key) << '\t' << e.kind << '\t' << escapeDumpField(e.value) << '\n';
}

namespace {

std::unique_ptr<eng::Backend> makeBackend(const AppOptions& o, std::ostream& err) {
#ifdef THROTTLE_WINDOWED
    if (!o.headless) {
        eng::WindowOptions w;
        w.width = o.windowWidth;
        w.height = o.windowHeight;
        w.fullscreen = o.fullscreen;
        w.fpsCap = o.fpsCap;
        w.renderScale = o.renderScale;
        w.fontPath = o.fontPath;
        std::string error;
        if (auto b = eng::makeSdlBackend(w, error)) return b;
        err << "throttle-rush: no window (" << error << "); running headless\n";
        eng::log("No window (" + error + "); running headless");
    }
#else
    if (!o.headless) err << "throttle-rush: built without a window; running headless\n";
#endif
    return std::make_unique<eng::HeadlessBackend>();
}

// A headless run shows and hears nothing: its pictures are blanks and its clips lengths
// only. A window plays sounds made on a worker thread and kept in the user's cache
// directory between runs.
void chooseContent(const eng::Backend& backend) {
    if (backend.headless()) {
        content::setPicturesPainted(false);
        content::setSoundMode(content::SoundMode::Silent);
        return;
    }
    content::setSoundCacheDirectory(content::defaultSoundCacheDirectory());
    content::setSoundMode(content::SoundMode::Background);
}

void attachLog(const AppOptions& o, std::ostream& err) {
    if (o.logPath.empty()) return;
    auto sink = std::make_shared<eng::FileLogSink>(o.logPath);
    if (!sink->ok()) {
        err << "throttle-rush: cannot write the log to '" << o.logPath << "'\n";
        return;
    }
    eng::Log::addSink(sink);
}

// Screenshots are taken after the frame they name has been drawn.
void takeScreenshots(const AppOptions& o, eng::Engine& engine, std::ostream& err) {
    for (const auto& shot : o.screenshots) {
        if (shot.frame != eng::Time::frameCount) continue;
        if (!engine.backend().saveScreenshot(shot.path))
            err << "throttle-rush: no screenshot of frame " << shot.frame << " (headless run?)\n";
        else
            eng::log("Screenshot of frame " + std::to_string(shot.frame) + " written to " +
                     shot.path);
    }
}

}  // namespace

int runApp(const AppOptions& o, std::ostream& out, std::ostream& err) {
    attachLog(o, err);
    const std::string storePath =
        o.storePath.empty() ? eng::SavedStore::defaultPath() : o.storePath;
    // A store that cannot be written still gives a run (kept in memory); the notice says so.
    eng::SavedStore::open(storePath);
    if (!eng::SavedStore::lastRecoveryNotice().empty())
        err << eng::SavedStore::lastRecoveryNotice() << "\n";
    if (o.dumpStore) {
        dumpStore(out);
        eng::SavedStore::close();
        return 0;
    }

    std::shared_ptr<eng::InputScript> script;
    if (!o.inputScript.empty()) {
        script = std::make_shared<eng::InputScript>();
        std::string error;
        if (!script->load(o.inputScript, error)) {
            err << "throttle-rush: " << error << "\n";
            eng::SavedStore::close();
            return 2;
        }
    }
    {
        std::string error;
        const bool failed =
            (!o.telemetryPath.empty() &&
             !tr::Telemetry::open(o.telemetryPath, o.telemetryEvery, error)) ||
            (!o.telemetryRacersPath.empty() &&
             !tr::Telemetry::openRacers(o.telemetryRacersPath, o.telemetryEvery, error));
        if (failed) {
            err << "throttle-rush: " << error << "\n";
            tr::Telemetry::close();
            eng::SavedStore::close();
            return 2;
        }
    }

    applySettings(o);

    eng::EngineConfig config;
    config.seed = o.seed;
    config.fixedDeltaTime = o.fixedDt;
    config.fixedStep = o.headless || o.fixedDtGiven;
    {
        auto backend = makeBackend(o, err);
        chooseContent(*backend);
        eng::Engine engine(config, std::move(backend));
        engine.setInputScript(script);
        tr::Autopilot::enabled = o.autopilot;
        tr::MenuFocus::autopilot = o.autopilot;
        scenes::registerAllScenes();
        engine.afterFrame = [&] {
            tr::Telemetry::frame();
            takeScreenshots(o, engine, err);
        };
        engine.loadNow(o.scene);
        while (!engine.quitRequested()) {
            if (o.frames > 0 && eng::Time::frameCount >= o.frames) break;
            if (o.seconds > 0 && eng::Time::preciseTime >= o.seconds - 1e-9) break;
            engine.step();
        }
        engine.afterFrame = nullptr;
    }
    tr::Telemetry::close();
    eng::SavedStore::close();
    return 0;
}

}  // namespace app
