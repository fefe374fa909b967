// Which level of detail the renderer draws a mesh at: the full mesh near, a stand-in once its
// error would show under FAR_PIXELS, and the next one further still. Built only with the
// windowed backend; pure arithmetic, no GL.
#ifdef THROTTLE_WINDOWED
#include "platform/sdl/detail_level.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../case_names.h"

namespace {

using eng::Mat4;
using eng::MeshPtr;
using eng::Vec3;

// A one-unit cube centred on the origin.
MeshPtr cube(const std::string& name) {
    auto m = std::make_shared<eng::Mesh>();
    m->name = name;
    m->boundsMin = Vec3(-0.5f);
    m->boundsMax = Vec3(0.5f);
    return m;
}

// Full, far (error 0.1) and farther (error 0.4).
MeshPtr chain() {
    MeshPtr full = cube("full");
    full->far = cube("far");
    full->farError = 0.1f;
    full->far->far = cube("farther");
    full->far->farError = 0.4f;
    return full;
}

constexpr float FOV = 40;
constexpr int HEIGHT = 720;

// Distance from the cube's face at which an error `error` shows exactly FAR_PIXELS.
float switchDistance(float error, int height = HEIGHT, float scale = 1) {
    return error * scale * eng::gl::pixelsPerUnit(FOV, height) / eng::gl::FAR_PIXELS;
}

struct Case {
    const char* name;
    float distance;  // from the cube's nearest face, straight ahead
    float scale;
    int height;
    const char* expected;
};
std::string caseName(const Case& c) {
    return case_names::identifier(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << caseName(c);
}

class DetailLevel : public ::testing::TestWithParam<Case> {};

TEST_P(DetailLevel, FollowsHowLargeTheErrorWouldShow) {
    const Case& c = GetParam();
    const MeshPtr mesh = chain();
    const Mat4 model = glm::scale(Mat4(1), Vec3(c.scale));
    const Vec3 camera(0, 0, -0.5f * c.scale - c.distance);
    const MeshPtr& drawn =
        eng::gl::detailFor(mesh, model, camera, eng::gl::pixelsPerUnit(FOV, c.height));
    EXPECT_EQ(drawn->name, c.expected);
}

const float FAR_AT = switchDistance(0.1f);
const float FARTHER_AT = switchDistance(0.4f);

INSTANTIATE_TEST_SUITE_P(
    All, DetailLevel,
    ::testing::Values(Case{"inside the bounds", -0.2f, 1, HEIGHT, "full"},
                      Case{"near", 2, 1, HEIGHT, "full"},
                      Case{"just short of the first switch", FAR_AT * 0.98f, 1, HEIGHT, "full"},
                      Case{"just past the first switch", FAR_AT * 1.02f, 1, HEIGHT, "far"},
                      Case{"just short of the second", FARTHER_AT * 0.98f, 1, HEIGHT, "far"},
                      Case{"past the second", FARTHER_AT * 1.02f, 1, HEIGHT, "farther"},
                      Case{"a larger object switches further away", FAR_AT * 1.5f, 2, HEIGHT,
                           "full"},
                      Case{"a taller screen switches further away", FAR_AT * 1.2f, 1, 1080, "full"},
                      Case{"a shorter screen switches nearer", FAR_AT * 0.9f, 1, 600, "far"}),
    case_names::ByCaseName());

TEST(DetailLevelEdges, AMeshWithoutAStandInIsAlwaysItself) {
    const MeshPtr mesh = cube("alone");
    EXPECT_EQ(eng::gl::detailFor(mesh, Mat4(1), Vec3(0, 0, -1e5f), 1000).get(), mesh.get());
}

TEST(DetailLevelEdges, AStandInWithoutAnErrorIsNeverUsed) {
    const MeshPtr mesh = cube("full");
    mesh->far = cube("far");
    EXPECT_EQ(eng::gl::detailFor(mesh, Mat4(1), Vec3(0, 0, -1e5f), 1000).get(), mesh.get());
}

TEST(DetailLevelEdges, DistanceIsToTheNearestPointOfALongMesh) {
    // A cube stretched 400 units along z, seen from beside its far end: near, whatever its
    // centre's distance.
    const MeshPtr mesh = chain();
    const Mat4 model = glm::scale(Mat4(1), Vec3(1, 1, 400));
    const Vec3 beside(3, 0, 190);
    EXPECT_EQ(eng::gl::detailFor(mesh, model, beside, eng::gl::pixelsPerUnit(FOV, HEIGHT))->name,
              "full");
}

}  // namespace
#endif
