#pragma once
// Shared resources made once and referenced by many objects: textures, meshes and sound
// clips. Backends upload or mix them; `version` tells them when the data changed.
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

    void recalculateBounds();
};
using MeshPtr = std::shared_ptr<Mesh>;

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1 … 1
    float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
    }
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng
