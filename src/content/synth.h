#pragma once
// Building blocks of the synthesised sounds: oscillators, noise, envelopes, a one-pole
// filter and a mono buffer that notes are mixed into (optionally wrapping, for loops).
#include <cstdint>
#include <vector>

#include "content/rng.h"
#include "platform/resources.h"

namespace content::synth {

constexpr int RATE = 22050;

enum class Wave { Sine, Square, Saw, Triangle };

float wave(Wave w, float phase);  // phase in cycles
float noteHz(int midi);

// Attack, decay to sustain, release at the end of `length` seconds; 0 … 1.
float adsr(float t, float length, float attack, float decay, float sustain, float release);

class OnePole {
  public:
    void setCutoff(float hz);
    float lowpass(float x);
    float highpass(float x) { return x - lowpass(x); }

  private:
    float a_ = 1, y_ = 0;
};

// While one lives on a thread, the tracks made there keep only their length: notes, noise
// and filter passes cost nothing. The content library learns a sound's length this way
// without synthesising it.
class LengthOnly {
  public:
    LengthOnly();
    ~LengthOnly();
    LengthOnly(const LengthOnly&) = delete;
    LengthOnly& operator=(const LengthOnly&) = delete;
    static bool active();

  private:
    bool outer_;
};

class Track {
  public:
    // A buffer of `seconds`; a looping track wraps notes that run past its end to the start.
    // Under `LengthOnly` the buffer stays empty and only its length is kept.
    Track(float seconds, bool loops);
    // Mixes a tone: frequency glides from `hz` to `hzEnd`, `w` waveform, with an ADSR.
    void tone(float at, float length, float hz, float hzEnd, Wave w, float gain,
              float attack = 0.005f, float decay = 0.05f, float sustain = 0.7f,
              float release = 0.05f);
    // Filtered noise burst with an exponential decay of `decay` seconds.
    void noise(float at, float length, float gain, float cutoffHz, float decay, std::uint64_t seed,
               bool highpass = false);
    void kick(float at, float gain);
    void snare(float at, float gain, std::uint64_t seed);
    void hat(float at, float gain, std::uint64_t seed);
    void add(size_t index, float v);
    // Empty under `LengthOnly`: loops over the samples then do nothing.
    std::vector<float>& samples() { return s_; }
    size_t frames() const { return frames_; }
    // Drops everything from `frames` on.
    void cut(size_t frames);
    // Scales the whole track so its loudest sample reaches `peak`.
    void normalise(float peak);
    // The samples rounded to 16 bits (empty under `LengthOnly`).
    std::vector<std::int16_t> pcm() const;
    eng::AudioClipPtr toClip(const std::string& name) const;

  private:
    bool lengthOnly() const { return s_.empty(); }

    std::vector<float> s_;
    size_t frames_;
    bool loops_;
};

}  // namespace content::synth
