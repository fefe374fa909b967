// A fading element is removed once transparent, except an image fading over exactly 0.7 s,
// which stays faded; its text rises while it fades.
#include "ui/ui_fade_out.h"

#include <gtest/gtest.h>

#include "../case_names.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace tr {
namespace {

using case_names::caseName;
using case_names::PrintTo;

enum class Graphic { Image, Picture, Label };

// The flag removed says whether the object must be gone shortly after its duration has run out.
struct FadeCase {
    const char* name;
    Graphic graphic;
    float duration;
    bool removed;
};

class FadingOut : public ::testing::TestWithParam<FadeCase> {
  protected:
    eng::Engine engine;
};

// Takes the first graphic it finds. The label is read without a check, so the object must carry at
// least one of the three.
float alphaOf(const eng::GameObject& obj) {
    if (auto* i = obj.getComponent<eng::Image>()) return i->color.a;
    if (auto* p = obj.getComponent<eng::Picture>()) return p->color.a;
    return obj.getComponent<eng::Label>()->color.a;
}

TEST_P(FadingOut, FadesToTransparentThenGoesOrStays) {
    const FadeCase c = GetParam();
    // Held through a Ref, which turns empty once the object is destroyed; a plain reference would
    // dangle in the removal cases.
    eng::Ref<eng::GameObject> obj = &eng::Template("Fading", [&](eng::GameObject& root) {
                                         eng::rectOf(root);
                                         if (c.graphic == Graphic::Image)
                                             root.addComponent<eng::Image>();
                                         if (c.graphic == Graphic::Picture)
                                             root.addComponent<eng::Picture>();
                                         if (c.graphic == Graphic::Label)
                                             root.addComponent<eng::Label>();
                                         root.addComponent<UIFadeOut>().duration = c.duration;
                                     }).instantiate();
    // Halfway through, alpha should be near 0.5. The tolerance of 0.05 is 0.035 s of a 0.7 s fade,
    // about two frames at 60 a second.
    engine.runSeconds(c.duration * 0.5f);
    ASSERT_TRUE(obj);
    EXPECT_NEAR(alphaOf(*obj), 0.5f, 0.05f);
    // The extra 0.2 s leaves time for the last step of the fade and for the removal itself.
    engine.runSeconds(c.duration * 0.5f + 0.2f);
    EXPECT_EQ(!obj, c.removed);
    if (obj) {
        // Alpha may run below zero on the last step, so this does not ask for exactly 0.
        EXPECT_LE(alphaOf(*obj), 0);
    }
}

// The exception needs both an Image and 0.7 s. Each of the other rows changes one of the two, the
// duration or the kind of graphic, and must end in removal.
INSTANTIATE_TEST_SUITE_P(
    Graphics, FadingOut,
    ::testing::Values(FadeCase{"ImageOverSevenTenthsStaysFaded", Graphic::Image, 0.7f, false},
                      FadeCase{"ImageOverEightTenthsIsRemoved", Graphic::Image, 0.8f, true},
                      FadeCase{"PictureOverSevenTenthsIsRemoved", Graphic::Picture, 0.7f, true},
                      FadeCase{"LabelOverSevenTenthsIsRemoved", Graphic::Label, 0.7f, true}),
    case_names::ByCaseName{});

// Five frames at one unit each lift the rectangle from 10 to 15. The object is held by plain
// reference, so the default duration has to outlast those frames.
TEST(UIFadeOut, ItsTextRisesOnItsRectangleWhileItFades) {
    eng::Engine engine;
    eng::GameObject& obj = eng::Template("Echo", [](eng::GameObject& root) {
                               eng::rectOf(root).anchoredPosition = eng::Vec2(0, 10);
                               root.addComponent<eng::Label>();
                               root.addComponent<UIFadeOut>().shouldRotate = false;
                           }).instantiate();
    engine.runFrames(5);
    EXPECT_FLOAT_EQ(eng::rectOf(obj).anchoredPosition.y, 15);
}

}  // namespace
}  // namespace tr
