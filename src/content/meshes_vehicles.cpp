// Bikes, riders, cars, the truck and the wheel: low-poly solids whose painted panels take the
// livery or outfit picture of their material.
#include <algorithm>
#include <array>
#include <cmath>

#include "content/cache.h"
#include "content/library.h"
#include "content/palette.h"

namespace content {
namespace {

using eng::Vec2;
using eng::Vec3;
using namespace palette;

// Also the height of the axle ends in bikeChassis, so a bike's tyres touch the ground at y = 0.
// Tyres are not part of the bike meshes; wheel() makes them separately. The mudguard heights below
// are plain numbers fitted to this radius: the tyre tops out at 0.70 and the cruiser's guard
// starts at 0.71.
constexpr float WHEEL_RADIUS = 0.35f;
// The front axle is at +0.8 and the rear at -0.8, as vehicles here face +z.
constexpr float BIKE_WHEEL_Z = 0.8f;
constexpr float BIKE_HALF_LENGTH = 1.1f;
constexpr float CAR_WHEEL_RADIUS = 0.36f;
// Far stand-ins stray from the full vehicle by at most these many units: the first drops
// lamps, mirrors, bars and such thin parts, the second everything about a hand's width.
constexpr float FAR_TOLERANCE = 0.08f;
constexpr float FARTHER_TOLERANCE = 0.25f;
// Handlebars reach this far past the tank and the fairing.
constexpr float WIDE_BARS = 0.15f;

// Eight corners of a slab between two cross-sections at z0 and z1, each given as
// (half width, bottom y, top y).
std::array<Vec3, 8> section(float z0, Vec3 s0, float z1, Vec3 s1) {
    // Bottom ring first, then the top ring in the same order, so corner i + 4 lies above corner i.
    // The hexahedra written out by hand below keep this order. Some callers pass z0 ahead of z1
    // and some behind it, which turns the ring round, and so does mirroring x.
    return {Vec3(-s0.x, s0.y, z0), Vec3(s0.x, s0.y, z0),  Vec3(s1.x, s1.y, z1),
            Vec3(-s1.x, s1.y, z1), Vec3(-s0.x, s0.z, z0), Vec3(s0.x, s0.z, z0),
            Vec3(s1.x, s1.z, z1),  Vec3(-s1.x, s1.z, z1)};
}

// Sets the box that livery pictures are laid over: z range, y range, then half width. Each bike
// builder calls it before adding panels, and since it is the same for all bodies, a livery falls
// on the same region of each.
void bikeFrame(MeshBuilder& b) {
    b.setPaintFrame(-BIKE_HALF_LENGTH, BIKE_HALF_LENGTH, 0.3f, 1.4f, 0.3f);
}

// Parts every bike shares: engine, forks, swingarm, pegs, seat.
void bikeChassis(MeshBuilder& b, float seatFront, float seatRear, float seatY) {
    // seatFront and seatRear are z positions and seatY is the height of the seat's front edge, so
    // each body can place its own seat on the common chassis.
    b.box({0, 0.6f, 0.08f}, {0.36f, 0.46f, 0.6f}, DARK_METAL);
    // Cooling fins catch the light.
    if (b.keeps(0.08f)) b.box({0, 0.62f, 0.1f}, {0.4f, 0.08f, 0.5f}, CHROME);
    for (float x : {-0.11f, 0.11f}) {
        // The fork leans back 0.22 over a rise of 0.77, about 16 degrees from upright. Its top end
        // is fixed, so bodies have to bring their tank or fairing to it.
        b.beam({x, WHEEL_RADIUS, BIKE_WHEEL_Z}, {x, 1.12f, 0.58f}, 0.06f, 0.06f, CHROME);
        b.beam({x, WHEEL_RADIUS, -BIKE_WHEEL_Z}, {x, 0.52f, -0.15f}, 0.06f, 0.1f, DARK_METAL);
        if (b.keeps(0.04f)) b.box({x * 1.9f, 0.5f, -0.22f}, {0.1f, 0.03f, 0.04f}, CHROME);
    }
    // The rear end comes first, as the lower z. The top climbs 0.03 towards the back: with seatY =
    // 1.08 it goes from 1.08 to 1.11.
    b.hexahedron(section(seatRear, {0.16f, seatY - 0.08f, seatY + 0.03f}, seatFront,
                         {0.17f, seatY - 0.1f, seatY}),
                 SEAT);
}

// One pipe from low beside the engine back to the given end. side is 1 or -1 and mirrors x, so
// bodies with twin pipes call this once for each side.
void exhaust(MeshBuilder& b, float side, float endZ, float endY) {
    b.cylinder({side * 0.17f, 0.4f, -0.2f}, {side * 0.21f, endY, endZ}, 0.075f, 8, CHROME,
               DARK_METAL);
}

// rise lifts the rear end above the front. The sports bike's y = 1.12 and rise = 0.12 give a front
// face from 1.06 to 1.20 and a rear face from 1.20 to 1.30.
void tail(MeshBuilder& b, float frontZ, float y, float rise) {
    b.hexahedron(section(frontZ, {0.16f, y - 0.06f, y + 0.08f}, -BIKE_HALF_LENGTH + 0.02f,
                         {0.08f, y + rise - 0.04f, y + rise + 0.06f}),
                 painted());
    // Centred on the rear face, whose middle is y + rise + 0.01. The lamp reaches 0.03 behind the
    // panel's end, so the two faces never share a plane.
    if (b.keeps(0.06f))
        b.box({0, y + rise + 0.01f, -BIKE_HALF_LENGTH + 0.01f}, {0.14f, 0.06f, 0.04f}, TAILLIGHT);
}

// at is the centre of the front face; the lamp's body runs 0.1 back from there.
void roundLight(MeshBuilder& b, Vec3 at, float radius) {
    b.cylinder(at - Vec3(0, 0, 0.1f), at, radius, 10, CHROME, HEADLIGHT);
}

void mirrors(MeshBuilder& b, float y, float z) {
    if (!b.keeps(0.06f)) return;
    for (float s : {-1.0f, 1.0f}) {
        b.beam({s * 0.12f, y - 0.06f, z}, {s * 0.28f, y, z - 0.02f}, 0.025f, 0.025f, BLACK);
        b.box({s * 0.3f, y + 0.02f, z - 0.02f}, {0.1f, 0.06f, 0.03f}, BLACK);
    }
}

// A fully faired sports bike: the player's machine and the first rival style.
void sportBike(MeshBuilder& b, float noseDrop) {
    bikeChassis(b, -0.1f, -0.72f, 1.08f);
    // The tank starts 0.02 behind the seat's front edge so that no gap opens between them. The
    // other three bodies overlap seat and tank in the same way, by 0.05 to 0.1; move one and the
    // other has to follow.
    b.hexahedron(section(-0.12f, {0.2f, 0.86f, 1.12f}, 0.42f, {0.22f, 0.86f, 1.2f}),
                 painted());  // tank
    // noseDrop raises the nose's lower edge and lowers its upper edge by the same amount, so the
    // nose gets thinner about a fixed centre of 0.745 and the lamps can stay put. At 0.1 the nose
    // runs from 0.65 to 0.84. The value has to stay below 0.195, where the two edges would meet.
    b.hexahedron(
        section(0.3f, {0.27f, 0.4f, 1.14f}, 1.05f, {0.12f, 0.55f + noseDrop, 0.94f - noseDrop}),
        painted());  // fairing
    b.hexahedron(section(-0.2f, {0.2f, 0.28f, 0.42f}, 0.35f, {0.26f, 0.3f, 0.44f}),
                 painted(0.8f));  // belly
    // Written out because section() keeps each end upright, while this screen leans back. Its
    // front foot goes down with noseDrop to stay sunk in the fairing: without a drop the fairing's
    // top is about 0.975 at z = 0.92 and the glass starts at 0.96.
    b.hexahedron(
        {Vec3(-0.2f, 1.1f, 0.42f), Vec3(0.2f, 1.1f, 0.42f), Vec3(0.11f, 0.96f - noseDrop, 0.92f),
         Vec3(-0.11f, 0.96f - noseDrop, 0.92f), Vec3(-0.17f, 1.37f, 0.36f),
         Vec3(0.17f, 1.37f, 0.36f), Vec3(0.1f, 1.3f, 0.56f), Vec3(-0.1f, 1.3f, 0.56f)},
        GLASS);  // windscreen
    // Tested by the lamps' height rather than their depth, as half of the 0.05 depth is buried in
    // the nose.
    if (b.keeps(0.09f))
        for (float s : {-1.0f, 1.0f})
            b.box({s * 0.07f, 0.8f, 1.05f}, {0.1f, 0.09f, 0.05f}, HEADLIGHT);
    // The underside is at 0.715, just clear of the tyre's top at 0.70.
    b.box({0, 0.74f, BIKE_WHEEL_Z}, {0.15f, 0.05f, 0.5f}, painted());  // front mudguard
    tail(b, -0.58f, 1.12f, 0.12f);
    exhaust(b, 1, -0.95f, 0.72f);
    mirrors(b, 1.16f, 0.62f);
}

// An upright bike with a round lamp, a big tank and the engine on show.
void nakedBike(MeshBuilder& b) {
    bikeChassis(b, -0.05f, -0.75f, 1.05f);
    b.hexahedron(section(-0.1f, {0.24f, 0.84f, 1.16f}, 0.5f, {0.2f, 0.9f, 1.22f}), painted());
    b.box({0, 0.95f, 0.6f}, {0.3f, 0.1f, 0.14f}, DARK_METAL);
    roundLight(b, {0, 1.08f, 0.78f}, 0.13f);
    // Tested by how far the bars reach, not by their thickness of 0.04, because the reach is what
    // the outline loses without them.
    if (b.keeps(WIDE_BARS))
        b.beam({-0.36f, 1.3f, 0.5f}, {0.36f, 1.3f, 0.5f}, 0.04f, 0.04f, BLACK);  // wide bars
    b.box({0, 0.76f, BIKE_WHEEL_Z}, {0.14f, 0.05f, 0.45f}, painted());
    tail(b, -0.6f, 1.08f, 0.16f);
    exhaust(b, 1, -0.85f, 0.78f);
    exhaust(b, -1, -0.85f, 0.78f);
}

// Tall and slim, with a beak fender and number boards.
void supermoto(MeshBuilder& b) {
    // The highest and longest seat of the four bodies: 1.14 up and 0.9 from front to rear.
    bikeChassis(b, 0.1f, -0.8f, 1.14f);
    b.hexahedron(section(0.0f, {0.2f, 0.9f, 1.14f}, 0.45f, {0.16f, 0.95f, 1.2f}), painted());
    // Side boards 0.06 thick, given for one side and mirrored through s. The lower edge climbs
    // from 0.62 at the back to 0.7 at the front.
    for (float s : {-1.0f, 1.0f})
        b.hexahedron({Vec3(s * 0.17f, 0.62f, -0.6f), Vec3(s * 0.23f, 0.62f, -0.6f),
                      Vec3(s * 0.23f, 0.7f, -0.1f), Vec3(s * 0.17f, 0.7f, -0.1f),
                      Vec3(s * 0.17f, 1.06f, -0.75f), Vec3(s * 0.23f, 1.06f, -0.75f),
                      Vec3(s * 0.23f, 1.1f, -0.15f), Vec3(s * 0.17f, 1.1f, -0.15f)},
                     painted());
    // Takes the place of the low mudguard the other bodies have; its lowest edge, 0.86, is well
    // above the tyre.
    b.hexahedron(section(0.55f, {0.09f, 1.0f, 1.06f}, 1.12f, {0.08f, 0.86f, 0.92f}),
                 painted());                                // beak
    b.box({0, 1.15f, 0.66f}, {0.3f, 0.24f, 0.05f}, WHITE);  // number plate
    if (b.keeps(WIDE_BARS))
        b.beam({-0.38f, 1.3f, 0.55f}, {0.38f, 1.3f, 0.55f}, 0.04f, 0.04f, BLACK);
    tail(b, -0.7f, 1.14f, 0.14f);
    exhaust(b, 1, -0.9f, 0.95f);
}

// Long and low, teardrop tank, twin pipes.
void cruiser(MeshBuilder& b) {
    bikeChassis(b, -0.15f, -0.65f, 0.95f);
    b.hexahedron(section(-0.2f, {0.18f, 0.82f, 1.04f}, 0.45f, {0.21f, 0.86f, 1.12f}), painted());
    // The cruiser has its own rear fender, deepening from 0.11 to 0.2 towards the back, instead of
    // tail(). That is why it adds a tail light itself below.
    b.hexahedron(section(-0.62f, {0.17f, 0.94f, 1.05f}, -1.1f, {0.12f, 0.9f, 1.1f}),
                 painted(0.85f));
    roundLight(b, {0, 0.98f, 0.82f}, 0.15f);
    if (b.keeps(WIDE_BARS)) b.beam({-0.4f, 1.32f, 0.4f}, {0.4f, 1.32f, 0.4f}, 0.04f, 0.04f, CHROME);
    b.box({0, 0.74f, BIKE_WHEEL_Z}, {0.2f, 0.06f, 0.5f}, painted());
    if (b.keeps(0.07f)) b.box({0, 1.03f, -1.1f}, {0.16f, 0.07f, 0.04f}, TAILLIGHT);
    exhaust(b, 1, -1.0f, 0.45f);
    exhaust(b, -1, -1.0f, 0.45f);
}

// ---- extras that set the player's bikes apart ----

// Small wings either side of the fairing's nose.
void winglets(MeshBuilder& b) {
    // The limit is the thickness at the root, 0.82 - 0.78 = 0.04; the tips thin out to 0.03.
    if (!b.keeps(0.04f)) return;
    for (float s : {-1.0f, 1.0f})
        b.hexahedron({Vec3(s * 0.2f, 0.78f, 0.62f), Vec3(s * 0.42f, 0.8f, 0.5f),
                      Vec3(s * 0.42f, 0.8f, 0.66f), Vec3(s * 0.2f, 0.78f, 0.86f),
                      Vec3(s * 0.2f, 0.82f, 0.62f), Vec3(s * 0.42f, 0.83f, 0.5f),
                      Vec3(s * 0.42f, 0.83f, 0.66f), Vec3(s * 0.2f, 0.82f, 0.86f)},
                     BLACK);
}

// A short screen over a round lamp.
void flyScreen(MeshBuilder& b) {
    // The one extra without a keeps() test: both pieces are handed to the builder at any
    // tolerance.
    b.hexahedron(section(0.66f, {0.16f, 1.12f, 1.16f}, 0.86f, {0.14f, 1.0f, 1.04f}), painted(0.9f));
    b.hexahedron(section(0.6f, {0.13f, 1.16f, 1.36f}, 0.68f, {0.12f, 1.14f, 1.32f}), GLASS);
}

// Centred just outside the supermoto's bar ends at x = 0.38 and slightly ahead of them, so the
// blocks hide the tips. Other bars would need other numbers.
void handGuards(MeshBuilder& b) {
    if (!b.keeps(0.1f)) return;
    for (float s : {-1.0f, 1.0f})
        b.box({s * 0.4f, 1.3f, 0.62f}, {0.12f, 0.1f, 0.16f}, painted(0.8f));
}

// A luggage rack over the tail.
void rack(MeshBuilder& b) {
    if (!b.keeps(0.03f)) return;
    b.box({0, 1.34f, -0.9f}, {0.32f, 0.03f, 0.3f}, CHROME);
    // The legs end at 1.33, a little inside the plate, whose underside is at 1.325, so no slit
    // shows between them.
    for (float x : {-0.14f, 0.14f}) b.box({x, 1.27f, -0.9f}, {0.03f, 0.12f, 0.03f}, CHROME);
}

// A fin over the tail and a pair of pipes under the seat.
void tailFin(MeshBuilder& b) {
    // Fin and pipes share one test and vanish together. The pipes have a radius of 0.05 and sit at
    // x = -0.06 and 0.06, which leaves 0.02 between them.
    if (!b.keeps(0.05f)) return;
    b.hexahedron(section(-0.6f, {0.02f, 1.3f, 1.32f}, -1.05f, {0.02f, 1.3f, 1.52f}), painted(0.7f));
    for (float x : {-0.06f, 0.06f})
        b.cylinder({x, 1.0f, -0.7f}, {x, 1.12f, -1.08f}, 0.05f, 8, CHROME, DARK_METAL);
}

// The four bodies every bike is built on: 0 sports, 1 naked, 2 supermoto, 3 cruiser.
constexpr int BODY_STYLES = 4;
// noseDrop reaches the sports body only. The default case takes 3 and also any number outside the
// list, so a bike always gets a body.
void bodyStyle(MeshBuilder& b, int body, float noseDrop) {
    switch (body) {
        case 0:
            sportBike(b, noseDrop);
            break;
        case 1:
            nakedBike(b);
            break;
        case 2:
            supermoto(b);
            break;
        default:
            cruiser(b);
            break;
    }
}

// What sets each of the player's eight bikes apart: its body and its extras.
struct PlayerBikeShape {
    // Body number as bodyStyle takes it, 0 to 3.
    int body;
    float noseDrop;
    // touring turns on two parts together, the hand guards and the rack.
    bool winglets, flyScreen, touring, tailFin;
};
// The row number is the style. Rows 0 to 3 are the plain bodies, and 4 to 7 repeat a body with
// extras. The extras have fixed positions fitted to the body they are paired with, so check the
// fit before combining them differently. Rows missing at the end would be zero-filled and come out
// as plain sports bikes.
constexpr std::array<PlayerBikeShape, PLAYER_BIKE_STYLES> PLAYER_BIKE_SHAPES = {{
    {0, 0, false, false, false, false},
    {1, 0, false, false, false, false},
    {2, 0, false, false, false, false},
    {3, 0, false, false, false, false},
    {0, 0.06f, true, false, false, false},
    {1, 0, false, true, false, false},
    {2, 0, false, false, true, false},
    {0, 0.1f, true, false, false, true},
}};

// A limb of the rider: a bar between two joints.
void limb(MeshBuilder& b, Vec3 a, Vec3 c, float thick, const Paint& p) {
    // Draws the pair: joints are given for one side and mirrored in x, so callers pass positive x
    // values.
    for (float s : {-1.0f, 1.0f}) b.beam({a.x * s, a.y, a.z}, {c.x * s, c.y, c.z}, thick, thick, p);
}

// ---- cars ----

struct CarShape {
    // Heights above the ground. The bonnet slopes from bodyTop at the windscreen's foot down to
    // noseTop at the front.
    float bodyBottom, bodyTop, noseTop;
    // The four cabin values are z positions: the bottom pair lies at bodyTop, the top pair at
    // roofY. Their difference is the slope of the glass: the saloon's windscreen goes back 0.75 -
    // 0.15 = 0.6 while rising 0.46.
    float cabinRearBottom, cabinFrontBottom, cabinRearTop, cabinFrontTop, roofY;
    float halfWidth, halfLength;
    bool spoiler, roofRails;
};

// Filled by position, so a field added to or moved in CarShape shifts these values. car() limits
// its index by CAR_VARIANTS, which must not exceed the four rows.
constexpr CarShape CAR_SHAPES[4] = {
    // hatchback
    {0.3f, 0.88f, 0.8f, -1.95f, 0.65f, -1.8f, -0.05f, 1.36f, 0.95f, 1.95f, false, false},
    // saloon
    {0.3f, 0.86f, 0.78f, -1.2f, 0.75f, -0.95f, 0.15f, 1.32f, 0.97f, 2.1f, false, false},
    // off-roader
    {0.36f, 1.05f, 1.0f, -2.0f, 0.8f, -1.95f, 0.45f, 1.66f, 1.0f, 2.05f, false, true},
    // coupé
    {0.26f, 0.72f, 0.62f, -1.0f, 0.55f, -0.6f, 0.05f, 1.1f, 0.98f, 2.1f, true, false},
};

void carWheels(MeshBuilder& b, float halfWidth, float axle, float radius) {
    for (float x : {-1.0f, 1.0f})
        for (float z : {-axle, axle}) {
            // A centre at the height of the radius puts the tyre on y = 0. The body has no wheel
            // arches, so the outer face has to stand out to be seen: with a half width of 0.95 the
            // centre is at 0.85 and the tyre ends at 0.98.
            const Vec3 c(x * (halfWidth - 0.1f), radius, z);
            b.cylinder(c - Vec3(0.13f, 0, 0), c + Vec3(0.13f, 0, 0), radius, 10, TYRE, HUB);
        }
}

void carBody(MeshBuilder& b, const CarShape& s) {
    const float L = s.halfLength, W = s.halfWidth;
    b.setPaintFrame(-L, L, s.bodyBottom, s.roofY, W);
    // Lower body, with the bonnet sloping to the nose.
    b.hexahedron(
        section(-L, {W, s.bodyBottom, s.bodyTop}, s.cabinFrontBottom, {W, s.bodyBottom, s.bodyTop}),
        painted());
    // Shares its rear cross-section with the slab behind it, so the sides run on without a step;
    // only the nose end narrows and lifts.
    b.hexahedron(section(s.cabinFrontBottom, {W, s.bodyBottom, s.bodyTop}, L,
                         {W - 0.06f, s.bodyBottom + 0.05f, s.noseTop}),
                 painted());
    // Glass house and a painted roof.
    b.hexahedron(section(s.cabinRearBottom, {W - 0.08f, s.bodyTop, s.bodyTop}, s.cabinFrontBottom,
                         {W - 0.08f, s.bodyTop, s.bodyTop}),
                 GLASS);
    // Written out because the glass leans at front and back, which section() cannot do with one z
    // for each end.
    b.hexahedron(
        {Vec3(-(W - 0.08f), s.bodyTop, s.cabinRearBottom),
         Vec3(W - 0.08f, s.bodyTop, s.cabinRearBottom),
         Vec3(W - 0.08f, s.bodyTop, s.cabinFrontBottom),
         Vec3(-(W - 0.08f), s.bodyTop, s.cabinFrontBottom),
         Vec3(-(W - 0.2f), s.roofY, s.cabinRearTop), Vec3(W - 0.2f, s.roofY, s.cabinRearTop),
         Vec3(W - 0.2f, s.roofY, s.cabinFrontTop), Vec3(-(W - 0.2f), s.roofY, s.cabinFrontTop)},
        GLASS);
    // The roof is 0.04 longer than the glass at each end, 0.02 wider on each side and sunk 0.02
    // into it. Faces in the same plane would flicker.
    b.hexahedron(section(s.cabinRearTop - 0.04f, {W - 0.18f, s.roofY - 0.02f, s.roofY + 0.05f},
                         s.cabinFrontTop + 0.04f, {W - 0.18f, s.roofY - 0.02f, s.roofY + 0.05f}),
                 painted());
    // Bumpers, lamps, grille.
    b.box({0, s.bodyBottom + 0.1f, L + 0.03f}, {2 * W - 0.04f, 0.2f, 0.12f}, DARK_METAL);
    // Like the front bumper, it starts 0.03 inside the body and stands 0.09 out, so it looks
    // attached.
    b.box({0, s.bodyBottom + 0.1f, -L - 0.03f}, {2 * W - 0.04f, 0.2f, 0.12f}, DARK_METAL);
    for (float x : {-1.0f, 1.0f}) {
        if (b.keeps(0.11f))
            b.box({x * (W - 0.28f), s.noseTop - 0.1f, L + 0.01f}, {0.36f, 0.11f, 0.05f}, HEADLIGHT);
        if (b.keeps(0.12f))
            b.box({x * (W - 0.22f), s.bodyTop - 0.14f, -L - 0.01f}, {0.34f, 0.12f, 0.05f},
                  TAILLIGHT);
        if (b.keeps(0.08f))
            b.box({x * (W + 0.06f), s.bodyTop + 0.05f, s.cabinFrontBottom - 0.1f},
                  {0.1f, 0.08f, 0.14f}, BLACK);
    }
    if (b.keeps(0.14f)) b.box({0, s.noseTop - 0.16f, L + 0.02f}, {0.8f, 0.14f, 0.04f}, BLACK);
    // The blade is added at any tolerance, and only its small posts are tested. The posts run up
    // to bodyTop + 0.14, just into the blade, which starts at 0.135.
    if (s.spoiler) {
        b.box({0, s.bodyTop + 0.16f, -L + 0.15f}, {2 * W - 0.2f, 0.05f, 0.26f}, painted(0.9f));
        if (b.keeps(0.06f))
            for (float x : {-0.6f, 0.6f})
                b.box({x, s.bodyTop + 0.07f, -L + 0.15f}, {0.06f, 0.14f, 0.1f}, BLACK);
    }
    // The rails follow the roof's length: for the off-roader 0.45 + 1.95 = 2.4, centred at z =
    // -0.75.
    if (s.roofRails && b.keeps(0.05f))
        for (float x : {-1.0f, 1.0f})
            b.box({x * (W - 0.3f), s.roofY + 0.09f, (s.cabinRearTop + s.cabinFrontTop) * 0.5f},
                  {0.05f, 0.05f, s.cabinFrontTop - s.cabinRearTop}, BLACK);
    // The axles move with the car's length: 1.95 * 0.66 puts the hatchback's at about 1.29.
    // roofRails also stands for the off-roader here and gives it larger wheels of 0.40.
    carWheels(b, W, L * 0.66f, CAR_WHEEL_RADIUS + (s.roofRails ? 0.04f : 0));
}

// A vehicle's mesh with its far stand-ins.
eng::MeshPtr vehicleMesh(const std::string& name, const std::function<void(MeshBuilder&)>& make) {
    // The tolerances go from fine to coarse. One make function serves all levels, since it asks
    // the builder through keeps() what to leave out.
    return withStandIns(name, make, {FAR_TOLERANCE, FARTHER_TOLERANCE});
}

// One rider serves all bike bodies, modelled at the bikes' scale and height above the ground, so a
// changed seat or handlebar has to be checked against these hips and hands.
void riderParts(MeshBuilder& b) {
    b.setPaintFrame(-0.5f, 0.8f, 0.45f, 2.0f, 0.3f);
    // Crouched over the tank: hips on the seat, chest forward, hands on the bars.
    b.hexahedron({Vec3(-0.19f, 0.98f, -0.45f), Vec3(0.19f, 0.98f, -0.45f),
                  Vec3(0.19f, 1.0f, -0.12f), Vec3(-0.19f, 1.0f, -0.12f), Vec3(-0.23f, 1.5f, -0.02f),
                  Vec3(0.23f, 1.5f, -0.02f), Vec3(0.23f, 1.58f, 0.26f), Vec3(-0.23f, 1.58f, 0.26f)},
                 painted());
    if (b.keeps(0.1f)) b.box({0, 1.2f, -0.5f}, {0.3f, 0.22f, 0.08f}, painted(0.85f));  // hump
    b.beam({0, 1.52f, 0.14f}, {0, 1.66f, 0.26f}, 0.12f, 0.12f, BLACK);                 // neck
    b.sphere({0, 1.76f, 0.3f}, {0.19f, 0.18f, 0.21f}, 5, 8, painted());                // helmet
    if (b.keeps(0.1f)) b.box({0, 1.74f, 0.48f}, {0.26f, 0.1f, 0.06f}, VISOR);
    if (b.keeps(0.05f)) b.box({0, 1.9f, 0.22f}, {0.06f, 0.05f, 0.28f}, painted(0.8f));  // crest
    // Shared joints: each segment starts exactly where the last one ends, which keeps the arm
    // closed when one of them is moved.
    const Vec3 shoulder{0.24f, 1.5f, 0.18f}, elbow{0.27f, 1.3f, 0.42f}, wrist{0.3f, 1.26f, 0.62f};
    // Far away the arm is one straight bar: the elbow sits this close to the line.
    constexpr float ELBOW_BEND = 0.06f;
    // The nearest point on the line from shoulder to wrist is about 0.61 of the way along, and the
    // elbow is 0.061 from it. Work out ELBOW_BEND again when a joint moves, or the arm will
    // straighten at the wrong tolerance.
    if (b.keeps(ELBOW_BEND)) {
        limb(b, shoulder, elbow, 0.13f, painted());  // upper arms
        limb(b, elbow, wrist, 0.11f, painted());     // forearms
    } else {
        limb(b, shoulder, wrist, 0.12f, painted());
    }
    if (b.keeps(0.1f)) limb(b, wrist, {0.31f, 1.25f, 0.7f}, 0.1f, BLACK);      // gloves
    limb(b, {0.15f, 1.05f, -0.3f}, {0.25f, 0.98f, 0.22f}, 0.17f, painted());   // thighs
    // Starts at the point where the thigh ends, so both lines have to change together to move the
    // knee.
    limb(b, {0.25f, 0.98f, 0.22f}, {0.24f, 0.58f, -0.08f}, 0.14f, painted());  // shins
    if (b.keeps(0.12f))
        for (float s : {-1.0f, 1.0f})
            b.box({s * 0.24f, 0.54f, -0.05f}, {0.12f, 0.12f, 0.26f}, BLACK);  // boots
}

void truckParts(MeshBuilder& b) {
    constexpr float W = 1.28f;
    b.setPaintFrame(-4.5f, 4.5f, 0.8f, 3.4f, W);
    // The chassis runs under the whole truck. It shows between the trailer, which ends at z = 2.4,
    // and the cab, which starts at 2.65.
    b.box({0, 0.72f, 0}, {2.2f, 0.36f, 8.8f}, DARK_METAL);
    // Cab with a sloped face.
    b.hexahedron(section(2.65f, {W, 0.85f, 3.1f}, 4.45f, {W, 0.85f, 2.95f}), painted());
    // Stands 0.04 in front of the cab's face at z = 4.45, so the glass is not lost in the paint.
    b.box({0, 2.35f, 4.47f}, {2.1f, 0.7f, 0.04f}, GLASS);
    for (float x : {-1.0f, 1.0f}) {
        b.box({x * (W + 0.01f), 2.35f, 3.9f}, {0.04f, 0.6f, 0.8f}, GLASS);
        if (b.keeps(0.16f)) b.box({x * 0.95f, 1.15f, 4.47f}, {0.34f, 0.16f, 0.05f}, HEADLIGHT);
        if (b.keeps(0.13f)) b.box({x * (W + 0.12f), 2.5f, 4.3f}, {0.08f, 0.4f, 0.12f}, BLACK);
        // These sit on the trailer's rear face at z = -4.5; they share the cab's loop only because
        // they are mirrored in the same way.
        if (b.keeps(0.14f)) b.box({x * 1.1f, 1.3f, -4.52f}, {0.2f, 0.14f, 0.04f}, TAILLIGHT);
    }
    b.box({0, 1.55f, 4.47f}, {1.5f, 0.55f, 0.04f}, CHROME);
    b.box({0, 0.9f, 4.5f}, {2.5f, 0.22f, 0.14f}, DARK_METAL);
    b.box({0, 3.18f, 3.6f}, {2.2f, 0.16f, 1.2f}, painted(0.85f));  // deflector
    // Box trailer.
    b.box({0, 2.2f, -1.05f}, {2 * W + 0.04f, 2.4f, 6.9f}, painted());
    b.box({0, 0.95f, -4.52f}, {2.4f, 0.2f, 0.1f}, DARK_METAL);
    // One axle under the cab and two near the trailer's rear. With centre height and radius both
    // 0.5 the tyres stand on y = 0 and just reach the trailer's underside at 1.0.
    for (float z : {3.55f, -2.6f, -3.7f})
        for (float x : {-1.0f, 1.0f}) {
            const Vec3 c(x * 1.05f, 0.5f, z);
            b.cylinder(c - Vec3(0.18f, 0, 0), c + Vec3(0.18f, 0, 0), 0.5f, 12, TYRE, HUB);
        }
}

// Built around the origin with the axle along x, so turning it about x spins it in place. Whoever
// places it has to lift it by the radius.
void wheelParts(MeshBuilder& b) {
    constexpr int FULL_SIDES = 14;
    constexpr float HALF = 0.1f;
    constexpr float RIM = WHEEL_RADIUS * 0.72f;
    b.cylinder({-HALF, 0, 0}, {HALF, 0, 0}, WHEEL_RADIUS, FULL_SIDES, TYRE, TYRE);
    // Spoked rims just proud of the tyre walls: alternate light and dark wedges, so the
    // spin shows. Far away the wedges are gone (a plain dark tyre), and the rims go with them.
    if (!b.keeps(RIM)) return;
    // Rounded down to an even number, 9 to 8 for example: with an odd count the first and last
    // wedges would both be light and meet.
    const int sides = b.sidesFor(RIM, FULL_SIDES) / 2 * 2;
    for (float side : {-1.0f, 1.0f}) {
        // The small offset keeps the wedges out of the plane of the tyre's end faces, where they
        // would flicker.
        const float x = side * (HALF + 0.005f);
        for (int i = 0; i < sides; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
            const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
            const Paint p = i % 2 == 0 ? HUB : DARK_METAL;
            // Both sides list their corners in the same order, so the last argument is needed to
            // say which way the wedge faces.
            b.triangle({x, 0, 0}, {x, std::sin(a0) * RIM, std::cos(a0) * RIM},
                       {x, std::sin(a1) * RIM, std::cos(a1) * RIM}, p, {side, 0, 0});
        }
    }
}

}  // namespace

// The mesh is cached by its key, so each different shape needs a name of its own; the builders
// below put the variant number into theirs.
eng::MeshPtr motorbike() {
    return cachedByKey<eng::Mesh>(standInKey("motorbike"), [] {
        return vehicleMesh("motorbike", [](MeshBuilder& b) {
            bikeFrame(b);
            sportBike(b, 0);
        });
    });
}

eng::MeshPtr playerBike(int style) {
    const int v = std::clamp(style, 0, PLAYER_BIKE_STYLES - 1);
    // Style 0 is the same shape as motorbike(), so it shares that cached mesh instead of storing a
    // second one.
    if (v == 0) return motorbike();
    return cachedByKey<eng::Mesh>(standInKey("playerBike" + std::to_string(v)), [v] {
        return vehicleMesh("playerBike" + std::to_string(v), [v](MeshBuilder& b) {
            bikeFrame(b);
            const PlayerBikeShape& shape = PLAYER_BIKE_SHAPES[static_cast<size_t>(v)];
            // The body is chosen by the table and the extras are added on top; each flag works
            // independently of the others.
            bodyStyle(b, shape.body, shape.noseDrop);
            if (shape.winglets) winglets(b);
            if (shape.flyScreen) flyScreen(b);
            if (shape.touring) {
                handGuards(b);
                rack(b);
            }
            if (shape.tailFin) tailFin(b);
        });
    });
}

eng::MeshPtr racingBike(int variant) {
    // Out-of-range numbers give the nearest valid variant, so the key and the body always agree.
    const int v = std::clamp(variant, 0, RACING_BIKE_VARIANTS - 1);
    return cachedByKey<eng::Mesh>(standInKey("racingBike" + std::to_string(v)), [v] {
        return vehicleMesh("racingBike" + std::to_string(v), [v](MeshBuilder& b) {
            bikeFrame(b);
            // Variants from 4 on go through the bodies again with a lower nose: 4 is the sports
            // body with a drop of 0.06. The drop makes no difference to the shape of the other
            // three bodies.
            bodyStyle(b, v % BODY_STYLES, v >= BODY_STYLES ? 0.06f : 0.0f);
        });
    });
}

eng::MeshPtr rider() {
    return cachedByKey<eng::Mesh>(standInKey("rider"),
                                  [] { return vehicleMesh("rider", riderParts); });
}

eng::MeshPtr car(int variant) {
    const int v = std::clamp(variant, 0, CAR_VARIANTS - 1);
    return cachedByKey<eng::Mesh>(standInKey("car" + std::to_string(v)), [v] {
        // v is already clamped, which keeps the table lookup within its rows.
        return vehicleMesh("car" + std::to_string(v),
                           [v](MeshBuilder& b) { carBody(b, CAR_SHAPES[v]); });
    });
}

eng::MeshPtr truck() {
    return cachedByKey<eng::Mesh>(standInKey("truck"),
                                  [] { return vehicleMesh("truck", truckParts); });
}

eng::MeshPtr wheel() {
    return cachedByKey<eng::Mesh>(standInKey("wheel"),
                                  [] { return vehicleMesh("wheel", wheelParts); });
}

}  // namespace content
