// Small meshes: the unit box and quad, pick-ups, blades, the siren bar and the puff.
// Pick-ups are pale so the material's tint gives them their colour.
#include <cmath>

#include "content/cache.h"
#include "content/library.h"
#include "content/palette.h"

namespace content {
namespace {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using namespace palette;

constexpr float PICKUP_HEIGHT = 1.0f;  // centre height of floating pick-ups

// A cube whose six faces each show the whole texture the right way up, seen from outside.
void texturedCube(MeshBuilder& b) {
    // `n` points out of the cube, and `right` and `up` are the picture's axes for someone outside
    // looking along -n. Each row keeps right = up × -n, with x right, y up and z forward; a row
    // that breaks this shows its picture mirrored.
    struct Face {
        Vec3 n, right, up;
    };
    const Face faces[6] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                           {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (const auto& f : faces) {
        const Vec3 c = f.n * 0.5f, r = f.right * 0.5f, u = f.up * 0.5f;
        // Corners run bottom left, bottom right, top right, top left, matching the texture
        // coordinates below. For the -z face c is (0, 0, -0.5), so the first corner is (-0.5,
        // -0.5, -0.5) and takes (0, 0).
        b.quadUv({c - r - u, c + r - u, c + r + u, c - r + u},
                 {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}, Vec4(1), f.n);
    }
}

}  // namespace

// Built on the first call and then handed out from the cache, so every holder shares one mesh and
// a change made through one pointer shows for them all.
eng::MeshPtr box() {
    return cachedByKey<eng::Mesh>("box", [] {
        MeshBuilder b("box");
        texturedCube(b);
        return b.build();
    });
}

eng::MeshPtr board() {
    return cachedByKey<eng::Mesh>("board", [] {
        MeshBuilder b("board");
        // A plain spot of a banner's picture, over its lettering and clear of its end strips.
        constexpr Vec2 PLAIN{0.5f, 0.9f};
        struct Face {
            Vec3 n, right, up;
        };
        const Face faces[6] = {
            {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
            {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
        for (const auto& f : faces) {
            const Vec3 c = f.n * 0.5f, r = f.right * 0.5f, u = f.up * 0.5f;
            // Only the first row has a negative n.z. The other five faces give all four corners
            // the same texture point, so they take a single colour from the picture.
            const bool front = f.n.z < 0;
            b.quadUv({c - r - u, c + r - u, c + r + u, c - r + u},
                     front ? std::array<Vec2, 4>{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}
                           : std::array<Vec2, 4>{PLAIN, PLAIN, PLAIN, PLAIN},
                     Vec4(1), f.n);
        }
        return b.build();
    });
}

eng::MeshPtr quad() {
    return cachedByKey<eng::Mesh>("quad", [] {
        MeshBuilder b("quad");
        // The same corner and texture order as the -z face of the cube, but lying at z = 0.
        b.quadUv({Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0),
                  Vec3(-0.5f, 0.5f, 0)},
                 {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}, Vec4(1), {0, 0, -1});
        return b.build();
    });
}

eng::MeshPtr coin() {
    return cachedByKey<eng::Mesh>("coin", [] {
        MeshBuilder b("coin");
        const Vec3 c(0, PICKUP_HEIGHT, 0);
        // The axis runs along z, so the round faces look along -z and +z, at 0.07 either side of
        // the middle.
        b.cylinder(c - Vec3(0, 0, 0.07f), c + Vec3(0, 0, 0.07f), 0.45f, 16,
                   plain(0.82f, 0.74f, 0.6f), plain(1, 1, 0.92f));
        // A raised star on each face.
        for (float side : {-1.0f, 1.0f}) {
            // Just proud of the coin's face at 0.07, so the star does not fight with it for depth.
            const float z = side * 0.075f;
            for (int i = 0; i < 5; ++i) {
                // Points are 72 degrees apart, and the added quarter turn puts the first one
                // straight up, its tip at y = 1.3.
                const float a = 6.2831853f * static_cast<float>(i) / 5 + 1.5708f;
                // 0.63 is about 36 degrees, half the step between points, so neighbouring points
                // meet at their inner corners.
                const float a0 = a - 0.63f, a1 = a + 0.63f;
                const Vec3 tip = c + Vec3(std::cos(a) * 0.3f, std::sin(a) * 0.3f, z);
                const Vec3 l = c + Vec3(std::cos(a0) * 0.12f, std::sin(a0) * 0.12f, z);
                const Vec3 r = c + Vec3(std::cos(a1) * 0.12f, std::sin(a1) * 0.12f, z);
                // Each point is two triangles on the shared edge l–r: this one reaches out to the
                // tip, the next one back to the centre, so the five together leave no hole.
                b.triangle(tip, l, r, plain(0.75f, 0.68f, 0.5f), {0, 0, side});
                b.triangle(c + Vec3(0, 0, z), l, r, plain(0.75f, 0.68f, 0.5f), {0, 0, side});
            }
        }
        return b.build();
    });
}

eng::MeshPtr fuelCan() {
    return cachedByKey<eng::Mesh>("fuel", [] {
        MeshBuilder b("fuel");
        const float y = PICKUP_HEIGHT;
        b.box({0, y - 0.05f, 0}, {0.7f, 0.9f, 0.36f}, WHITE);
        // Reaches z = -0.195 while the can's front is at -0.18, so the label stands out by 0.015.
        b.box({0, y - 0.05f, -0.185f}, {0.5f, 0.5f, 0.02f}, plain(0.55f, 0.55f, 0.55f));  // label
        b.beam({-0.18f, y + 0.45f, 0}, {0.12f, y + 0.45f, 0}, 0.1f, 0.12f,
               plain(0.3f, 0.3f, 0.3f));  // handle
        b.cylinder({0.24f, y + 0.4f, 0}, {0.3f, y + 0.62f, 0}, 0.07f, 8, plain(0.3f, 0.3f, 0.3f),
                   BLACK);  // spout
        return b.build();
    });
}

eng::MeshPtr nitroBottle() {
    return cachedByKey<eng::Mesh>("nitro", [] {
        MeshBuilder b("nitro");
        const float y = PICKUP_HEIGHT;
        b.cylinder({0, y - 0.6f, 0}, {0, y + 0.35f, 0}, 0.26f, 12, WHITE, WHITE);
        b.cone({0, y + 0.35f, 0}, {0, y + 0.6f, 0}, 0.26f, 12, WHITE);
        // The neck starts inside the cone, which is still about 0.1 in radius at y + 0.5, so no
        // gap shows where it comes out.
        b.cylinder({0, y + 0.5f, 0}, {0, y + 0.72f, 0}, 0.08f, 8, CHROME, CHROME);
        b.box({0, y + 0.72f, 0}, {0.3f, 0.06f, 0.06f}, CHROME);
        // A band 0.01 wider than the bottle, enough to cover it from y = 0.8 to 1.05.
        b.cylinder({0, y - 0.2f, 0}, {0, y + 0.05f, 0}, 0.27f, 12, plain(0.5f, 0.5f, 0.55f),
                   plain(0.5f, 0.5f, 0.55f));
        return b.build();
    });
}

eng::MeshPtr blades() {
    return cachedByKey<eng::Mesh>("blades", [] {
        MeshBuilder b("blades");
        b.box({0, 0.5f, 0}, {3.0f, 0.1f, 0.2f}, WHITE);
        // Nine teeth, from -1.4 to 1.4. The limit is a little over 1.4 because the repeated float
        // additions may overshoot it, which would drop the last tooth.
        for (float x = -1.4f; x <= 1.41f; x += 0.35f)
            b.triangle({x - 0.15f, 0.5f, 0.1f}, {x + 0.15f, 0.5f, 0.1f}, {x, 0.5f, 0.45f}, WHITE,
                       {0, 1, 0});
        // The teeth are flat and each triangle faces one way, so the same set is added again
        // facing down. Keep both loops alike.
        for (float x = -1.4f; x <= 1.41f; x += 0.35f)
            b.triangle({x - 0.15f, 0.5f, 0.1f}, {x + 0.15f, 0.5f, 0.1f}, {x, 0.5f, 0.45f}, WHITE,
                       {0, -1, 0});
        for (float s : {-1.0f, 1.0f}) b.box({s * 1.55f, 0.5f, 0}, {0.12f, 0.3f, 0.3f}, DARK_METAL);
        return b.build();
    });
}

eng::MeshPtr sirenBar() {
    return cachedByKey<eng::Mesh>("siren", [] {
        MeshBuilder b("siren");
        // The mast reaches down into the tail it stands on.
        b.box({0, -0.3f, 0}, {0.04f, 0.46f, 0.04f}, DARK_METAL);
        // The bar's underside is at y = -0.07, exactly where the mast ends; moving one means
        // moving the other.
        b.box({0, -0.04f, 0}, {0.62f, 0.06f, 0.2f}, DARK_METAL);
        // The lamps sink 0.005 into the bar and leave a gap of 0.04 between them at x = 0.
        b.box({-0.16f, 0.04f, 0}, {0.28f, 0.11f, 0.18f}, plain(1.0f, 0.2f, 0.2f));
        b.box({0.16f, 0.04f, 0}, {0.28f, 0.11f, 0.18f}, plain(0.3f, 0.5f, 1.0f));
        return b.build();
    });
}

eng::MeshPtr pointerArrow() {
    return cachedByKey<eng::Mesh>("pointerArrow", [] {
        MeshBuilder b("pointerArrow");
        constexpr float HEAD = 0.42f;
        // The cone's base is at the top and its tip at the origin, so an arrow placed at a point
        // touches it and scaling keeps the tip there.
        b.cone({0, HEAD, 0}, {0, 0, 0}, 0.3f, 12, WHITE);
        b.cylinder({0, HEAD, 0}, {0, HEAD + 0.22f, 0}, 0.1f, 8, plain(0.85f, 0.85f, 0.85f),
                   plain(0.85f, 0.85f, 0.85f));
        return b.build();
    });
}

eng::MeshPtr puff() {
    return cachedByKey<eng::Mesh>("puff", [] {
        MeshBuilder b("puff");
        // Centred on the origin rather than at pick-up height, so it grows evenly about its
        // position. The two smaller balls overlap this one and poke out by about 0.15 and 0.09,
        // which breaks up the round outline.
        b.sphere({0, 0, 0}, Vec3(0.5f), 4, 7, WHITE);
        b.sphere({0.28f, 0.18f, -0.1f}, Vec3(0.3f), 3, 6, plain(0.9f, 0.9f, 0.9f));
        b.sphere({-0.26f, 0.12f, 0.12f}, Vec3(0.28f), 3, 6, plain(0.85f, 0.85f, 0.85f));
        return b.build();
    });
}

}  // namespace content
