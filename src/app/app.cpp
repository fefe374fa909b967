#include "app/app.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include "app/frame_loop.h"
#include "content/app_icon.h"
#include "content/library.h"
#include "menus/main_menu.h"
#include "platform/audio_recorder.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/text_escape.h"
#include "platform/time.h"
#include "progress/key_bindings.h"
#include "progress/level_flow.h"
#include "progress/run_state.h"
#include "progress/settings.h"
#include "race/replay.h"
#include "race/replay_playback.h"
#include "race/telemetry.h"
#include "scenes/registry.h"
#include "scenes/run_objects.h"
#include "ui/button_trace.h"
#include "ui/desktop_keys.h"
#include "ui/menu_focus.h"
#include "vehicles/autopilot.h"
#ifdef THROTTLE_WINDOWED
#include "platform/sdl/sdl_backend.h"
#endif

namespace app {

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool FILES_ON_PAGE_THREAD = true;
#else
constexpr bool FILES_ON_PAGE_THREAD = false;
#endif
}  // namespace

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
    return eng::escapeField(text);
}

void dumpStore(std::ostream& out) {
    for (const auto& e : eng::SavedStore::all())
        out << escapeDumpField(e.key) << '\t' << e.kind << '\t' << escapeDumpField(e.value) << '\n';
}

namespace {

// Window systems scale the one icon they are given for the task bar and the switcher.
constexpr int WINDOW_ICON_SIZE = 64;

// The player's own gamepad mappings: $XDG_CONFIG_HOME/throttle-rush/gamecontrollerdb.txt,
// else under ~/.config (SDL_GAMECONTROLLERCONFIG is read by SDL itself).
std::string gamepadMappingFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base;
    if (config && *config == '/')
        base = config;
    else if (home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        return "";
    return (base / "throttle-rush" / "gamecontrollerdb.txt").string();
}

std::unique_ptr<eng::Backend> makeBackend(const AppOptions& o,
                                          std::shared_ptr<eng::audio::AudioRecorder> recorder,
                                          std::ostream& err) {
#ifdef THROTTLE_WINDOWED
    if (!o.headless) {
        eng::WindowOptions w;
        w.width = o.windowWidth;
        w.height = o.windowHeight;
        w.fullscreen = o.fullscreen;
        w.fpsCap = o.fpsCap;
        w.renderScale = o.renderScale;
        w.fontPath = o.fontPath;
        w.iconSize = WINDOW_ICON_SIZE;
        w.iconRgba = content::appIconRgba(WINDOW_ICON_SIZE);
        w.gamepadMappings = gamepadMappingFile();
        std::string error;
        eng::WindowRefusal why = eng::WindowRefusal::Failed;
        if (auto b = eng::makeSdlBackend(w, error, &why)) return b;
        // An invisible window would run for ever with nobody to play it.
        if (why == eng::WindowRefusal::NoDisplay) {
            err << "throttle-rush: " << error
                << " (no DISPLAY or WAYLAND_DISPLAY); run with "
                   "--headless for a run without a window\n";
            return nullptr;
        }
        err << "throttle-rush: no window (" << error << "); running headless\n";
        eng::log("No window (" + error + "); running headless");
    }
#else
    if (!o.headless) err << "throttle-rush: built without a window; running headless\n";
#endif
    // A headless run lays its interface out for the window it was asked for.
    auto headless = std::make_unique<eng::HeadlessBackend>(o.windowWidth, o.windowHeight);
    eng::log("Headless screen " + std::to_string(o.windowWidth) + "x" +
             std::to_string(o.windowHeight));
    headless->recordAudio(std::move(recorder));
    return headless;
}

// A headless run shows and hears nothing: its pictures are blanks and its clips lengths
// only, unless its sound is recorded: then every clip is made before it plays, so the same
// seed gives the same file. A window plays sounds made on a worker thread once its first
// frame is on screen. Made sounds are kept in the user's cache directory between runs.
void chooseContent(const eng::Backend& backend, bool recording) {
    if (backend.headless()) content::setPicturesPainted(false);
    if (backend.headless() && !recording) {
        content::setSoundMode(content::SoundMode::Silent);
        return;
    }
    content::setSoundCacheDirectory(content::defaultSoundCacheDirectory());
    content::setSoundMode(backend.headless() ? content::SoundMode::Made
                                             : content::SoundMode::Background);
    // A window's first frame needs no sound: the worker starts once it is on screen.
    if (!backend.headless()) content::holdSounds(true);
}

// The start screen's flags (all sixteen, for its flag button) and lock badge take several
// milliseconds to paint and need no window, so a window's run paints them on a worker while
// the window and its GL context open. The content cache is locked and its pictures are the
// same whoever paints them first.
std::thread paintStartPictures(const AppOptions& o) {
    if (o.headless) return {};
    return std::thread([] {
        for (int i = 0; i < content::FLAG_COUNT; ++i) content::flag(i);
        content::lockIcon();
    });
}

// A store that cannot be written still gives a run (kept in memory); the notice says so.
// Then the level flow, so values given with --set are written over any converted rank.
void openStore(const AppOptions& o, const std::string& storePath) {
    eng::SavedStore::open(storePath);
    if (const auto flow = tr::parseLevelFlow(o.levelFlow)) tr::chooseLevelFlow(*flow);
    applySettings(o);
}

void printRecoveryNotice(std::ostream& err) {
    if (!eng::SavedStore::lastRecoveryNotice().empty())
        err << eng::SavedStore::lastRecoveryNotice() << "\n";
}

// The recorder for --audio-out, or nothing; a file that cannot be written is an error.
bool openRecorder(const AppOptions& o, std::shared_ptr<eng::audio::AudioRecorder>& recorder,
                  std::ostream& err) {
    if (o.audioOutPath.empty()) return true;
    recorder = std::make_shared<eng::audio::AudioRecorder>();
    std::string error;
    if (recorder->open(o.audioOutPath, error)) return true;
    err << "throttle-rush: " << error << "\n";
    recorder.reset();
    return false;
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

// Recorded races go beside the saved progress.
std::string replaysDirectory(const std::string& storePath) {
    return (std::filesystem::path(storePath).parent_path() / "replays").string();
}

// Reads a replay and checks it was recorded by this very build; the message says why not.
bool loadReplay(const std::string& path, tr::ReplayHeader& header, eng::InputScript& script,
                std::ostream& err) {
    std::string why;
    if (tr::loadReplayFile(path, header, script, why) != tr::ReplayProblem::None) {
        err << "throttle-rush: replay '" << path << "' " << why << "\n";
        return false;
    }
    eng::SavedStore::openInMemory();
    if (!tr::restoreSavedValues(header.store)) {
        err << "throttle-rush: replay '" << path << "' is refused: a saved value is damaged\n";
        return false;
    }
    return true;
}

// A window without --seed meets a new grid each start: its seed comes from the clock and is
// logged (and kept in every replay's header), so the run can be ridden again. Headless runs
// keep the fixed default, so tests and measurements repeat.
std::uint64_t runSeed(const AppOptions& o, bool replaying) {
    if (o.seedGiven || o.headless || replaying) return o.seed;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seed = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    eng::log("Random: seed " + std::to_string(seed) + " from the clock (--seed " +
             std::to_string(seed) + " rides the same grid again)");
    return seed;
}

// The saved settings; a screen flag on the command line holds for this run without being saved.
void applySavedSettings(const AppOptions& o, eng::Backend& backend) {
    tr::Settings s = tr::Settings::load();
    if (o.fullscreen) s.fullScreen = true;
    if (o.fpsCapGiven) s.frameCap = o.fpsCap;
    s.apply(backend);
    eng::log("Settings: " + s.describe());
}

// Closes what a run opens outside the engine: the telemetry files and the store.
void closeRunFiles() {
    tr::Telemetry::close();
    eng::SavedStore::close();
}

// Closes them on whichever path the run ends before its frames; a run that reaches its frames
// closes them when they end (in the browser, long after runApp has returned).
struct RunCleanUp {
    RunCleanUp() = default;
    RunCleanUp(const RunCleanUp&) = delete;
    RunCleanUp& operator=(const RunCleanUp&) = delete;
    ~RunCleanUp() {
        if (!handedOver) closeRunFiles();
    }
    bool handedOver = false;
};

// One run from its first scene to its last frame: the backend and the engine, the race
// recorder and the player of replays. Kept on the heap, so that the browser, which calls each
// frame from its own loop, finds it between frames.
class GameRun {
  public:
    GameRun(const AppOptions& o, std::ostream& err, std::string storePath, tr::ReplayHeader replay,
            std::shared_ptr<eng::InputScript> script,
            std::shared_ptr<eng::audio::AudioRecorder> soundOut)
        : o_(o),
          err_(err),
          storePath_(std::move(storePath)),
          replaying_(!o.replayPath.empty()),
          replay_(std::move(replay)),
          script_(std::move(script)),
          soundOut_(std::move(soundOut)),
          autopilot_(replaying_ ? replay_.run.autopilot : o.autopilot),
          // A replay records nothing of its own.
          recorder_(replaying_ ? std::string() : replaysDirectory(storePath_)) {
        config_.seed = runSeed(o, replaying_);
        config_.fixedDeltaTime = replaying_ ? replay_.fixedDeltaTime : o.fixedDt;
        config_.fixedStep = replaying_ || o.headless || o.fixedDtGiven;
    }

    // Opens the store and the backend and loads the first scene; false when there is no
    // backend to run on (a window asked for where no display can show it).
    bool start() {
        auto backend = openStoreAndBackend();
        if (!backend) return false;
        printRecoveryNotice(err_);
        const bool recording = soundOut_ && backend->headless();
        if (soundOut_ && !recording)
            err_ << "throttle-rush: --audio-out records headless runs only; the window plays "
                    "the sound\n";
        chooseContent(*backend, recording);
        engine_ = std::make_unique<eng::Engine>(config_, std::move(backend));
        eng::Engine& engine = *engine_;
        engine.setInputScript(script_);
        tr::Autopilot::enabled = autopilot_;
        if (replaying_) {
            tr::Autopilot::skill = replay_.run.autopilotSkill;
            tr::Autopilot::nitroAllowed = replay_.run.autopilotNitro;
        } else {
            tr::parseRiderSkill(o_.autopilotSkill, tr::Autopilot::skill);
            tr::Autopilot::nitroAllowed = o_.autopilotNitro != "off";
        }
        tr::MenuFocus::autopilot = autopilot_;
        tr::MainMenu::switches = {o_.devDeleteProgress, o_.devUnlockCars, o_.devUnlockLevels,
                                  o_.devUnlockModes};
        scenes::registerAllScenes();
        tr::DesktopKeys::install();
        tr::KeyBindings::load();
        applySavedSettings(o_, engine.backend());
        const bool clockFollowsWall = !engine.backend().headless() && !config_.fixedStep;
        // "Watch replay" on the end screens; a race played again is not recorded.
        playback_ = std::make_unique<tr::ReplayPlayback>(engine, recorder_);
        if (!replaying_) {
            engine.onInput = [this, clockFollowsWall](const eng::InputState& s) {
                if (!tr::ReplayPlayback::playing()) recorder_.input(s, clockFollowsWall);
            };
            engine.beforeSceneLoad = [this, clockFollowsWall](const std::string& scene) {
                if (tr::ReplayPlayback::playing()) return;
                recorder_.beforeSceneLoad(scene, autopilot_, config_.fixedDeltaTime,
                                          clockFollowsWall);
            };
        }
        tr::RunObjects::current.logButtons = o_.logButtons;
        engine.afterFrame = [this] {
            buttonTrace_.afterFrame(engine_->world(), eng::Input::screenHeight());
            tr::Telemetry::frame();
            takeScreenshots(o_, *engine_, err_);
            playback_->betweenFrames();
        };
        tr::AdvertsMode adverts = tr::AdvertsMode::House;
        tr::parseAdvertsMode(o_.ads, adverts);
        // A replay shows the adverts its race showed, whatever this command line says.
        if (replaying_)
            adverts = replay_.advertsOff ? tr::AdvertsMode::Off : tr::AdvertsMode::House;
        recorder_.advertsOff = adverts == tr::AdvertsMode::Off;
        scenes::buildRunObjects(adverts);
        if (replaying_) {
            engine.inputFromScriptOnly = true;
            tr::resumeRecordedRace(replay_, *script_);
            engine.loadNow(tr::RaceRecorder::RACE_SCENE);
            // The recorded race was loaded at the end of a frame, whose after-frame hooks
            // (telemetry) already saw it.
            if (replay_.frame >= 1) engine.afterFrame();
        } else {
            engine.loadNow(o_.scene);
        }
        // A replay plays its race and nothing else: input that leaves the race (or starts it
        // again) is not of the race recorded, so the replay ends there.
        replayScene_ = engine.world().currentSceneId;
        return true;
    }

    // One frame; false once the run is over (quit, or the frame or time limit reached).
    bool frame() {
        if (engine_->quitRequested()) return false;
        if (o_.frames > 0 && eng::Time::frameCount >= o_.frames) return false;
        if (replaying_ && eng::Time::frameCount >= replay_.endFrame) return false;
        if (replaying_ && engine_->world().currentSceneId != replayScene_) {
            eng::log("Replay: its input left the race at frame " +
                     std::to_string(eng::Time::frameCount) + "; the replay ends there");
            return false;
        }
        if (o_.seconds > 0 && eng::Time::preciseTime >= o_.seconds - 1e-9) return false;
        engine_->step();
        // Presented: the held sound worker may start.
        if (!firstFrameDone_) content::holdSounds(false);
        firstFrameDone_ = true;
        if (engine_->currentScene() != shownScene_) {
            shownScene_ = engine_->currentScene();
            showScene(shownScene_);
        }
        return true;
    }

    // Ends the run (the window closes, the files are finished); returns the exit status.
    int finish() {
        playback_->stop();
        recorder_.finish();
        engine_->afterFrame = nullptr;
        engine_->onInput = nullptr;
        engine_->beforeSceneLoad = nullptr;
        playback_.reset();
        engine_.reset();
        const bool soundKept = !soundOut_ || soundOut_->close();
        if (!soundKept)
            err_ << "throttle-rush: the sound file '" << o_.audioOutPath << "' is incomplete\n";
        closeRunFiles();
        return soundKept ? 0 : 1;
    }

  private:
    // The store opens beside the window (a new one is made durable on disk, which takes
    // several waits for the disk); nothing in the backend reads it. In the browser the files
    // live on the page's thread, which an opener thread would wait for: the store opens first.
    std::unique_ptr<eng::Backend> openStoreAndBackend() {
        std::thread storeOpener;
        if (!replaying_ && !FILES_ON_PAGE_THREAD)
            storeOpener = std::thread([this] { openStore(o_, storePath_); });
        else if (!replaying_)
            openStore(o_, storePath_);
        std::thread painter = paintStartPictures(o_);
        auto backend = makeBackend(o_, soundOut_, err_);
        if (painter.joinable()) painter.join();
        if (storeOpener.joinable()) storeOpener.join();
        return backend;
    }

    const AppOptions o_;
    std::ostream& err_;
    const std::string storePath_;
    const bool replaying_;
    tr::ReplayHeader replay_;
    std::shared_ptr<eng::InputScript> script_;
    std::shared_ptr<eng::audio::AudioRecorder> soundOut_;
    eng::EngineConfig config_;
    const bool autopilot_;
    tr::ButtonTrace buttonTrace_;
    tr::RaceRecorder recorder_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<tr::ReplayPlayback> playback_;
    int replayScene_ = 0;
    bool firstFrameDone_ = false;
    std::string shownScene_;  // the scene the page was last told of
};

}  // namespace

int runApp(const AppOptions& o, std::ostream& out, std::ostream& err) {
    attachLog(o, err);
    // Every way out of the run closes the telemetry files and the store, once.
    RunCleanUp cleanUp;
    const std::string storePath =
        o.storePath.empty() ? eng::SavedStore::defaultPath() : o.storePath;
    const bool replaying = !o.replayPath.empty();
    tr::ReplayHeader replay;
    std::shared_ptr<eng::InputScript> script;
    if (replaying) {
        script = std::make_shared<eng::InputScript>();
        if (!loadReplay(o.replayPath, replay, *script, err)) return 2;
    } else if (o.dumpStore) {
        eng::SavedStore::open(storePath);
    }
    if (o.dumpStore) {
        printRecoveryNotice(err);
        dumpStore(out);
        return 0;
    }

    if (!replaying && !o.inputScript.empty()) {
        script = std::make_shared<eng::InputScript>();
        std::string error;
        if (!script->load(o.inputScript, error)) {
            err << "throttle-rush: " << error << "\n";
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
            return 2;
        }
    }

    std::shared_ptr<eng::audio::AudioRecorder> soundOut;
    if (!openRecorder(o, soundOut, err)) return 2;

    if (replaying && (!o.settings.empty() || !o.inputScript.empty()))
        err << "throttle-rush: a replay plays its own settings and input; --set and "
               "--input-script are ignored\n";

    auto run = std::make_shared<GameRun>(o, err, storePath, std::move(replay), std::move(script),
                                         std::move(soundOut));
    if (!run->start()) return 2;
    cleanUp.handedOver = true;
    return runFrames([run] { return run->frame(); }, [run] { return run->finish(); });
}

}  // namespace app
