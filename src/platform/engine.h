#pragma once
// The engine: the world of objects, the component registry and the frame loop.
//
// One frame, always in this order, so that a run with a given seed and frame time repeats
// to the bit:
//   1. clocks advance (fixed frame time headless, measured in a window)
//   2. input: the backend's devices, then the input script; then which layer of the
//      interface hears this frame's presses and keys (input_layers.h)
//   3. due Start steps, in creation order: first of every component woken before this frame,
//      then, pass after pass, of the components those steps woke (objects a start step
//      creates start in the same frame and get this frame's Update); after
//      World::MAX_START_PASSES passes what still waits starts next frame, with a log line
//   4. Update of every active, enabled, started component, in creation order
//   5. timed routines, in start order
//   6. tweens
//   7. clip animation, particle effects and audio playback
//   8. LateUpdate, in creation order
//   9. the trigger pass (entry and exit events)
//  10. drawing (and sound) through the backend
//  11. deferred destruction
//  12. a pending scene load
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/random.h"

namespace eng {

class InputScript;

// Every object and component of the run, in creation order, plus the routines.
class World {
  public:
    World();
    ~World();

    GameObject& create(const std::string& name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* find(std::string_view name) const;

    // Component registry (creation order).
    void registerComponent(Component& c);
    const std::vector<Component*>& components() const { return components_; }
    // Clip animations, audio sources and particle effects, which the engine plays each frame.
    // Its kind is found once here, not by a type test every frame.
    enum class PlaybackKind { Clip, Sound, Particles };
    struct PlaybackEntry {
        Component* component;
        PlaybackKind kind;
        bool held = false;  // a clip held: no time passes for it
    };
    void registerPlayback(Component& c, PlaybackKind kind) { playback_.push_back({&c, kind}); }
    const std::vector<PlaybackEntry>& playback() const { return playback_; }
    // Holds every clip animation and particle effect there is now as it stands on screen
    // (see ParticleEffect::hold), or lets them all go on. For a paused game: what is added
    // while held plays, and sounds are the mixer's to silence.
    void holdPlayback(bool held);
    // Wakes every component of the subtree that is active and not yet awake.
    void wake(GameObject& root);
    // Start steps of every woken, enabled, active component not started yet, in creation
    // order; repeated for what those steps wake, at most MAX_START_PASSES times a frame.
    void runDueStarts();
    static constexpr int MAX_START_PASSES = 16;
    void runUpdates();
    void runLateUpdates();
    // Told by objects when an active flag or a parent changes: the only ways an inactive
    // object becomes active, so a component found inactive stays so until the next call.
    void activationChanged() { ++activationEpoch_; }
    const std::uint64_t& activationEpoch() const { return activationEpoch_; }
    // Told by objects when a parent changes or a component is attached or torn down: an
    // object's chain of parents and their components stay as they were while it holds.
    void structureChanged() { ++structureEpoch_; }
    std::uint64_t structureEpoch() const { return structureEpoch_; }

    // Routines.
    void addRoutine(Component& owner, const std::string& name, Routine routine);
    void stopRoutine(Component& owner, const std::string& name);
    void stopRoutines(Component& owner);
    bool hasRoutine(const Component& owner, const std::string& name) const;
    void tickRoutines();
    int routineCount() const { return static_cast<int>(routines_.size()); }

    // Destruction.
    void markDestroy(GameObject& obj);
    void flushDestroyed();
    // Immediately removes every root that does not survive scene loads.
    void clearScene();
    void destroyAll();

    void detachRoot(GameObject& obj, std::unique_ptr<GameObject>& out);
    void adoptRoot(std::unique_ptr<GameObject> obj);

    int currentSceneId = 1;
    // Above 0 while a scene or template is being built: wake-ups wait for the whole tree.
    int buildDepth = 0;

  private:
    struct RunningRoutine {
        Ref<Component> owner;
        Component* ownerKey = nullptr;
        std::string name;
        Routine routine;
    };
    void teardown(GameObject& obj);
    struct Waiting {
        Ref<Component> component;
        std::uint64_t order = 0;  // registration order, kept by both lists below
        // activationEpoch_ when its object was last found inactive (0: not found so).
        std::uint64_t inactiveAt = 0;
    };
    bool dueToStart(Waiting& w) const;
    // One start step for every component due when the pass begins; true when any ran.
    bool runStartPass();
    // Puts the parked components back in line once an activation has changed; returns how
    // many of them come before `order` (the entry the caller stands on).
    size_t restoreParked(std::uint64_t order);
    // Drops started and destroyed entries and parks those found inactive in this epoch.
    void trimWaiting();

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;
    // The components with frame steps, in creation order: most components are data only,
    // and the update and late-update loops need not visit them; nor, once their base step
    // has run once, those whose class has no Update or no LateUpdate.
    std::vector<Component*> updated_;
    std::vector<Component*> lateUpdated_;
    std::vector<PlaybackEntry> playback_;
    std::vector<Waiting> unstarted_;  // creation order; trimmed as they start
    // Waiting components found inactive in epoch parkedAt_: hundreds of pooled objects wait
    // so through a race, and the start passes need not visit them until an activation changes.
    std::vector<Waiting> parked_;
    std::uint64_t parkedAt_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t activationEpoch_ = 1;
    std::uint64_t structureEpoch_ = 1;
    std::vector<RunningRoutine> routines_;
    std::vector<Ref<GameObject>> toDestroy_;
    bool registryDirty_ = false;
};

struct EngineConfig {
    std::uint64_t seed = Random::DEFAULT_SEED;
    float fixedDeltaTime = 1.0f / 60.0f;  // used when the backend is headless
    bool fixedStep = true;                // windowed runs may measure real frame time instead
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {}, std::unique_ptr<Backend> backend = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();
    // Tells engines apart over the process's life: a new engine may reuse an old one's address.
    std::uint64_t serial() const { return serial_; }

    World& world() { return *world_; }
    Backend& backend() { return *backend_; }
    const EngineConfig& config() const { return config_; }

    void setInputScript(std::shared_ptr<InputScript> script) { script_ = std::move(script); }
    // Presses the primary pointer at `at` (screen pixels) on the next frame and lets go on the
    // frame after, as a quick click; on a phone the press is a touch. For a computer player
    // that works the on-screen buttons like a person. A tap asked for while one runs waits.
    void injectTap(Vec2 at);
    // Runs one frame in the documented order.
    void step();
    void runFrames(int frames);
    // Runs until the game clock has advanced by `seconds` (or quit was asked).
    void runSeconds(float seconds);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Scene loading, used by Scenes.
    void requestLoad(const std::string& name) {
        pendingScene_ = name;
        hasPending_ = true;
    }
    void loadNow(const std::string& name);
    void addNow(const std::string& name);
    const std::string& currentScene() const { return currentScene_; }

    // Hooks the app adds (telemetry, screenshots) after each frame.
    std::function<void()> afterFrame;
    // Input comes from the script alone (a replay): keys, pointer, focus and tilt of the
    // devices are not heard; the window still gives the screen size.
    bool inputFromScriptOnly = false;
    // What the devices themselves did this frame, whatever the game heard (a replay hears its
    // script only, yet the player still leaves it with a key).
    const InputState& deviceInput() const { return deviceState_; }
    const std::shared_ptr<InputScript>& inputScript() const { return script_; }
    // This frame's input from the devices and the script, before the engine's own taps.
    std::function<void(const InputState&)> onInput;
    // Called before a scene is torn down and the next one built (state to keep is still there).
    std::function<void(const std::string&)> beforeSceneLoad;

  private:
    void advanceClocks();
    void playbackPhase();

    EngineConfig config_;
    std::uint64_t serial_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<World> world_;
    std::shared_ptr<InputScript> script_;
    InputState deviceState_;
    // Injected taps still to play, and how far the front one is (0 press due, 1 release due).
    std::vector<Vec2> taps_;
    int tapStage_ = 0;
    void applyInjectedTap(InputState& state);
    std::string currentScene_;
    std::string pendingScene_;
    bool hasPending_ = false;
    bool quit_ = false;
    double lastReal_ = 0;
};

}  // namespace eng
