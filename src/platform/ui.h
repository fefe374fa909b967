#pragma once
// The interface layer as data: canvases in screen pixels, rectangle transforms, labels,
// images with fill, pictures, text fields, 3D text and text outlines
// (mesh effects in ui_mesh.h).
#include <cstdint>
#include <string>

#include "platform/object.h"
#include "platform/resources.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // screen pixels, origin bottom-left
    bool contains(const Vec2& p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
};

// Root of an interface tree. Lays out its children for the screen with a reference size,
// scaled to match width or height.
class Canvas : public PassiveComponent {
  public:
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    int sortingOrder = 0;
    float scaleFactor() const;

  private:
    // The last answer with the screen size and settings it was worked out for: every element
    // asks for it each frame, and it takes two logarithms and a power.
    struct ScaleCache {
        int width = 0, height = 0;  // 0 until first worked out
        Vec2 reference{0};
        float match = 0;
        float value = 1;
    };
    mutable ScaleCache scale_;
};

// Position and size of an interface element relative to its parent's rectangle.
class RectTransform : public PassiveComponent {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    void setAnchor(const Vec2& a) { anchorMin = anchorMax = a; }
    // The element's rectangle in screen pixels (through every parent rectangle and the canvas).
    Rect screenRect() const;
    Canvas* canvas() const;
    // Product of the vertical scales of this element and its parents below the canvas: how
    // much bigger than its font size its text is drawn (0 while a pop-up is shrunk away).
    float scaleInCanvas() const;
    // The same per axis: a label folded shut along one axis keeps its size along the other.
    Vec2 scaleInCanvasXY() const;

  private:
    // What lies above the element, as found in one structure epoch of its world (no parent
    // or component can have changed since): the nearest canvas, the parent's rectangle and
    // how many parents below the canvas scale the element. Scales themselves are read afresh.
    struct Chain {
        std::uint64_t epoch = 0;  // 0 until first found
        Canvas* canvas = nullptr;
        bool ownCanvas = false;
        const RectTransform* parentRect = nullptr;
        int scaledParents = 0;
    };
    const Chain& chain() const;
    const Chain& findChain(std::uint64_t epoch) const;
    Vec2 parentScale() const;
    mutable Chain chain_;
};
// The rectangle transform of an object, added when missing.
RectTransform& rectOf(GameObject& obj);

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Label : public PassiveComponent {
  public:
    std::string text;
    int fontSize = 28;
    Color color = Color::white();
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
};

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public PassiveComponent {
  public:
    Color color = Color::white();
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    TexturePtr sprite;  // none draws a plain rectangle
    bool rounded = false;
};

// Keeps its object and everything under it off the screen while it is enabled: laid out, hit
// and stepped as usual, only not drawn (the race's controls while a replay plays).
class Unseen : public PassiveComponent {};

class Picture : public PassiveComponent {
  public:
    TexturePtr texture;
    Color color = Color::white();
};

class TextField : public Component {
  public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // 0 is unlimited
    bool focused = false;
    void Update() override;  // takes typed text while focused
};

// Text placed in the 3D world (dashboard read-outs).
class Text3D : public PassiveComponent {
  public:
    std::string text;
    int fontSize = 0;  // 0 uses the default
    // Letters are characterSize × fontSize world units high (fontSize 0 counting as 10).
    float characterSize = 0.01f;
    Color color = Color::white();
    TextAlign anchor = TextAlign::MiddleCenter;
    // Curved with the world like a mesh; text on a dashboard that opts out should too.
    bool bends = true;
};

class Outline : public PassiveComponent {
  public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
};

}  // namespace eng
