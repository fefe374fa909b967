#include "platform/limiter.h"

#include <algorithm>
#include <cmath>

namespace eng::audio {
namespace {

constexpr float RECOVERED = 1e-4f;

// Identity up to the threshold, then a tanh curve with slope 1 at the join that approaches the
// ceiling, so there is no corner to hear.
float softKnee(float x) {
    const float level = std::fabs(x);
    if (level <= Limiter::THRESHOLD) return x;
    constexpr float SPAN = Limiter::CEILING - Limiter::THRESHOLD;
    const float bent = Limiter::THRESHOLD + SPAN * std::tanh((level - Limiter::THRESHOLD) / SPAN);
    // tanh rounds to 1 far out; the largest float under the ceiling keeps it unreached.
    static const float highest = std::nextafter(Limiter::CEILING, 0.0f);
    return std::copysign(std::min(bent, highest), x);
}

}  // namespace

float followCoefficient(float seconds, int sampleRate) {
    const float samples = seconds * static_cast<float>(std::max(sampleRate, 1));
    return 1.0f - std::exp(-1.0f / std::max(samples, 1.0f));
}

Limiter::Limiter(int sampleRate)
    : attack_(followCoefficient(ATTACK_SECONDS, sampleRate)),
      release_(followCoefficient(RELEASE_SECONDS, sampleRate)) {}

float Limiter::process(float sample) {
    // A broken voice must not poison the follower for the rest of the run.
    if (!std::isfinite(sample)) return 0;
    const float level = std::fabs(sample);
    const float wanted = level > THRESHOLD ? THRESHOLD / level : 1.0f;
    gain_ += (wanted - gain_) * (wanted < gain_ ? attack_ : release_);
    // The follower's last step home would take forever in float steps.
    if (wanted == 1.0f && gain_ > 1.0f - RECOVERED) gain_ = 1;
    return softKnee(sample * gain_);
}

void Limiter::process(float* samples, int count) {
    for (int i = 0; i < count; ++i) samples[i] = process(samples[i]);
}

}  // namespace eng::audio
