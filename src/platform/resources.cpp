#include "platform/resources.h"

#include <algorithm>

namespace eng {

std::shared_ptr<Texture> Texture::solid(const std::string& name, const Color& c) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = t->height = 4;
    auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    for (int i = 0; i < 16; ++i)
        t->rgba.insert(t->rgba.end(), {channel(c.r), channel(c.g), channel(c.b), channel(c.a)});
    return t;
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    boundsMin = boundsMax = positions.front();
    for (const auto& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

}  // namespace eng
