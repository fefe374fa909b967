/*
 * Awake finds which of the three graphics the object has, and Update flips their enabled flags
 * whenever the game clock passes nextFrame. attach and detach start and end the blink from outside
 * through the component's own enabled flag, so one component serves repeated blinks.
 */
#include "ui/ui_blink.h"

#include "platform/time.h"

namespace tr {

namespace {

template <class C>
void flip(const eng::Ref<C>& c) {
    // Each flag is inverted by itself, so graphics that start in different states take turns
    // instead of blinking together.
    if (c) c->enabled = !c->enabled;
}

template <class C>
void switchOff(eng::GameObject& obj) {
    if (auto* c = obj.getComponent<C>()) c->enabled = false;
}

}  // namespace

void UIBlink::Awake() {
    rwImg = getComponent<eng::Picture>();
    img = getComponent<eng::Image>();
    txt = getComponent<eng::Label>();
}

void UIBlink::Start() {
    if (interval == 0) interval = DEFAULT_INTERVAL;
}

void UIBlink::Update() {
    if (eng::Time::time <= nextFrame) return;
    // The next flip is timed from now, so a long frame delays the blink and causes no burst of
    // flips to catch up.
    nextFrame = eng::Time::time + interval;
    toggle();
}

void UIBlink::toggle() {
    flip(rwImg);
    flip(img);
    flip(txt);
}

void UIBlink::attach(eng::GameObject& obj) {
    obj.setActive(true);
    if (auto* blink = obj.getComponent<UIBlink>()) {
        blink->enabled = true;
        return;
    }
    obj.addComponent<UIBlink>();
}

void UIBlink::detach(eng::GameObject& obj) {
    // A component stays on its object for life, so a removed blink lies dormant.
    if (auto* blink = obj.getComponent<UIBlink>()) blink->enabled = false;
    // The blink may end in its visible half, so the graphics are switched off outright.
    switchOff<eng::Picture>(obj);
    switchOff<eng::Image>(obj);
    switchOff<eng::Label>(obj);
}

bool UIBlink::isBlinking(const eng::GameObject& obj) {
    const auto* blink = obj.getComponent<UIBlink>();
    return blink && blink->enabled;
}

}  // namespace tr
