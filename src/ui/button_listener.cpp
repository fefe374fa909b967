/*
 * Turns pointer input into button hooks, one pass per frame. Update lets the subclass set its
 * gate, measures again if the layout changed, then reads touches or the mouse into isRecting (a
 * pointer holds this button now); updateSelection turns that into isSelected, which drives the
 * tween, tint and textures. On release OnButtonUp comes first, then a click if the pointer is
 * still inside. Buttons share isSomeoneSelected, so a pointer that went down on one may slide onto
 * another, while a press begun on empty ground selects none by itself.
 */
#include "ui/button_listener.h"

#include "platform/input.h"
#include "platform/input_layers.h"
#include "platform/tween.h"
#include "ui/button_trace.h"

namespace tr {

void ButtonListener::Awake() {
    OnAwake();
}

void ButtonListener::Start() {
    rawImageComponent = getComponent<eng::Picture>();
    imageComponent = getComponent<eng::Image>();
    // Start switches input on, so a subclass that wants it off must say so in OnStart or later; a
    // value set in OnAwake is lost.
    isEnabled = true;
    if (imageComponent) normalColor = imageComponent->color;
    if (rawImageComponent) normalColor = rawImageComponent->color;
    if (rawImageComponent && rawImageComponent->texture)
        buttonClicked = buttonUp = buttonExit = rawImageComponent->texture;
    if (heldTexture) buttonEnter = buttonDown = buttonHold = heldTexture;
    isSelected = 0;
    mouseStatus = 0;
    isSomeoneSelected = 0;
    rectTransform = &eng::rectOf(gameObject());
    // The rectangle and the rest scale must both be known before measure(), which uses them.
    ActualScale = transform().localScale;
    measure();
    OnStart();
}

// The hit size at the button's rest scale, in screen pixels.
void ButtonListener::measure() {
    measuredWidth_ = eng::Input::screenWidth();
    measuredHeight_ = eng::Input::screenHeight();
    measuredParentScale_ = parentScale();
    const eng::Rect r = rectTransform->screenRect();
    const eng::Vec3 now = transform().localScale;
    // Divides out the current scale so that a tween does not shrink the target: 80 pixels seen at
    // scale 0.8 with a rest scale of 1 give 100. A scale of 0 cannot be divided out, so the size
    // is taken as it is.
    ActualWidth = now.x != 0 ? r.w / now.x * ActualScale.x : r.w;
    ActualHeight = now.y != 0 ? r.h / now.y * ActualScale.y : r.h;
}

// How much the elements above the button scale it (pop-ups animate their scale).
float ButtonListener::parentScale() const {
    const float own = transform().localScale.y;
    return own != 0 ? rectTransform->scaleInCanvas() / own : 0;
}

eng::Vec2 ButtonListener::worldPosition() const {
    const eng::Rect r = rectTransform->screenRect();
    return {r.x + r.w * rectTransform->pivot.x, r.y + r.h * rectTransform->pivot.y};
}

eng::Rect ButtonListener::hitRect() const {
    if (!rectTransform) return {};
    const eng::Vec2 c = worldPosition();
    return {c.x - ActualWidth / 2, c.y - ActualHeight / 2, ActualWidth, ActualHeight};
}

bool ButtonListener::contains(eng::Vec2 p) const {
    if (!rectTransform) return false;
    const eng::Vec2 c = worldPosition();
    const float left = c.x - ActualWidth / 2, bottom = c.y - ActualHeight / 2;
    // The left and bottom edges count, the right and top do not, so buttons edge to edge never
    // share a point: centre 100 and width 40 take 80 up to, but not including, 120.
    return p.x >= left && p.x < left + ActualWidth && p.y >= bottom && p.y < bottom + ActualHeight;
}

void ButtonListener::show(const eng::TexturePtr& texture) {
    if (texture && rawImageComponent) rawImageComponent->texture = texture;
}

void ButtonListener::Update() {
    OnUpdate();
    if (!isEnabled || transform().localScale.x == 0 || !rectTransform) return;
    // The interface is laid out for the screen, so a resized window moves and resizes buttons;
    // a pop-up that grows or shrinks (or was shrunk away when the button started) does too.
    if (eng::Input::screenWidth() != measuredWidth_ ||
        eng::Input::screenHeight() != measuredHeight_ || parentScale() != measuredParentScale_)
        measure();
    // Cleared each frame: the input pass must claim the button again, or updateSelection lets it
    // go.
    isRecting = 0;
    inputPass();
    updateSelection();
    if (isSelected != 1) return;
    OnButtonHold();
    show(buttonHold);
    if (!tinted()) return;
    if (imageComponent) imageComponent->color = heldColor;
    if (rawImageComponent) rawImageComponent->color = heldColor;
}

void ButtonListener::inputPass() {
    if (eng::Input::isMobilePlatform())
        touchPass();
    else
        mousePass();
}

void ButtonListener::touchPass() {
    const auto& touches = eng::Input::touches();
    if (touches.empty()) {
        // Cleared only once no finger is left, so lifting one of two still lets the other slide
        // between buttons.
        isSomeoneSelected = 0;
        return;
    }
    for (const eng::Touch& t : touches) {
        const bool inside = contains(t.position);
        switch (t.phase) {
            case eng::TouchPhase::Began:
                if (inside) press(t.position);
                break;
            case eng::TouchPhase::Stationary:
                if (inside && isSomeoneSelected == 1) isRecting = 1;
                break;
            case eng::TouchPhase::Moved:
                if (inside && isSomeoneSelected == 1) enter(t.position);
                break;
            case eng::TouchPhase::Ended:
            case eng::TouchPhase::Canceled:
                // Runs wherever the finger lifts. It does not set isRecting, so a held button that
                // the finger left exits in this frame unless another finger holds it.
                release(t.position);
                break;
        }
    }
}

void ButtonListener::mousePass() {
    const eng::Vec2 p = eng::Input::mousePosition();
    // A held button stays claimed until the pointer is found outside it below.
    if (isSelected == 1) isRecting = 1;
    if (eng::Input::getButtonDown("Fire1")) {
        mouseStatus = 1;
        if (contains(p)) press(p);
    }
    if (eng::Input::getButtonUp("Fire1")) {
        mouseStatus = 0;
        release(p);
        isSomeoneSelected = 0;
        // The only pointer is up, so nothing presses any more: a button it slid off in this
        // very frame exits instead of staying pressed with nothing left to release it.
        isRecting = 0;
    }
    if (mouseStatus != 1 || isSomeoneSelected != 1) return;
    const bool inside = contains(p);
    if (inside && isRecting == 0) enter(p);
    if (!inside && isRecting == 1) isRecting = 0;
}

// A press or a slide onto the button counts only where its layer takes the pointer, so a
// pop-up's buttons and what lies under them never both answer one press.
void ButtonListener::press(eng::Vec2 p) {
    if (!eng::InputLayers::pointerReaches(gameObject(), p)) return;
    isRecting = 1;
    isSomeoneSelected = 1;
    ButtonTrace::pressed(*this);
    OnButtonDown();
    show(buttonDown);
}

void ButtonListener::enter(eng::Vec2 p) {
    if (!eng::InputLayers::pointerReaches(gameObject(), p)) return;
    isRecting = 1;
    OnButtonEnter();
    show(buttonEnter);
}

void ButtonListener::release(eng::Vec2 p) {
    // Stored first, so the hooks called from here can read releasedAt().
    releasedAt_ = p;
    // wasSelected outlives a slide off the button, so OnButtonUp comes even when the pointer lifts
    // elsewhere.
    if (wasSelected == 1) {
        OnButtonUp();
        wasSelected = 0;
        show(buttonUp);
    }
    if (!contains(p) || isSelected != 1) return;
    click();
}

void ButtonListener::click() {
    ++clicks_;
    ButtonTrace::clicked(*this);
    // Cleared before the hook runs, so updateSelection finds no held button and reports no exit
    // after the click.
    isSelected = 0;
    springBack();
    OnButtonClicked();
    if (imageComponent) imageComponent->color = normalColor;
    if (rawImageComponent && tinted()) rawImageComponent->color = normalColor;
    show(buttonClicked);
}

// Skips select(), so there is no hold phase or held tint. It does not test whether the button
// shows; MenuFocus checks that before it calls.
void ButtonListener::activate() {
    if (!isEnabled || !rectTransform) return;
    OnButtonDown();
    OnButtonUp();
    wasSelected = 0;
    click();
}

void ButtonListener::updateSelection() {
    // wasSelected stays 1 after the button lets go, so one that scrolled 3 pixels cannot be picked
    // again during the same press unless it comes back within MOVED_AWAY_PIXELS.
    const bool movedAway =
        wasSelected == 1 && glm::distance(PositionBackUp, worldPosition()) > MOVED_AWAY_PIXELS;
    if (movedAway)
        isRecting = 0;
    else if (isRecting == 1 && isSelected == 0)
        select();
    if (isRecting == 0 && isSelected == 1) exit();
}

void ButtonListener::select() {
    isSelected = 1;
    wasSelected = 1;
    PositionBackUp = worldPosition();
    if (!scaleOnHold) return;
    // The spring-back of an earlier press may still run, and two tweens would fight over the
    // scale.
    eng::Tweens::stop(gameObject());
    eng::Tweens::scale(gameObject(), ActualScale * PRESSED_SCALE, PRESS_SECONDS)
        .setEase(eng::Ease::OutElastic);
}

void ButtonListener::exit() {
    isSelected = 0;
    springBack();
    OnButtonExit();
    if (tinted()) {
        if (imageComponent) imageComponent->color = normalColor;
        if (rawImageComponent) rawImageComponent->color = normalColor;
    }
    show(buttonExit);
}

void ButtonListener::settle() {
    if (!scaleOnHold || !rectTransform) return;
    eng::Tweens::stop(gameObject());
    transform().localScale = isSelected == 1 ? ActualScale * PRESSED_SCALE : ActualScale;
}

// With a canvas scale of 1.5, 30 screen pixels are 20 units. A missing canvas or a scale of 0 or
// less counts as 1.
float ButtonListener::canvasUnits(float screenPixels) const {
    const eng::Canvas* canvas = eng::rectOf(gameObject()).canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return screenPixels / (scale > 0 ? scale : 1.0f);
}

void ButtonListener::springBack() {
    if (!scaleOnHold) return;
    eng::Tweens::stop(gameObject());
    eng::Tweens::scale(gameObject(), ActualScale, RELEASE_SECONDS).setEase(eng::Ease::OutElastic);
}

}  // namespace tr
