/*
 * Reads the player's choices from the saved store, checks each one, and turns them into bus levels
 * and screen calls. load() only returns a checked copy; the running game changes when apply()
 * copies it into the shared current() value. applyMix() is static and reads that shared value, so
 * the copy has to come before the mix. save() writes the fields as they stand, and the range check
 * happens at the next load().
 */
#include "progress/settings.h"

#include <algorithm>
#include <string>

#include "platform/audio_mix.h"
#include "platform/backend.h"
#include "platform/log.h"
#include "platform/saved_store.h"

namespace tr {
namespace {

// Bus levels before the mixer's headroom. The clips are all made near full scale; the engine
// loop is about as loud as a cue and never stops, so it sits well under them.
constexpr eng::BusLevel MUSIC_LEVEL{0.6f, 0.4f};
constexpr eng::BusLevel AMBIENCE_LEVEL{0.4f, 0.35f};
constexpr eng::BusLevel EFFECTS_LEVEL{1.0f, 1.0f};
constexpr eng::BusLevel CUES_LEVEL{1.0f, 1.0f};

constexpr float PERCENT = 100;

// An absent key gives the fallback with no log line; a stored number is clamped, and logged only
// if that changed it. With a range of 0 to 100, a saved 130 is used as 100, while the store keeps
// 130 until save() writes over it.
int savedPercent(const char* key, int fallback, int low, int high) {
    if (!eng::SavedStore::hasKey(key)) return fallback;
    const int saved = eng::SavedStore::getInt(key, fallback);
    const int kept = std::clamp(saved, low, high);
    if (kept != saved)
        eng::log(std::string("Settings: \"") + key + "\" holds " + std::to_string(saved) +
                 ", outside " + std::to_string(low) + " … " + std::to_string(high) + "; using " +
                 std::to_string(kept));
    return kept;
}

bool offeredCap(int cap) {
    return std::find(Settings::FRAME_CAPS.begin(), Settings::FRAME_CAPS.end(), cap) !=
           Settings::FRAME_CAPS.end();
}

// A cap that is not offered is replaced, not clamped: 0 means uncapped, so the caps have no plain
// low and high end. A saved 90 gives 60.
int savedFrameCap() {
    if (!eng::SavedStore::hasKey(keys::FRAME_CAP)) return Settings::DEFAULT_FRAME_CAP;
    const int saved = eng::SavedStore::getInt(keys::FRAME_CAP, Settings::DEFAULT_FRAME_CAP);
    if (offeredCap(saved)) return saved;
    eng::log("Settings: \"" + std::string(keys::FRAME_CAP) + "\" holds " + std::to_string(saved) +
             ", not one of 60, 120 or 0 (uncapped); using " +
             std::to_string(Settings::DEFAULT_FRAME_CAP));
    return Settings::DEFAULT_FRAME_CAP;
}

// An absent key reads as 0 through the fallback, so it is off without a log line; a 2 is off too,
// but logged.
bool savedFlag(const char* key) {
    const int saved = eng::SavedStore::getInt(key, 0);
    if (saved == 0 || saved == 1) return saved == 1;
    eng::log(std::string("Settings: \"") + key + "\" holds " + std::to_string(saved) +
             ", neither 0 nor 1; using 0");
    return false;
}

}  // namespace

// Built with the defaults on the first call, and holds them until apply() has run.
Settings& Settings::current() {
    static Settings applied;
    return applied;
}

Settings Settings::load() {
    Settings s;
    s.musicVolume = savedPercent(keys::MUSIC_VOLUME, MAX_VOLUME, 0, MAX_VOLUME);
    s.effectsVolume = savedPercent(keys::EFFECTS_VOLUME, MAX_VOLUME, 0, MAX_VOLUME);
    s.fullScreen = savedFlag(keys::FULL_SCREEN);
    s.frameCap = savedFrameCap();
    s.tiltSensitivity = savedPercent(keys::TILT_SENSITIVITY, DEFAULT_TILT, MIN_TILT, MAX_TILT);
    s.autoThrottle = savedAutoThrottle();
    return s;
}

void Settings::save() const {
    eng::SavedStore::setInt(keys::MUSIC_VOLUME, musicVolume);
    eng::SavedStore::setInt(keys::EFFECTS_VOLUME, effectsVolume);
    eng::SavedStore::setInt(keys::FULL_SCREEN, fullScreen ? 1 : 0);
    eng::SavedStore::setInt(keys::FRAME_CAP, frameCap);
    eng::SavedStore::setInt(keys::TILT_SENSITIVITY, tiltSensitivity);
    // Left unsaved while off, so a store that never chose it keeps no key for it.
    if (autoThrottle || eng::SavedStore::hasKey(keys::AUTO_THROTTLE))
        eng::SavedStore::setInt(keys::AUTO_THROTTLE, autoThrottle ? 1 : 0);
}

bool Settings::savedAutoThrottle() {
    return savedFlag(keys::AUTO_THROTTLE);
}

void Settings::apply(eng::Backend& backend) const {
    current() = *this;
    applyMix();
    backend.setFullscreen(fullScreen);
    backend.setFrameCap(frameCap);
}

// Goes 60, 120, 0 and back to 60. A cap missing from the list also starts again at 60.
int Settings::nextFrameCap(int cap) {
    const auto at = std::find(FRAME_CAPS.begin(), FRAME_CAPS.end(), cap);
    if (at == FRAME_CAPS.end() || at + 1 == FRAME_CAPS.end()) return FRAME_CAPS.front();
    return *(at + 1);
}

// Half volume gives 0.5 * 0.5 = 0.25. The clamp keeps the gain between 0 and 1 even for fields set
// without load().
float Settings::gainOf(int volume) {
    const float share = static_cast<float>(std::clamp(volume, 0, MAX_VOLUME)) / PERCENT;
    return share * share;
}

// The player's music volume scales the music bus; the effects volume every other bus.
void Settings::applyMix() {
    const float music = gainOf(current().musicVolume);
    const float effects = gainOf(current().effectsVolume);
    // Takes the level by value and starts from the constants, so repeated calls do not add up. At
    // music volume 50 the music bus gets 0.6 * 0.25 = 0.15; the level's second number is passed on
    // unscaled.
    auto scaled = [](eng::BusLevel level, float gain) {
        level.volume *= gain;
        return level;
    };
    eng::AudioMix::bus(eng::AudioBus::Music) = scaled(MUSIC_LEVEL, music);
    eng::AudioMix::bus(eng::AudioBus::Ambience) = scaled(AMBIENCE_LEVEL, effects);
    eng::AudioMix::bus(eng::AudioBus::Effects) = scaled(EFFECTS_LEVEL, effects);
    eng::AudioMix::bus(eng::AudioBus::Cues) = scaled(CUES_LEVEL, effects);
}

std::string Settings::describe() const {
    return "music " + std::to_string(musicVolume) + " %, effects " + std::to_string(effectsVolume) +
           " %, " + (fullScreen ? "full screen" : "window") + ", frame cap " +
           (frameCap == 0 ? std::string("uncapped") : std::to_string(frameCap)) + ", tilt " +
           std::to_string(tiltSensitivity) + " %" + (autoThrottle ? ", auto throttle" : "");
}

// Linear, unlike the volumes: the loaded range of 50 to 200 gives 0.5 to 2.
float Settings::tiltScale() const {
    return static_cast<float>(tiltSensitivity) / PERCENT;
}

}  // namespace tr
