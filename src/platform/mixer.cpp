/*
 * Mixes playing voices into one mono signal, limits it and copies it to the output channels. A
 * source, named by its key, has at most one main voice, kept in step by updateSource, plus any
 * number of one-shots that end by themselves. Each block first works out a gain curve per bus,
 * then adds every voice through its bus's curve, then applies the master level and the limiter.
 * Voice positions count clip frames, not output frames, and gains move gradually so that level
 * changes do not click.
 */
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

namespace eng::audio {
namespace {

float sourceGain(const SourceState& s) {
    return s.mute ? 0.0f : std::max(s.volume, 0.0f);
}

float clampPitch(float p) {
    return std::clamp(p, 0.0f, Mixer::MAX_PITCH);
}

constexpr float SETTLED_GAIN = 1e-4f;

std::size_t busIndex(AudioBus bus) {
    // A value past the last bus falls back to the last one, which keeps every index into the
    // per-bus arrays in range.
    return std::min(static_cast<std::size_t>(bus), static_cast<std::size_t>(AUDIO_BUS_COUNT - 1));
}

}  // namespace

Mixer::Mixer(int outputRate)
    : outputRate_(outputRate),
      duckAttack_(followCoefficient(DUCK_ATTACK_SECONDS, outputRate)),
      duckRelease_(followCoefficient(DUCK_RELEASE_SECONDS, outputRate)),
      limiter_(outputRate) {
    busGain_.fill(1.0f);
}

void Mixer::setBusLevel(AudioBus bus, const BusLevel& level) {
    BusLevel& l = levels_[busIndex(bus)];
    l.volume = std::max(level.volume, 0.0f);
    l.underCues = std::clamp(level.underCues, 0.0f, 1.0f);
    // With nothing on the bus sounding there is nothing to glide from: a scene's first sounds
    // start at the player's level, not at a fading full volume.
    if (!mixed_ || !busHasVoice(bus)) busGain_[busIndex(bus)] = l.volume;
}

bool Mixer::busHasVoice(AudioBus bus) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return busIndex(v.bus) == busIndex(bus) && !v.done; });
}

Mixer::Voice* Mixer::mainVoice(Key key) {
    for (auto& v : voices_)
        if (v.key == key && !v.oneShot) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::mainVoice(Key key) const {
    for (auto& v : voices_)
        if (v.key == key && !v.oneShot) return &v;
    return nullptr;
}

bool Mixer::hasVoice(Key key) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.key == key; });
}

// Seconds into the clip at its own sample rate, or -1 without a main voice or a usable rate.
// One-shots are not looked at.
double Mixer::position(Key key) const {
    const Voice* v = mainVoice(key);
    if (!v || !v->clip || v->clip->sampleRate <= 0) return -1;
    return v->position / v->clip->sampleRate;
}

void Mixer::updateSource(Key key, const SourceState& s) {
    const float gain = sourceGain(s);
    // One-shots take the source's volume, mute and pause as they change.
    for (auto& v : voices_) {
        if (v.key != key || !v.oneShot) continue;
        v.targetGain = gain * v.scale;
        v.paused = s.paused;
    }
    Voice* v = mainVoice(key);
    if (!s.playing || !s.clip || s.clip->frames == 0) {
        // Marked first, then erased: the erase moves voices about, so v must not be used after it.
        if (v) v->done = true;
        std::erase_if(voices_, [](const Voice& x) { return x.done; });
        return;
    }
    // A new serial restarts even the same clip. The gain is set outright rather than ramped, so
    // the start of the sound is not faded in.
    if (v && (v->serial != s.playSerial || v->clip != s.clip)) {
        v->position = 0;
        v->clip = s.clip;
        v->serial = s.playSerial;
        v->gain = gain;
        v->done = false;
        v->waited = 0;
    }
    if (!v) {
        Voice nv;
        nv.key = key;
        nv.clip = s.clip;
        nv.serial = s.playSerial;
        nv.position = std::max(0.0f, s.startSeconds) * s.clip->sampleRate;
        nv.gain = gain;
        nv.bus = s.bus;
        voices_.push_back(nv);
        // push_back may move the storage, so the pointer is taken only after it.
        v = &voices_.back();
    }
    v->targetGain = gain;
    v->bus = s.bus;
    v->pitch = clampPitch(s.pitch);
    v->loop = s.loop;
    v->paused = s.paused;
}

void Mixer::playOneShot(Key key, const AudioClipPtr& clip, float volumeScale, float pitch,
                        AudioBus bus) {
    if (!clip || clip->frames == 0) return;
    Voice v;
    v.key = key;
    v.clip = clip;
    v.bus = bus;
    v.oneShot = true;
    v.scale = std::max(volumeScale, 0.0f);
    v.pitch = clampPitch(pitch);
    // Until the source's next update, assume full volume.
    v.gain = v.targetGain = v.scale;
    // The owner's target already includes the source's volume and mute: a target of 0.5 and a
    // scale of 0.6 start the one-shot at 0.3.
    if (const Voice* owner = mainVoice(key)) v.gain = v.targetGain = owner->targetGain * v.scale;
    voices_.push_back(v);
}

void Mixer::removeSource(Key key) {
    std::erase_if(voices_, [&](const Voice& v) { return v.key == key; });
}

float Mixer::sample(const Voice& v) const {
    // A silent clip plays silence while its time runs on.
    if (!v.clip->audible()) return 0;
    const AudioClip& c = *v.clip;
    const auto n = static_cast<std::int64_t>(c.samples.size());
    const auto i = static_cast<std::int64_t>(v.position);
    const float frac = static_cast<float>(v.position - static_cast<double>(i));
    const float a = c.at(static_cast<size_t>(std::clamp<std::int64_t>(i, 0, n - 1)));
    std::int64_t j = i + 1;
    // Past the last sample a loop blends into its first one, so the seam is interpolated too;
    // otherwise the last sample is held. At position 2.25 the result is sample 2 plus a quarter of
    // the way to sample 3.
    if (j >= n) j = v.loop ? 0 : n - 1;
    const float b = c.at(static_cast<size_t>(j));
    return a + (b - a) * frac;
}

void Mixer::mixVoice(Voice& v, float* mono, int frames) {
    if (v.paused || v.done) return;
    if (!v.clip->ready()) {
        // Nothing to hear yet, and no time lost: it starts from its top when made, or a
        // one-off sound is dropped once it has waited too long. The mix never waits.
        v.waited += frames;
        // The wait is counted in output frames, hence the product with the output rate. Loops are
        // exempt and wait as long as it takes.
        if (!v.loop && v.waited > static_cast<int>(MAX_WAIT_SECONDS * outputRate_)) v.done = true;
        return;
    }
    const float* bus = busCurve_[busIndex(v.bus)].data();
    const double len = static_cast<double>(v.clip->frames);
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output at pitch 1 advances by
    // 0.5. Pitch 0 holds the position still.
    const double step = static_cast<double>(v.clip->sampleRate) / outputRate_ * v.pitch;
    for (int f = 0; f < frames; ++f) {
        if (v.position >= len) {
            if (!v.loop) {
                v.done = true;
                return;
            }
            // Keeps the overshoot so the loop's timing does not drift: with a length of 100,
            // position 100.5 becomes 0.5, not 0.
            v.position = std::fmod(v.position, len);
        }
        // Limits the change per output frame, so a new volume or a mute becomes a short ramp
        // instead of a jump.
        v.gain =
            v.gain + std::clamp(v.targetGain - v.gain, -GAIN_STEP_PER_FRAME, GAIN_STEP_PER_FRAME);
        mono[f] += sample(v) * v.gain * bus[f];
        v.position += step;
    }
    // Catches a voice that reached its end on the block's last frame, so it counts as done now and
    // not one block later.
    if (!v.loop && v.position >= len) v.done = true;
}

// Judged by the target gain, so a muted cue stops holding the other buses down at once, even while
// its own gain still ramps to zero.
bool Mixer::cueSounding() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) {
        return v.bus == AudioBus::Cues && !v.paused && !v.done && v.targetGain > 0;
    });
}

void Mixer::glideBuses(int frames) {
    const bool ducked = cueSounding();
    for (std::size_t b = 0; b < busGain_.size(); ++b) {
        const BusLevel& level = levels_[b];
        // With a volume of 0.8 and underCues of 0.5, the bus heads for 0.4 while a cue sounds and
        // back to 0.8 afterwards.
        const float target = level.volume * (ducked ? level.underCues : 1.0f);
        float& gain = busGain_[b];
        auto& curve = busCurve_[b];
        curve.resize(static_cast<size_t>(frames));
        // Falling uses the attack rate and rising the release rate, whether a cue or a changed
        // volume moved the target.
        const float rate = target < gain ? duckAttack_ : duckRelease_;
        for (int f = 0; f < frames; ++f) {
            gain += (target - gain) * rate;
            curve[static_cast<size_t>(f)] = gain;
        }
        // Settled: hold the exact level rather than creep toward it in float steps.
        if (std::fabs(target - gain) < SETTLED_GAIN) gain = target;
    }
}

void Mixer::mix(float* out, int frames, int channels) {
    if (frames <= 0 || channels <= 0) return;
    scratch_.assign(static_cast<size_t>(frames), 0.0f);
    // Has to run before the voices are mixed: they read these curves, and every voice on a bus
    // must get the same gain at the same frame.
    glideBuses(frames);
    mixed_ = true;
    for (auto& v : voices_) mixVoice(v, scratch_.data(), frames);
    // Finished main voices stay, marked done. Were they erased, the next updateSource with the
    // source still playing would find none and start the clip again.
    std::erase_if(voices_, [](const Voice& v) { return v.done && v.oneShot; });
    for (int f = 0; f < frames; ++f) {
        // Called once per frame, not per channel, because each call moves the limiter's gain on.
        // The master level comes first, so the limiter acts on the final loudness.
        const float s = limiter_.process(scratch_[static_cast<size_t>(f)] * master_);
        for (int c = 0; c < channels; ++c) out[f * channels + c] = s;
    }
}

}  // namespace eng::audio
