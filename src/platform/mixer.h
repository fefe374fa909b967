#pragma once
// A small software mixer: one voice per playing audio source plus its one-shots, resampled
// by pitch with linear interpolation, summed by bus (each with its level and its ducking under
// cues), scaled by the master gain and passed through a soft limiter into interleaved float
// frames. It knows nothing of SDL or of the world; an audio output feeds it and drives `mix`.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio_mix.h"
#include "platform/limiter.h"
#include "platform/resources.h"

namespace eng::audio {

// What a source wants this frame.
struct SourceState {
    AudioClipPtr clip;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    bool mute = false;
    float volume = 1;
    float pitch = 1;
    int playSerial = 0;
    float startSeconds = 0;  // where a voice not yet known starts (a source seen mid-play)
    AudioBus bus = AudioBus::Effects;
};

class Mixer {
  public:
    using Key = std::uintptr_t;

    // Gain changes glide by at most this much per output frame, so volume steps do not click.
    static constexpr float GAIN_STEP_PER_FRAME = 1.0f / 64.0f;
    static constexpr float MAX_PITCH = 4.0f;
    // Ducking closes in this fast when a cue starts and lets go this slowly after it.
    static constexpr float DUCK_ATTACK_SECONDS = 0.02f;
    static constexpr float DUCK_RELEASE_SECONDS = 0.3f;
    // A sound whose clip is still being made waits at its start; one that is not a loop is
    // skipped once it has waited this long (heard late it would no longer fit what caused it).
    static constexpr float MAX_WAIT_SECONDS = 0.25f;

    explicit Mixer(int outputRate = 44100);

    // Brings the source's main voice in line: a new play serial restarts it from the top,
    // a stopped source drops it, a paused one holds its place.
    void updateSource(Key key, const SourceState& state);
    // Starts a one-shot owned by a source; it follows the source's volume, mute and pause.
    void playOneShot(Key key, const AudioClipPtr& clip, float volumeScale, float pitch,
                     AudioBus bus = AudioBus::Effects);
    // Drops every voice of a source (gone from the world).
    void removeSource(Key key);
    // Listener volume; 0 silences everything (no listener in the world).
    void setMasterGain(float gain) { master_ = gain; }
    void setBusLevel(AudioBus bus, const BusLevel& level);

    // Adds nothing and writes `frames` × `channels` samples (the same signal on every channel).
    void mix(float* out, int frames, int channels);

    int voiceCount() const { return static_cast<int>(voices_.size()); }
    bool hasVoice(Key key) const;
    // Playback position of the source's main voice in seconds, or -1.
    double position(Key key) const;
    // A bus's gain now, ducking included.
    float busGain(AudioBus bus) const { return busGain_[static_cast<std::size_t>(bus)]; }

  private:
    struct Voice {
        Key key = 0;
        AudioClipPtr clip;
        double position = 0;  // in clip samples
        float pitch = 1;
        float gain = 0;        // current, gliding toward target
        float targetGain = 0;  // without the master gain
        float scale = 1;       // one-shot volume scale
        bool loop = false;
        bool paused = false;
        bool oneShot = false;
        int serial = 0;
        bool done = false;
        int waited = 0;  // output frames spent waiting for the clip to be made
        AudioBus bus = AudioBus::Effects;
    };
    Voice* mainVoice(Key key);
    const Voice* mainVoice(Key key) const;
    bool busHasVoice(AudioBus bus) const;
    float sample(const Voice& v) const;
    void mixVoice(Voice& v, float* mono, int frames);
    bool cueSounding() const;
    // Fills each bus's gain for every frame of this block, gliding toward its target.
    void glideBuses(int frames);

    int outputRate_;
    float master_ = 1;
    bool mixed_ = false;
    float duckAttack_, duckRelease_;
    std::array<BusLevel, AUDIO_BUS_COUNT> levels_{};
    std::array<float, AUDIO_BUS_COUNT> busGain_{};
    std::array<std::vector<float>, AUDIO_BUS_COUNT> busCurve_;
    Limiter limiter_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
};

}  // namespace eng::audio
