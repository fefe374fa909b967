#pragma once
// Shared resources made once and referenced by many objects: textures, meshes and sound
// clips. Backends upload or mix them; `version` tells them when the data changed.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace eng {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4, first row at the bottom
    bool repeat = true;              // wrap or clamp at the edges
    bool smooth = true;              // linear or nearest filtering
    int version = 1;

    static std::shared_ptr<Texture> solid(const std::string& name, const Color& c);
};
using TexturePtr = std::shared_ptr<Texture>;

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Vec4> colors;  // per-vertex tint, multiplied with the material colour
    std::vector<std::uint32_t> indices;
    Vec3 boundsMin{0};
    Vec3 boundsMax{0};
    int version = 1;
    // A plainer stand-in for far away (none when empty): the renderer draws it instead once
    // `farError` units, the most its surface strays from this mesh's, would show smaller
    // than a pixel or two. Pictures only: nothing but the renderer looks at it.
    std::shared_ptr<Mesh> far;
    float farError = 0;

    void recalculateBounds();
};
using MeshPtr = std::shared_ptr<Mesh>;

// A mono sound as 16-bit samples. A clip knows its length before it has samples: a silent
// clip (headless runs) never gets any, and a pending one gets them later from another thread
// through `publish`, so a sound can be made while the game already runs; mixers play silence
// until `ready()`.
struct AudioClip {
    static constexpr float PCM_SCALE = 32767.0f;

    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono PCM, once ready; empty for a silent clip
    std::size_t frames = 0;             // length in samples, known from the start

    AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    float length() const {
        return sampleRate > 0 ? static_cast<float>(frames) / static_cast<float>(sampleRate) : 0.0f;
    }
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Ready and with samples to play.
    bool audible() const { return ready() && !samples.empty(); }
    // Sample `i` as -1 … 1; only for an audible clip and i < frames.
    float at(std::size_t i) const { return static_cast<float>(samples[i]) / PCM_SCALE; }
    // Hands over the samples of a pending clip and marks it ready (the one write after
    // creation; readers on other threads see all of it once `ready()` is true).
    void publish(std::vector<std::int16_t> pcm);

    // A ready clip of these samples.
    static std::shared_ptr<AudioClip> make(const std::string& name, int sampleRate,
                                           std::vector<std::int16_t> pcm);
    // A ready clip of float samples (-1 … 1, clamped), rounded to 16 bits.
    static std::shared_ptr<AudioClip> fromFloats(const std::string& name, int sampleRate,
                                                 const std::vector<float>& samples);
    // A ready clip of `frames` of silence that holds no samples.
    static std::shared_ptr<AudioClip> silent(const std::string& name, int sampleRate,
                                             std::size_t frames);
    // A clip of known length whose samples come later through `publish`.
    static std::shared_ptr<AudioClip> pending(const std::string& name, int sampleRate,
                                              std::size_t frames);
    // The 16-bit sample nearest to `v` (-1 … 1, clamped).
    static std::int16_t toPcm(float v);

  private:
    std::atomic<bool> ready_{true};
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng
