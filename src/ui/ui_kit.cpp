/*
 * Builds interface objects from a few shared steps. An element, a label, an image and a fill all
 * start in uiElement, which creates the child and sets its rectangle; the others then add their
 * component or change the anchors. A canvas is created without a parent, to serve as the root the
 * rest hang from.
 */
#include "ui/ui_kit.h"

#include "platform/object.h"

namespace tr::kit {

eng::GameObject& uiElement(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                           eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject& obj = eng::createObject(name, &parent);
    auto& rt = eng::rectOf(obj);
    rt.setAnchor(anchor);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return obj;
}

eng::GameObject& uiFill(eng::GameObject& parent, const std::string& name) {
    eng::GameObject& obj = uiElement(parent, name, MIDDLE, eng::Vec2(0), LAYOUT_SCREEN);
    auto& rt = eng::rectOf(obj);
    // With the anchors on the parent's opposite corners, the size is counted relative to the
    // parent, so zero means exactly as large. The layout size passed above is only a starting
    // value.
    rt.anchorMin = eng::Vec2(0);
    rt.anchorMax = eng::Vec2(1);
    rt.sizeDelta = eng::Vec2(0);
    return obj;
}

eng::Label& uiLabel(eng::GameObject& parent, const std::string& name, const std::string& text,
                    int fontSize, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject& obj = uiElement(parent, name, anchor, position, size);
    auto& l = obj.addComponent<eng::Label>();
    l.text = text;
    l.fontSize = fontSize;
    l.bold = true;
    auto& o = obj.addComponent<eng::Outline>();
    o.effectColor = eng::Color(0, 0, 0, 0.6f);
    // The component is returned, not its object; callers that need the object go through
    // gameObject().
    return l;
}

eng::Image& uiImage(eng::GameObject& parent, const std::string& name, eng::Color color,
                    eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size, eng::TexturePtr sprite) {
    eng::GameObject& obj = uiElement(parent, name, anchor, position, size);
    auto& img = obj.addComponent<eng::Image>();
    img.color = color;
    // The sprite arrives by value and is moved on; left at its default it is null, and only the
    // colour is set.
    img.sprite = std::move(sprite);
    return img;
}

eng::GameObject& canvas(const std::string& name, int order) {
    eng::GameObject& obj = eng::createObject(name);
    auto& c = obj.addComponent<eng::Canvas>();
    c.sortingOrder = order;
    eng::rectOf(obj);
    return obj;
}

}  // namespace tr::kit
