/*
 * Makes plain textures and sound clips and measures mesh bounds. Clips with samples go through
 * make(), while pending() starts from a silent clip and lowers its ready flag until publish()
 * delivers the samples.
 */
#include "platform/resources.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::shared_ptr<Texture> Texture::solid(const std::string& name, const Color& c) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = t->height = 4;
    auto channel = [](float v) {
        // Adding 0.5 makes the cast round to nearest: 0.5 becomes 128, and 1.0 gives 255.5, cut to
        // 255.
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    for (int i = 0; i < 16; ++i)
        t->rgba.insert(t->rgba.end(), {channel(c.r), channel(c.g), channel(c.b), channel(c.a)});
    return t;
}

std::int16_t AudioClip::toPcm(float v) {
    // The scale is the same on both sides, so -1 becomes -32767 and -32768 is not produced.
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * PCM_SCALE));
}

void AudioClip::publish(std::vector<std::int16_t> pcm) {
    samples = std::move(pcm);
    // The flag is raised after the samples are in place, and its release pairs with the acquire in
    // ready(); the other way round, a mixer could read a half-written vector. The length in frames
    // stays as given to pending(), so pcm must hold that many samples.
    ready_.store(true, std::memory_order_release);
}

std::shared_ptr<AudioClip> AudioClip::make(const std::string& name, int sampleRate,
                                           std::vector<std::int16_t> pcm) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = sampleRate;
    // Taken before the move below, which empties pcm.
    c->frames = pcm.size();
    c->samples = std::move(pcm);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::fromFloats(const std::string& name, int sampleRate,
                                                 const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), toPcm);
    return make(name, sampleRate, std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::silent(const std::string& name, int sampleRate,
                                             std::size_t frames) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = sampleRate;
    c->frames = frames;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::pending(const std::string& name, int sampleRate,
                                              std::size_t frames) {
    auto c = silent(name, sampleRate, frames);
    c->ready_.store(false, std::memory_order_relaxed);
    return c;
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    // Starting from a real vertex keeps the origin out: x values 2 and 5 give 2 to 5, not 0 to 5.
    boundsMin = boundsMax = positions.front();
    for (const auto& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

}  // namespace eng
