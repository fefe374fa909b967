#include "ui/menu_focus.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/input_layers.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace tr {
namespace {

eng::Vec2 centreOf(const ButtonListener& b) {
    const eng::Rect r = eng::rectOf(b.gameObject()).screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// One side of the ring: a bar stretched along an edge of the ring's rectangle.
void ringBar(eng::GameObject& ring, const char* name, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
             eng::Vec2 size) {
    eng::GameObject& bar = eng::createObject(name, &ring);
    auto& rt = eng::rectOf(bar);
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    // Putting the pivot midway between the anchors keeps the bar inside the ring's edge: the top
    // bar gets (0.5, 1) and hangs down from it. The zero in its size means no extra length beyond
    // the stretched edge.
    rt.pivot = {(anchorMin.x + anchorMax.x) / 2, (anchorMin.y + anchorMax.y) / 2};
    rt.sizeDelta = size;
    bar.addComponent<eng::Image>().color = MenuFocus::RING_COLOR;
}

bool textBeingTyped(const eng::GameObject& layer) {
    for (const eng::TextField* f : layer.getComponentsInChildren<eng::TextField>())
        if (f->focused) return true;
    return false;
}

}  // namespace

void MenuFocus::Awake() {
    layers_.push_back(this);
}

void MenuFocus::OnDestroy() {
    std::erase(layers_, this);
    if (top_ == this) top_ = nullptr;
    if (ring_) eng::destroy(ring_);
}

void MenuFocus::add(ButtonListener& button) {
    buttons_.emplace_back(button);
}

void MenuFocus::clear() {
    buttons_.clear();
    focused_.reset();
    hideRing();
}

void MenuFocus::focus(ButtonListener& button) {
    focused_.reset(&button);
    placeRing();
}

ButtonListener* MenuFocus::focused() const {
    return focused_.get();
}

bool MenuFocus::answering() const {
    return top_ == this;
}

// Once a frame: which layers are showing, and which of them showed last.
void MenuFocus::refreshLayers() {
    // A new engine counts its frames from the start again.
    const std::uint64_t engine = eng::Engine::current().serial();
    if (refreshedFrame_ == eng::Time::frameCount && refreshedEngine_ == engine) return;
    refreshedFrame_ = eng::Time::frameCount;
    refreshedEngine_ = engine;
    MenuFocus* top = nullptr;
    for (MenuFocus* layer : layers_) {
        layer->keepModalLayer();
        const bool active = layer->isActiveAndEnabled();
        if (active && !layer->wasActive_) {
            layer->shownOrder_ = ++nextOrder_;
            layer->autopilotDone_ = false;
        }
        layer->wasActive_ = active;
        if (active && (!top || layer->shownOrder_ > top->shownOrder_)) top = layer;
    }
    if (top != top_) {
        if (top_) top_->hideRing();
        if (top) top->answeringSinceFrame_ = eng::Time::frameCount;
    }
    top_ = top;
}

// A modal layer is one for the pointer too: its object takes every press while it shows.
void MenuFocus::keepModalLayer() {
    if (!modal || modalLayer_) return;
    auto* layer = gameObject().getComponent<eng::InputLayer>();
    if (!layer) layer = &gameObject().addComponent<eng::InputLayer>();
    layer->modal = true;
    modalLayer_ = layer;
}

bool MenuFocus::usable(const ButtonListener& b) const {
    // The scale test matches ButtonListener::Update, which ignores input on a button shrunk to
    // zero.
    return b.isActiveAndEnabled() && b.gameObject().activeInHierarchy() && b.takesInput() &&
           b.transform().localScale.x != 0;
}

void MenuFocus::Update() {
    refreshLayers();
    if (!answering()) return;
    // Both steps come before the keys, so walking and moving start from a button that is current
    // and usable.
    followPointer();
    keepFocusUsable();
    // The key that opened this layer must not also press one of its buttons.
    if (answeringSinceFrame_ == eng::Time::frameCount) return;
    if (autopilot) pressForAutopilot();
    // The walk through the layer for a typed field is paid only when a key it guards is down.
    const bool guardedKeyDown =
        eng::Input::getButtonDown("MenuLeft") || eng::Input::getButtonDown("MenuRight") ||
        eng::Input::getButtonDown("MenuUp") || eng::Input::getButtonDown("MenuDown") ||
        eng::Input::getButtonDown("Submit") || eng::Input::getKeyDown(eng::Key::Return);
    // While a text field has the focus, the direction keys and Submit are left to it. Next,
    // previous and back keep working.
    const bool typing = guardedKeyDown && textBeingTyped(gameObject());
    if (eng::Input::getButtonDown("MenuNext")) walk(1);
    if (eng::Input::getButtonDown("MenuPrevious")) walk(-1);
    if (!typing) {
        if (eng::Input::getButtonDown("MenuLeft")) move({-1, 0});
        if (eng::Input::getButtonDown("MenuRight")) move({1, 0});
        if (eng::Input::getButtonDown("MenuUp")) move({0, 1});
        if (eng::Input::getButtonDown("MenuDown")) move({0, -1});
    }
    const bool submit =
        typing ? eng::Input::getKeyDown(eng::Key::Return) : eng::Input::getButtonDown("Submit");
    if (submit) press();
    if (eng::Input::getButtonDown("Cancel") && onBack) onBack();
}

// A button pressed with the mouse or a finger takes the focus, so the keys go on from there.
void MenuFocus::followPointer() {
    // The last test skips a button that already has the focus, which would otherwise be focused
    // again each frame it is held.
    for (const auto& b : buttons_)
        if (b && b->selected() && b.get() != focused_.get()) focus(*b);
}

// The focus leaves a button that hid or switched off, for the first usable one.
void MenuFocus::keepFocusUsable() {
    if (focused_ && usable(*focused_)) {
        // Repeated every frame, so a ring hidden while another layer answered returns when this
        // one answers again.
        placeRing();
        return;
    }
    focused_.reset();
    for (const auto& b : buttons_) {
        if (b && usable(*b)) {
            focus(*b);
            return;
        }
    }
    hideRing();
}

void MenuFocus::walk(int step) {
    const int n = static_cast<int>(buttons_.size());
    if (n == 0) return;
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (buttons_[i].get() == focused_.get()) at = i;
    // Tries each place once, skipping unusable buttons, and comes back to the starting one last,
    // so the loop ends even when nothing is usable.
    for (int tried = 1; tried <= n; ++tried) {
        // The added n keeps the index from going negative: with 3 buttons, stepping back from 0
        // gives (-1 % 3 + 3) % 3 = 2, the last one.
        const auto& b = buttons_[((at + step * tried) % n + n) % n];
        if (b && usable(*b)) {
            focus(*b);
            return;
        }
    }
}

// The nearest usable button in the direction, favouring those straight ahead.
void MenuFocus::move(eng::Vec2 direction) {
    if (!focused_) return;
    const eng::Vec2 from = centreOf(*focused_);
    ButtonListener* best = nullptr;
    float bestScore = 0;
    for (const auto& b : buttons_) {
        if (!b || b.get() == focused_.get() || !usable(*b)) continue;
        const eng::Vec2 d = centreOf(*b) - from;
        // Splits the offset into distance along the direction and distance across it. Moving
        // right, a button 100 pixels right and 20 up has 100 ahead and 20 sideways. Those level
        // with the focus or behind it are dropped by the next test.
        const float ahead = glm::dot(d, direction);
        if (ahead <= 0) continue;
        const float sideways = std::fabs(d.x * direction.y - d.y * direction.x);
        const float score = ahead + SIDEWAYS_WEIGHT * sideways;
        // The lowest score wins; on a tie the button added earlier stays.
        if (!best || score < bestScore) best = b.get(), bestScore = score;
    }
    if (best) focus(*best);
}

void MenuFocus::press() {
    // Checked again here because activate tests only the enabled flag and the rectangle, so it
    // would also press a hidden or zero-scaled button.
    if (focused_ && usable(*focused_)) focused_->activate();
}

void MenuFocus::pressForAutopilot() {
    // Presses once per showing: refreshLayers clears autopilotDone_ when the layer becomes active
    // again.
    if (autopilotDone_ || !autopilotChoice || !usable(*autopilotChoice)) return;
    // A layer that began answering in frame 100 is pressed in frame 100 + AUTOPILOT_FRAMES at the
    // earliest, or later if the chosen button isn't usable yet.
    if (eng::Time::frameCount - answeringSinceFrame_ < AUTOPILOT_FRAMES) return;
    // Set before activate, because the click runs code that may show or hide layers.
    autopilotDone_ = true;
    eng::Log::write("Autopilot presses \"" + autopilotChoice->gameObject().name + "\"");
    focus(*autopilotChoice);
    autopilotChoice->activate();
}

eng::GameObject& MenuFocus::ringFor(ButtonListener& button) {
    // Built on first use, then moved from button to button instead of being rebuilt.
    if (!ring_) {
        eng::GameObject& ring = eng::createObject("FocusRing", &button.gameObject());
        const float t = RING_THICKNESS;
        ringBar(ring, "Top", {0, 1}, {1, 1}, {0, t});
        ringBar(ring, "Bottom", {0, 0}, {1, 0}, {0, t});
        ringBar(ring, "Left", {0, 0}, {0, 1}, {t, 0});
        ringBar(ring, "Right", {1, 0}, {1, 1}, {t, 0});
        ring_.reset(&ring);
    }
    if (ring_->parent() != &button.gameObject()) ring_->setParent(&button.gameObject(), false);
    return *ring_;
}

void MenuFocus::placeRing() {
    // Phones and tablets have no keyboard focus to show.
    if (!focused_ || eng::Input::isMobilePlatform() || !answering()) {
        hideRing();
        return;
    }
    eng::GameObject& ring = ringFor(*focused_);
    auto& rt = eng::rectOf(ring);
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    // With the anchors stretched over the button, this is extra size: a 200 by 60 button with
    // margin m gets a ring of 200 + 2m by 60 + 2m.
    rt.sizeDelta = {2 * RING_MARGIN, 2 * RING_MARGIN};
    // Resets the ring's own scale, so it follows the button's press animation through its parent
    // alone.
    ring.transform.localScale = eng::Vec3(1);
    if (!ring.activeSelf()) ring.setActive(true);
}

void MenuFocus::hideRing() {
    if (ring_ && ring_->activeSelf()) ring_->setActive(false);
}

}  // namespace tr
