// Kept layout answers: after any change to an element's chain (a parent moved, scaled,
// re-parented, given a canvas or a rectangle, switched off and on, the canvas's own scale) an
// element's rectangle, text scale and canvas are those a walk from scratch gives, to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../case_names.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace {

using eng::Canvas;
using eng::GameObject;
using eng::Rect;
using eng::RectTransform;
using eng::Vec2;

// The layout walked from scratch, without anything kept between calls.
Canvas* walkCanvas(const GameObject& obj) {
    // The search starts at the object itself, so an object holding its own Canvas answers with
    // that one, and a nested canvas hides those further up.
    for (const GameObject* o = &obj; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

// Multiplies the local scales of the ancestors below the nearest canvas above the object. The
// object's own scale and the canvas's scale are left out, and ancestors without a rectangle still
// count. For the button in Tree: group (0.8, 1.25) times panel (0.75, 0.5) gives about (0.6,
// 0.625).
Vec2 walkParentScale(const GameObject& obj) {
    Vec2 s(1, 1);
    for (const GameObject* p = obj.parent(); p && !p->getComponent<Canvas>(); p = p->parent())
        s *= Vec2(p->transform.localScale);
    return s;
}

// Blends the width and height ratios as logarithms, so a match of 0.5 gives their geometric mean.
// With a 1280 × 720 screen and a 640 × 400 reference the ratios are 2 and 1.8: a match of 0 gives
// 2, a match of 1 gives 1.8. Answers are compared bit by bit, so even a mathematically equal
// rewrite of this arithmetic can fail the tests through rounding.
float walkScaleFactor(const Canvas& c) {
    const float w = static_cast<float>(eng::Input::screenWidth());
    const float h = static_cast<float>(eng::Input::screenHeight());
    const float lw = std::log2(w / c.referenceResolution.x);
    const float lh = std::log2(h / c.referenceResolution.y);
    return std::pow(2.0f, lw + (lh - lw) * std::clamp(c.matchWidthOrHeight, 0.0f, 1.0f));
}

// Recurses upwards for the parent's rectangle and ends at a canvas, or at an object whose parent
// has no rectangle; both use the whole screen. An object without a Canvas must have a
// RectTransform, because the pointer is dereferenced unchecked.
Rect walkRect(const GameObject& obj) {
    const Rect screen{0, 0, static_cast<float>(eng::Input::screenWidth()),
                      static_cast<float>(eng::Input::screenHeight())};
    if (obj.getComponent<Canvas>()) return screen;
    const RectTransform& rt = *obj.getComponent<RectTransform>();
    const GameObject* p = obj.parent();
    // Only the direct parent is asked. Under a group without a rectangle the button is laid out
    // against the screen, not the panel, although the panel's scale still reaches it through
    // walkParentScale.
    const bool parentHasRect = p && p->getComponent<RectTransform>();
    const Rect pr = parentHasRect ? walkRect(*p) : screen;
    const Canvas* c = walkCanvas(obj);
    // This scale applies to sizeDelta and anchoredPosition only. The span between the anchors
    // comes from the parent's rectangle, which already carries the parent's own scale.
    const Vec2 scale = (c ? walkScaleFactor(*c) : 1.0f) * walkParentScale(obj);
    const eng::Vec3 own = obj.transform.localScale;
    const float ax0 = pr.x + pr.w * rt.anchorMin.x, ax1 = pr.x + pr.w * rt.anchorMax.x;
    const float ay0 = pr.y + pr.h * rt.anchorMin.y, ay1 = pr.y + pr.h * rt.anchorMax.y;
    const float w = (ax1 - ax0) + rt.sizeDelta.x * scale.x;
    const float h = (ay1 - ay0) + rt.sizeDelta.y * scale.y;
    const float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x * scale.x;
    const float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y * scale.y;
    // The object's own scale comes last and works around the pivot: the point (px, py) stays put
    // while the sides shrink or grow.
    const float sw = w * own.x, sh = h * own.y;
    return {px - sw * rt.pivot.x, py - sh * rt.pivot.y, sw, sh};
}

// Two canvases; under the first a panel holding a badge and a group without a rectangle,
// and a button in the group.
struct Tree {
    // Must stay the first member: members are initialised in declaration order and those below
    // create their objects in this engine's world. For the same reason each parent stands above
    // its children.
    eng::Engine engine;  // headless, 1280 × 720
    GameObject& canvasA = makeCanvas("CanvasA", {640, 400});
    GameObject& canvasB = makeCanvas("CanvasB", {1920, 1080});
    GameObject& panel = make("Panel", &canvasA);
    GameObject& group = engine.world().create("Group", &panel);
    GameObject& button = make("Button", &group);
    GameObject& badge = make("Badge", &panel);

    Tree() {
        auto& p = eng::rectOf(panel);
        p.sizeDelta = {400, 300};
        p.anchoredPosition = {30, -20};
        panel.transform.localScale = eng::Vec3(0.75f, 0.5f, 1);
        group.transform.localScale = eng::Vec3(0.8f, 1.25f, 1);
        auto& b = eng::rectOf(button);
        b.sizeDelta = {120, 40};
        b.anchoredPosition = {10, 15};
        b.pivot = {0.25f, 0.75f};
        auto& d = eng::rectOf(badge);
        d.setAnchor({0.2f, 0.9f});
        d.sizeDelta = {64, 32};
    }
    // The test pairs answers from before and after the change by index, so this order must not
    // vary between calls. The group is left out because it starts without the RectTransform that
    // kept() and walkRect() dereference.
    std::vector<GameObject*> elements() { return {&panel, &badge, &button}; }
    GameObject& makeCanvas(const std::string& name, Vec2 reference) {
        GameObject& o = make(name, nullptr);
        o.addComponent<Canvas>().referenceResolution = reference;
        return o;
    }
    GameObject& make(const std::string& name, GameObject* parent) {
        GameObject& o = engine.world().create(name, parent);
        // Called for its effect: it gives the object the RectTransform that the member rectOf
        // below expects to find.
        eng::rectOf(o);
        return o;
    }
    // Adds nothing, unlike eng::rectOf, so the object must already have a rectangle. Inside Tree
    // this member hides the free function, which is why the calls above spell out the namespace.
    RectTransform& rectOf(GameObject& o) { return *o.getComponent<RectTransform>(); }
};

struct Answer {
    Rect rect;
    float scaleInCanvas;
    const Canvas* canvas;
};

Answer kept(Tree& t, GameObject& element) {
    const RectTransform& rt = t.rectOf(element);
    return {rt.screenRect(), rt.scaleInCanvas(), rt.canvas()};
}

// The text scale is the vertical one: the parents' y scale times the element's own, without the
// canvas's factor.
Answer walked(GameObject& element) {
    return {walkRect(element), walkParentScale(element).y * element.transform.localScale.y,
            walkCanvas(element)};
}

// Compares representations, not values: 0 and -0 count as different, and there is no tolerance for
// rounding. Canvases are compared by identity.
bool sameBits(const Answer& a, const Answer& b) {
    return std::memcmp(&a.rect, &b.rect, sizeof(Rect)) == 0 &&
           std::memcmp(&a.scaleInCanvas, &b.scaleInCanvas, sizeof(float)) == 0 &&
           a.canvas == b.canvas;
}

struct ChangeCase {
    const char* name;
    std::function<void(Tree&)> change;
};
using case_names::caseName;
using case_names::PrintTo;

class KeptLayout : public ::testing::TestWithParam<ChangeCase> {};

std::string describe(const Answer& a) {
    std::ostringstream os;
    os << a.rect.x << "," << a.rect.y << " " << a.rect.w << "x" << a.rect.h << " scale "
       << a.scaleInCanvas << " canvas " << a.canvas;
    return os.str();
}

TEST_P(KeptLayout, AnswersAsAWalkFromScratchAfterTheChange) {
    Tree t;
    t.engine.step();
    std::vector<Answer> before;
    // Asking before the change matters: it gives the engine the chance to keep an answer, which
    // the change must then invalidate. Without this first read, a stale answer could not show up
    // below.
    for (GameObject* e : t.elements()) {
        before.push_back(kept(t, *e));
        ASSERT_TRUE(sameBits(before.back(), walked(*e))) << e->name << " before any change";
    }
    GetParam().change(t);
    t.engine.step();
    // Guards against an empty case: a change that altered no element would pass the comparison
    // with the walk without testing anything. One changed element is enough.
    bool moved = false;
    for (size_t i = 0; i < before.size(); ++i) {
        GameObject& e = *t.elements()[i];
        const Answer after = kept(t, e), fresh = walked(e);
        moved = moved || !sameBits(after, before[i]);
        EXPECT_TRUE(sameBits(after, fresh))
            << e.name << ": kept " << describe(after) << "; walked " << describe(fresh);
    }
    EXPECT_TRUE(moved) << "the change should move some element";
}

INSTANTIATE_TEST_SUITE_P(
    Layout, KeptLayout,
    ::testing::Values(
        ChangeCase{"ParentMoved", [](Tree& t) { t.rectOf(t.panel).anchoredPosition.x += 50; }},
        ChangeCase{"ParentScaled",
                   [](Tree& t) { t.panel.transform.localScale = eng::Vec3(0.3f, 0.2f, 1); }},
        ChangeCase{"ParentWithoutARectangleScaled",
                   [](Tree& t) { t.group.transform.localScale.y = 0.6f; }},
        ChangeCase{"OwnAnchorChanged",
                   [](Tree& t) {
                       t.rectOf(t.button).setAnchor({1, 0});
                   }},
        ChangeCase{"ParentAnchorStretched",
                   [](Tree& t) {
                       auto& p = t.rectOf(t.panel);
                       // The panel's parent covers the 1280 × 720 screen, so these anchors span x
                       // from 128 to 1152 and y from 144 to 504. The scaled sizeDelta is added to
                       // that span of 1024 × 360.
                       p.anchorMin = {0.1f, 0.2f};
                       p.anchorMax = {0.9f, 0.7f};
                   }},
        ChangeCase{"ReparentedToAnotherCanvas",
                   [](Tree& t) { t.button.setParent(&t.canvasB, false); }},
        ChangeCase{"ReparentedUnderTheRectangleAbove",
                   [](Tree& t) { t.button.setParent(&t.panel, false); }},
        ChangeCase{"CanvasReferenceChanged",
                   [](Tree& t) {
                       // The reference now equals the screen size, so both logarithms are 0 and
                       // the factor is 1 whatever the match.
                       t.canvasA.getComponent<Canvas>()->referenceResolution = {1280, 720};
                   }},
        ChangeCase{"CanvasMatchChanged",
                   [](Tree& t) { t.canvasA.getComponent<Canvas>()->matchWidthOrHeight = 1; }},
        ChangeCase{"ParentBecameACanvas",
                   [](Tree& t) {
                       // The button's nearest canvas is now its direct parent, so the scales of
                       // group and panel drop out of walkParentScale. Both screen ratios are 0.5,
                       // which makes the factor 0.5 for any match.
                       t.group.addComponent<Canvas>().referenceResolution = {2560, 1440};
                   }},
        ChangeCase{"ParentGainedARectangle",
                   [](Tree& t) {
                       // The button's reference rectangle switches from the whole screen to the
                       // group's.
                       eng::rectOf(t.group).sizeDelta = {50, 50};
                   }},
        ChangeCase{"ParentSwitchedOffMovedAndBackOn",
                   [](Tree& t) {
                       t.panel.setActive(false);
                       // A frame passes while the panel is off, and the move comes before it is
                       // switched on again, so a change made to an inactive parent must be noticed
                       // too.
                       t.engine.step();
                       t.rectOf(t.panel).anchoredPosition.y -= 40;
                       t.panel.setActive(true);
                   }}),
    case_names::ByCaseName{});

}  // namespace
