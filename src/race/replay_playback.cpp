/*
 * Swaps the live run for a recorded one and back again, always between frames. A request or a wish
 * to leave only sets a flag; betweenFrames acts on it, starting a replay when none plays and
 * otherwise looking for a reason to end the one that does. Starting loads the file, takes a
 * snapshot of the run, swaps the saved values and loads the race scene; ending undoes this from
 * the snapshot. Holding that snapshot is what counts as playing. The flags live in the shared run
 * objects, so the static calls work without the instance at hand.
 */
#include "race/replay_playback.h"

#include <filesystem>

#include "adverts/house_card_view.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progress/key_bindings.h"
#include "race/telemetry.h"
#include "ui/menu_focus.h"
#include "ui/text_fit.h"
#include "vehicles/autopilot.h"
#include "vehicles/player.h"

namespace tr {
namespace {

// The house adverts keep their timing in a replay (a card takes the input it took), but the
// player watching is not shown them.
void hideAdverts(bool hidden) {
    eng::GameObject* adverts = eng::findObject(HouseCardView::ROOT_NAME);
    if (!adverts) return;
    auto* unseen = adverts->getComponent<eng::Unseen>();
    // The component is added the first time the adverts are hidden and afterwards only switched,
    // so showing adverts that were never hidden adds nothing.
    if (!unseen && hidden) unseen = &adverts->addComponent<eng::Unseen>();
    if (unseen) unseen->enabled = hidden;
}

bool pressedOn(const eng::InputState& before, const eng::InputState& now, const eng::Rect& r) {
    // A held pointer counts only in the frame it goes down, so one pressed elsewhere and slid onto
    // the rectangle does not press it.
    const bool pointerDown = now.pointerTapped || (now.pointerHeld && !before.pointerHeld);
    if (pointerDown && r.contains(now.mousePosition)) return true;
    for (const eng::Touch& t : now.touches)
        if (t.phase == eng::TouchPhase::Began && r.contains(t.position)) return true;
    return false;
}

const char* reasonFor(ReplayProblem problem) {
    switch (problem) {
        case ReplayProblem::OtherVersion:
            return ReplayPlayback::OTHER_VERSION_TEXT;
        case ReplayProblem::Damaged:
            return ReplayPlayback::DAMAGED_TEXT;
        case ReplayProblem::Unreadable:
        case ReplayProblem::None:
            break;
    }
    return ReplayPlayback::NO_REPLAY_TEXT;
}

}  // namespace

// take and putBack are a pair: state that a replay changes and the live run needs again has to be
// added to both. A ReplayHeader serves as the holder for what takeRunState collects.
struct ReplayPlayback::Paused {
    ReplayHeader run;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    eng::InputState input;
    std::shared_ptr<eng::InputScript> script;
    bool fromScriptOnly = false;

    static Paused take(const eng::Engine& engine) {
        Paused p;
        takeRunState(p.run);
        p.deltaTime = eng::Time::deltaTime;
        p.unscaledDeltaTime = eng::Time::unscaledDeltaTime;
        p.input = eng::Input::state();
        // Sharing ownership keeps the live run's script alive while the engine holds the replay's
        // instead.
        p.script = engine.inputScript();
        p.fromScriptOnly = engine.inputFromScriptOnly;
        return p;
    }

    void putBack(eng::Engine& engine) const {
        resumeRunState(run, input);
        eng::Time::deltaTime = deltaTime;
        eng::Time::unscaledDeltaTime = unscaledDeltaTime;
        engine.setInputScript(script);
        engine.inputFromScriptOnly = fromScriptOnly;
    }
};

ReplayPlayback::ReplayPlayback(eng::Engine& engine, RaceRecorder& recorder)
    : engine_(engine), recorder_(recorder) {
    // These statics refer to run objects that this one does not own, so a request or leave flag
    // left from before is cleared here.
    instance_ = this;
    requested_ = false;
    leaving_ = false;
}

ReplayPlayback::~ReplayPlayback() {
    // Stops first, so that a replay still playing puts the run back while the instance is whole.
    stop();
    if (instance_ == this) instance_ = nullptr;
    refused_ = nullptr;
}

bool ReplayPlayback::offered() {
    return instance_ != nullptr;
}

bool ReplayPlayback::playing() {
    return instance_ && instance_->paused_ != nullptr;
}

void ReplayPlayback::request(Refused refused) {
    if (playing()) {
        eng::log("Replay: one is playing already; the request is ignored");
        return;
    }
    // Only noted here; betweenFrames starts it. A second request before then replaces the answer
    // of the first.
    requested_ = true;
    refused_ = std::move(refused);
}

ReplayPlayback::Refused ReplayPlayback::sayWhyOn(const eng::Ref<eng::GameObject>& button) {
    return [button](const std::string& reason) {
        // The button is tested when the answer comes, not when it is made, as it may be gone by
        // then.
        eng::Label* label = button ? button->getComponentInChildren<eng::Label>() : nullptr;
        if (!label) return;
        label->text = reason;
        label->fontSize =
            fittedFontSize(reason, eng::rectOf(label->gameObject()).sizeDelta.x, label->fontSize);
    };
}

void ReplayPlayback::leave() {
    if (playing()) leaving_ = true;
}

bool ReplayPlayback::leaveAsked(const eng::InputState& before, const eng::InputState& now,
                                const eng::Ref<eng::GameObject>& back) {
    // Compared with the frame before, so a key already held when the replay began does not leave
    // it.
    if (now.key(eng::Key::Escape) && !before.key(eng::Key::Escape)) return true;
    if (now.padCancel && !before.padCancel) return true;
    if (!back || !back->activeInHierarchy()) return false;
    return pressedOn(before, now, eng::rectOf(*back).screenRect());
}

void ReplayPlayback::betweenFrames() {
    const eng::InputState before = lastDevices_;
    // Kept up to date even when nothing plays; otherwise a replay's first frame would be compared
    // with old input, and a button still held would look newly pressed.
    lastDevices_ = engine_.deviceInput();
    if (!paused_) {
        if (requested_) start();
        return;
    }
    // With an end frame of 500 the replay is over once the frame count reaches 499.
    const bool over = eng::Time::frameCount >= header_.endFrame - 1;
    // Input that leaves the race, or starts it again, is not of the race recorded.
    const bool raceLeft = engine_.world().currentSceneId != sceneId_;
    if (leaving_ || over || raceLeft || leaveAsked(before, lastDevices_, backButton)) end(true);
}

void ReplayPlayback::stop() {
    requested_ = false;
    if (paused_) end(false);
}

bool ReplayPlayback::load(std::string& reason) {
    // The race on the screen is kept first: it is the newest replay from then on.
    recorder_.finish();
    if (!recorder_.keptLast()) {
        eng::log("Replay: this race was not kept, so there is nothing to watch");
        reason = NO_REPLAY_TEXT;
        return false;
    }
    const std::string path =
        (std::filesystem::path(recorder_.directory()) / LAST_RACE_FILE).string();
    script_ = std::make_shared<eng::InputScript>();
    std::string why;
    const ReplayProblem problem = loadReplayFile(path, header_, *script_, why);
    if (problem != ReplayProblem::None) {
        eng::log("Replay: \"" + path + "\" " + why);
        reason = reasonFor(problem);
        return false;
    }
    if (header_.advertsOff != recorder_.advertsOff) {
        eng::log("Replay: \"" + path + "\" was ridden with other adverts; refused");
        reason = OTHER_VERSION_TEXT;
        return false;
    }
    return true;
}

void ReplayPlayback::start() {
    requested_ = false;
    std::string reason;
    if (!load(reason)) {
        if (refused_) refused_(reason);
        return;
    }
    // Taken before anything is changed, but held in a local until the saved values are accepted,
    // so a refused replay never counts as playing.
    auto paused = std::make_unique<Paused>(Paused::take(engine_));
    eng::SavedStore::setAside();
    if (!restoreSavedValues(header_.store)) {
        // Undoes setAside; without it the live run would go on with the replay's store.
        eng::SavedStore::bringBack();
        eng::log("Replay: a saved value of the replay is damaged; refused");
        if (refused_) refused_(DAMAGED_TEXT);
        return;
    }
    paused_ = std::move(paused);
    leaving_ = false;
    KeyBindings::load();
    engine_.inputFromScriptOnly = true;
    engine_.setInputScript(script_);
    clearCrashFlags();
    resumeRecordedRace(header_, *script_);
    hideAdverts(true);
    eng::log("Replay: playing the race again from frame " + std::to_string(header_.frame));
    engine_.loadNow(RaceRecorder::RACE_SCENE);
    // Read after the load, since betweenFrames takes any other scene id as the race having been
    // left.
    sceneId_ = engine_.world().currentSceneId;
    // The race was loaded at the end of a frame whose telemetry already saw it.
    if (header_.frame >= 1) Telemetry::frame();
}

void ReplayPlayback::end(bool backToLevels) {
    // Moved out first, so playing() is already false during the rest, the loading of the level
    // screen included.
    const std::unique_ptr<Paused> paused = std::move(paused_);
    backButton.reset();
    leaving_ = false;
    eng::SavedStore::bringBack();
    KeyBindings::load();
    paused->putBack(engine_);
    clearCrashFlags();
    hideAdverts(false);
    eng::log("Replay: over; back to the race's own run");
    if (backToLevels) engine_.loadNow(RETURN_SCENE);
}

}  // namespace tr
