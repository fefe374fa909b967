// The gradient colours a mesh from its lowest vertex to its highest, keeps the element's own
// alpha, runs whenever a headless mesh is built, and leaves the colours alone when off.
#include "ui/gradient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../case_names.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace tr {
namespace {

using case_names::caseName;
using case_names::PrintTo;

// Red and green grow towards the top while blue grows towards the bottom, so swapped ends or
// mixed-up channels give a different colour.
constexpr eng::Color32 TOP{250, 200, 0, 255};
constexpr eng::Color32 BOTTOM{0, 40, 100, 255};
constexpr float LOW_Y = 10, MIDDLE_Y = 30, HIGH_Y = 50;

// Rounds to the nearest step, so 62.5 / 255 comes out as 63 where plain truncation would give 62.
// There is no clamp: a channel outside 0 to 1 would wrap in the cast.
eng::Color32 eight(const eng::Color& c) {
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

struct VertexHeight {
    const char* name;
    float y;
    eng::Color32 expected;
};

class GradientAtHeight : public ::testing::TestWithParam<VertexHeight> {};

TEST_P(GradientAtHeight, GivesTheVertexTheColourOfItsHeight) {
    Gradient gradient;
    gradient.topColor = TOP;
    gradient.bottomColor = BOTTOM;
    // The first three vertices fix the range at 10 to 50. The fourth, read back through
    // mesh.back(), is the one under test and lies inside that range, so it does not move the ends.
    eng::UiMesh mesh{{{0, LOW_Y}, {0, 0}, eng::Color::white()},
                     {{5, MIDDLE_Y}, {0, 0}, eng::Color::white()},
                     {{9, HIGH_Y}, {0, 0}, eng::Color::white()},
                     {{3, GetParam().y}, {0, 0}, eng::Color::white()}};
    gradient.modifyMesh(mesh);
    EXPECT_EQ(eight(mesh.back().color), GetParam().expected);
}

// QuarterUp by hand: (20 - 10) / 40 = 0.25 of the way up, so red is 0.25 × 250 = 62.5, rounded to
// 63, green is 40 + 0.25 × 160 = 80 and blue is 100 - 0.25 × 100 = 75.
INSTANTIATE_TEST_SUITE_P(Heights, GradientAtHeight,
                         ::testing::Values(VertexHeight{"Lowest", LOW_Y, BOTTOM},
                                           VertexHeight{"Highest", HIGH_Y, TOP},
                                           VertexHeight{"Middle", MIDDLE_Y, {125, 120, 50, 255}},
                                           VertexHeight{"QuarterUp", 20, {63, 80, 75, 255}}),
                         case_names::ByCaseName{});

// The two alphas multiply: 0.5 × 128 / 255 is about 0.251 at the bottom. The top colour keeps its
// default, which has to be opaque for the upper vertex to stay at 0.5.
TEST(Gradient, KeepsTheFadingElementsOwnAlpha) {
    Gradient gradient;
    gradient.bottomColor = {0, 0, 0, 128};
    eng::UiMesh mesh{{{0, 0}, {0, 0}, eng::Color(1, 1, 1, 0.5f)},
                     {{0, 10}, {0, 0}, eng::Color(1, 1, 1, 0.5f)}};
    gradient.modifyMesh(mesh);
    EXPECT_FLOAT_EQ(mesh[0].color.a, 0.5f * 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(mesh[1].color.a, 0.5f);
}

// With all vertices at height 7 the span is zero, so a plain height fraction would divide zero by
// zero. An empty mesh has no vertex to start the search for the ends from.
TEST(Gradient, AFlatMeshTakesTheBottomColourAndAnEmptyOneStaysEmpty) {
    Gradient gradient;
    gradient.bottomColor = BOTTOM;
    eng::UiMesh flat{{{0, 7}, {0, 0}, eng::Color::white()}, {{4, 7}, {0, 0}, eng::Color::white()}};
    gradient.modifyMesh(flat);
    EXPECT_EQ(eight(flat[0].color), BOTTOM);
    EXPECT_EQ(eight(flat[1].color), BOTTOM);
    eng::UiMesh empty;
    gradient.modifyMesh(empty);
    EXPECT_TRUE(empty.empty());
}

// A two-line label on a canvas, as a title is built, carrying a gradient.
class GradientOnALabel : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::GameObject& root = eng::createObject("Canvas");
        root.addComponent<eng::Canvas>();
        eng::rectOf(root);
        eng::GameObject& title = eng::createObject("Title", &root);
        eng::rectOf(title).sizeDelta = eng::Vec2(400, 200);
        label = &title.addComponent<eng::Label>();
        label->text = "TWO\nLINES";
        label->color = LABEL_COLOUR;
        gradient = &title.addComponent<Gradient>();
        gradient->topColor = TOP;
        gradient->bottomColor = BOTTOM;
    }
    // Reads the front vertex first, so the mesh must not be empty; the callers assert that
    // beforehand.
    float lowest(const eng::UiMesh& mesh) const {
        float y = mesh.front().position.y;
        for (const auto& v : mesh) y = std::min(y, v.position.y);
        return y;
    }
    float highest(const eng::UiMesh& mesh) const {
        float y = mesh.front().position.y;
        for (const auto& v : mesh) y = std::max(y, v.position.y);
        return y;
    }

    // Far from both gradient ends, so a gradient that tinted this colour instead of replacing its
    // red, green and blue would miss TOP and BOTTOM.
    static constexpr eng::Color LABEL_COLOUR{0.2f, 0.9f, 0.4f, 1};
    eng::Engine engine;
    eng::Label* label = nullptr;
    Gradient* gradient = nullptr;
};

TEST_F(GradientOnALabel, ColoursTheGlyphsFromTheBottomLineToTheTopLine) {
    const eng::UiMesh mesh = eng::headlessMesh(label->gameObject());
    ASSERT_FALSE(mesh.empty());
    const float low = lowest(mesh), high = highest(mesh);
    ASSERT_LT(low, high);
    for (const auto& v : mesh) {
        SCOPED_TRACE(v.position.y);
        // Exact comparison works because low was copied from one of these same vertices. Vertices
        // between the two ends are not checked.
        if (v.position.y == low) {
            EXPECT_EQ(eight(v.color), BOTTOM);
        }
        if (v.position.y == high) {
            EXPECT_EQ(eight(v.color), TOP);
        }
    }
}

TEST_F(GradientOnALabel, SwitchedOffLeavesTheLabelsOwnColour) {
    gradient->enabled = false;
    const eng::UiMesh mesh = eng::headlessMesh(label->gameObject());
    ASSERT_FALSE(mesh.empty());
    for (const auto& v : mesh) EXPECT_EQ(v.color, LABEL_COLOUR);
}

TEST_F(GradientOnALabel, ColoursAnImageToo) {
    eng::GameObject& plate = eng::createObject("Plate", label->gameObject().parent());
    eng::rectOf(plate).sizeDelta = eng::Vec2(100, 40);
    plate.addComponent<eng::Image>();
    // The bottom colour stays at its default, which the loop below expects to be opaque black.
    // Every vertex not at the top must have it, so the image's mesh may have no heights in
    // between.
    plate.addComponent<Gradient>().topColor = TOP;
    const eng::UiMesh mesh = eng::headlessMesh(plate);
    ASSERT_FALSE(mesh.empty());
    const float high = highest(mesh);
    constexpr eng::Color32 BLACK{0, 0, 0, 255};
    for (const auto& v : mesh) EXPECT_EQ(eight(v.color), v.position.y == high ? TOP : BLACK);
}

}  // namespace
}  // namespace tr
