#pragma once
// The player's settings (sound, screen, tilt), kept in the saved store under keys of their own.
// The app loads and applies them at start-up, the options screen on every change; the sound
// bank and the race read the applied values from `current`.
#include <array>
#include <string>

namespace eng {
class Backend;
}

namespace tr {

namespace keys {
inline constexpr char MUSIC_VOLUME[] = "MusicVolume";
inline constexpr char EFFECTS_VOLUME[] = "EffectsVolume";
inline constexpr char FULL_SCREEN[] = "FullScreen";
inline constexpr char FRAME_CAP[] = "FrameCap";
inline constexpr char TILT_SENSITIVITY[] = "TiltSensitivity";
inline constexpr char AUTO_THROTTLE[] = "AutoThrottle";
}  // namespace keys

struct Settings {
    // Volumes and the tilt sensitivity are whole percentages.
    static constexpr int MAX_VOLUME = 100;
    static constexpr int VOLUME_STEP = 10;
    static constexpr int MIN_TILT = 50;
    static constexpr int MAX_TILT = 200;
    static constexpr int DEFAULT_TILT = 100;
    static constexpr int TILT_STEP = 10;
    // 0 stands for uncapped.
    static constexpr std::array<int, 3> FRAME_CAPS{60, 120, 0};
    static constexpr int DEFAULT_FRAME_CAP = 60;

    int musicVolume = MAX_VOLUME;
    int effectsVolume = MAX_VOLUME;
    bool fullScreen = false;
    int frameCap = DEFAULT_FRAME_CAP;
    int tiltSensitivity = DEFAULT_TILT;
    // The throttle is held unless the brake is (for riding with one hand).
    bool autoThrottle = false;

    // The values the running game uses.
    static Settings& current();

    // The saved values; one out of range is brought into range (a frame cap not offered
    // falls back to the default), with a log line.
    static Settings load();
    void save() const;
    // Makes these the current values: the sound mix at once, the screen through `backend`.
    void apply(eng::Backend& backend) const;

    // The frame cap after `cap` in the offered order, wrapping round.
    static int nextFrameCap(int cap);
    // A volume or tilt percentage as the mixer takes it: perceived loudness follows the square.
    static float gainOf(int volume);
    // The game's balance: music under the effects, engines under both, and the music and
    // engines ducked while a cue sounds, each scaled by the current volumes.
    static void applyMix();
    float tiltScale() const;
    // The saved auto throttle, as a race reads it when it starts (a replay's saved values
    // bring their own).
    static bool savedAutoThrottle();
    // "music 80 %, effects 100 %, window, frame cap 60, tilt 100 %", for the log.
    std::string describe() const;
};

}  // namespace tr
