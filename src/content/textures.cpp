// Procedural pictures: road grain, five skies, sixteen flags, rider outfits, liveries,
// medals, the lock, interface icons, the particle dot, the bend board and arch banners.
// Paintable pictures keep their top quarter white for the plain parts of a mesh.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "content/cache.h"
#include "content/library.h"
#include "content/mesh_builder.h"
#include "content/painter.h"
#include "content/rng.h"
#include "platform/log.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec2;

// Side of the square pictures for liveries and rider outfits, in pixels.
constexpr int LIVERY_SIZE = 128;
constexpr int SKY_WIDTH = 512;
constexpr int SKY_HEIGHT = 256;
constexpr int ICON_SIZE = 64;
constexpr int FLAG_WIDTH = 128;
constexpr int FLAG_HEIGHT = 64;
constexpr float PI = 3.14159265f;

Color rgb(int r, int g, int b) {
    return Color::rgba8(r, g, b);
}

// Eases from 0 at `a` to 1 at `b`, flat at both ends, and holds those values outside. `a` and `b`
// must differ, since their difference is the divisor. With a = 0.56, b = 0.8 and x = 0.68, t is
// 0.5 and so is the result.
float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Color mix(const Color& a, const Color& b, float t) {
    return eng::lerp(a, b, t);
}

// The white band above the paint area.
void plainBand(Painter& p) {
    // Rows count upward from the bottom, so the band runs from PAINT_V_MAX of the height to the
    // last row. Callers paint it last, because their picture starts out filled with the base
    // colour all the way up.
    p.fillRect(0, PAINT_V_MAX * static_cast<float>(p.height()), static_cast<float>(p.width()),
               static_cast<float>(p.height()), Color::white());
}

// Skies, road grades, liveries, outfits and the sign board keep the default repeat; flags, badges,
// icons, dots and banners pass false.
eng::TexturePtr finish(const Painter& p, const std::string& name, bool repeat = true) {
    return p.toTexture(name, repeat);
}

// ---- sky ----

struct SkyLook {
    // Colours from the top of the sky down; `haze` also fills the picture below the skyline.
    Color zenith, middle, haze;
    Color farLayer, nearLayer;
    float cloudCover;  // 0 none … 1 overcast
    Color cloud;
    Vec2 sun;  // u, v; v < 0 for no sun
    // In pixels of the sky picture, since `makeSky` measures the distance to the sun in pixels.
    float sunRadius;
    Color sunColor;
    int skyline;  // 0 hills, 1 mesas, 2 towers, 3 peaks, 4 sea
};

// Indexed by theme, like ROAD_GRADES, so a new or moved row here needs the same change there.
const SkyLook SKY_LOOKS[SKY_THEMES] = {
    {rgb(52, 120, 220),
     rgb(120, 178, 238),
     rgb(196, 222, 244),
     rgb(140, 180, 170),
     rgb(96, 150, 110),
     0.45f,
     Color::white(),
     {0.78f, 0.86f},
     9,
     rgb(255, 252, 230),
     0},
    {rgb(70, 140, 215),
     rgb(160, 190, 220),
     rgb(246, 222, 186),
     rgb(222, 170, 130),
     rgb(196, 120, 84),
     0.15f,
     rgb(255, 246, 236),
     {0.25f, 0.84f},
     11,
     rgb(255, 250, 220),
     1},
    {rgb(70, 125, 205),
     rgb(140, 176, 222),
     rgb(208, 216, 230),
     rgb(150, 164, 190),
     rgb(110, 124, 150),
     0.35f,
     rgb(250, 250, 255),
     {-1, -1},
     0,
     Color::white(),
     2},
    {rgb(96, 142, 214),
     rgb(168, 196, 232),
     rgb(226, 236, 248),
     rgb(176, 190, 214),
     rgb(132, 150, 180),
     0.6f,
     rgb(248, 250, 255),
     {0.6f, 0.9f},
     7,
     rgb(255, 255, 245),
     3},
    {rgb(58, 46, 110),
     rgb(220, 110, 120),
     rgb(255, 188, 130),
     rgb(170, 100, 120),
     rgb(120, 70, 100),
     0.25f,
     rgb(255, 170, 160),
     {0.5f, 0.62f},
     22,
     rgb(255, 236, 170),
     4},
};

// Height of the distant skyline at u (0 … 1, wrapping), as v.
float skylineHeight(int kind, float u, int layer, std::uint32_t seed) {
    // Layer 0 is the far one and stands a little higher, so it shows above the near layer that is
    // painted over it.
    const float base = layer == 0 ? 0.6f : 0.56f;
    switch (kind) {
        case 0: {  // rolling hills
            // The waves run 2, 5 and 11 whole cycles across u, so the hills meet where the picture
            // wraps. A fractional count would leave a step at the seam.
            const float h = 0.06f * std::sin(2 * PI * (u * 2 + 0.1f * static_cast<float>(layer))) +
                            0.04f * std::sin(2 * PI * (u * 5 + 0.3f)) +
                            0.02f * std::sin(2 * PI * u * 11);
            return base + 0.05f + h * (layer == 0 ? 1.0f : 0.7f);
        }
        case 1: {  // flat-topped mesas
            // Six lattice cells across u with a period of 6 make the noise wrap exactly at u = 1.
            // The second coordinate picks a different row of the lattice for each layer.
            const float n = valueNoise(u * 6, static_cast<float>(layer) * 7, 6, seed);
            // Noise up to 0.4 is flat ground, and from there a slope climbs to 0.06. Above 0.55
            // the height jumps to a constant 0.12, which makes the cliff and the flat top. For n =
            // 0.475 the slope gives 0.06 * 0.075 / 0.15 = 0.03.
            const float plateau = n > 0.55f ? 0.12f : n > 0.4f ? 0.06f * (n - 0.4f) / 0.15f : 0.0f;
            return base + 0.02f + plateau * (layer == 0 ? 1.0f : 0.6f);
        }
        case 2: {  // towers
            const int cells = layer == 0 ? 40 : 26;
            // The remainder folds u = 1 back onto the first cell. In a 512 pixel picture a far
            // cell is 12.8 columns wide.
            const int cell = static_cast<int>(u * static_cast<float>(cells)) % cells;
            // Seeding from the cell and not from u gives all columns of one tower the same height,
            // and the same skyline on each run.
            Rng r(static_cast<std::uint64_t>(cell) * 31 + static_cast<std::uint64_t>(layer) * 977 +
                  seed);
            // About a quarter of the cells become gaps between towers. The second draw, for the
            // height, happens just for the others.
            const float h = r.unit() < 0.25f ? 0.0f : r.range(0.04f, layer == 0 ? 0.2f : 0.12f);
            return base + 0.02f + h;
        }
        case 3: {  // jagged peaks
            float h = 0;
            for (int k = 0; k < 3; ++k) {
                // A whole number of teeth across u keeps the ridge seamless: 3, 7 and 11 for the
                // far layer, 4, 8 and 12 for the near one.
                const float f = static_cast<float>(3 + k * 4 + layer);
                const float t = std::fmod(u * f + 0.37f * static_cast<float>(k), 1.0f);
                // Each pass adds a triangle wave that is 0 at the ends of a tooth and highest in
                // its middle. The passes shrink, adding at most 0.08, 0.04 and about 0.027, so the
                // coarse peaks dominate.
                h += (0.5f - std::fabs(t - 0.5f)) * (0.16f / static_cast<float>(k + 1));
            }
            return base + h * (layer == 0 ? 1.0f : 0.7f);
        }
        default:
            // A near height of 0 lies below the lowest row centre, so the sea has no second layer.
            return layer == 0 ? 0.565f : 0.0f;  // the sea line
    }
}

// Paints each pixel from back to front: gradient, sun, clouds, then skyline or sea, and last the
// fade into haze. The order matters, since each step mixes over the colour left by the one before.
// `theme` must already be in range, as `skyTexture` ensures.
eng::TexturePtr makeSky(int theme) {
    const SkyLook& s = SKY_LOOKS[theme];
    Painter p(SKY_WIDTH, SKY_HEIGHT);
    const std::uint32_t seed = static_cast<std::uint32_t>(theme) * 131u + 7u;
    // The skyline depends on u alone, so both layers are worked out once per column and not again
    // for each of the 256 rows.
    std::vector<float> far(SKY_WIDTH), near(SKY_WIDTH);
    for (int x = 0; x < SKY_WIDTH; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / SKY_WIDTH;
        far[static_cast<size_t>(x)] = skylineHeight(s.skyline, u, 0, seed);
        near[static_cast<size_t>(x)] = skylineHeight(s.skyline, u, 1, seed);
    }
    for (int y = 0; y < SKY_HEIGHT; ++y) {
        // Row 0 is the bottom of the picture, so v grows from the ground toward the zenith.
        const float v = (static_cast<float>(y) + 0.5f) / SKY_HEIGHT;
        // The two ramps overlap between 0.74 and 0.8, so the middle colour is never quite pure. At
        // v = 0.74 it is mixed about 84% over the haze, and by 0.8 the zenith already has a share
        // of about 14%.
        Color base = mix(s.haze, s.middle, smoothstep(0.56f, 0.8f, v));
        base = mix(base, s.zenith, smoothstep(0.74f, 1.0f, v));
        for (int x = 0; x < SKY_WIDTH; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / SKY_WIDTH;
            Color c = base;
            // A look without a sun stores a negative v and skips both the glow and the disc.
            if (s.sun.y > 0) {
                // Distances are taken in pixels because the picture is twice as wide as it is
                // high; measured in u and v, the sun would come out as an ellipse.
                const float dx = (u - s.sun.x) * SKY_WIDTH, dy = (v - s.sun.y) * SKY_HEIGHT;
                const float d = std::sqrt(dx * dx + dy * dy);
                // The glow is 35% at the centre and drops by a factor of e every three radii. For
                // a radius of 9 that leaves about 13% at 27 pixels.
                c = mix(c, s.sunColor,
                        std::clamp(0.35f * std::exp(-d / (s.sunRadius * 3.0f)), 0.0f, 1.0f));
                // The disc gets a soft edge one pixel wide: with radius 9 it is solid up to 8.5
                // pixels and gone at 9.5.
                c = mix(c, s.sunColor, std::clamp(s.sunRadius + 0.5f - d, 0.0f, 1.0f));
            }
            if (s.cloudCover > 0 && v > 0.6f) {
                // The noise period of 6 matches the factor on u, so clouds join at the wrap.
                const float n = fractalNoise(u * 6, v * 3, 6, 3, seed);
                // More cover lowers the noise level at which clouds begin: 0.45 gives a ramp from
                // 0.53 to 0.66, and 0.15 one from 0.59 to 0.72. The second factor fades clouds in
                // between v = 0.6 and 0.72, so they have no hard lower edge.
                const float cover =
                    smoothstep(0.62f - s.cloudCover * 0.2f, 0.75f - s.cloudCover * 0.2f, n) *
                    smoothstep(0.6f, 0.72f, v);
                c = mix(c, s.cloud, cover * 0.9f);
            }
            const float hf = far[static_cast<size_t>(x)], hn = near[static_cast<size_t>(x)];
            if (s.skyline == 4) {
                if (v < hf) {
                    // Sea with a glitter path under the sun.
                    const float glitter = std::exp(-std::fabs(u - s.sun.x) * 18) *
                                          (0.5f + 0.5f * std::sin(v * 900 + u * 40));
                    // The sun's colour takes between 10% and 45% of the water, the most in the
                    // sun's own column. A tenth of the width away the glitter is already down to
                    // about a sixth.
                    c = mix(rgb(70, 90, 150), s.sunColor, 0.35f * glitter + 0.1f);
                    // Just below the horizon the water blends up to 60% into the haze, which
                    // softens the line between sea and sky.
                    c = mix(c, s.haze, smoothstep(hf - 0.08f, hf, v) * 0.6f);
                }
            } else {
                if (v < hf) c = mix(s.farLayer, s.haze, 0.35f);
                // Snow covers the top 0.035 of the far peaks, about nine rows, following the
                // ridge. It comes before the near layer, which paints over it wherever the two
                // overlap.
                if (s.skyline == 3 && v < hf && v > hf - 0.035f) c = mix(c, Color::white(), 0.8f);
                if (v < hn) c = s.nearLayer;
            }
            // Below the skyline everything fades into the haze that the fog takes up.
            c = mix(c, s.haze, 1.0f - smoothstep(0.44f, 0.56f, v));
            // The sky is a backdrop, so each pixel ends fully opaque whatever alpha the mixing
            // produced.
            c.a = 1;
            p.set(x, y, c);
        }
    }
    return finish(p, "sky" + std::to_string(theme));
}

// ---- liveries ----

struct Livery {
    Color base, stripe, trim;
    // 0 leaves out the white disc and its number.
    int number;
    // Replaces the plain stripes with a chequered band between yellow lines.
    bool police;
};

// The police look is the last row here and in CAR_LOOKS.
const Livery BIKE_LOOKS[BIKE_LIVERIES] = {
    {rgb(255, 110, 20), rgb(30, 30, 36), Color::white(), 7, false},
    {rgb(120, 220, 40), rgb(20, 40, 110), Color::white(), 21, false},
    {rgb(225, 30, 40), Color::white(), rgb(30, 30, 36), 46, false},
    {rgb(40, 190, 230), rgb(20, 30, 90), Color::white(), 93, false},
    {Color::white(), rgb(20, 60, 190), rgb(20, 60, 190), 0, true},
};

const Livery CAR_LOOKS[CAR_LIVERIES] = {
    {rgb(215, 35, 40), Color::white(), rgb(40, 40, 40), 0, false},
    {rgb(35, 95, 210), Color::white(), rgb(30, 30, 40), 0, false},
    {rgb(250, 200, 30), rgb(30, 30, 30), Color::white(), 0, false},
    {rgb(225, 228, 232), rgb(200, 30, 40), rgb(60, 60, 70), 0, false},
    {rgb(40, 170, 80), Color::white(), rgb(20, 60, 30), 0, false},
    {rgb(250, 130, 30), rgb(40, 40, 50), Color::white(), 0, false},
    {rgb(130, 60, 190), rgb(250, 200, 40), Color::white(), 0, false},
    {Color::white(), rgb(20, 60, 190), rgb(20, 60, 190), 0, true},
};

// Shared by bikes and cars. Heights are given as fractions of `top`, the upper edge of the paint
// area, so the design scales with PAINT_V_MAX and stays clear of the white band.
eng::TexturePtr makeLivery(const Livery& l, const std::string& name) {
    const float S = LIVERY_SIZE, top = PAINT_V_MAX * S;
    Painter p(LIVERY_SIZE, LIVERY_SIZE, l.base);
    // Darker lower skirt, a bold stripe at mid height with pinstripes.
    p.fillRect(0, 0, S, top * 0.14f, mix(l.base, Color::black(), 0.25f));
    if (l.police) {
        // Blue and white chequers along the middle.
        const float cell = S / 16;
        // Sixteen cells of 8 pixels fill the width. The even count keeps the chequers alternating
        // where the picture repeats, since columns 15 and 0 differ in parity.
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 2; ++j)
                if ((i + j) % 2 == 0)
                    p.fillRect(static_cast<float>(i) * cell,
                               top * 0.38f + static_cast<float>(j) * cell,
                               static_cast<float>(i + 1) * cell,
                               top * 0.38f + static_cast<float>(j + 1) * cell, l.stripe);
        // Both yellow lines are two pixels thick and leave one pixel free between themselves and
        // the chequers.
        p.fillRect(0, top * 0.38f - 3, S, top * 0.38f - 1, rgb(250, 210, 30));
        p.fillRect(0, top * 0.38f + 2 * cell + 1, S, top * 0.38f + 2 * cell + 3, rgb(250, 210, 30));
    } else {
        p.fillRect(0, top * 0.4f, S, top * 0.58f, l.stripe);
        p.fillRect(0, top * 0.36f, S, top * 0.38f, l.trim);
        p.fillRect(0, top * 0.6f, S, top * 0.62f, l.trim);
        p.fillRect(S * 0.05f, top * 0.8f, S * 0.4f, top * 0.86f, l.stripe);
    }
    if (l.number > 0) {
        p.circle(S * 0.62f, top * 0.49f, S * 0.09f, Color::white());
        const std::string n = std::to_string(l.number);
        const float cell = 1.6f;
        // Text is placed by its lower left corner, so half its width and half its height are taken
        // off the centre of the disc. Glyphs are seven cells high, hence 3.5 cells.
        p.text(n, S * 0.62f - Painter::textWidth(n, cell) * 0.5f, top * 0.49f - 3.5f * cell, cell,
               rgb(20, 20, 24));
    }
    plainBand(p);
    return finish(p, name);
}

// ---- rider outfits ----

struct Outfit {
    Color suit, accent, helmet, helmetStripe;
};

const Outfit OUTFITS[RIDER_OUTFITS] = {
    {rgb(32, 32, 38), rgb(255, 120, 20), rgb(255, 255, 255), rgb(255, 120, 20)},
    {rgb(30, 80, 200), Color::white(), rgb(250, 210, 30), rgb(30, 80, 200)},
    {rgb(200, 30, 40), rgb(255, 220, 40), rgb(30, 30, 36), rgb(230, 40, 40)},
    {rgb(40, 160, 80), Color::white(), rgb(240, 240, 240), rgb(40, 160, 80)},
};

// The rows painted here have to match the heights at which the rider's mesh samples the picture,
// so moving one shifts colour between body parts. `index` must be in range; `riderOutfit` clamps
// it.
eng::TexturePtr makeOutfit(int index) {
    const Outfit& o = OUTFITS[index];
    const float S = LIVERY_SIZE, top = PAINT_V_MAX * S;
    Painter p(LIVERY_SIZE, LIVERY_SIZE, o.suit);
    // Rows by height on the rider: boots and legs low, chest band, then the helmet.
    p.fillRect(0, top * 0.4f, S, top * 0.5f, o.accent);
    p.fillRect(0, top * 0.2f, S, top * 0.24f, o.accent);
    p.fillRect(0, top * 0.74f, S, top, o.helmet);
    // Both stripes go over the helmet colour: a level one, then an upright one across the middle
    // tenth of the width. Painted before the helmet, they would be covered.
    p.fillRect(0, top * 0.84f, S, top * 0.9f, o.helmetStripe);
    p.fillRect(S * 0.45f, top * 0.74f, S * 0.55f, top, o.helmetStripe);
    plainBand(p);
    return finish(p, "outfit" + std::to_string(index));
}

// ---- flags ----

eng::TexturePtr makeFlag(int i) {
    // The cloth starts white, so several designs below paint just their coloured parts.
    const float W = FLAG_WIDTH, H = FLAG_HEIGHT;
    Painter p(FLAG_WIDTH, FLAG_HEIGHT, Color::white());
    // Three equal upright bands, given from left to right.
    auto vertical = [&](Color a, Color b, Color c) {
        p.fillRect(0, 0, W / 3, H, a);
        p.fillRect(W / 3, 0, 2 * W / 3, H, b);
        p.fillRect(2 * W / 3, 0, W, H, c);
    };
    // Three equal level bands, given from the top down; rows count upward, so the first colour
    // goes into the highest third.
    auto horizontal = [&](Color top, Color mid, Color bottom) {
        p.fillRect(0, 2 * H / 3, W, H, top);
        p.fillRect(0, H / 3, W, 2 * H / 3, mid);
        p.fillRect(0, 0, W, H / 3, bottom);
    };
    // A cross whose upright stands left of the centre, between 28% and 44% of the width, with an
    // optional thinner cross inside it.
    auto nordic = [&](Color field, Color cross, Color inner) {
        p.fillRect(0, 0, W, H, field);
        p.fillRect(W * 0.28f, 0, W * 0.44f, H, cross);
        p.fillRect(0, H * 0.38f, W, H * 0.62f, cross);
        // A clear inner colour asks for a two-colour flag, so the thinner cross is skipped.
        if (inner.a > 0) {
            p.fillRect(W * 0.32f, 0, W * 0.4f, H, inner);
            p.fillRect(0, H * 0.45f, W, H * 0.55f, inner);
        }
    };
    const Color red = rgb(210, 30, 45), blue = rgb(20, 60, 160), white = Color::white(),
                green = rgb(20, 140, 70), gold = rgb(250, 200, 20), black = rgb(20, 20, 20),
                sky = rgb(60, 150, 220), orange = rgb(245, 130, 30);
    switch (i) {
        case 0:
            vertical(blue, white, red);
            break;
        case 1:
            vertical(green, white, red);
            break;
        case 2:
            horizontal(black, red, gold);
            break;
        case 3:
            // The white ground is already there, so the disc is all that is needed.
            p.circle(W / 2, H / 2, H * 0.3f, rgb(200, 20, 40));
            break;
        case 4:
            nordic(rgb(0, 90, 170), gold, Color::clear());
            break;
        case 5:
            horizontal(red, white, blue);
            break;
        case 6:
            horizontal(sky, sky, gold);
            p.fillRect(0, 0, W, H / 2, gold);
            p.fillRect(0, H / 2, W, H, sky);
            break;
        case 7:
            vertical(green, white, orange);
            break;
        case 8:
            nordic(red, white, blue);
            break;
        case 9:
            // Colours the lower half; the upper half stays white.
            p.fillRect(0, 0, W, H / 2, red);
            break;
        case 10:
            horizontal(red, white, red);
            break;
        case 11:
            vertical(black, gold, red);
            break;
        case 12:
            p.fillRect(0, 0, W, H, green);
            // Field, diamond and disc are painted in that order, each covering the middle of the
            // one before.
            p.polygon({{W * 0.1f, H / 2}, {W / 2, H * 0.9f}, {W * 0.9f, H / 2}, {W / 2, H * 0.1f}},
                      gold);
            p.circle(W / 2, H / 2, H * 0.22f, blue);
            break;
        case 13:
            p.fillRect(0, 0, W * 0.25f, H, red);
            p.fillRect(W * 0.75f, 0, W, H, red);
            p.polygon({{W / 2, H * 0.8f},
                       {W * 0.58f, H * 0.45f},
                       {W / 2, H * 0.3f},
                       {W * 0.42f, H * 0.45f}},
                      red);
            break;
        case 14:
            horizontal(sky, white, sky);
            p.circle(W / 2, H / 2, H * 0.12f, gold);
            break;
        // Catches any index outside 0 to 14; `flag` clamps its index, so the last flag comes from
        // here.
        default:
            p.fillRect(0, 0, W, H, rgb(0, 100, 60));
            p.polygon({{0, 0}, {W * 0.35f, H / 2}, {0, H}}, white);
            // The red triangle reaches 26% of the width and the white one under it 35%, which
            // leaves a white border along the slanted sides.
            p.polygon({{0, H * 0.12f}, {W * 0.26f, H / 2}, {0, H * 0.88f}}, red);
            break;
    }
    // A thin dark frame so light flags read on light buttons.
    p.fillRect(0, 0, W, 1, rgb(60, 60, 60));
    // The frame is painted after the design because it overwrites the outermost pixel on each
    // side.
    p.fillRect(0, H - 1, W, H, rgb(60, 60, 60));
    p.fillRect(0, 0, 1, H, rgb(60, 60, 60));
    p.fillRect(W - 1, 0, W, H, rgb(60, 60, 60));
    return finish(p, "flag" + std::to_string(i), false);
}

// ---- badges and icons ----

eng::TexturePtr makeMedal(int place) {
    // For each place, the lighter face colour comes first and then the darker one for rim, ring
    // and digit.
    const Color metal[3][2] = {{rgb(255, 214, 60), rgb(200, 140, 20)},
                               {rgb(225, 230, 238), rgb(150, 156, 168)},
                               {rgb(230, 150, 90), rgb(160, 90, 45)}};
    // Places 1 to 3 become rows 0 to 2, and other values take the nearest place.
    const int m = std::clamp(place, 1, 3) - 1;
    constexpr float S = 128;
    Painter p(128, 128);
    // The two ribbons cross and run down behind the disc, so they are painted first and the metal
    // hides their lower ends.
    p.polygon({{38, 128}, {58, 128}, {70, 60}, {50, 60}}, rgb(30, 90, 200));
    p.polygon({{90, 128}, {70, 128}, {58, 60}, {78, 60}}, rgb(220, 40, 50));
    p.circle(S / 2, 50, 44, metal[m][1]);
    // The face sits two pixels above the centre of the rim disc. That leaves 4 pixels of dark rim
    // at the top and 8 at the bottom, which reads as thickness.
    p.circle(S / 2, 52, 38, metal[m][0]);
    p.ring(S / 2, 52, 31, 33, metal[m][1]);
    const std::string n = std::to_string(m + 1);
    // 17.5 is half the height of a digit, seven cells of 5 pixels.
    p.text(n, S / 2 - Painter::textWidth(n, 5) / 2, 52 - 17.5f, 5, metal[m][1]);
    return finish(p, "medal" + std::to_string(place), false);
}

eng::TexturePtr makeLock() {
    Painter p(ICON_SIZE, ICON_SIZE);
    p.ring(32, 38, 11, 17, rgb(200, 204, 212));
    p.fillRect(12, 0, 52, 34, Color::clear());
    // The ring is centred on this body's top edge at y = 38, so the body hides its lower half and
    // an arched shackle remains. Painting them the other way round would show the full ring.
    p.roundRect(10, 4, 54, 38, 6, rgb(250, 196, 40));
    p.roundRect(14, 8, 50, 34, 4, rgb(255, 214, 80));
    p.circle(32, 24, 5, rgb(90, 60, 20));
    p.polygon({{29, 12}, {35, 12}, {34, 22}, {30, 22}}, rgb(90, 60, 20));
    return finish(p, "lock", false);
}

// Returns the outline of a star whose first tip points straight up. Tips at radius `r1` alternate
// with inner corners at `r0`, so the larger radius is passed second. Five points give ten corners,
// 36 degrees apart.
std::vector<Vec2> star(float cx, float cy, float r0, float r1, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a = PI / 2 + PI * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? r1 : r0;
        out.emplace_back(cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    return out;
}

// Shapes are laid out on a 64 pixel square with y pointing up, so an arrow's tip at y = 58 is near
// the top. The main shapes are white, and details use translucent black.
eng::TexturePtr makeIcon(const std::string& name) {
    const Color w = Color::white();
    Painter p(ICON_SIZE, ICON_SIZE);
    if (name == "pause") {
        p.roundRect(18, 12, 28, 52, 3, w);
        p.roundRect(36, 12, 46, 52, 3, w);
    } else if (name == "nitro") {
        p.polygon({{36, 60}, {14, 30}, {30, 30}, {24, 4}, {50, 36}, {34, 36}}, w);
    } else if (name == "jump") {
        p.polygon({{32, 58}, {54, 32}, {40, 32}, {40, 8}, {24, 8}, {24, 32}, {10, 32}}, w);
    } else if (name == "left") {
        p.polygon({{6, 32}, {36, 58}, {36, 42}, {58, 42}, {58, 22}, {36, 22}, {36, 6}}, w);
    } else if (name == "right") {
        // The left arrow mirrored, each x replaced by 64 - x; a change to one needs the same
        // change in the other.
        p.polygon({{58, 32}, {28, 58}, {28, 42}, {6, 42}, {6, 22}, {28, 22}, {28, 6}}, w);
    } else if (name == "throttle") {
        p.polygon({{32, 60}, {58, 34}, {44, 34}, {44, 20}, {20, 20}, {20, 34}, {6, 34}}, w);
        p.roundRect(20, 4, 44, 14, 3, w);
    } else if (name == "brake") {
        p.ring(32, 32, 20, 27, w);
        p.roundRect(20, 27, 44, 37, 3, w);
    } else if (name == "livery") {
        // A paint drop over a swatch.
        p.circle(32, 26, 16, w);
        p.polygon({{32, 60}, {18, 32}, {46, 32}}, w);
        p.circle(26, 22, 5, Color(0, 0, 0, 0.3f));
    } else if (name == "star") {
        // The inner radius 12 comes first, then the tips at 29, as `star` expects.
        p.polygon(star(32, 31, 12, 29, 5), w);
    } else if (name == "coin") {
        p.circle(32, 32, 28, w);
        p.ring(32, 32, 20, 23, Color(0, 0, 0, 0.35f));
        p.polygon(star(32, 31, 6, 14, 5), Color(0, 0, 0, 0.3f));
    } else if (name == "fuel") {
        p.roundRect(12, 4, 44, 52, 5, w);
        p.polygon({{44, 46}, {54, 56}, {58, 52}, {48, 42}}, w);
        p.roundRect(18, 40, 36, 46, 2, Color(0, 0, 0, 0.35f));
        p.polygon({{20, 14}, {36, 30}, {36, 34}, {32, 34}, {16, 18}, {16, 14}},
                  Color(0, 0, 0, 0.3f));
    } else if (name == "health") {
        // Two overlapping circles make the lobes of the heart, and the polygon fills the notch
        // between them and tapers to the point at y = 6.
        p.circle(22, 40, 14, w);
        p.circle(42, 40, 14, w);
        p.polygon({{9.5f, 34}, {32, 6}, {54.5f, 34}, {32, 44}}, w);
    } else if (name == "clock") {
        p.ring(32, 32, 22, 28, w);
        p.roundRect(30, 30, 34, 50, 2, w);
        p.roundRect(30, 30, 46, 34, 2, w);
    } else if (name == "nomedal") {
        // An empty medal: the ring without its metal.
        p.ring(32, 30, 20, 25, w);
        p.polygon({{22, 62}, {30, 62}, {32, 52}, {26, 50}}, w);
        p.polygon({{42, 62}, {34, 62}, {32, 52}, {38, 50}}, w);
    } else {
        // An unknown name still yields a usable picture, so callers need not check for null; the
        // log line tells which name was wrong.
        eng::log("Content: no icon named '" + name + "'; a plain dot stands in");
        p.circle(32, 32, 24, w);
    }
    return finish(p, "icon_" + name, false);
}

// A round dot, solid out to `core` of its radius, then fading smoothly to nothing at the rim.
void paintSoftDot(Painter& p, float core) {
    // The loops and the centre at 16 assume a painter of exactly 32 by 32 pixels.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Distance from the centre as a share of 15.5 pixels, so the outermost pixel centres
            // land at 1 or beyond and the picture's border is fully transparent.
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - 16, static_cast<float>(y) + 0.5f - 16) /
                15.5f;
            // `core` must be below 1, or the divisor becomes zero. With a core of 0.5, a pixel at
            // d = 0.75 gets (1 - 0.75) / 0.5 = 0.5, and anything nearer than 0.5 is clamped to
            // solid.
            const float a = std::clamp((1 - d) / (1 - core), 0.0f, 1.0f);
            // The colour stays white even where alpha is 0, so the shape lies in the alpha alone.
            p.set(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
        }
}

eng::TexturePtr makeParticle() {
    Painter p(32, 32);
    // A core of 0 leaves no solid middle: the fade starts at the centre.
    paintSoftDot(p, 0);
    return finish(p, "particle", false);
}

// Laid under a vehicle, the solid half that shows past its sides is dark enough to read, from
// near and far alike.
eng::TexturePtr makeShadowDot() {
    constexpr float CORE = 0.5f;
    Painter p(32, 32);
    paintSoftDot(p, CORE);
    return finish(p, "shadowDot", false);
}

eng::TexturePtr makeSignBoard() {
    constexpr float S = 128, top = PAINT_V_MAX * S;
    Painter p(128, 128, rgb(250, 200, 20));
    // Chevrons pointing toward u = 0.
    for (int i = 0; i < 3; ++i) {
        // The chevrons start at 22, 56 and 90. Each is 36 pixels wide, so the last ends at 126,
        // just inside the 128 pixel board.
        const float x = 22 + static_cast<float>(i) * 34;
        p.polygon({{x, top / 2},
                   {x + 22, top * 0.9f},
                   {x + 36, top * 0.9f},
                   {x + 14, top / 2},
                   {x + 36, top * 0.1f},
                   {x + 22, top * 0.1f}},
                  rgb(25, 25, 30));
    }
    p.fillRect(0, 0, S, 4, rgb(25, 25, 30));
    p.fillRect(0, top - 4, S, top, rgb(25, 25, 30));
    // Replaces the yellow that the painter's initial fill left above the paint area.
    plainBand(p);
    return finish(p, "signBoard");
}

eng::TexturePtr makeBanner(const std::string& text) {
    constexpr float W = 256, H = 64;
    Painter p(256, 64, Color::white());
    // Chequered flag strips at both ends; the material's colour tints the white.
    const float cell = 8;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 8; ++j) {
            // Three columns of 8 pixels make a strip 24 wide at each end, and eight rows fill the
            // full height. The right strip is placed by mirroring x, so both ends look alike.
            if ((i + j) % 2 != 0) continue;
            const float x = static_cast<float>(i) * cell, y = static_cast<float>(j) * cell;
            p.fillRect(x, y, x + cell, y + cell, rgb(20, 20, 24));
            p.fillRect(W - x - cell, y, W - x, y + cell, rgb(20, 20, 24));
        }
    // Text starts at 5 pixels per cell and shrinks in half steps until it fits 192 pixels, which
    // keeps 8 pixels clear of each strip. It stops at 1, so an extremely long text can still run
    // wider than that.
    float px = 5;
    while (px > 1 && Painter::textWidth(text, px) > W - 64) px -= 0.5f;
    p.text(text, (W - Painter::textWidth(text, px)) / 2, (H - 7 * px) / 2, px, rgb(20, 20, 24));
    return finish(p, "banner_" + text, false);
}

// The road's picture is a single colour grade per look: the road is drawn with vertex
// colours (lanes, kerbs, verges), and a one-colour picture costs no texture fetch.
constexpr Color ROAD_GRADES[SKY_THEMES] = {{1.0f, 1.0f, 0.97f, 1},
                                           {1.0f, 0.97f, 0.92f, 1},
                                           {0.97f, 0.98f, 1.0f, 1},
                                           {0.96f, 0.98f, 1.0f, 1},
                                           {1.0f, 0.95f, 0.93f, 1}};

// A few pixels are enough, since all of them have the same colour.
eng::TexturePtr makeRoadGrade(int theme) {
    Painter p(4, 4, ROAD_GRADES[theme]);
    return finish(p, "road" + std::to_string(theme));
}

// Relaxed order is sufficient because the flag stands alone: no other data is handed between
// threads through it.
std::atomic<bool> g_painted{true};

// A generated picture, or with painting off a blank of the same name: nothing is shown, so
// nothing is painted.
template <class Make>
eng::TexturePtr picture(const std::string& key, Make make) {
    if (g_painted.load(std::memory_order_relaxed)) return cachedByKey<eng::Texture>(key, make);
    // Blanks are cached under a key of their own, so one made while painting was off is not
    // returned once painting is on again. The texture itself still carries the plain name.
    return cachedByKey<eng::Texture>("blank_" + key, [&] {
        auto t = std::make_shared<eng::Texture>();
        t->name = key;
        return t;
    });
}

}  // namespace

// Affects later requests; textures already handed out stay as they are.
void setPicturesPainted(bool painted) {
    g_painted.store(painted, std::memory_order_relaxed);
}

bool picturesPainted() {
    return g_painted.load(std::memory_order_relaxed);
}

eng::TexturePtr roadTexture(int theme) {
    // Clamping comes before the key is built, so -1 and 0 share one cached picture, and the table
    // lookup in `makeRoadGrade` stays in range.
    const int t = std::clamp(theme, 0, SKY_THEMES - 1);
    return picture("road" + std::to_string(t), [t] { return makeRoadGrade(t); });
}

eng::TexturePtr skyTexture(int theme) {
    const int t = std::clamp(theme, 0, SKY_THEMES - 1);
    return picture("sky" + std::to_string(t), [t] { return makeSky(t); });
}

eng::TexturePtr flag(int index) {
    // Keeps an index past the end on the last flag instead of caching the same design again under
    // a new key.
    const int i = std::clamp(index, 0, FLAG_COUNT - 1);
    return picture("flag" + std::to_string(i), [i] { return makeFlag(i); });
}

eng::TexturePtr riderOutfit(int index) {
    const int i = std::clamp(index, 0, RIDER_OUTFITS - 1);
    return picture("outfit" + std::to_string(i), [i] { return makeOutfit(i); });
}

eng::TexturePtr bikeLivery(int index) {
    const int i = std::clamp(index, 0, BIKE_LIVERIES - 1);
    // The key and the texture's own name are built alike; the prefix keeps bike 0 apart from car 0
    // in the cache.
    return picture("bikeLivery" + std::to_string(i),
                   [i] { return makeLivery(BIKE_LOOKS[i], "bikeLivery" + std::to_string(i)); });
}

eng::TexturePtr carLivery(int index) {
    const int i = std::clamp(index, 0, CAR_LIVERIES - 1);
    return picture("carLivery" + std::to_string(i),
                   [i] { return makeLivery(CAR_LOOKS[i], "carLivery" + std::to_string(i)); });
}

eng::TexturePtr medal(int place) {
    // A place of 0 or less shows as first, and one above 3 as third.
    const int p = std::clamp(place, 1, 3);
    return picture("medal" + std::to_string(p), [p] { return makeMedal(p); });
}

eng::TexturePtr lockIcon() {
    return picture("lock", [] { return makeLock(); });
}

eng::TexturePtr icon(const std::string& name) {
    // Each distinct name has its own entry, so two unknown names give two separate dots.
    return picture("icon_" + name, [&] { return makeIcon(name); });
}

eng::TexturePtr particle() {
    return picture("particle", [] { return makeParticle(); });
}

eng::TexturePtr shadowDot() {
    return picture("shadowDot", [] { return makeShadowDot(); });
}

eng::TexturePtr signBoardTexture() {
    return picture("signBoard", [] { return makeSignBoard(); });
}

eng::TexturePtr archBanner(const std::string& text) {
    // The text is part of the key, so banners with different wording do not replace one another.
    return picture("banner_" + text, [&] { return makeBanner(text); });
}

}  // namespace content
