#pragma once
// Plays the race just finished again inside the running game, through the same path a replay
// from the command line takes (the recorded input alone, the recorded clocks, generator and
// saved values), and afterwards puts the run back as it stood: its clocks, input, store and
// switches. The end screens ask for it; the app drives it between frames.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "race/race_scene_state.h"
#include "race/replay.h"

namespace eng {
class Engine;
}

namespace tr {

class ReplayPlayback {
  public:
    static constexpr char LAST_RACE_FILE[] = "last-1.replay";
    // Where a replay leaves to: the level screen of the flow.
    static constexpr char RETURN_SCENE[] = "LevelSelection";
    // The player's answer when the replay could not start.
    using Refused = std::function<void(const std::string& reason)>;

    ReplayPlayback(eng::Engine& engine, RaceRecorder& recorder);
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    // Whether the end screens offer "Watch replay": the game runs with replays at all. Every
    // run of the app does, a replay from the command line too, so a recorded end screen is
    // laid out as it was ridden; a run that keeps no races says so when the button is pressed.
    static bool offered();
    // True from the frame a replay starts until it is left.
    static bool playing();
    // Asks for the race just finished to play again after this frame; `refused` hears why
    // when it cannot. Ignored while a replay plays.
    static void request(Refused refused);
    // A refusal answer that writes the reason on a button's label, in a size that fits it.
    static Refused sayWhyOn(const eng::Ref<eng::GameObject>& button);
    // Asks to leave the replay after this frame.
    static void leave();
    // The on-screen way out of the replay; a press of the player's own pointer on it leaves.
    static inline eng::Ref<eng::GameObject>& backButton = RaceSceneState::current.replayBackButton;

    // Between two frames: starts a requested replay, or ends one that is over or was left.
    void betweenFrames();
    // Ends a replay still playing (the run stops).
    void stop();

    // Whether the player's own devices asked to leave between the frames `before` and `now`:
    // Escape, the pad's east button, or a press on the back button's rectangle.
    static bool leaveAsked(const eng::InputState& before, const eng::InputState& now,
                           const eng::Ref<eng::GameObject>& back);

    // Player-facing reasons a replay could not start.
    static constexpr char NO_REPLAY_TEXT[] = "No replay of this race";
    static constexpr char OTHER_VERSION_TEXT[] = "Replay from another version";
    static constexpr char DAMAGED_TEXT[] = "Replay damaged";

  private:
    // The run as it stood when the replay began, put back when it ends.
    struct Paused;

    void start();
    bool load(std::string& reason);
    // `backToLevels`: the level screen follows (not when the run stops).
    void end(bool backToLevels);

    eng::Engine& engine_;
    RaceRecorder& recorder_;
    ReplayHeader header_;
    std::shared_ptr<eng::InputScript> script_;
    std::unique_ptr<Paused> paused_;
    eng::InputState lastDevices_;
    int sceneId_ = 0;  // the replay's race scene, as loaded
    static inline ReplayPlayback*& instance_ = RunObjects::current.replayPlayback;
    static inline bool& requested_ = RunObjects::current.replayRequested;
    static inline bool& leaving_ = RunObjects::current.replayLeaving;
    static inline Refused& refused_ = RunObjects::current.replayRefused;
};

}  // namespace tr
