// The road and what stands by it: road blocks with lanes, kerbs and verges out to the
// horizon, roadside dressing per theme, arches, bend boards, hurdles and the start light.
#include <algorithm>
#include <cmath>

#include "content/cache.h"
#include "content/library.h"
#include "content/palette.h"
#include "content/rng.h"

namespace content {
namespace {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using namespace palette;

// Builds the road surface and its scenery in block coordinates: x = 0 is the middle of the road
// and z runs from 0 to the block's length. The surface is written straight into an indexed mesh by
// GroundBuilder, while everything else is put together from MeshBuilder solids. Dressing is
// scattered by one Rng that is passed down through the theme's function to its pieces, so the
// order and number of draws decide the layout. The public functions at the end cache the results
// under keys made from their arguments, and some attach plainer far meshes.
constexpr float ROW = 6;  // road rows along z: one dash or one kerb block each
constexpr float LANE_MARK = 0.3f;
constexpr float EDGE_LINE = 0.4f;
constexpr float EDGE_INSET = 1.2f;  // edge line distance from the asphalt's edge
constexpr float KERB = 1.6f;
constexpr float SHOULDER = 3.4f;
// Where the mown verge has fully faded and the flat far field begins, measured from the middle of
// the road.
constexpr float NEAR_VERGE = 55;
constexpr float HORIZON_X = 340;
constexpr float GRASS_BAND = 5;      // rows per mowing stripe
constexpr float MARK_LIFT = 0.02f;   // lane marks sit just above the asphalt
constexpr float VERGE_DROP = 0.04f;  // verges sit just below, tucked under the shoulder
// How far the verge runs in under the shoulder, so the small step in height between them shows no
// gap.
constexpr float VERGE_TUCK = 1.0f;
// Texture coordinates grow by one every 8 units.
constexpr float GRAIN_SCALE = 1.0f / 8.0f;
constexpr int LANES = 6;
// Far stand-ins of the gantry (without its truss) and the bend boards (without their frame).
constexpr float ARCH_FAR_TOLERANCE = 0.15f;
constexpr float BOARD_FAR_TOLERANCE = 0.1f;
constexpr float POST_WIDTH = 0.3f;
constexpr float POST_HEIGHT = 1.5f;
// The far road block: rows this many times as long. It is drawn once the lane dashes it
// leaves out, this wide, would show under a pixel or two; its rows and kerb blocks run along
// the view, where the ground's slant shortens them on screen by the camera's height over the
// distance (a hundredth or less there), so the dashes' width is the error that shows.
constexpr float FAR_ROAD_ROWS = 4;
constexpr float FAR_ROAD_ERROR = LANE_MARK;
// Far stand-ins of the roadside dressing stray from it by at most these many units: the first
// drops the fences and thins the trunks and poles, the second takes the crowns and cones
// down to fewer sides.
constexpr float DRESSING_FAR_TOLERANCE = 0.15f;
constexpr float DRESSING_FARTHER_TOLERANCE = 0.5f;

// Kerb and verge colours come in pairs that alternate along z. `far` is both the far field's
// colour and the one the verges fade to. The table below fills these by position, so a change of
// order here must be made there too.
struct RoadLook {
    Vec4 asphalt, mark, edge, kerbA, kerbB, shoulder, verge, vergeB, far;
};

// Indexed by the clamped theme number, so the order must agree with the switch in
// roadsideDressing.
constexpr RoadLook ROAD_LOOKS[5] = {
    // countryside
    {{0.34f, 0.35f, 0.39f, 1},
     {0.95f, 0.95f, 0.92f, 1},
     {0.95f, 0.95f, 0.92f, 1},
     {0.86f, 0.14f, 0.12f, 1},
     {0.95f, 0.95f, 0.95f, 1},
     {0.62f, 0.56f, 0.44f, 1},
     {0.38f, 0.64f, 0.25f, 1},
     {0.34f, 0.58f, 0.23f, 1},
     {0.36f, 0.6f, 0.3f, 1}},
    // desert
    {{0.42f, 0.39f, 0.37f, 1},
     {0.96f, 0.93f, 0.85f, 1},
     {0.98f, 0.8f, 0.2f, 1},
     {0.92f, 0.45f, 0.12f, 1},
     {0.96f, 0.94f, 0.9f, 1},
     {0.78f, 0.62f, 0.42f, 1},
     {0.92f, 0.76f, 0.5f, 1},
     {0.88f, 0.71f, 0.46f, 1},
     {0.9f, 0.72f, 0.5f, 1}},
    // city
    {{0.27f, 0.28f, 0.31f, 1},
     {0.95f, 0.95f, 0.95f, 1},
     {0.98f, 0.82f, 0.15f, 1},
     {0.98f, 0.82f, 0.15f, 1},
     {0.18f, 0.18f, 0.2f, 1},
     {0.66f, 0.66f, 0.68f, 1},
     {0.58f, 0.59f, 0.62f, 1},
     {0.54f, 0.55f, 0.58f, 1},
     {0.5f, 0.52f, 0.56f, 1}},
    // snowfield
    {{0.3f, 0.32f, 0.37f, 1},
     {0.95f, 0.95f, 0.98f, 1},
     {0.95f, 0.95f, 0.98f, 1},
     {0.86f, 0.14f, 0.16f, 1},
     {0.95f, 0.96f, 1.0f, 1},
     {0.68f, 0.7f, 0.76f, 1},
     {0.92f, 0.95f, 1.0f, 1},
     {0.86f, 0.9f, 0.97f, 1},
     {0.88f, 0.92f, 0.98f, 1}},
    // coast at dusk
    {{0.32f, 0.3f, 0.36f, 1},
     {0.96f, 0.94f, 0.9f, 1},
     {0.96f, 0.94f, 0.9f, 1},
     {0.2f, 0.62f, 0.85f, 1},
     {0.96f, 0.96f, 0.96f, 1},
     {0.82f, 0.72f, 0.58f, 1},
     {0.95f, 0.82f, 0.62f, 1},
     {0.9f, 0.77f, 0.58f, 1},
     {0.2f, 0.46f, 0.66f, 1}},
};

// Indexed flat quads facing up, for the large road surface.
class GroundBuilder {
  public:
    // Needs x0 < x1 and z0 < z1: swapping one pair reverses the winding and the face would point
    // down.
    void quad(float x0, float x1, float z0, float z1, const Vec4& c, float y = 0) {
        fade(x0, x1, z0, z1, c, c, y);
    }
    // A quad whose colour runs from `c0` at x0 to `c1` at x1, so grass meets grass softly.
    void fade(float x0, float x1, float z0, float z1, const Vec4& c0, const Vec4& c1, float y = 0) {
        // Taken before the four corners are added, so the indices below count from this quad's
        // first vertex.
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (auto [x, z] : {std::pair{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}) {
            m.positions.emplace_back(x, y, z);
            m.normals.emplace_back(0, 1, 0);
            // Coordinates come from the position, not the quad, so the grain runs on unbroken from
            // one quad to the next.
            m.uvs.emplace_back(x * GRAIN_SCALE, z * GRAIN_SCALE);
            // The exact comparison works because x is an unchanged copy of x0 or x1.
            m.colors.push_back(x == x0 ? c0 : c1);
        }
        // Clockwise seen from above in the game's frame: front faces up.
        m.indices.insert(m.indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    }
    eng::Mesh m;
};

// ---- dressing pieces ----

void roundTree(MeshBuilder& b, Vec3 at, float h, Rng& rng, Vec4 leaf) {
    // The trunk ends at 0.45h. The crown's lowest point is at most 0.62h - 0.9 * 0.28h, about
    // 0.37h, so the trunk's top is hidden inside it at every drawn radius.
    b.cylinder(at, at + Vec3(0, h * 0.45f, 0), h * 0.06f, 6, plain(0.45f, 0.3f, 0.18f),
               plain(0.45f, 0.3f, 0.18f));
    const float r = h * rng.range(0.28f, 0.36f);
    b.sphere(at + Vec3(0, h * 0.62f, 0), Vec3(r, r * 0.9f, r), 4, 7, {leaf, false});
    b.sphere(at + Vec3(r * 0.5f, h * 0.78f, -r * 0.2f), Vec3(r * 0.6f), 3, 6, {leaf * 1.1f, false});
}

void pine(MeshBuilder& b, Vec3 at, float h, Vec4 needles, bool snow) {
    b.cylinder(at, at + Vec3(0, h * 0.25f, 0), h * 0.05f, 5, plain(0.4f, 0.27f, 0.17f),
               plain(0.4f, 0.27f, 0.17f));
    // Three overlapping tiers, each narrower than the one below: they span 0.18h to 0.60h, 0.42h
    // to 0.84h and 0.66h to 1.08h, so the tree ends slightly above its nominal height.
    for (int i = 0; i < 3; ++i) {
        const float y = h * (0.18f + 0.24f * static_cast<float>(i));
        const float r = h * (0.34f - 0.08f * static_cast<float>(i));
        b.cone(at + Vec3(0, y, 0), at + Vec3(0, y + h * 0.42f, 0), r, 7, {needles, false});
        // The cap starts 0.26h up the tier, where the needles' radius has shrunk to about 0.38r.
        // At 0.42r, and with a tip 0.01h higher, the snow lies just outside the green all the way
        // up.
        if (snow)
            b.cone(at + Vec3(0, y + h * 0.26f, 0), at + Vec3(0, y + h * 0.43f, 0), r * 0.42f, 7,
                   WHITE);
    }
}

void cactus(MeshBuilder& b, Vec3 at, float h, Rng& rng) {
    const Paint green = plain(0.3f, 0.55f, 0.28f);
    b.cylinder(at, at + Vec3(0, h, 0), h * 0.08f, 7, green, green);
    for (float side : {-1.0f, 1.0f}) {
        // A skipped arm draws no height, so the number of draws differs from one cactus to the
        // next.
        if (rng.unit() < 0.3f) continue;
        const float y = h * rng.range(0.35f, 0.6f), out = h * 0.22f;
        b.cylinder(at + Vec3(0, y, 0), at + Vec3(side * out, y, 0), h * 0.06f, 6, green, green);
        // Starts 0.03h below the arm's axis so that the two cylinders overlap at the elbow.
        b.cylinder(at + Vec3(side * out, y - h * 0.03f, 0), at + Vec3(side * out, y + h * 0.3f, 0),
                   h * 0.06f, 6, green, green);
    }
}

// A box with jittered corners, `s` being its half width before jitter. The origin `at` is the
// middle of its base.
void rock(MeshBuilder& b, Vec3 at, float s, Rng& rng, Vec4 c, bool snowCap) {
    std::array<Vec3, 8> k;
    const float j = 0.25f;
    const Vec3 half(s, s * 0.6f, s * 0.8f);
    for (int i = 0; i < 8; ++i) {
        // Corners go round the base as (-,-), (+,-), (+,+), (-,+) in x and z, then the same way
        // round the top, which is the order hexahedron requires.
        const float x = (i == 1 || i == 2 || i == 5 || i == 6) ? 1.0f : -1.0f;
        const float y = i >= 4 ? 1.0f : 0.0f;
        const float z = (i == 2 || i == 3 || i == 6 || i == 7) ? 1.0f : -1.0f;
        // Only the top corners are drawn in, so the rock narrows upwards from a broad foot.
        const float shrink = y > 0 ? rng.range(0.45f, 0.8f) : 1.0f;
        // The jitter multiplies, so base corners with y = 0 stay flat on the ground. Top corners
        // have a nominal height of 1.2s and land between 0.9s and 1.5s.
        k[static_cast<size_t>(i)] = at + Vec3(x * half.x * shrink * (1 + rng.range(-j, j)),
                                              y * half.y * 2 * (1 + rng.range(-j, j)),
                                              z * half.z * shrink * (1 + rng.range(-j, j)));
    }
    b.hexahedron(k, {c, false});
    // Centred on the nominal top height, not on the jittered corners.
    if (snowCap) b.box(at + Vec3(0, s * 1.2f, 0), Vec3(s * 0.9f, s * 0.15f, s * 0.8f), WHITE);
}

void house(MeshBuilder& b, Vec3 at, Vec3 size, Vec4 wall, Vec4 roof, bool snow) {
    b.box(at + Vec3(0, size.y * 0.5f, 0), size, {wall, false});
    const float ridge = size.y * 0.55f;
    const Vec3 t = at + Vec3(0, size.y, 0);
    // The roof reaches 5% of the house's size past each wall.
    const float hx = size.x * 0.55f, hz = size.z * 0.55f;
    // The ridge is 0.04 wide instead of a sharp line, which keeps the eight corners distinct and
    // the top face from collapsing to no area.
    b.hexahedron({t + Vec3(-hx, 0, -hz), t + Vec3(hx, 0, -hz), t + Vec3(hx, 0, hz),
                  t + Vec3(-hx, 0, hz), t + Vec3(-0.02f, ridge, -hz), t + Vec3(0.02f, ridge, -hz),
                  t + Vec3(0.02f, ridge, hz), t + Vec3(-0.02f, ridge, hz)},
                 snow ? WHITE : Paint{roof, false});
    // The window is on the -x wall, the one toward the road, as dressing stands on the +x side. It
    // sinks 0.005 into the wall and stands 0.045 out of it.
    b.box(at + Vec3(-size.x * 0.5f - 0.02f, size.y * 0.35f, 0),
          Vec3(0.05f, size.y * 0.4f, size.z * 0.2f), GLASS);
}

void building(MeshBuilder& b, Vec3 at, Vec3 size, Vec4 wall, Rng& rng) {
    // Storeys of wall with a band of glass each, so windows read from far away.
    const int floors = std::max(2, static_cast<int>(size.y / 3.2f));
    // Stretches the storeys to fill the height exactly: 20 units give 6 floors of about 3.33 each.
    const float fh = size.y / static_cast<float>(floors);
    for (int f = 0; f < floors; ++f) {
        const float y = at.y + fh * static_cast<float>(f);
        // Wall fills the lower 0.4 of the storey and glass the upper 0.6, set back 0.15 on each
        // side. The glass shade takes one draw per storey, so a taller building uses more random
        // numbers.
        b.box(Vec3(at.x, y + fh * 0.2f, at.z), Vec3(size.x, fh * 0.4f, size.z), {wall, false});
        b.box(Vec3(at.x, y + fh * 0.7f, at.z), Vec3(size.x - 0.3f, fh * 0.6f, size.z - 0.3f),
              plain(0.35f + rng.range(0, 0.15f), 0.5f, 0.62f));
    }
    // A roof slab resting on the top storey, 0.2 wider on each side.
    b.box(Vec3(at.x, at.y + size.y + 0.3f, at.z), Vec3(size.x + 0.4f, 0.6f, size.z + 0.4f),
          {wall * 0.85f, false});
}

void lamp(MeshBuilder& b, Vec3 at, float side) {
    b.cylinder(at, at + Vec3(0, 7, 0), 0.12f, 6, DARK_METAL, DARK_METAL);
    // The arm reaches toward -x when `side` is 1, which is over the road for dressing on the +x
    // side.
    b.beam(at + Vec3(0, 7, 0), at + Vec3(-side * 2.2f, 7.2f, 0), 0.15f, 0.15f, DARK_METAL);
    b.box(at + Vec3(-side * 2.2f, 7.05f, 0), Vec3(0.7f, 0.18f, 0.35f), HEADLIGHT);
}

void palm(MeshBuilder& b, Vec3 at, float h, Rng& rng) {
    const Paint trunk = plain(0.55f, 0.4f, 0.27f);
    Vec3 p = at;
    const float lean = rng.range(-0.6f, 0.6f);
    for (int i = 0; i < 4; ++i) {
        // Each segment leans further than the last, so the trunk curves. The four steps add up to
        // 1.25 times `lean`, at most 0.75 units sideways.
        const Vec3 q = p + Vec3(lean * 0.25f * static_cast<float>(i + 1) * 0.5f, h / 4, 0);
        b.beam(p, q, 0.3f - 0.04f * static_cast<float>(i), 0.3f - 0.04f * static_cast<float>(i),
               trunk);
        p = q;
    }
    for (int i = 0; i < 6; ++i) {
        // Fronds are 60 degrees apart and the jitter is at most 0.4 radians, about 23 degrees, so
        // no two can coincide.
        const float a = 6.2831853f * static_cast<float>(i) / 6 + rng.range(0, 0.4f);
        // Tips hang 0.12h below the crown. `p` is by now the top of the last trunk segment.
        const Vec3 tip = p + Vec3(std::cos(a) * h * 0.35f, -h * 0.12f, std::sin(a) * h * 0.35f);
        b.beam(p, tip, 0.7f, 0.08f, plain(0.25f, 0.55f, 0.25f));
    }
}

void parasol(MeshBuilder& b, Vec3 at, Vec4 c) {
    b.cylinder(at, at + Vec3(0, 2.6f, 0), 0.06f, 5, WHITE, WHITE);
    // The canopy's rim is below the pole's end at 2.6 and its tip above it, so the pole ends
    // inside.
    b.cone(at + Vec3(0, 2.3f, 0), at + Vec3(0, 3.0f, 0), 1.5f, 8, {c, false});
}

void fence(MeshBuilder& b, float x, float z0, float z1) {
    // Leaving the whole fence out is harmless to the rest of the layout because it draws no random
    // numbers. A detail that does draw them would have to draw even when skipped, or every later
    // piece would move in the far mesh.
    if (!b.keeps(0.15f)) return;
    // A post every 4 units, both ends included: the 88 units used by the countryside take 23
    // posts, joined by two rails that are one box each.
    for (float z = z0; z <= z1; z += 4) b.box({x, 0.6f, z}, {0.15f, 1.2f, 0.15f}, WHITE);
    b.box({x, 0.95f, (z0 + z1) * 0.5f}, {0.08f, 0.12f, z1 - z0}, WHITE);
    b.box({x, 0.5f, (z0 + z1) * 0.5f}, {0.08f, 0.12f, z1 - z0}, WHITE);
}

void dressCountryside(MeshBuilder& b, float x0, float zc, Rng& rng) {
    fence(b, x0 + 1, zc - 44, zc + 44);
    for (int i = 0; i < 7; ++i) {
        // The spread along z is fixed at 45 either way and does not shrink with a short block.
        const Vec3 at(x0 + rng.range(6, 50), 0, zc + rng.range(-45, 45));
        // Drawn even when a pine is then chosen, so the leaf colour always costs one draw.
        const Vec4 leaf =
            rng.unit() < 0.5f ? Vec4(0.3f, 0.55f, 0.2f, 1) : Vec4(0.42f, 0.62f, 0.2f, 1);
        if (rng.unit() < 0.35f)
            pine(b, at, rng.range(7, 11), {0.2f, 0.42f, 0.22f, 1}, false);
        else
            roundTree(b, at, rng.range(6, 9), rng, leaf);
    }
    // Bushes are spheres centred 0.5 above the ground with radii of at least 0.8, so their
    // undersides are buried and they look rooted.
    for (int i = 0; i < 4; ++i)
        b.sphere({x0 + rng.range(3, 20), 0.5f, zc + rng.range(-45, 45)},
                 Vec3(rng.range(0.8f, 1.4f)), 3, 6, plain(0.3f, 0.52f, 0.2f));
    if (rng.unit() < 0.6f)
        house(b, {x0 + rng.range(30, 45), 0, zc + rng.range(-25, 25)}, {7, 5, 10},
              {0.75f, 0.18f, 0.15f, 1}, {0.35f, 0.3f, 0.3f, 1}, false);
}

void dressDesert(MeshBuilder& b, float x0, float zc, Rng& rng) {
    for (int i = 0; i < 7; ++i)
        cactus(b, {x0 + rng.range(4, 45), 0, zc + rng.range(-45, 45)}, rng.range(3, 6), rng);
    for (int i = 0; i < 5; ++i)
        rock(b, {x0 + rng.range(3, 40), 0, zc + rng.range(-45, 45)}, rng.range(0.6f, 2.2f), rng,
             {0.72f, 0.45f, 0.3f, 1}, false);
    // One large outcrop set well back: its corners spread at most 1.25 * 14 = 17.5 units from its
    // centre, which is at least 45 from x0.
    rock(b, {x0 + rng.range(45, 70), 0, zc + rng.range(-30, 30)}, rng.range(8, 14), rng,
         {0.78f, 0.48f, 0.32f, 1}, false);
}

void dressCity(MeshBuilder& b, float x0, float zc, Rng& rng) {
    const Vec4 walls[4] = {{0.86f, 0.82f, 0.74f, 1},
                           {0.7f, 0.74f, 0.8f, 1},
                           {0.82f, 0.6f, 0.5f, 1},
                           {0.6f, 0.62f, 0.66f, 1}};
    float z = zc - 45;
    // Walks along z, placing a building and then a gap of 2 to 6 units, so buildings never
    // overlap. The test is on where a building starts, so the last can reach up to 18 units past
    // zc + 40.
    while (z < zc + 40) {
        const float depth = rng.range(10, 18);
        const Vec3 size(rng.range(10, 18), rng.range(12, 40), depth);
        // Adding half the width keeps the near wall at least 8 units from x0 however wide the
        // building is.
        building(b, {x0 + 8 + size.x * 0.5f + rng.range(0, 6), 0, z + depth * 0.5f}, size,
                 walls[rng.below(4)], rng);
        z += depth + rng.range(2, 6);
    }
    // Five lamps, at -40, -20, 0, 20 and 40 from the middle of the block.
    for (float lz = zc - 40; lz <= zc + 40; lz += 20) lamp(b, {x0 + 1.5f, 0, lz}, 1);
}

void dressSnow(MeshBuilder& b, float x0, float zc, Rng& rng) {
    for (int i = 0; i < 9; ++i)
        pine(b, {x0 + rng.range(4, 55), 0, zc + rng.range(-45, 45)}, rng.range(7, 13),
             {0.16f, 0.36f, 0.26f, 1}, true);
    for (int i = 0; i < 3; ++i)
        rock(b, {x0 + rng.range(3, 30), 0, zc + rng.range(-45, 45)}, rng.range(0.8f, 2), rng,
             {0.5f, 0.52f, 0.58f, 1}, true);
    if (rng.unit() < 0.5f)
        house(b, {x0 + rng.range(25, 40), 0, zc + rng.range(-25, 25)}, {6, 4, 7},
              {0.55f, 0.36f, 0.24f, 1}, {0.3f, 0.3f, 0.3f, 1}, true);
}

void dressCoast(MeshBuilder& b, float x0, float zc, Rng& rng) {
    for (int i = 0; i < 6; ++i)
        palm(b, {x0 + rng.range(3, 30), 0, zc + rng.range(-45, 45)}, rng.range(7, 10), rng);
    const Vec4 colours[3] = {
        {0.95f, 0.3f, 0.35f, 1}, {0.98f, 0.8f, 0.2f, 1}, {0.25f, 0.65f, 0.9f, 1}};
    for (int i = 0; i < 4; ++i)
        parasol(b, {x0 + rng.range(8, 30), 0, zc + rng.range(-40, 40)}, colours[rng.below(3)]);
    // Lamps stand twice as far apart as in the city: three to a block.
    for (float lz = zc - 40; lz <= zc + 40; lz += 40) lamp(b, {x0 + 1.5f, 0, lz}, 1);
}

// The road block's surface. The far one, for blocks toward the horizon, has rows
// FAR_ROAD_ROWS times as long, kerbs of one blended colour and no lane dashes: there a row
// is a small part of a pixel tall, so its stripes showed only as flicker.
eng::MeshPtr roadSurface(const RoadLook& look, float length, float width, bool far) {
    GroundBuilder g;
    g.m.name = far ? "road far" : "road";
    const float half = width * 0.5f;
    const float lane = width / LANES;
    const float row = far ? ROW * FAR_ROAD_ROWS : ROW;
    // Rounds up so that a part row covers the rest, and makes at least one. A length of 100 takes
    // 17 near rows or 5 far ones; in both the last runs from 96 to 100, cut by the min below.
    const int rows = std::max(1, static_cast<int>(std::ceil(length / row)));
    // Few, large faces: the asphalt is one face a row with the marks laid on top, and
    // the verges out to the horizon take one face per mowing stripe.
    for (int r = 0; r < rows; ++r) {
        const float z0 = static_cast<float>(r) * row, z1 = std::min(length, z0 + row);
        g.quad(-half, half, z0, z1, look.asphalt);
        for (float s : {-1.0f, 1.0f}) {
            const float inner = half - EDGE_INSET;
            // Each side's limits are written out rather than multiplied by `s`, since mirroring
            // would put x0 above x1 and turn the face down. With a width of 40 the lines span 18.4
            // to 18.8 and -18.8 to -18.4.
            g.quad(s > 0 ? inner - EDGE_LINE : -inner, s > 0 ? inner : -inner + EDGE_LINE, z0, z1,
                   look.edge, MARK_LIFT);
            // The average of both colours stands in for blocks that are too short to tell apart at
            // a distance.
            const Vec4 kerb =
                far ? (look.kerbA + look.kerbB) * 0.5f : (r % 2 == 0 ? look.kerbA : look.kerbB);
            g.quad(s > 0 ? half : -half - KERB, s > 0 ? half + KERB : -half, z0, z1, kerb);
            g.quad(s > 0 ? half + KERB : -half - KERB - SHOULDER,
                   s > 0 ? half + KERB + SHOULDER : -half - KERB, z0, z1, look.shoulder);
        }
        // Dashes are laid on even rows only, giving 6 units of mark and 6 of gap.
        if (far || r % 2 != 0) continue;
        for (int l = 1; l < LANES; ++l) {
            // Marks go between lanes only, so six lanes take five; with a width of 40 they are
            // 6.67 apart and the third is at x = 0.
            const float m = -half + lane * static_cast<float>(l);
            g.quad(m - LANE_MARK * 0.5f, m + LANE_MARK * 0.5f, z0, z1, look.mark, MARK_LIFT);
        }
    }
    const float stripe = ROW * GRASS_BAND;
    // Stripes are 30 units long and counted apart from the rows, so a length of 100 takes four,
    // the last only 10 long.
    const int stripes = std::max(1, static_cast<int>(std::ceil(length / stripe)));
    for (int r = 0; r < stripes; ++r) {
        const float z0 = static_cast<float>(r) * stripe, z1 = std::min(length, z0 + stripe);
        const Vec4 verge = r % 2 == 0 ? look.verge : look.vergeB;
        // With a width of 40 this is 24, one unit inside the shoulder's outer edge at 25. It must
        // stay below NEAR_VERGE, which holds for widths under 102.
        const float from = half + KERB + SHOULDER - VERGE_TUCK;
        // The mowing stripes fade into the far field's colour, with no step where the
        // far field begins.
        for (float s : {-1.0f, 1.0f}) {
            // On the left the far edge is the smaller x, so the two colours change places to keep
            // the mown colour next to the road.
            if (s > 0)
                g.fade(from, NEAR_VERGE, z0, z1, verge, look.far, -VERGE_DROP);
            else
                g.fade(-NEAR_VERGE, -from, z0, z1, look.far, verge, -VERGE_DROP);
            g.quad(s > 0 ? NEAR_VERGE : -HORIZON_X, s > 0 ? HORIZON_X : -NEAR_VERGE, z0, z1,
                   look.far, -VERGE_DROP);
        }
    }
    // Empties the builder's mesh, so nothing may be added through `g` after this.
    auto mesh = std::make_shared<eng::Mesh>(std::move(g.m));
    // GroundBuilder writes positions directly and keeps no bounds, so they are worked out once all
    // the quads are in.
    mesh->recalculateBounds();
    return mesh;
}

void archPillar(MeshBuilder& b, float x, float height) {
    constexpr float BAND = 1.6f;
    // The last band is not cut to the height: 13 units take nine bands, ending at 14.4, a little
    // above the cross beam's top at 14.
    for (float y = 0; y < height; y += BAND) {
        const bool red = static_cast<int>(y / BAND) % 2 == 0;
        b.box({x, y + BAND * 0.5f, 0}, {1.1f, BAND, 1.1f}, red ? plain(0.9f, 0.15f, 0.12f) : WHITE);
    }
    b.box({x, 0.3f, 0}, {1.8f, 0.6f, 1.8f}, DARK_METAL);
}

void archParts(MeshBuilder& b) {
    b.standOnGround();
    constexpr float X = 24.5f, TOP = 13;
    for (float s : {-1.0f, 1.0f}) archPillar(b, s * X, TOP);
    // Reaches 25.2 from the middle, just past the pillars' outer faces at 25.05, so their joints
    // are covered.
    b.box({0, TOP + 0.5f, 0}, {2 * X + 1.4f, 1.0f, 1.2f}, DARK_METAL);
    // Starts at the beam's surface, 0.6 from its middle, and stands 0.04 out of it; the next line
    // does the same at the back.
    b.box({0, TOP + 0.5f, -0.62f}, {2 * X + 1.4f, 0.25f, 0.04f}, plain(1.0f, 0.8f, 0.1f));
    b.box({0, TOP + 0.5f, 0.62f}, {2 * X + 1.4f, 0.25f, 0.04f}, plain(1.0f, 0.8f, 0.1f));
    // Truss diagonals under the beam.
    if (b.keeps(0.15f))
        for (float x = -X + 2; x < X - 1; x += 4)
            b.beam({x, TOP, 0}, {x + 2, TOP - 1.2f, 0}, 0.15f, 0.15f, DARK_METAL, {0, 0, 1});
    // Corner braces are built at every tolerance, as they are not behind a keeps() test. They lie
    // in the x-y plane, so the z hint is square to them and keeps their sides in line with the
    // arch.
    for (float s : {-1.0f, 1.0f})
        b.beam({s * X, TOP - 3, 0}, {s * (X - 3), TOP, 0}, 0.3f, 0.3f, DARK_METAL, {0, 0, 1});
}

// A bend board; far away without the frame's top and bottom bars.
void signBoardParts(MeshBuilder& b) {
    b.standOnGround();
    constexpr float W = 1.6f, BOTTOM = 1.2f, TOP = 3.2f;
    for (float s : {-1.0f, 1.0f})
        b.box({s * 1.1f, TOP * 0.5f, 0.08f}, {0.12f, TOP, 0.12f}, DARK_METAL);
    // Both faces carry the picture mapped the same way round, so a board turned about
    // to face the other side shows its arrows reversed.
    const std::array<eng::Vec3, 4> front{Vec3(-W, BOTTOM, -0.03f), Vec3(W, BOTTOM, -0.03f),
                                         Vec3(W, TOP, -0.03f), Vec3(-W, TOP, -0.03f)};
    const std::array<eng::Vec3, 4> back{Vec3(-W, BOTTOM, 0.03f), Vec3(W, BOTTOM, 0.03f),
                                        Vec3(W, TOP, 0.03f), Vec3(-W, TOP, 0.03f)};
    // v stops at PAINT_V_MAX because the picture is white above it.
    const std::array<Vec2, 4> uv{Vec2(0, 0), Vec2(1, 0), Vec2(1, PAINT_V_MAX),
                                 Vec2(0, PAINT_V_MAX)};
    b.quadUv(front, uv, Vec4(1), {0, 0, -1});
    b.quadUv(back, uv, Vec4(1), {0, 0, 1});
    // Everything after this is missing from the far board, so a part that must show at a distance
    // has to be added before it.
    if (!b.keeps(0.1f)) return;
    b.box({0, BOTTOM - 0.05f, 0}, {2 * W + 0.1f, 0.1f, 0.08f}, DARK_METAL);
    b.box({0, TOP + 0.05f, 0}, {2 * W + 0.1f, 0.1f, 0.08f}, DARK_METAL);
}

}  // namespace

eng::MeshPtr roadBlock(int theme, float length, float width) {
    // A theme out of range takes the nearest valid one. Clamping before the key is made lets such
    // calls share its mesh.
    const int t = std::clamp(theme, 0, 4);
    // The key must hold every argument the lambda uses; otherwise blocks of different sizes would
    // share one mesh.
    const std::string key =
        "road" + std::to_string(t) + "_" + std::to_string(length) + "_" + std::to_string(width);
    return cachedByKey<eng::Mesh>(standInKey(key), [=] {
        auto mesh = roadSurface(ROAD_LOOKS[t], length, width, false);
        // Returns without a far mesh here, which is why the key goes through standInKey.
        if (!picturesPainted()) return mesh;
        // The far mesh and its error are set together, the error being how far in units it departs
        // from the near one.
        mesh->far = roadSurface(ROAD_LOOKS[t], length, width, true);
        mesh->farError = FAR_ROAD_ERROR;
        return mesh;
    });
}

eng::MeshPtr roadsideDressing(int theme, float length, float width, int variant) {
    const int t = std::clamp(theme, 0, 4);
    const std::string key = "dress" + std::to_string(t) + "_" + std::to_string(variant) + "_" +
                            std::to_string(length) + "_" + std::to_string(width);
    return cachedByKey<eng::Mesh>(standInKey(key), [=] {
        auto make = [=](MeshBuilder& b) {
            b.standOnGround();
            Rng rng(static_cast<std::uint64_t>(t) * 7919u +
                    static_cast<std::uint64_t>(variant) * 104729u + 17u);
            // Two units beyond the shoulder: 27 for a width of 40. All dressing is on the +x side
            // of the road.
            const float x0 = width * 0.5f + KERB + SHOULDER + 2;
            const float zc = length * 0.5f;
            switch (t) {
                case 0:
                    dressCountryside(b, x0, zc, rng);
                    break;
                case 1:
                    dressDesert(b, x0, zc, rng);
                    break;
                case 2:
                    dressCity(b, x0, zc, rng);
                    break;
                case 3:
                    dressSnow(b, x0, zc, rng);
                    break;
                // Theme 4, the only value left after the clamp.
                default:
                    dressCoast(b, x0, zc, rng);
                    break;
            }
        };
        return withStandIns("dressing", make, {DRESSING_FAR_TOLERANCE, DRESSING_FARTHER_TOLERANCE});
    });
}

eng::MeshPtr postRow(float length, float spacing) {
    const std::string key = "posts_" + std::to_string(length) + "_" + std::to_string(spacing);
    return cachedByKey<eng::Mesh>(key, [=] {
        MeshBuilder b("posts");
        b.standOnGround();
        // The spacing test prevents an endless loop at zero or below. The end itself is left out,
        // so rows placed end to end do not double a post: length 100 at spacing 25 gives posts at
        // 0, 25, 50 and 75.
        for (float z = 0; z < length && spacing > 0; z += spacing)
            b.box({0, POST_HEIGHT * 0.5f, z}, {POST_WIDTH, POST_HEIGHT, POST_WIDTH},
                  plain(1, 1, 1));
        return b.build();
    });
}

eng::MeshPtr arch() {
    return cachedByKey<eng::Mesh>(
        standInKey("arch"), [] { return withStandIns("arch", archParts, {ARCH_FAR_TOLERANCE}); });
}

eng::MeshPtr signBoard() {
    return cachedByKey<eng::Mesh>(standInKey("signBoard"), [] {
        return withStandIns("signBoard", signBoardParts, {BOARD_FAR_TOLERANCE});
    });
}

eng::MeshPtr hurdle() {
    return cachedByKey<eng::Mesh>("hurdle", [] {
        MeshBuilder b("hurdle");
        constexpr float HALF = 4;
        // Eight boards one unit wide; the 0.01 guards against an extra one from rounding.
        for (float x = -HALF; x < HALF - 0.01f; x += 1) {
            const bool red = static_cast<int>(x + HALF) % 2 == 0;
            b.box({x + 0.5f, 0.7f, 0}, {1.0f, 0.5f, 0.2f}, red ? plain(0.9f, 0.12f, 0.1f) : WHITE);
        }
        for (float s : {-1.0f, 1.0f}) {
            b.box({s * (HALF - 0.3f), 0.45f, 0}, {0.15f, 0.9f, 0.15f}, DARK_METAL);
            // Feet are long in z, across the hurdle, to look stable.
            b.box({s * (HALF - 0.3f), 0.05f, 0}, {0.3f, 0.1f, 0.9f}, DARK_METAL);
        }
        // The lamps rest on the boards' top edge at 0.95.
        b.box({-HALF + 0.2f, 1.05f, 0}, {0.25f, 0.2f, 0.25f}, INDICATOR);
        b.box({HALF - 0.2f, 1.05f, 0}, {0.25f, 0.2f, 0.25f}, INDICATOR);
        return b.build();
    });
}

eng::MeshPtr startLight() {
    return cachedByKey<eng::Mesh>("startLight", [] {
        MeshBuilder b("startLight");
        b.sphere({0, 0, 0}, Vec3(0.6f), 5, 10, WHITE);
        // The housing starts behind the lamp's middle, where the sphere is about 0.49 in radius,
        // and ends at 0.75, past its back at 0.6. The rear of the sphere is thus enclosed and the
        // front bulges toward -z.
        b.cylinder({0, 0, 0.35f}, {0, 0, 0.75f}, 0.7f, 12, plain(0.85f, 0.85f, 0.85f),
                   plain(0.85f, 0.85f, 0.85f));
        return b.build();
    });
}

}  // namespace content
