// The content generators: deterministic (a fresh generation equals the last one), well-formed
// meshes with outward faces, pictures that keep their white patch, sounds for the whole
// bank with seamless loops, and rider clips that pose without drifting.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>

#include "../case_names.h"
#include "content/library.h"
#include "content/mesh_builder.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"

namespace {

// Holds a maker rather than a finished mesh, because the tests call it again after
// forgetGenerated() to compare two separate generations. A std::function takes both the plain
// generators and the lambdas that fix the arguments of the others.
struct MeshCase {
    const char* name;
    std::function<eng::MeshPtr()> make;
};

// ByCaseName finds this by argument-dependent lookup, so it has to stay in the same namespace as
// MeshCase.
std::string caseName(const MeshCase& c) {
    return c.name;
}
void PrintTo(const MeshCase& c, std::ostream* os) {
    *os << caseName(c);
}

std::vector<MeshCase> meshCases() {
    return {
        {"box", content::box},
        {"quad", content::quad},
        {"motorbike", content::motorbike},
        {"rider", content::rider},
        {"racingBike0", [] { return content::racingBike(0); }},
        {"racingBike5", [] { return content::racingBike(5); }},
        {"car0", [] { return content::car(0); }},
        {"car3", [] { return content::car(3); }},
        {"truck", content::truck},
        {"wheel", content::wheel},
        {"road0", [] { return content::roadBlock(0, 400, 44); }},
        {"road4", [] { return content::roadBlock(4, 120, 30); }},
        {"dressing1", [] { return content::roadsideDressing(1, 400, 44, 2); }},
        {"dressing2", [] { return content::roadsideDressing(2, 400, 44, 0); }},
        {"arch", content::arch},
        {"signBoard", content::signBoard},
        {"hurdle", content::hurdle},
        {"coin", content::coin},
        {"fuelCan", content::fuelCan},
        {"nitroBottle", content::nitroBottle},
        {"blades", content::blades},
        {"sirenBar", content::sirenBar},
        {"puff", content::puff},
        {"startLight", content::startLight},
    };
}

class Meshes : public ::testing::TestWithParam<MeshCase> {};

void expectWellFormed(const eng::Mesh& a) {
    ASSERT_FALSE(a.indices.empty()) << a.name;
    const size_t n = a.positions.size();
    // Normals, uvs and colours run parallel to the positions: one index picks an entry from each
    // of the four arrays.
    EXPECT_EQ(a.normals.size(), n);
    EXPECT_EQ(a.uvs.size(), n);
    EXPECT_EQ(a.colors.size(), n);
    EXPECT_EQ(a.indices.size() % 3, 0u);
    // Asserted rather than expected, because the triangle loop below uses these indices to read
    // the arrays and would run past their end.
    for (auto i : a.indices) ASSERT_LT(i, n) << a.name;
    for (const auto& nn : a.normals) ASSERT_NEAR(glm::length(nn), 1, 1e-3) << a.name;
    // Each triangle winds the same way as its stored normal (front faces are the lit ones).
    for (size_t t = 0; t + 2 < a.indices.size(); t += 3) {
        const auto& p0 = a.positions[a.indices[t]];
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise, and its length is twice the triangle's area.
        const eng::Vec3 c =
            glm::cross(a.positions[a.indices[t + 1]] - p0, a.positions[a.indices[t + 2]] - p0);
        // A triangle squeezed to almost no area has no usable direction, so its winding can't be
        // judged.
        if (glm::length(c) < 1e-8f) continue;
        // Only the first corner's normal is compared, and any angle under 90 degrees passes, which
        // leaves room for smoothed normals that don't match the flat face exactly.
        ASSERT_GT(glm::dot(c, a.normals[a.indices[t]]), 0) << a.name << " triangle " << t / 3;
    }
}

TEST_P(Meshes, AreWellFormedAndRegenerateIdentically) {
    const eng::MeshPtr a = GetParam().make();
    ASSERT_TRUE(a);
    expectWellFormed(*a);

    // Without this the second call could return the cached mesh and the comparison would prove
    // nothing. Since a is still held, its address can't be reused for b, so different addresses do
    // mean a second mesh.
    content::forgetGenerated();
    const eng::MeshPtr b = GetParam().make();
    EXPECT_NE(a.get(), b.get()) << "forgetting must really regenerate";
    EXPECT_EQ(a->positions, b->positions);
    EXPECT_EQ(a->colors, b->colors);
    EXPECT_EQ(a->uvs, b->uvs);
    EXPECT_EQ(a->indices, b->indices);
}

// The renderer swaps a far stand-in in once its error would show under a pixel or two: each
// must be plainer than the one before it and keep to the error it gives, or it would show.
TEST_P(Meshes, FarStandInsArePlainerAndStrayNoMoreThanTheySay) {
    const eng::MeshPtr full = GetParam().make();
    const eng::Mesh* near = full.get();
    float lastError = 0;
    while (near->far) {
        const eng::Mesh& far = *near->far;
        expectWellFormed(far);
        EXPECT_LT(far.positions.size(), near->positions.size()) << far.name;
        EXPECT_GT(near->farError, lastError) << "errors rise along the chain";
        // Bounds move only by what the stand-in leaves out or flattens.
        const float slack = near->farError + 1e-4f;
        // The bounds are compared with the full mesh and not with the previous link, so small
        // shifts can't add up unseen along the chain.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(far.boundsMin[k], full->boundsMin[k], slack) << far.name << " axis " << k;
            EXPECT_NEAR(far.boundsMax[k], full->boundsMax[k], slack) << far.name << " axis " << k;
        }
        lastError = near->farError;
        near = &far;
    }
}

// Runs each TEST_P of Meshes once per case, under names such as
// All/Meshes.AreWellFormedAndRegenerateIdentically/box.
INSTANTIATE_TEST_SUITE_P(All, Meshes, ::testing::ValuesIn(meshCases()), case_names::ByCaseName());

TEST(MeshShapes, VehiclesRidersRoadAndDressingHaveAFarStandIn) {
    for (const eng::MeshPtr& m :
         {content::motorbike(), content::playerBike(7), content::racingBike(3), content::rider(),
          content::car(2), content::truck(), content::wheel(), content::roadBlock(2, 400, 44),
          content::roadsideDressing(3, 400, 44, 4)}) {
        ASSERT_TRUE(m->far) << m->name;
        EXPECT_LT(m->far->indices.size(), m->indices.size() * 3 / 4) << m->name;
    }
}

TEST(MeshShapes, ThingsOnTheGroundLeaveOutOnlyTheUndersidesItHides) {
    struct Case {
        const char* name;
        eng::Vec3 centre;
        size_t triangles;
    };
    // The box is 1 high, so its underside lies at centre height minus 0.5: at 0, at -0.3 and at
    // 0.1. A whole box has 12 triangles; in the first two cases the ground hides the underside and
    // its 2 triangles go, leaving 10.
    const Case cases[] = {
        {"standing on the ground", {0, 0.5f, 0}, 10},
        {"sunk into it", {0, 0.2f, 0}, 10},
        {"floating above it", {0, 0.6f, 0}, 12},
    };
    for (const Case& c : cases) {
        content::MeshBuilder b(c.name);
        b.standOnGround();
        b.box(c.centre, eng::Vec3(1), content::plain(1, 1, 1));
        EXPECT_EQ(b.build()->indices.size() / 3, c.triangles) << c.name;
    }
    for (const eng::MeshPtr& m :
         {content::roadsideDressing(0, 400, 44, 2), content::postRow(400, 40)})
        for (size_t i = 0; i < m->normals.size(); ++i)
            if (m->normals[i].y < -0.999f) {
                // Faces that look straight down are allowed only above the ground, where they can
                // be seen from below. One at height 0 or lower should have been left out by the
                // builder.
                ASSERT_GT(m->positions[i].y, 1e-3f) << m->name << ": an underside on the ground";
            }
}

TEST(MeshBuilderDetail, StandInsTakeFewerSidesAndLeaveOutSmallDetails) {
    struct Case {
        const char* name;
        float tolerance, radius;
        int sides, expectedSides;
    };
    // A polygon of n sides inside a circle of radius r falls short of it by up to r * (1 - cos(pi
    // / n)). For the small wheel with r 0.35, four sides miss by about 0.103, over the 0.08
    // allowed, and five by about 0.067, so five are expected. The large crown would need ten by
    // this measure, but never gets more than the nine asked for.
    const Case cases[] = {
        {"a full build keeps every side", 0, 0.35f, 14, 14},
        {"a small wheel takes few sides", 0.08f, 0.35f, 14, 5},
        {"a large crown keeps more", 0.15f, 2.5f, 9, 9},
        {"never fewer than four", 1, 0.1f, 8, 4},
        {"no more than it had", 0.01f, 5, 6, 6},
    };
    for (const Case& c : cases) {
        content::MeshBuilder b(c.name);
        b.setTolerance(c.tolerance);
        const int sides = b.sidesFor(c.radius, c.sides);
        EXPECT_EQ(sides, c.expectedSides) << c.name;
        EXPECT_LE(b.strayed(), std::max(c.tolerance, 0.0f)) << c.name;
        // Compares two truths: strayed() is above zero exactly when sides were taken away, and
        // stays zero when the requested count was kept.
        EXPECT_EQ(b.strayed() > 0, sides < c.sides) << c.name << ": reports what it flattened";
    }
    content::MeshBuilder b("details");
    b.setTolerance(0.1f);
    EXPECT_TRUE(b.keeps(0.2f));
    // Read before the next call on purpose: keeping a detail must not count as straying, and the
    // 0.05 left out afterwards raises the figure.
    EXPECT_EQ(b.strayed(), 0);
    EXPECT_FALSE(b.keeps(0.05f));
    EXPECT_EQ(b.strayed(), 0.05f) << "a detail left out counts as strayed";
    content::MeshBuilder full("full");
    EXPECT_TRUE(full.keeps(0.001f)) << "a full build keeps everything";
}

TEST(MeshShapes, SolidsFaceOutwardHoweverTheirCornersAreGiven) {
    // On a convex solid every face normal points away from the centre, so back faces cull.
    struct Case {
        const char* name;
        std::function<void(content::MeshBuilder&)> add;
    };
    const content::Paint p = content::plain(1, 1, 1);
    const std::vector<Case> cases = {
        {"box",
         [&](auto& b) {
             b.box({1, 2, 3}, {2, 1, 4}, p);
         }},
        {"reversed hexahedron",
         [&](auto& b) {
             // The four corners at y 1 come first and the four at y 0 after them. The normals must
             // point outward for this order too.
             b.hexahedron(
                 {eng::Vec3(0, 1, 0), eng::Vec3(0, 1, 1), eng::Vec3(1, 1, 1), eng::Vec3(1, 1, 0),
                  eng::Vec3(0, 0, 0), eng::Vec3(0, 0, 1), eng::Vec3(1, 0, 1), eng::Vec3(1, 0, 0)},
                 p);
         }},
        {"beam",
         [&](auto& b) {
             b.beam({0, 0, 0}, {1, 2, 3}, 0.3f, 0.2f, p);
         }},
        {"cylinder",
         [&](auto& b) {
             // This cylinder runs toward minus z, so a normal worked out for one fixed axis
             // direction would come out inside out here.
             b.cylinder({0, 0, 0}, {0, 0, -2}, 0.5f, 9, p, p);
         }},
        {"cone",
         [&](auto& b) {
             b.cone({0, 0, 0}, {0, 3, 0}, 1, 7, p);
         }},
        {"sphere",
         [&](auto& b) {
             b.sphere({0, 0, 0}, {1, 2, 1}, 5, 8, p);
         }},
    };
    for (const auto& c : cases) {
        content::MeshBuilder b(c.name);
        c.add(b);
        const auto mesh = b.build();
        // The mean of all vertices lies inside a convex solid, even where corners are stored
        // several times for different faces. Seen from there, each vertex lies on the outer side
        // of its own face, so the dot product with its normal must be positive. The test holds for
        // convex shapes only; a hollow or bent one could fail with correct normals.
        eng::Vec3 centre(0);
        for (const auto& v : mesh->positions) centre += v;
        centre /= static_cast<float>(mesh->positions.size());
        for (size_t i = 0; i < mesh->positions.size(); ++i)
            ASSERT_GT(glm::dot(mesh->normals[i], mesh->positions[i] - centre), 0) << c.name;
    }
}

TEST(MeshShapes, SizesMatchWhatTheScenesPlaceAroundThem) {
    struct Case {
        eng::MeshPtr mesh;
        eng::Vec3 minSize, maxSize;
    };
    for (const Case& c : {Case{content::motorbike(), {0.4f, 1.0f, 2.0f}, {0.9f, 1.6f, 2.4f}},
                          Case{content::car(1), {1.8f, 1.2f, 4.0f}, {2.4f, 1.8f, 4.6f}},
                          Case{content::truck(), {2.4f, 3.0f, 8.5f}, {3.0f, 3.6f, 9.4f}},
                          Case{content::wheel(), {0.15f, 0.65f, 0.65f}, {0.3f, 0.75f, 0.75f}},
                          Case{content::box(), {1, 1, 1}, {1, 1, 1}}}) {
        // Each axis is checked on its own against a range. The box has equal limits, which pins it
        // to exactly 1 on every axis apart from the 1e-4 allowed for rounding.
        const eng::Vec3 size = c.mesh->boundsMax - c.mesh->boundsMin;
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(size[k], c.minSize[k] - 1e-4f) << c.mesh->name << " axis " << k;
            EXPECT_LE(size[k], c.maxSize[k] + 1e-4f) << c.mesh->name << " axis " << k;
        }
    }
    const auto road = content::roadBlock(0, 400, 44);
    // The block runs from z 0 to the length it was asked for, so its origin is at the near end and
    // not in the middle. A second block placed 400 further on would start just where this one
    // stops.
    EXPECT_NEAR(road->boundsMin.z, 0, 1e-4);
    EXPECT_NEAR(road->boundsMax.z, 400, 1e-4);
    EXPECT_NEAR(road->boundsMin.y, 0, 0.05f) << "flat: marks just above, verges just below";
    EXPECT_NEAR(road->boundsMax.y, 0, 0.05f);
    EXPECT_GT(road->boundsMax.x, 200) << "the verges run out toward the horizon";
    const auto dressing = content::roadsideDressing(0, 400, 44, 1);
    // Half of the road's width of 44 is 22. The smallest x being beyond that also shows that the
    // mesh holds just the plus x side.
    EXPECT_GT(dressing->boundsMin.x, 22) << "dressing stays off the road";
}

TEST(MeshShapes, VariantsDiffer) {
    EXPECT_NE(content::racingBike(0)->positions, content::racingBike(1)->positions);
    EXPECT_NE(content::car(0)->positions, content::car(2)->positions);
    EXPECT_NE(content::roadsideDressing(0, 400, 44, 0)->positions,
              content::roadsideDressing(0, 400, 44, 1)->positions);
    // Addresses are compared, not vertices: an index that is too high must give the very mesh held
    // for the last variant, not an equal copy under another key.
    EXPECT_EQ(content::racingBike(99).get(),
              content::racingBike(content::RACING_BIKE_VARIANTS - 1).get())
        << "an out-of-range variant falls back to the last";
}

// ---- pictures ----

eng::Color texel(const eng::Texture& t, eng::Vec2 uv) {
    // Picks the nearest texel without blending. The clamp matters at the edge: with a width of
    // 256, u = 1 gives 256, one past the last column, and is pulled back to 255.
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(t.width)), 0, t.width - 1);
    const int y =
        std::clamp(static_cast<int>(uv.y * static_cast<float>(t.height)), 0, t.height - 1);
    // Pixels are stored row after row, four bytes each, so the pixel number is multiplied by 4 to
    // reach its red byte.
    const auto* p = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
    return eng::Color::rgba8(p[0], p[1], p[2], p[3]);
}

// A power of two has a single bit set, and taking 1 away flips that bit and all below it: 8 & 7 is
// 0, while 12 & 11 is 8. The test for v > 0 is needed because 0 & -1 is also 0.
bool powerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

TEST(Pictures, AreWholePowerOfTwoPicturesThatRegenerateIdentically) {
    std::vector<std::function<eng::TexturePtr()>> makers = {
        [] { return content::skyTexture(0); },      [] { return content::skyTexture(4); },
        [] { return content::roadTexture(2); },     [] { return content::flag(0); },
        [] { return content::flag(15); },           [] { return content::riderOutfit(3); },
        [] { return content::bikeLivery(4); },      [] { return content::carLivery(7); },
        [] { return content::medal(1); },           [] { return content::lockIcon(); },
        [] { return content::icon("nitro"); },      [] { return content::particle(); },
        [] { return content::signBoardTexture(); }, [] { return content::archBanner("FINISH"); }};
    for (const auto& make : makers) {
        const auto a = make();
        ASSERT_TRUE(a);
        EXPECT_TRUE(powerOfTwo(a->width) && powerOfTwo(a->height)) << a->name;
        ASSERT_EQ(a->rgba.size(), static_cast<size_t>(a->width) * a->height * 4) << a->name;
        // The first picture stays held in a, so its pixels can still be compared with those
        // painted afresh on the next line.
        content::forgetGenerated();
        EXPECT_EQ(a->rgba, make()->rgba) << a->name;
    }
}

TEST(Pictures, PaintablePicturesKeepTheirWhitePatch) {
    for (const auto& t : {content::bikeLivery(0), content::bikeLivery(4), content::carLivery(3),
                          content::riderOutfit(1), content::signBoardTexture()}) {
        const eng::Color c = texel(*t, content::PLAIN_UV);
        // The match is exact, so paint that bleeds into the patch and changes a channel by a
        // single step fails.
        EXPECT_EQ(c, eng::Color::white()) << t->name;
    }
}

TEST(Pictures, RoadPicturesAreOneLightColour) {
    // The road is drawn in vertex colours; its picture only grades them, and a one-colour
    // picture is drawn without sampling.
    for (int theme = 0; theme < content::SKY_THEMES; ++theme) {
        const auto t = content::roadTexture(theme);
        // Two spots far apart stand for the whole picture here. The smallest channel must stay
        // above 0.9, so neither a dark nor a strongly tinted picture passes.
        const eng::Color c = texel(*t, {0, 0});
        EXPECT_EQ(texel(*t, {0.9f, 0.9f}), c);
        EXPECT_GT(std::min({c.r, c.g, c.b}), 0.9f);
    }
}

TEST(Pictures, SkiesAreOpaqueWithAnEvenHazeLowDown) {
    for (int theme = 0; theme < content::SKY_THEMES; ++theme) {
        const auto sky = content::skyTexture(theme);
        // Starts at 3 and steps by 4 to visit just the alpha bytes.
        for (size_t i = 3; i < sky->rgba.size(); i += 4) ASSERT_EQ(sky->rgba[i], 255) << theme;
        // The band the fog colour is taken from is one colour across the whole width.
        const eng::Color a = texel(*sky, {0.1f, 0.3f}), b = texel(*sky, {0.7f, 0.3f});
        EXPECT_EQ(a, b) << theme;
    }
    EXPECT_NE(content::skyTexture(0)->rgba, content::skyTexture(1)->rgba);
}

TEST(Pictures, UnknownIconsFallBackWithALogLine) {
    eng::ScopedLogCapture log;
    // An unknown name must still give a picture that can be drawn: not null, and opaque in the
    // middle, with the log line telling which name was wrong.
    const auto t = content::icon("no such icon");
    ASSERT_TRUE(t);
    EXPECT_TRUE(log.contains("no icon named 'no such icon'"));
    EXPECT_EQ(texel(*t, {0.5f, 0.5f}).a, 1.0f);
}

TEST(Pictures, FlagsAndLiveriesAreDistinct) {
    // Starting j after i compares each pair once and never a picture with itself.
    for (int i = 0; i < content::FLAG_COUNT; ++i)
        for (int j = i + 1; j < content::FLAG_COUNT; ++j)
            EXPECT_NE(content::flag(i)->rgba, content::flag(j)->rgba) << i << " " << j;
    for (int i = 0; i < content::BIKE_LIVERIES; ++i)
        for (int j = i + 1; j < content::BIKE_LIVERIES; ++j)
            EXPECT_NE(content::bikeLivery(i)->rgba, content::bikeLivery(j)->rgba);
}

TEST(Pictures, WithPaintingOffComeAsBlanksAndPaintedAgainAfter) {
    // Clears the cache first, as a sky painted by an earlier case might be returned in place of a
    // blank.
    content::forgetGenerated();
    content::setPicturesPainted(false);
    const auto blank = content::skyTexture(2);
    // The switch is shared by the whole program, so it goes back on before anything is checked.
    // The same name is then asked for again without clearing the cache, which shows that a cached
    // blank isn't handed out once painting is on.
    content::setPicturesPainted(true);
    EXPECT_EQ(blank->name, "sky2");
    EXPECT_TRUE(blank->rgba.empty());
    const auto painted = content::skyTexture(2);
    EXPECT_EQ(painted->name, "sky2");
    EXPECT_EQ(painted->rgba.size(), static_cast<size_t>(painted->width * painted->height * 4));
}

TEST(MeshShapes, WithPaintingOffComeWithoutStandInsAndWithThemAfter) {
    content::forgetGenerated();
    content::setPicturesPainted(false);
    // Both lists keep their meshes held and name the same three in the same order. The loop below
    // walks them in step and tests only the first for its end, so an entry added to one must be
    // added to the other.
    const auto unshown = {content::rider(), content::roadBlock(1, 400, 44),
                          content::roadsideDressing(1, 400, 44, 0)};
    content::setPicturesPainted(true);
    const auto shown = {content::rider(), content::roadBlock(1, 400, 44),
                        content::roadsideDressing(1, 400, 44, 0)};
    for (auto u = unshown.begin(), v = shown.begin(); u != unshown.end(); ++u, ++v) {
        EXPECT_FALSE((*u)->far) << (*u)->name << ": a run that shows nothing needs none";
        EXPECT_TRUE((*v)->far) << (*v)->name << ": a mesh made unpainted is not handed on";
        EXPECT_EQ((*u)->positions, (*v)->positions) << (*u)->name << " is the same mesh";
    }
}

// ---- sounds ----

TEST(Sounds, EveryBankSoundExistsIsAudibleAndStaysInRange) {
    // Sounds are looked up by these exact strings, so the spelling here has to match the
    // library's, odd ones included. A name the library doesn't know gives a silent clip and a log
    // line, which the loudness and log checks below would both catch.
    const char* bank[] = {"click",
                          "countdown",
                          "goNow",
                          "playerHitsObtacles",
                          "playerHitsOpponent",
                          "horn",
                          "tickSound",
                          "whooshSound",
                          "levelComplete",
                          "animateBadge",
                          "nitroLaunch",
                          "fuelNitroCollected",
                          "fuelLow",
                          "coinCollected",
                          "badgeHit",
                          "bestStar",
                          "unlockLevel",
                          "checkpoint",
                          "menuMusic",
                          "gameplayMusic0",
                          "gameplayMusic1",
                          "jump",
                          "nitro",
                          "engine",
                          "siren",
                          "crash",
                          "blast",
                          "fanfare"};
    eng::ScopedLogCapture log;
    for (const char* name : bank) {
        const auto clip = content::sound(name);
        ASSERT_TRUE(clip) << name;
        ASSERT_GT(clip->samples.size(), 100u) << name;
        // The peak is the largest distance from zero in either direction, taken from at(), whose
        // range is -1 to 1, and not from the raw 16-bit samples.
        float peak = 0;
        for (std::size_t i = 0; i < clip->frames; ++i)
            peak = std::max(peak, std::fabs(clip->at(i)));
        EXPECT_GT(peak, 0.3f) << name << " is too quiet";
        EXPECT_LE(peak, 1.0f) << name;
    }
    EXPECT_TRUE(log.lines().empty()) << "every bank sound is known";
}

TEST(Sounds, LoopsJoinWithoutAClick) {
    for (const char* name : {"engine", "siren", "nitro", "menuMusic", "gameplayMusic0"}) {
        const auto& s = content::sound(name)->samples;
        // The jump from the last sample to the first is no bigger than a typical step.
        int typical = 0;
        // Despite its name, typical ends up as the largest step between neighbouring samples, so
        // the join may be as steep as the steepest place within the clip but no steeper.
        // Subtracting 16-bit samples is done in int, so even 32767 - (-32768) = 65535 doesn't
        // overflow.
        for (size_t i = 1; i < s.size(); ++i)
            typical = std::max(typical, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), typical) << name;
    }
    const auto engine = content::sound("engine");
    EXPECT_NEAR(engine->length(), 1.0f, 1e-3) << "whole cycles of the firing rate per loop";
}

TEST(Sounds, MusicLoopsAreLongAndMusicDiffers) {
    EXPECT_GT(content::sound("gameplayMusic0")->length(), 10);
    EXPECT_NE(content::sound("gameplayMusic0")->samples, content::sound("gameplayMusic1")->samples);
}

TEST(Sounds, RegenerateIdentically) {
    // Copies the samples, since forgetGenerated() may drop the clip that owns them before the
    // comparison.
    const auto a = content::sound("crash")->samples;
    content::forgetGenerated();
    EXPECT_EQ(a, content::sound("crash")->samples);
}

TEST(Sounds, UnknownNamesAreSilentWithALogLine) {
    eng::ScopedLogCapture log;
    const auto clip = content::sound("kazoo");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(log.contains("no sound named 'kazoo'"));
    // Silence means that every sample is 0; a clip without samples would pass as well.
    for (std::int16_t s : clip->samples) EXPECT_EQ(s, 0);
}

// ---- rider clips ----

class RiderClips : public ::testing::Test {
  protected:
    // Builds the smallest rider the clips can pose: a root with a Body and a Rider below it. A
    // clip's sample() is given just the root and has to find the two parts itself. The height of
    // 0.1 is the seat's rest position, which later cases expect to get back.
    void SetUp() override {
        root = &eng::createObject("RiderRoot");
        body = &eng::createObject("Body", root);
        rider = &eng::createObject("Rider", root);
        rider->transform.localPosition = {0, 0.1f, 0};
    }
    // Moves the frame count on by hand without stepping the engine. Clips sampled under one count
    // add to the same pose, while a new count makes them start again from rest.
    void frame() { eng::Time::frameCount += 1; }
    // As a member it exists before SetUp creates the first object. The three pointers below don't
    // own what they point to.
    eng::Engine engine;
    eng::GameObject* root = nullptr;
    eng::GameObject* body = nullptr;
    eng::GameObject* rider = nullptr;
};

TEST_F(RiderClips, NamesAndAliasesGiveTheExpectedWrapModes) {
    struct Case {
        const char* name;
        eng::WrapMode wrap;
    };
    for (const Case& c :
         {Case{"ride", eng::WrapMode::Loop}, Case{"RIDING", eng::WrapMode::Loop},
          Case{"stand", eng::WrapMode::Loop}, Case{"jump", eng::WrapMode::Once},
          Case{"JUMP", eng::WrapMode::Once}, Case{"leanLeft", eng::WrapMode::ClampForever},
          Case{"RIGHT", eng::WrapMode::ClampForever}}) {
        const auto clip = content::riderClip(c.name);
        ASSERT_TRUE(clip && clip->sample) << c.name;
        // The clip keeps the name it was asked for, so the alias RIDING comes back as RIDING and
        // not as ride.
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->wrapMode, c.wrap) << c.name;
    }
}

TEST_F(RiderClips, LeaningRightTipsBikeAndRiderTowardPlusX) {
    frame();
    content::riderClip("ride")->sample(*root, 0, 1);
    content::riderClip("leanRight")->sample(*root, 1, 1);
    // Turning the up vector by the part's rotation shows where its top points. For a plain
    // sideways roll, x is the sine of the angle, so 0.2 means a tilt of more than about 11.5
    // degrees.
    const eng::Vec3 bodyUp = body->transform.localRotation * eng::Vec3(0, 1, 0);
    const eng::Vec3 riderUp = rider->transform.localRotation * eng::Vec3(0, 1, 0);
    EXPECT_GT(bodyUp.x, 0.2f);
    EXPECT_GT(riderUp.x, 0.2f);
}

TEST_F(RiderClips, PosesComeFromRestEveryFrameSoLeansDoNotPileUp) {
    for (int i = 0; i < 30; ++i) {
        frame();
        content::riderClip("ride")->sample(*root, 0.25f, 1);
        content::riderClip("leanLeft")->sample(*root, 0.5f, 1);
    }
    // Keeps a copy of the thirtieth pose, because the next samples overwrite the rotation in
    // place. If each frame added its lean to the last one, the thirty-first pose would be turned
    // further.
    const eng::Quat after30 = body->transform.localRotation;
    frame();
    content::riderClip("ride")->sample(*root, 0.25f, 1);
    content::riderClip("leanLeft")->sample(*root, 0.5f, 1);
    // The dot product of two unit quaternions is 1 when they hold the same rotation.
    EXPECT_NEAR(glm::dot(after30, body->transform.localRotation), 1, 1e-6);
    // With no clip weight at all the rider goes back to where the scene put it.
    frame();
    content::riderClip("leanLeft")->sample(*root, 0, 1);
    EXPECT_NEAR(rider->transform.localPosition.y, 0.1f, 1e-5);
    // A quaternion with w at 1 turns nothing, so the body stands upright again as SetUp left it.
    EXPECT_NEAR(body->transform.localRotation.w, 1, 1e-6);
}

TEST_F(RiderClips, RidersSampledInTurnWithinAFrameKeepTheirOwnLeans) {
    eng::GameObject& other = eng::createObject("OtherRoot");
    eng::GameObject& otherBody = eng::createObject("Body", &other);
    eng::createObject("Rider", &other);
    frame();
    content::riderClip("leanLeft")->sample(*root, 1, 1);
    content::riderClip("leanRight")->sample(other, 1, 1);
    // The second round goes back to the first rider after the other was sampled. If the clips
    // remembered just one rider at a time, this call would look like a fresh start and wipe out
    // the lean set two calls earlier.
    content::riderClip("ride")->sample(*root, 0, 1);
    content::riderClip("ride")->sample(other, 0, 1);
    const eng::Vec3 up = body->transform.localRotation * eng::Vec3(0, 1, 0);
    const eng::Vec3 otherUp = otherBody.transform.localRotation * eng::Vec3(0, 1, 0);
    EXPECT_LT(up.x, -0.2f);
    EXPECT_GT(otherUp.x, 0.2f);
    // The two leans mirror each other, so one rider's pose leaking into the other's would also
    // show up as unequal tilts.
    EXPECT_NEAR(up.x, -otherUp.x, 1e-5);
}

TEST_F(RiderClips, ARiderBuiltAgainWhereOneWasDestroyedTakesItsOwnRestPose) {
    frame();
    content::riderClip("ride")->sample(*root, 0, 1);
    eng::destroy(root);
    // Carries the destruction out at once, with no engine step, so the frame count stays the same
    // and can't be what tells the new rider from the old one.
    engine.world().flushDestroyed();
    // Built in the same frame, most likely at the address the last one had.
    root = &eng::createObject("RiderRoot");
    // The old pointers refer to destroyed objects by now, so all three members are set again
    // before use.
    body = &eng::createObject("Body", root);
    rider = &eng::createObject("Rider", root);
    rider->transform.localPosition = {0, 0.5f, 0};
    content::riderClip("stand")->sample(*root, 0, 1);
    // Standing lifts it from its own seat at 0.5, not from the last rider's at 0.1.
    EXPECT_GT(rider->transform.localPosition.y, 0.5f);
}

TEST_F(RiderClips, TheJumpLiftsTheRiderOffTheSeatAndLandsAgain) {
    frame();
    content::riderClip("jump")->sample(*root, 0.5f, 1);
    const float top = rider->transform.localPosition.y;
    // A new frame is needed between the two samples, so that the landing is posed from rest and
    // not on top of the lift at 0.5.
    frame();
    content::riderClip("jump")->sample(*root, 1.0f, 1);
    // From the seat at 0.1, passing 0.25 takes a lift of more than 0.15. At 1.0 the jump is over
    // and the rider must be back on the seat.
    EXPECT_GT(top, 0.25f);
    EXPECT_NEAR(rider->transform.localPosition.y, 0.1f, 1e-4);
}

}  // namespace
