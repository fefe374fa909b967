/*
 * Mixes oscillator tones and filtered noise, each shaped by an envelope, into a float buffer and
 * turns it into 16-bit samples or a clip. Tones and noise both reach the buffer through
 * Track::add, which drops or wraps what runs past the end; the drums are built from those two.
 * LengthOnly sets a per-thread flag that is read when a Track is constructed: its buffer then
 * stays empty, and later calls test that emptiness, so a track keeps its mode for life.
 */
#include "content/synth.h"

#include <algorithm>
#include <cmath>

namespace content::synth {
namespace {
constexpr float TAU = 6.2831853f;
// Per thread, so learning a length on one thread does not silence synthesis on another.
thread_local bool g_lengthOnly = false;
}  // namespace

LengthOnly::LengthOnly() : outer_(g_lengthOnly) {
    g_lengthOnly = true;
}

LengthOnly::~LengthOnly() {
    // Restores the earlier value instead of false, so guards can be nested.
    g_lengthOnly = outer_;
}

bool LengthOnly::active() {
    return g_lengthOnly;
}

float wave(Wave w, float phase) {
    // Floor also wraps negative phases into 0 to 1: -0.25 becomes 0.75.
    const float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(TAU * p);
        case Wave::Square:
            return p < 0.5f ? 0.8f : -0.8f;
        case Wave::Saw:
            return 2 * p - 1;
        case Wave::Triangle:
            return 4 * std::fabs(p - 0.5f) - 1;
    }
    return 0;
}

float noteHz(int midi) {
    // Twelve steps double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

float adsr(float t, float length, float attack, float decay, float sustain, float release) {
    if (t < 0 || t > length) return 0;
    float e;
    if (t < attack)
        e = t / std::max(attack, 1e-5f);
    else if (t < attack + decay)
        e = 1 - (1 - sustain) * (t - attack) / std::max(decay, 1e-5f);
    else
        e = sustain;
    const float untilEnd = length - t;
    // The release scales whatever level the earlier stages gave, so a note too short to reach its
    // sustain still fades to zero.
    if (untilEnd < release) e *= untilEnd / std::max(release, 1e-5f);
    return e;
}

void OnePole::setCutoff(float hz) {
    a_ = 1 - std::exp(-TAU * std::clamp(hz, 10.0f, RATE * 0.45f) / RATE);
}

float OnePole::lowpass(float x) {
    y_ += a_ * (x - y_);
    return y_;
}

Track::Track(float seconds, bool loops)
    : frames_(static_cast<size_t>(std::max(1.0f, seconds * RATE))), loops_(loops) {
    // The constructor keeps at least one frame, because an empty buffer is what marks a track as
    // length-only; cut keeps the same minimum.
    if (!LengthOnly::active()) s_.assign(frames_, 0.0f);
}

void Track::cut(size_t frames) {
    frames_ = std::min(frames_, std::max<size_t>(frames, 1));
    if (!lengthOnly()) s_.resize(frames_);
}

void Track::add(size_t index, float v) {
    if (lengthOnly()) return;
    if (index >= s_.size()) {
        if (!loops_) return;
        index %= s_.size();
    }
    s_[index] += v;
}

void Track::tone(float at, float length, float hz, float hzEnd, Wave w, float gain, float attack,
                 float decay, float sustain, float release) {
    if (lengthOnly()) return;
    const size_t start = static_cast<size_t>(std::max(0.0f, at) * RATE);
    const size_t n = static_cast<size_t>(length * RATE);
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float f = hz + (hzEnd - hz) * (t / std::max(length, 1e-5f));
        // Adding up the phase keeps the wave continuous while the frequency glides.
        phase += f / RATE;
        add(start + i, wave(w, phase) * gain * adsr(t, length, attack, decay, sustain, release));
    }
}

void Track::noise(float at, float length, float gain, float cutoffHz, float decay,
                  std::uint64_t seed, bool highpass) {
    if (lengthOnly()) return;
    Rng rng(seed);
    OnePole f;
    f.setCutoff(cutoffHz);
    const size_t start = static_cast<size_t>(std::max(0.0f, at) * RATE);
    const size_t n = static_cast<size_t>(length * RATE);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float x = rng.range(-1, 1);
        const float y = highpass ? f.highpass(x) : f.lowpass(x);
        // Besides the decay, a 2.5 ms fade-in and a 5 ms fade-out prevent clicks at the burst's
        // ends.
        const float env = std::exp(-t / std::max(decay, 1e-4f)) * std::min(1.0f, t * 400) *
                          std::min(1.0f, (length - t) * 200);
        add(start + i, y * gain * env);
    }
}

void Track::kick(float at, float gain) {
    tone(at, 0.22f, 140, 45, Wave::Sine, gain, 0.001f, 0.12f, 0.3f, 0.08f);
}

void Track::snare(float at, float gain, std::uint64_t seed) {
    noise(at, 0.18f, gain, 6000, 0.06f, seed);
    tone(at, 0.1f, 220, 180, Wave::Triangle, gain * 0.5f, 0.001f, 0.05f, 0.2f, 0.04f);
}

void Track::hat(float at, float gain, std::uint64_t seed) {
    noise(at, 0.05f, gain, 7000, 0.015f, seed, true);
}

void Track::normalise(float peak) {
    float m = 0;
    for (float v : s_) m = std::max(m, std::fabs(v));
    // A silent or length-only track is left as it is, which also avoids dividing by zero.
    if (m <= 1e-6f) return;
    const float k = peak / m;
    for (float& v : s_) v *= k;
}

std::vector<std::int16_t> Track::pcm() const {
    std::vector<std::int16_t> out(s_.size());
    std::transform(s_.begin(), s_.end(), out.begin(), eng::AudioClip::toPcm);
    return out;
}

eng::AudioClipPtr Track::toClip(const std::string& name) const {
    if (lengthOnly()) return eng::AudioClip::silent(name, RATE, frames_);
    return eng::AudioClip::make(name, RATE, pcm());
}

}  // namespace content::synth
