/*
 * Draws a closed route by stamping overlapping square dots from each waypoint to the next, and
 * from the last to the first. Coordinates are shifted from a centred map to the picture's corner
 * and scaled to pixels; an empty route leaves the picture clear.
 */
#include "content/circuit_picture.h"

#include <algorithm>
#include <memory>

namespace content {
namespace {

constexpr int LINE_RADIUS = 1;
constexpr unsigned char LINE_GREY = 235;
constexpr unsigned char LINE_ALPHA = 220;

// Plots the line into the picture, dropping what falls outside it.
class LinePainter {
  public:
    explicit LinePainter(eng::Texture& tex) : tex_(tex) {}

    // A square dot of the line's thickness centred on the pixel holding `at`.
    void dot(eng::Vec2 at) {
        const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y);
        for (int y = cy - LINE_RADIUS; y <= cy + LINE_RADIUS; ++y)
            for (int x = cx - LINE_RADIUS; x <= cx + LINE_RADIUS; ++x) plot(x, y);
    }

  private:
    void plot(int x, int y) {
        // Without the x test, a dot over the right edge would spill into the next row.
        if (x < 0 || y < 0 || x >= tex_.width || y >= tex_.height) return;
        const size_t i = static_cast<size_t>((y * tex_.width + x) * 4);
        // Overwrites instead of blending, so overlapping dots keep the same alpha.
        tex_.rgba[i] = tex_.rgba[i + 1] = tex_.rgba[i + 2] = LINE_GREY;
        tex_.rgba[i + 3] = LINE_ALPHA;
    }

    eng::Texture& tex_;
};

}  // namespace

eng::TexturePtr circuitPicture(const std::vector<eng::Vec2>& w, float mapSize) {
    auto tex = std::make_shared<eng::Texture>();
    tex->name = "circuit";
    tex->width = tex->height = CIRCUIT_PICTURE_PIXELS;
    tex->rgba.assign(static_cast<size_t>(CIRCUIT_PICTURE_PIXELS * CIRCUIT_PICTURE_PIXELS * 4), 0);
    tex->repeat = false;
    LinePainter painter(*tex);
    // mapSize must not be zero. At 320 the scale is 0.5, so waypoint (0, 0) lands on pixel (80,
    // 80).
    const float toPixels = static_cast<float>(CIRCUIT_PICTURE_PIXELS) / mapSize;
    for (size_t i = 0; i < w.size(); ++i) {
        const eng::Vec2 a = (w[i] + eng::Vec2(mapSize * 0.5f)) * toPixels;
        const eng::Vec2 b = (w[(i + 1) % w.size()] + eng::Vec2(mapSize * 0.5f)) * toPixels;
        // About one dot per pixel of length leaves no gaps; at least one step avoids dividing by
        // zero when a and b coincide.
        const int steps = std::max(1, static_cast<int>(glm::distance(a, b)));
        for (int k = 0; k <= steps; ++k)
            painter.dot(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
    }
    return tex;
}

}  // namespace content
