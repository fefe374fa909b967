/*
 * Draws the application icon from one list of shapes, either as pixels or as SVG text. Both
 * outputs start from a sky gradient, lay the shapes over it in list order and cut the result to
 * the same rounded outline, so a change to the list or the constants reaches both. The raster path
 * scales unit coordinates by the side in pixels and fades the alpha at the outline; the vector
 * path scales them to 512 units, flips y and uses a clip path.
 */
#include "content/app_icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace content {
namespace {

// Shapes in a unit square, y up; painted in this order over the sky.
enum class ShapeKind { Rect, RoundRect, Circle, Polygon };

// The two corners must be given lower left first, then upper right: the SVG path takes width and
// height as second minus first, and swapped corners would make them negative.
struct IconShape {
    ShapeKind kind;
    std::vector<eng::Vec2> points;  // Rect/RoundRect: two corners; Circle: the centre
    float size;                     // RoundRect: corner radius; Circle: radius
    std::uint32_t rgb;
};

// The gradient's lower end, the ground's top edge and the road's far end all use this height, so
// they move together.
constexpr float HORIZON = 0.45f;
constexpr std::uint32_t SKY_TOP = 0x3b1d6e;
constexpr std::uint32_t SKY_HORIZON = 0xff9a3c;
// The icon's rounded outline, inside a small margin.
constexpr float MARGIN = 0.03f;
constexpr float CORNER = 0.18f;

// Later entries cover earlier ones, so the order matters: the sun reaches down to 0.5 - 0.2 = 0.3,
// and the ground painted after it hides the part below the horizon at 0.45.
const std::vector<IconShape>& shapes() {
    static const std::vector<IconShape> list = {
        {ShapeKind::Circle, {{0.5f, 0.5f}}, 0.2f, 0xffd35c},     // sun
        {ShapeKind::Rect, {{0, 0}, {1, HORIZON}}, 0, 0x25402e},  // ground
        {ShapeKind::Polygon,
         {{0.06f, 0}, {0.94f, 0}, {0.53f, HORIZON}, {0.47f, HORIZON}},
         0,
         0x3b3b46},  // road
        {ShapeKind::Polygon,
         {{0.49f, 0.34f}, {0.51f, 0.34f}, {0.505f, 0.42f}, {0.495f, 0.42f}},
         0,
         0xf2e9c9},                                                                 // centre line
        {ShapeKind::RoundRect, {{0.44f, 0.06f}, {0.56f, 0.30f}}, 0.05f, 0x111217},  // tyre
        {ShapeKind::Polygon,
         {{0.33f, 0.22f}, {0.67f, 0.22f}, {0.61f, 0.40f}, {0.39f, 0.40f}},
         0,
         0xe3262f},                                                        // fairing
        {ShapeKind::Rect, {{0.44f, 0.25f}, {0.56f, 0.29f}}, 0, 0xffcf3f},  // tail light
        {ShapeKind::Rect, {{0.30f, 0.40f}, {0.70f, 0.43f}}, 0, 0x111217},  // handlebar
        {ShapeKind::Polygon,
         {{0.40f, 0.38f}, {0.60f, 0.38f}, {0.57f, 0.56f}, {0.43f, 0.56f}},
         0,
         0x1f3b8c},                                                         // jacket
        {ShapeKind::Circle, {{0.5f, 0.62f}}, 0.085f, 0xf4f4f4},             // helmet
        {ShapeKind::Rect, {{0.47f, 0.555f}, {0.53f, 0.69f}}, 0, 0xe3262f},  // stripe
    };
    return list;
}

// Splits 0xRRGGBB into bytes: 0xff9a3c gives 255, 154, 60. The top byte is not masked, so the
// value must fit in 24 bits.
eng::Color colorOf(std::uint32_t rgb) {
    return eng::Color::rgba8(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xff),
                             static_cast<int>(rgb & 0xff));
}

void paintShape(Painter& p, const IconShape& s, float size) {
    const eng::Color c = colorOf(s.rgb);
    const auto& pt = s.points;
    switch (s.kind) {
        case ShapeKind::Rect:
            p.fillRect(pt[0].x * size, pt[0].y * size, pt[1].x * size, pt[1].y * size, c);
            return;
        case ShapeKind::RoundRect:
            p.roundRect(pt[0].x * size, pt[0].y * size, pt[1].x * size, pt[1].y * size,
                        s.size * size, c);
            return;
        case ShapeKind::Circle:
            p.circle(pt[0].x * size, pt[0].y * size, s.size * size, c);
            return;
        case ShapeKind::Polygon: {
            std::vector<eng::Vec2> scaled;
            for (const auto& q : pt) scaled.push_back(q * size);
            p.polygon(scaled, c);
            return;
        }
    }
}

// Share of pixel (x, y) inside the rounded outline, for an anti-aliased edge.
float outlineCoverage(int x, int y, float size) {
    // Works from the icon's centre by signed distance to a rounded square, negative inside. At
    // size 256, half is 120.32 and radius 46.08; pixel (7, 128) has its centre 120.5 left of the
    // middle, giving a distance of 0.18 and a coverage of 0.32, while its neighbour at x = 8 is
    // fully covered.
    const float half = size * (0.5f - MARGIN), radius = CORNER * size;
    const float px = static_cast<float>(x) + 0.5f - size * 0.5f;
    const float py = static_cast<float>(y) + 0.5f - size * 0.5f;
    // Folding by absolute value lets one corner stand for all four; qx and qy are measured from
    // the centre of that corner's arc.
    const float qx = std::fabs(px) - (half - radius), qy = std::fabs(py) - (half - radius);
    // The hypot term measures outside the inner square, where the corners curve; the min term
    // takes over inside it, where both q values are negative.
    const float distance = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                           std::min(std::max(qx, qy), 0.0f) - radius;
    // Spreads the edge over one pixel: a centre exactly on the outline gets 0.5, and half a pixel
    // either way reaches 0 or 1.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

std::string hex(std::uint32_t rgb) {
    // Exactly "#", six digits and the terminator; the mask below keeps a larger value from needing
    // more digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xffffff));
    return text;
}

// A unit-square number as SVG user units (512 a side, y down).
std::string svgX(float x) {
    char text[16];
    // %g drops trailing zeros and keeps six significant digits, so 0.5 becomes "256" and 0.44
    // becomes "225.28".
    std::snprintf(text, sizeof text, "%g", x * 512);
    return text;
}
// For positions only; lengths such as heights and radii go through svgX, since flipping them would
// give the wrong size.
std::string svgY(float y) {
    return svgX(1 - y);
}

std::string svgShape(const IconShape& s) {
    const auto& pt = s.points;
    // Begins with the quote that closes whichever attribute was written last, so each branch must
    // leave its final value open.
    const std::string fill = "\" fill=\"" + hex(s.rgb) + "\"/>\n";
    switch (s.kind) {
        case ShapeKind::Rect:
        case ShapeKind::RoundRect: {
            const std::string radius =
                s.kind == ShapeKind::RoundRect ? "\" rx=\"" + svgX(s.size) : std::string();
            // SVG anchors a rectangle at its top left, hence the upper corner's y: the tyre, from
            // 0.06 to 0.30, gets y = 358.4 and height 122.88.
            return "    <rect x=\"" + svgX(pt[0].x) + "\" y=\"" + svgY(pt[1].y) + "\" width=\"" +
                   svgX(pt[1].x - pt[0].x) + "\" height=\"" + svgX(pt[1].y - pt[0].y) + radius +
                   fill;
        }
        case ShapeKind::Circle:
            return "    <circle cx=\"" + svgX(pt[0].x) + "\" cy=\"" + svgY(pt[0].y) + "\" r=\"" +
                   svgX(s.size) + fill;
        case ShapeKind::Polygon: {
            std::string points;
            for (const auto& q : pt)
                points += (points.empty() ? "" : " ") + svgX(q.x) + "," + svgY(q.y);
            return "    <polygon points=\"" + points + fill;
        }
    }
    return "";
}

}  // namespace

Painter paintAppIcon(int size) {
    // Zero or a negative size yields a one-pixel icon, so callers should take the dimensions from
    // the painter and not from their argument.
    size = std::max(size, 1);
    const float side = static_cast<float>(size);
    Painter p(size, size);
    // The gradient spans only the horizon to the top edge; the ground shape covers everything
    // below.
    p.verticalGradient(HORIZON * side, side, colorOf(SKY_HORIZON), colorOf(SKY_TOP));
    for (const IconShape& s : shapes()) paintShape(p, s, side);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            eng::Color c = p.get(x, y);
            // Runs after all shapes are painted, so the outline cuts them and the sky alike; only
            // alpha changes, and the colour under a faded edge stays as painted.
            c.a *= outlineCoverage(x, y, side);
            p.set(x, y, c);
        }
    return p;
}

std::vector<std::uint8_t> appIconRgba(int size) {
    const Painter p = paintAppIcon(size);
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<size_t>(p.width()) * static_cast<size_t>(p.height()) * 4);
    // Clamps before scaling, so a channel outside 0 to 1 cannot wrap round in the byte; 0.5 rounds
    // to 128.
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    // The painter's y points up, so counting down writes the top row first, four bytes per pixel
    // with no padding between rows.
    for (int y = p.height() - 1; y >= 0; --y)
        for (int x = 0; x < p.width(); ++x) {
            const eng::Color c = p.get(x, y);
            out.insert(out.end(), {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
        }
    return out;
}

std::string appIconSvg() {
    // The margin is taken off both sides, leaving 0.94 of the width. Being equal on all sides, it
    // needs no flip, which is why the clip rectangle's y below also uses svgX.
    const float inner = 1 - 2 * MARGIN;
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" "
        "viewBox=\"0 0 512 512\">\n"
        "  <defs>\n"
        "    <linearGradient id=\"sky\" x1=\"0\" y1=\"" +
        svgY(1) + "\" x2=\"0\" y2=\"" + svgY(HORIZON) +
        "\" gradientUnits=\"userSpaceOnUse\">\n"
        "      <stop offset=\"0\" stop-color=\"" +
        hex(SKY_TOP) +
        "\"/>\n"
        "      <stop offset=\"1\" stop-color=\"" +
        hex(SKY_HORIZON) +
        "\"/>\n"
        "    </linearGradient>\n"
        "    <clipPath id=\"outline\">\n"
        "      <rect x=\"" +
        svgX(MARGIN) + "\" y=\"" + svgX(MARGIN) + "\" width=\"" + svgX(inner) + "\" height=\"" +
        svgX(inner) + "\" rx=\"" + svgX(CORNER) +
        "\"/>\n"
        "    </clipPath>\n"
        "  </defs>\n"
        "  <g clip-path=\"url(#outline)\">\n"
        "    <rect width=\"512\" height=\"512\" fill=\"url(#sky)\"/>\n";
    for (const IconShape& s : shapes()) svg += svgShape(s);
    svg += "  </g>\n</svg>\n";
    return svg;
}

}  // namespace content
