#include "platform/engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <string>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/audio_recorder.h"
#include "platform/input.h"
#include "platform/input_layers.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
// Counts the engines made in this process, so each has its own serial.
std::uint64_t g_engineSerial = 0;
// Finger id of an injected touch, clear of the ids a device or a script hands out.
constexpr int INJECTED_FINGER = 1000;
}  // namespace

// ---- World ----

World::World() = default;

World::~World() {
    destroyAll();
}

GameObject& World::create(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, name);
    GameObject& ref = *obj;
    if (!parent) {
        roots_.push_back(std::move(obj));
        return ref;
    }
    ref.parent_ = parent;
    parent->children_.push_back(std::move(obj));
    return ref;
}

GameObject* World::find(std::string_view name) const {
    for (auto& r : roots_) {
        if (r->pendingDestroy() || !r->activeSelf()) continue;
        if (r->name == name) return r.get();
    }
    for (auto& r : roots_) {
        if (r->pendingDestroy() || !r->activeSelf()) continue;
        if (auto* d = r->findDeep(name); d && d->activeInHierarchy()) return d;
    }
    return nullptr;
}

void World::registerComponent(Component& c) {
    components_.push_back(&c);
    if (c.frameSteps_) {
        updated_.push_back(&c);
        lateUpdated_.push_back(&c);
    }
    unstarted_.push_back({Ref<Component>(c), ++nextOrder_});
}

void World::wake(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    // Collect first: Awake may add objects or components.
    std::vector<Ref<Component>> pending;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf()) continue;
        for (auto& c : o->components()) {
            if (!c->awoken_ && !c->dead_) pending.emplace_back(c.get());
        }
        auto kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    // Tree order: parents before children, siblings in order.
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (!c || c->awoken_ || c->dead_ || !c->gameObject().activeInHierarchy()) continue;
        c->awoken_ = true;
        c->Awake();
    }
}

bool World::dueToStart(Waiting& w) const {
    // Before the lifetime check: an entry still known inactive costs one comparison.
    if (w.inactiveAt == activationEpoch_) return false;
    const Component* c = w.component.get();
    if (!c) return false;
    if (c->started_ || !c->awoken_ || c->dead_ || !c->enabled) return false;
    // Hundreds of pooled objects wait inactive through a race: their parent chains are
    // walked again only after an active flag or a parent has changed somewhere.
    if (!c->gameObject().activeInHierarchy()) {
        w.inactiveAt = activationEpoch_;
        return false;
    }
    return !c->gameObject().pendingDestroy();
}

namespace {
// Moves `from` into `into`, both in registration order, keeping that order.
template <class Entry>
void mergeByOrder(std::vector<Entry>& into, std::vector<Entry>& from) {
    const auto middle = static_cast<std::ptrdiff_t>(into.size());
    into.insert(into.end(), std::make_move_iterator(from.begin()),
                std::make_move_iterator(from.end()));
    from.clear();
    std::inplace_merge(into.begin(), into.begin() + middle, into.end(),
                       [](const Entry& a, const Entry& b) { return a.order < b.order; });
}
}  // namespace

size_t World::restoreParked(std::uint64_t order) {
    if (parked_.empty() || parkedAt_ == activationEpoch_) return 0;
    const auto before = std::count_if(parked_.begin(), parked_.end(),
                                      [&](const Waiting& w) { return w.order < order; });
    mergeByOrder(unstarted_, parked_);
    return static_cast<size_t>(before);
}

void World::trimWaiting() {
    std::vector<Waiting> parking;
    std::erase_if(unstarted_, [&](Waiting& w) {
        const Component* c = w.component.get();
        if (!c || c->started_ || c->dead_) return true;
        if (w.inactiveAt != activationEpoch_) return false;
        parking.push_back(std::move(w));
        return true;
    });
    if (parking.empty()) return;
    // Whatever is parked already was found so in this same epoch (a change restores it).
    parkedAt_ = activationEpoch_;
    mergeByOrder(parked_, parking);
}

bool World::runStartPass() {
    restoreParked(0);
    // Index loop over the components waiting when the pass begins: Start may add more, and
    // those wait for the next pass.
    bool startedAny = false;
    bool foundInactive = false;
    size_t count = unstarted_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!dueToStart(unstarted_[i])) {
            foundInactive = foundInactive || unstarted_[i].inactiveAt == activationEpoch_;
            continue;
        }
        Component* c = unstarted_[i].component.get();
        c->started_ = true;
        c->Start();
        startedAny = true;
        // A start step that shows an object brings the parked back into this pass, each at
        // its place: those behind this entry are looked at in the next pass, as before.
        const size_t parked = parked_.size();
        if (const size_t before = restoreParked(unstarted_[i].order); parked_.size() != parked) {
            i += before;
            count += parked;
        }
    }
    if (startedAny || foundInactive) trimWaiting();
    return startedAny;
}

void World::runDueStarts() {
    // What a start step creates (and wakes) starts in the same frame, so its first update
    // already sees its set-up values. Each pass may wake more: repeat until none waits.
    for (int pass = 1; runStartPass(); ++pass) {
        restoreParked(0);
        const bool waiting = std::any_of(unstarted_.begin(), unstarted_.end(),
                                         [this](Waiting& w) { return dueToStart(w); });
        if (!waiting) return;
        if (pass == MAX_START_PASSES) {
            log("Engine: start steps still wake new components after " +
                std::to_string(MAX_START_PASSES) + " passes; the rest start next frame");
            return;
        }
    }
}

namespace {
// One frame step of every due component of `list`; those whose class has no such step (the
// base step said so when called) leave the list, in order, after the loop.
template <class Step, class Stepless>
void runFrameSteps(std::vector<Component*>& list, Step step, Stepless stepless) {
    const size_t count = list.size();
    bool anyStepless = false;
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->started() || c->destroyed() || !c->enabled) continue;
        if (c->gameObject().pendingDestroy() || !c->gameObject().activeInHierarchy()) continue;
        step(*c);
        anyStepless = anyStepless || stepless(*c);
    }
    if (anyStepless) std::erase_if(list, [&](const Component* c) { return stepless(*c); });
}
}  // namespace

void World::runUpdates() {
    runFrameSteps(
        updated_, [](Component& c) { c.Update(); }, [](const Component& c) { return c.noUpdate_; });
}

void World::runLateUpdates() {
    runFrameSteps(
        lateUpdated_, [](Component& c) { c.LateUpdate(); },
        [](const Component& c) { return c.noLateUpdate_; });
}

void World::addRoutine(Component& owner, const std::string& name, Routine routine) {
    routine.begin();
    if (routine.done()) return;
    routines_.push_back({Ref<Component>(owner), &owner, name, std::move(routine)});
}

void World::stopRoutine(Component& owner, const std::string& name) {
    for (auto& r : routines_)
        if (r.ownerKey == &owner && r.name == name) r.ownerKey = nullptr;
}

void World::stopRoutines(Component& owner) {
    for (auto& r : routines_)
        if (r.ownerKey == &owner) r.ownerKey = nullptr;
}

bool World::hasRoutine(const Component& owner, const std::string& name) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const RunningRoutine& r) {
        return r.ownerKey == &owner && r.name == name && !r.routine.done();
    });
}

void World::tickRoutines() {
    // Routines started during this pass wait for the next one.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        auto& r = routines_[i];
        if (!r.ownerKey) continue;
        Component* owner = r.owner.get();
        if (!owner || owner->dead_ || !owner->gameObject().activeInHierarchy()) {
            r.ownerKey = nullptr;
            continue;
        }
        // Resuming may start routines (and grow the vector): step through a moved-out copy.
        Routine running = std::move(r.routine);
        const bool finished = running.tick();
        auto& slot = routines_[i];
        slot.routine = std::move(running);
        if (finished) slot.ownerKey = nullptr;
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RunningRoutine& r) { return r.ownerKey == nullptr; }),
                    routines_.end());
}

void World::markDestroy(GameObject& obj) {
    if (obj.pendingDestroy_) return;
    obj.pendingDestroy_ = true;
    toDestroy_.emplace_back(obj);
}

void World::teardown(GameObject& obj) {
    for (auto* ch : obj.children()) teardown(*ch);
    for (auto& c : obj.components_) {
        if (c->dead_) continue;
        if (c->awoken_) c->OnDestroy();
        c->dead_ = true;
        stopRoutines(*c);
        if (auto* col = detail::componentAs<BoxCollider>(c.get()))
            Physics::unregisterCollider(*col);
    }
    Tweens::stop(obj);
    structureChanged();
    registryDirty_ = true;
}

void World::flushDestroyed() {
    while (!toDestroy_.empty()) {
        auto batch = std::move(toDestroy_);
        toDestroy_.clear();
        std::vector<std::unique_ptr<GameObject>> doomed;
        for (auto& ref : batch) {
            GameObject* obj = ref.get();
            if (!obj) continue;
            // A child of an object already torn down in this batch went with it.
            bool ancestorDoomed = false;
            for (GameObject* p = obj->parent_; p; p = p->parent_)
                if (p->pendingDestroy_ &&
                    std::any_of(batch.begin(), batch.end(), [&](auto& b) { return b.get() == p; }))
                    ancestorDoomed = true;
            if (ancestorDoomed) continue;
            teardown(*obj);
            std::unique_ptr<GameObject> owned;
            if (obj->parent_) {
                auto& sib = obj->parent_->children_;
                auto it =
                    std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == obj; });
                owned = std::move(*it);
                sib.erase(it);
            } else {
                detachRoot(*obj, owned);
            }
            doomed.push_back(std::move(owned));
        }
        if (registryDirty_) {
            auto dead = [](Component* c) { return c->dead_; };
            components_.erase(std::remove_if(components_.begin(), components_.end(), dead),
                              components_.end());
            std::erase_if(updated_, dead);
            std::erase_if(lateUpdated_, dead);
            playback_.erase(
                std::remove_if(playback_.begin(), playback_.end(),
                               [&](const PlaybackEntry& e) { return dead(e.component); }),
                playback_.end());
            registryDirty_ = false;
        }
        // OnDestroy may have marked more objects; the loop takes them too.
    }
}

void World::clearScene() {
    for (auto& r : roots_)
        if (!r->survives_) markDestroy(*r);
    flushDestroyed();
}

void World::destroyAll() {
    for (auto& r : roots_) markDestroy(*r);
    flushDestroyed();
    routines_.clear();
}

void World::detachRoot(GameObject& obj, std::unique_ptr<GameObject>& out) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &obj; });
    if (it == roots_.end()) return;
    out = std::move(*it);
    roots_.erase(it);
}

void World::adoptRoot(std::unique_ptr<GameObject> obj) {
    roots_.push_back(std::move(obj));
}

// ---- Engine ----

double HeadlessBackend::now() const {
    return Time::realtimeSinceStartup;
}

void HeadlessBackend::audio(World& world) {
    if (recorder_) recorder_->capture(world, Time::realtimeSinceStartup);
}

Engine::Engine(EngineConfig config, std::unique_ptr<Backend> backend)
    : config_(config), serial_(++g_engineSerial), backend_(std::move(backend)) {
    if (g_current) log("Engine: a second engine replaces the running one");
    g_current = this;
    if (!backend_) backend_ = std::make_unique<HeadlessBackend>();
    Time::reset();
    Random::seed(config_.seed);
    Input::reset();
    Tweens::stopAll();
    Tweens::resumeAll();
    Physics::reset();
    AudioMix::reset();
    world_ = std::make_unique<World>();
    lastReal_ = backend_->now();
}

Engine::~Engine() {
    world_->destroyAll();
    world_.reset();
    Tweens::stopAll();
    Physics::reset();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::exists() {
    return g_current != nullptr;
}

void Engine::advanceClocks() {
    float realDelta = config_.fixedDeltaTime;
    if (!backend_->headless() && !config_.fixedStep) {
        const double now = backend_->now();
        realDelta =
            static_cast<float>(std::clamp(now - lastReal_, 0.0, InputScript::MAX_FRAME_SECONDS));
        lastReal_ = now;
    }
    // A replayed run takes the frame times its recording measured.
    if (script_)
        if (const auto recorded = script_->deltaAt(Time::frameCount + 1)) realDelta = *recorded;
    Time::unscaledDeltaTime = realDelta;
    Time::deltaTime = realDelta * Time::timeScale;
    Time::preciseTime += Time::deltaTime;
    Time::time = static_cast<float>(Time::preciseTime);
    Time::realtimeSinceStartup += realDelta;
    Time::frameCount += 1;
}

void World::holdPlayback(bool held) {
    for (PlaybackEntry& entry : playback_) {
        if (entry.kind == PlaybackKind::Clip) entry.held = held;
        if (entry.kind == PlaybackKind::Particles)
            static_cast<ParticleEffect*>(entry.component)->hold(held);
    }
}

void Engine::playbackPhase() {
    const float dt = Time::deltaTime;
    for (const World::PlaybackEntry& entry : world_->playback()) {
        if (entry.held) continue;
        Component* c = entry.component;
        if (c->destroyed() || !c->started() || !c->enabled) continue;
        if (!c->gameObject().activeInHierarchy()) continue;
        switch (entry.kind) {
            case World::PlaybackKind::Clip:
                static_cast<Animation*>(c)->sampleFrame(dt);
                break;
            case World::PlaybackKind::Sound:
                static_cast<AudioSource*>(c)->advance(Time::unscaledDeltaTime);
                break;
            case World::PlaybackKind::Particles:
                static_cast<ParticleEffect*>(c)->simulate(dt);
                break;
        }
    }
}

void Engine::step() {
    advanceClocks();

    // The backend keeps its device state across frames; the script adds to a copy of it.
    deviceState_.typedText.clear();
    backend_->pollInput(deviceState_);
    InputState frameInput = deviceState_;
    if (inputFromScriptOnly) {
        // A replay hears nothing but its script; the window only gives its size.
        frameInput = InputState{};
        frameInput.screenWidth = deviceState_.screenWidth;
        frameInput.screenHeight = deviceState_.screenHeight;
    }
    if (script_) script_->apply(Time::frameCount, frameInput);
    if (onInput) onInput(frameInput);
    applyInjectedTap(frameInput);
    Input::beginFrame(frameInput, Time::unscaledDeltaTime);
    InputLayers::route(*world_);
    if (frameInput.quit || backend_->quitRequested()) quit_ = true;

    world_->runDueStarts();
    world_->runUpdates();
    world_->tickRoutines();
    Tweens::tick(Time::deltaTime, Time::unscaledDeltaTime);
    playbackPhase();
    world_->runLateUpdates();
    Physics::triggerPass();

    backend_->render(*world_);
    backend_->audio(*world_);

    world_->flushDestroyed();
    if (hasPending_) {
        hasPending_ = false;
        loadNow(pendingScene_);
    }
    if (afterFrame) afterFrame();
    backend_->waitForFrame(Time::targetFrameRate);
}

void Engine::injectTap(Vec2 at) {
    taps_.push_back(at);
}

void Engine::applyInjectedTap(InputState& state) {
    if (taps_.empty()) return;
    const Vec2 at = taps_.front();
    const bool press = tapStage_ == 0;
    if (state.mobilePlatform) {
        state.touches.push_back(
            {INJECTED_FINGER, at, Vec2(0), press ? TouchPhase::Began : TouchPhase::Ended});
    } else {
        state.pointerHeld = press;
        state.pointerTapped = false;
        state.mousePosition = at;
    }
    tapStage_ = press ? 1 : 0;
    if (!press) taps_.erase(taps_.begin());
}

void Engine::runFrames(int frames) {
    for (int i = 0; i < frames && !quit_; ++i) step();
}

void Engine::runSeconds(float seconds) {
    const double end = Time::preciseTime + seconds - 1e-9;
    while (!quit_ && Time::preciseTime < end) step();
}

}  // namespace eng
