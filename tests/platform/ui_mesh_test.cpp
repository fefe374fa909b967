// The mesh a run without a window builds: an image is its rectangle, a label one box per
// letter line under line from the top, colours held within 0 … 1 (an alpha faded in past
// opaque draws opaque), and the object's mesh effects see every vertex.
#include "platform/ui_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine.h"
#include "platform/ui.h"

namespace eng {
namespace {

// Lifts every vertex by a fixed step, so a test sees that effects ran and in which order.
class Lift : public MeshEffect {
  public:
    float by = 0;
    void modifyMesh(UiMesh& mesh) const override {
        for (UiVertex& v : mesh) v.position.y += by;
    }
};

class HeadlessMesh : public ::testing::Test {
  protected:
    GameObject& element(Vec2 size) {
        GameObject& obj = createObject("Element", &root);
        rectOf(obj).sizeDelta = size;
        return obj;
    }
    Engine engine;
    GameObject& root = []() -> GameObject& {
        GameObject& c = createObject("Canvas");
        c.addComponent<Canvas>();
        rectOf(c);
        return c;
    }();
};

TEST_F(HeadlessMesh, AnImageIsItsRectangleAndAnAlphaPastOpaqueDrawsOpaque) {
    GameObject& obj = element(Vec2(100, 40));
    obj.addComponent<Image>().color = Color(0.5f, 1.4f, 0.2f, 1.8f);
    const UiMesh mesh = headlessMesh(obj);
    ASSERT_EQ(mesh.size(), 6u);
    const Rect r = rectOf(obj).screenRect();
    const auto [low, high] = std::minmax_element(
        mesh.begin(), mesh.end(),
        [](const UiVertex& a, const UiVertex& b) { return a.position.y < b.position.y; });
    EXPECT_FLOAT_EQ(low->position.y, r.y);
    EXPECT_FLOAT_EQ(high->position.y, r.y + r.h);
    for (const UiVertex& v : mesh) EXPECT_EQ(v.color, Color(0.5f, 1, 0.2f, 1));
}

TEST_F(HeadlessMesh, ALabelHasABoxPerLetterAndItsSecondLineLiesBelowTheFirst) {
    GameObject& obj = element(Vec2(400, 200));
    Label& label = obj.addComponent<Label>();
    label.text = "AB C\nD";
    const UiMesh mesh = headlessMesh(obj);
    ASSERT_EQ(mesh.size(), 4u * 6u);  // A, B, C and D; the space draws nothing
    const float firstLineBottom = mesh[0].position.y;
    const float secondLineTop = mesh[3 * 6 + 2].position.y;
    EXPECT_LE(secondLineTop, firstLineBottom);
}

TEST_F(HeadlessMesh, EveryEnabledEffectRunsInTheOrderAddedAndADisabledOneIsSkipped) {
    GameObject& obj = element(Vec2(100, 40));
    obj.addComponent<Image>();
    const float bottom = headlessMesh(obj)[0].position.y;
    obj.addComponent<Lift>().by = 5;
    obj.addComponent<Lift>().by = 7;
    Lift& off = obj.addComponent<Lift>();
    off.by = 100;
    off.enabled = false;
    EXPECT_TRUE(hasMeshEffects(obj));
    EXPECT_FLOAT_EQ(headlessMesh(obj)[0].position.y, bottom + 12);
}

TEST_F(HeadlessMesh, AnObjectWithoutAGraphicHasNoMesh) {
    EXPECT_TRUE(headlessMesh(element(Vec2(10, 10))).empty());
}

}  // namespace
}  // namespace eng
