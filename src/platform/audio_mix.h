#pragma once
// The mix a game asks for: a level per bus, how far each bus ducks while a cue sounds, and the
// master headroom. Game code writes it; the audio outputs read it every frame.
#include <array>
#include <cstdint>

namespace eng {

// Where a source's sound is summed. Cues are the sounds a player must hear (announcements,
// pick-ups); while one plays, the other buses may duck.
enum class AudioBus : std::uint8_t { Music, Ambience, Effects, Cues };
inline constexpr int AUDIO_BUS_COUNT = 4;

struct BusLevel {
    float volume = 1;
    // Gain applied on top of `volume` while a cue is sounding (1: no ducking).
    float underCues = 1;
};

struct AudioMix {
    // The sum of the buses is scaled by this before the limiter, so that a few loud sounds at
    // once stay clear of it (about −6 dB).
    static constexpr float DEFAULT_HEADROOM = 0.5f;

    static inline std::array<BusLevel, AUDIO_BUS_COUNT> buses{};
    static inline float headroom = DEFAULT_HEADROOM;

    static BusLevel& bus(AudioBus b) { return buses[static_cast<std::size_t>(b)]; }
    static void reset() {
        buses = {};
        headroom = DEFAULT_HEADROOM;
    }
};

}  // namespace eng
