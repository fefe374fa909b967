#pragma once
// Base of every on-screen button: tests the touches (phones) or the mouse (elsewhere) against
// the button's screen rectangle once per frame, runs the press / hold / enter / exit / click
// state machine, gives the press feedback and reports each transition through its hooks.
// Subclasses hold no input code; they override hooks and switch input with `isEnabled`.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "ui/interface_state.h"

namespace tr {

class ButtonListener : public eng::Component {
  public:
    static constexpr float PRESSED_SCALE = 0.8f;
    static constexpr float PRESS_SECONDS = 0.7f;
    static constexpr float RELEASE_SECONDS = 0.5f;
    // A pressed button that moves further than this (a scrolling list) lets go.
    static constexpr float MOVED_AWAY_PIXELS = 2.0f;

    // ---- settings ----
    bool scaleOnHold = true;
    eng::TexturePtr heldTexture;
    // An alpha of exactly 0 means no tint at all.
    eng::Color heldColor{0.8f, 0.8f, 0.8f, 1};

    void Awake() final;
    void Start() final;
    void Update() final;

    bool selected() const { return isSelected == 1; }
    bool takesInput() const { return isEnabled; }
    // Clicks taken so far, from the pointer or the keys.
    int clicks() const { return clicks_; }
    // Where the pointer let go of the button last (screen pixels).
    eng::Vec2 releasedAt() const { return releasedAt_; }
    // A press from the keyboard or a gamepad: the same feedback and click as a tap.
    void activate();
    // Tells whether a point in screen pixels is inside the hit rectangle.
    bool contains(eng::Vec2 p) const;
    // The hit rectangle in screen pixels (origin bottom-left).
    eng::Rect hitRect() const;
    // Whether some pointer is pressing some button (shared by every button).
    static bool someoneSelected() { return isSomeoneSelected == 1; }
    // Ends any tween left on the button and puts it at its rest scale (its pressed scale while
    // held): a button whose spring-back was frozen by a pause is whole again after it.
    void settle();

  protected:
    // The canvas offset that spans a distance in screen pixels (the canvas scales offsets).
    float canvasUnits(float screenPixels) const;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnButtonEnter() {}
    virtual void OnButtonDown() {}
    virtual void OnButtonHold() {}
    virtual void OnButtonClicked() {}
    virtual void OnButtonUp() {}
    virtual void OnButtonExit() {}

    eng::Color normalColor = eng::Color::white();
    eng::Ref<eng::Image> imageComponent;
    bool isEnabled = true;
    eng::TexturePtr buttonEnter, buttonDown, buttonHold;
    eng::TexturePtr buttonClicked, buttonUp, buttonExit;
    eng::Ref<eng::RectTransform> rectTransform;
    eng::Ref<eng::Picture> rawImageComponent;
    int isSelected = 0;

  private:
    void measure();
    eng::Vec2 worldPosition() const;
    void show(const eng::TexturePtr& texture);
    void inputPass();
    void touchPass();
    void mousePass();
    void press(eng::Vec2 p);
    void enter(eng::Vec2 p);
    void release(eng::Vec2 p);
    void click();
    void updateSelection();
    void select();
    void exit();
    void springBack();
    bool tinted() const { return heldColor.a != 0; }

    eng::Vec2 releasedAt_{0};
    int clicks_ = 0;
    float ActualHeight = 0;
    float ActualWidth = 0;
    eng::Vec2 PositionBackUp{0};
    eng::Vec3 ActualScale{1, 1, 1};
    int isRecting = 0;
    int wasSelected = 0;
    int mouseStatus = 0;
    // The screen the hit rectangle was measured on; a resized window measures again.
    int measuredWidth_ = 0;
    int measuredHeight_ = 0;
    float measuredParentScale_ = 1;
    float parentScale() const;
    static inline int& isSomeoneSelected = InterfaceState::current.someoneSelected;
};

}  // namespace tr
