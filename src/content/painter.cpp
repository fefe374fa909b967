/*
 * Draws flat pictures on a canvas of floating-point colours in memory and turns them into
 * textures. Rectangles, gradients, distance-based shapes and text all end in blend(), which lays a
 * colour over a pixel by how much of it is covered, so edges come out smooth. Each call works on
 * the result of the ones before it, so later shapes cover earlier ones. Row 0 is the bottom of the
 * picture and y grows upwards. toTexture() copies the canvas into bytes at the end, and only there
 * are colours cut to the range 0 to 1.
 */
#include "content/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace content {
namespace {

// 5 × 7 glyphs, top row first.
struct GlyphRows {
    char ch;
    // Each row needs five characters, because text() reads columns 0 to 4 without checking the
    // length. Only an X is painted.
    std::array<const char*, 7> rows;
};

// Letters are stored as capitals only, as glyphFor() raises its input first; an entry under a
// small letter would never be found. The order of entries does not matter.
constexpr GlyphRows FONT[] = {
    {'A', {" XXX ", "X   X", "X   X", "XXXXX", "X   X", "X   X", "X   X"}},
    {'B', {"XXXX ", "X   X", "X   X", "XXXX ", "X   X", "X   X", "XXXX "}},
    {'C', {" XXX ", "X   X", "X    ", "X    ", "X    ", "X   X", " XXX "}},
    {'D', {"XXXX ", "X   X", "X   X", "X   X", "X   X", "X   X", "XXXX "}},
    {'E', {"XXXXX", "X    ", "X    ", "XXXX ", "X    ", "X    ", "XXXXX"}},
    {'F', {"XXXXX", "X    ", "X    ", "XXXX ", "X    ", "X    ", "X    "}},
    {'G', {" XXX ", "X   X", "X    ", "X XXX", "X   X", "X   X", " XXXX"}},
    {'H', {"X   X", "X   X", "X   X", "XXXXX", "X   X", "X   X", "X   X"}},
    {'I', {"XXXXX", "  X  ", "  X  ", "  X  ", "  X  ", "  X  ", "XXXXX"}},
    {'J', {"  XXX", "   X ", "   X ", "   X ", "   X ", "X  X ", " XX  "}},
    {'K', {"X   X", "X  X ", "X X  ", "XX   ", "X X  ", "X  X ", "X   X"}},
    {'L', {"X    ", "X    ", "X    ", "X    ", "X    ", "X    ", "XXXXX"}},
    {'M', {"X   X", "XX XX", "X X X", "X X X", "X   X", "X   X", "X   X"}},
    {'N', {"X   X", "XX  X", "X X X", "X  XX", "X   X", "X   X", "X   X"}},
    {'O', {" XXX ", "X   X", "X   X", "X   X", "X   X", "X   X", " XXX "}},
    {'P', {"XXXX ", "X   X", "X   X", "XXXX ", "X    ", "X    ", "X    "}},
    {'Q', {" XXX ", "X   X", "X   X", "X   X", "X X X", "X  X ", " XX X"}},
    {'R', {"XXXX ", "X   X", "X   X", "XXXX ", "X X  ", "X  X ", "X   X"}},
    {'S', {" XXXX", "X    ", "X    ", " XXX ", "    X", "    X", "XXXX "}},
    {'T', {"XXXXX", "  X  ", "  X  ", "  X  ", "  X  ", "  X  ", "  X  "}},
    {'U', {"X   X", "X   X", "X   X", "X   X", "X   X", "X   X", " XXX "}},
    {'V', {"X   X", "X   X", "X   X", "X   X", "X   X", " X X ", "  X  "}},
    {'W', {"X   X", "X   X", "X   X", "X X X", "X X X", "XX XX", "X   X"}},
    {'X', {"X   X", "X   X", " X X ", "  X  ", " X X ", "X   X", "X   X"}},
    {'Y', {"X   X", "X   X", " X X ", "  X  ", "  X  ", "  X  ", "  X  "}},
    {'Z', {"XXXXX", "    X", "   X ", "  X  ", " X   ", "X    ", "XXXXX"}},
    {'0', {" XXX ", "X   X", "X  XX", "X X X", "XX  X", "X   X", " XXX "}},
    {'1', {"  X  ", " XX  ", "  X  ", "  X  ", "  X  ", "  X  ", " XXX "}},
    {'2', {" XXX ", "X   X", "    X", "   X ", "  X  ", " X   ", "XXXXX"}},
    {'3', {"XXXX ", "    X", "    X", " XXX ", "    X", "    X", "XXXX "}},
    {'4', {"   X ", "  XX ", " X X ", "X  X ", "XXXXX", "   X ", "   X "}},
    {'5', {"XXXXX", "X    ", "XXXX ", "    X", "    X", "X   X", " XXX "}},
    {'6', {" XXX ", "X    ", "X    ", "XXXX ", "X   X", "X   X", " XXX "}},
    {'7', {"XXXXX", "    X", "   X ", "  X  ", " X   ", " X   ", " X   "}},
    {'8', {" XXX ", "X   X", "X   X", " XXX ", "X   X", "X   X", " XXX "}},
    {'9', {" XXX ", "X   X", "X   X", " XXXX", "    X", "    X", " XXX "}},
    {'!', {"  X  ", "  X  ", "  X  ", "  X  ", "  X  ", "     ", "  X  "}},
    {'-', {"     ", "     ", "     ", "XXXXX", "     ", "     ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", "     ", "  X  "}},
    {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
};

const GlyphRows* glyphFor(char ch) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold outside ASCII.
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const auto& g : FONT)
        if (g.ch == up) return &g;
    // Null means no glyph, and text() then leaves a blank of normal width.
    return nullptr;
}

std::uint8_t channel(float v) {
    // Clamping comes first so that values such as 1.2 cannot wrap round in the byte. Adding 0.5
    // rounds to the nearest step: 0.5 gives 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// A size below 1 becomes 1, so there is always a pixel for get() to clamp to. px_ is sized from w_
// and h_, so both have to be declared before it in the class.
Painter::Painter(int width, int height, const eng::Color& fill)
    : w_(std::max(1, width)),
      h_(std::max(1, height)),
      px_(static_cast<size_t>(w_) * static_cast<size_t>(h_), fill) {}

// Outside the canvas this returns the nearest edge pixel, while set() and blend() ignore such
// positions.
eng::Color Painter::get(int x, int y) const {
    x = std::clamp(x, 0, w_ - 1);
    y = std::clamp(y, 0, h_ - 1);
    return px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
}

// Replaces the pixel, alpha included, without mixing; use blend() to paint over what is there.
void Painter::set(int x, int y, const eng::Color& c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)] = c;
}

void Painter::blend(int x, int y, const eng::Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
    eng::Color& d = px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
    // Coverage acts as extra transparency: an opaque colour covering a quarter of a pixel is mixed
    // in at 0.25.
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    const float outA = a + d.a * (1 - a);
    // Both layers are fully transparent here, and the divisions below would be by zero.
    if (outA <= 0) return;
    // Colours are stored without alpha multiplied in, so the weighted sum is divided by the new
    // alpha. Half-covered white on an empty pixel stays white with alpha 0.5 and does not turn
    // grey. d.a is written last because all three channels need its old value.
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

void Painter::fillRect(float x0, float y0, float x1, float y1, const eng::Color& c) {
    // Rounded outwards to take in partly covered pixels, then cut to the canvas.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0))),
              ix1 = std::min(w_, static_cast<int>(std::ceil(x1)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0))),
              iy1 = std::min(h_, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        // The share of this row inside the rectangle: for y0 = 1.25 and y1 = 3, row 1 gets 0.75
        // and row 2 gets 1. With swapped corners the difference is negative and clamps to 0, so
        // nothing is drawn.
        const float cy = std::clamp(
            std::min(y1, static_cast<float>(y + 1)) - std::max(y0, static_cast<float>(y)), 0.0f,
            1.0f);
        for (int x = ix0; x < ix1; ++x) {
            const float cx = std::clamp(
                std::min(x1, static_cast<float>(x + 1)) - std::max(x0, static_cast<float>(x)), 0.0f,
                1.0f);
            blend(x, y, c, cx * cy);
        }
    }
}

void Painter::verticalGradient(float y0, float y1, const eng::Color& bottom,
                               const eng::Color& top) {
    for (int y = std::max(0, static_cast<int>(y0));
         y < std::min(h_, static_cast<int>(std::ceil(y1))); ++y) {
        // Taken at the row's centre: from 0 to 4 the rows get 0.125, 0.375, 0.625 and 0.875. The
        // test avoids dividing by zero when the range is empty. Rows are painted at full coverage,
        // without soft ends.
        const float t = y1 > y0 ? (static_cast<float>(y) + 0.5f - y0) / (y1 - y0) : 0;
        const eng::Color c = eng::lerp(bottom, top, t);
        for (int x = 0; x < w_; ++x) blend(x, y, c, 1);
    }
}

// distance has to return pixels from the shape's edge, negative inside. Coverage is 0.5 on the
// edge, 1 from half a pixel inside and 0 from half a pixel outside. The box is widened by a pixel
// so the soft edge is not cut off.
template <class F>
void Painter::fillDistance(float x0, float y0, float x1, float y1, const eng::Color& c,
                           F distance) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1),
              ix1 = std::min(w_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1),
              iy1 = std::min(h_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

void Painter::circle(float cx, float cy, float r, const eng::Color& c) {
    fillDistance(cx - r, cy - r, cx + r, cy + r, c,
                 [&](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
}

void Painter::ring(float cx, float cy, float r0, float r1, const eng::Color& c) {
    fillDistance(cx - r1, cy - r1, cx + r1, cy + r1, c, [&](float x, float y) {
        const float d = std::hypot(x - cx, y - cy);
        // The larger of the two distances keeps only what is outside r0 and inside r1. With radii
        // 3 and 5, a point at 4 gives -1 and is filled; one at 2 gives 1 and stays empty.
        return std::max(r0 - d, d - r1);
    });
}

void Painter::roundRect(float x0, float y0, float x1, float y1, float radius, const eng::Color& c) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // Half sizes of the inner box left after taking the radius off each side. The radius should be
    // at most half the shorter side, or these turn negative.
    const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    fillDistance(x0, y0, x1, y1, c, [&](float x, float y) {
        const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        // The first term measures outside the inner box, the second inside it; taking off the
        // radius rounds the corners. For a 10 by 6 box with radius 2 the centre gives 0 - 1 - 2 =
        // -3, the distance to the nearest side.
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
               std::min(std::max(qx, qy), 0.0f) - radius;
    });
}

void Painter::polygon(const std::vector<eng::Vec2>& pts, const eng::Color& c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const auto& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Signed distance to a simple polygon: distance to the nearest edge, negative inside.
    fillDistance(x0, y0, x1, y1, c, [&](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included and callers
        // need not repeat the first point.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const eng::Vec2 a = pts[j], b = pts[i];
            const eng::Vec2 e = b - a, w = eng::Vec2(x, y) - a;
            // Clamping holds the nearest point on the edge itself. The small minimum covers
            // repeated points, where the edge has no length.
            const float t =
                std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f), 0.0f, 1.0f);
            best = std::min(best, glm::length(w - e * t));
            // Counts edges crossed by a line going right from the pixel; an odd number means
            // inside, whichever way the points run. The first test also rules out level edges, so
            // the division is never by zero.
            if ((a.y > y) != (b.y > y) && x < a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y))
                inside = !inside;
        }
        return inside ? -best : best;
    });
}

float Painter::textWidth(const std::string& s, float cell) {
    // Six cells a character, less the gap after the last: two characters at cell size 2 take 22.
    // Characters without a glyph count too, as in text().
    return s.empty() ? 0 : (static_cast<float>(s.size()) * 6 - 1) * cell;
}

// x and y are the lower left corner of the first character, and cell is the size of one glyph dot
// in pixels.
void Painter::text(const std::string& s, float x, float y, float cell, const eng::Color& c) {
    for (size_t i = 0; i < s.size(); ++i) {
        const GlyphRows* g = glyphFor(s[i]);
        if (!g) continue;
        // Worked out from the index, so skipped characters still take up their place.
        const float gx = x + static_cast<float>(i) * 6 * cell;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if (g->rows[static_cast<size_t>(row)][col] != 'X') continue;
                // Glyph rows are stored from the top while y grows upwards, so row 0 lands six
                // cells above y.
                const float px = gx + static_cast<float>(col) * cell,
                            py = y + static_cast<float>(6 - row) * cell;
                fillRect(px, py, px + cell, py + cell, c);
            }
    }
}

eng::TexturePtr Painter::toTexture(const std::string& name, bool repeat) const {
    auto t = std::make_shared<eng::Texture>();
    t->name = name;
    t->width = w_;
    t->height = h_;
    t->repeat = repeat;
    t->rgba.reserve(px_.size() * 4);
    // Pixels go out in canvas order, bottom row first, four bytes each. The texture has its own
    // copy, so drawing on the canvas later does not change it.
    for (const auto& c : px_)
        t->rgba.insert(t->rgba.end(), {channel(c.r), channel(c.g), channel(c.b), channel(c.a)});
    return t;
}

}  // namespace content
