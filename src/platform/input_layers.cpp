#include "platform/input_layers.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace eng {
namespace {

// One object of the interface in draw order, with where its subtree ends in that order.
struct Node {
    const GameObject* obj = nullptr;
    const GameObject* layer = nullptr;
    size_t end = 0;
};

struct Routing {
    std::vector<Node> nodes;
    // Index of the topmost modal layer shown, or nodes.size() for none.
    size_t modal = 0;
    std::vector<std::pair<Vec2, const GameObject*>> owners;
    // The engine and frame it was worked out for: any other has objects it never saw.
    std::uint64_t engine = 0;
    int frame = -1;
};

Routing& routing() {
    static Routing r;
    return r;
}

// This frame's routing, or an empty one when none was worked out for it.
const Routing& current() {
    static const Routing none;
    const Routing& r = routing();
    const bool fresh =
        Engine::exists() && Engine::current().serial() == r.engine && Time::frameCount == r.frame;
    return fresh ? r : none;
}

// A modal layer shrunk away (a pop-up scaled to nothing as it closes) no longer shows.
bool isModal(const GameObject& obj) {
    const auto* l = obj.getComponent<InputLayer>();
    if (!l || !l->enabled || !l->modal) return false;
    const auto* rt = obj.getComponent<RectTransform>();
    if (!rt) return true;
    const Rect r = rt->screenRect();
    return r.w > 0 && r.h > 0;
}

bool startsLayer(const GameObject& obj) {
    if (const auto* c = obj.getComponent<Canvas>(); c && c->enabled) return true;
    const auto* l = obj.getComponent<InputLayer>();
    return l && l->enabled;
}

// Something a player sees there: a picture, a field, or an image that is not see-through.
bool drawnAt(const GameObject& obj, Vec2 p) {
    const auto* rt = obj.getComponent<RectTransform>();
    if (!rt) return false;
    const auto* img = obj.getComponent<Image>();
    const auto* pic = obj.getComponent<Picture>();
    const auto* field = obj.getComponent<TextField>();
    const bool surface = (img && img->enabled && (img->color.a > 0 || img->sprite)) ||
                         (pic && pic->enabled && pic->color.a > 0) || (field && field->enabled);
    if (!surface) return false;
    const Rect r = rt->screenRect();
    return r.w > 0 && r.h > 0 && r.contains(p);
}

void visit(Routing& r, const GameObject& obj, const GameObject* layer) {
    if (!obj.activeSelf() || obj.pendingDestroy()) return;
    const size_t at = r.nodes.size();
    const GameObject* own = startsLayer(obj) ? &obj : layer;
    r.nodes.push_back({&obj, own, 0});
    if (isModal(obj)) r.modal = at;
    for (int i = 0; i < obj.childCount(); ++i) visit(r, *obj.child(i), own);
    r.nodes[at].end = r.nodes.size();
}

// The canvases in the order they are drawn: by sorting order, ties in the world's order.
void findCanvases(const GameObject& obj, std::vector<std::pair<const GameObject*, int>>& out) {
    if (!obj.activeSelf() || obj.pendingDestroy()) return;
    if (const auto* c = obj.getComponent<Canvas>(); c && c->enabled) {
        out.emplace_back(&obj, c->sortingOrder);
        return;
    }
    for (int i = 0; i < obj.childCount(); ++i) findCanvases(*obj.child(i), out);
}

const GameObject* computeOwner(const Routing& r, Vec2 p) {
    const bool modal = r.modal < r.nodes.size();
    for (size_t i = r.nodes.size(); i-- > 0;) {
        if (!drawnAt(*r.nodes[i].obj, p)) continue;
        // Under a modal layer, what is hit belongs to it.
        if (modal && i < r.modal) return r.nodes[r.modal].obj;
        return r.nodes[i].layer;
    }
    return modal ? r.nodes[r.modal].obj : nullptr;
}

bool pointerActive(const InputState& s) {
    return s.pointerHeld || !s.touches.empty() || Input::getButtonUp("Fire1");
}

// Index of an object's node, or nodes.size() when it is drawn in no canvas.
size_t indexOf(const Routing& r, const GameObject& obj) {
    for (size_t i = 0; i < r.nodes.size(); ++i)
        if (r.nodes[i].obj == &obj) return i;
    return r.nodes.size();
}

}  // namespace

void InputLayers::route(World& world) {
    Routing& r = routing();
    r.nodes.clear();
    r.owners.clear();
    r.modal = 0;
    r.engine = Engine::current().serial();
    r.frame = Time::frameCount;
    std::vector<std::pair<const GameObject*, int>> canvases;
    for (const auto& root : world.roots()) findCanvases(*root, canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    size_t modal = SIZE_MAX;
    for (const auto& [canvas, order] : canvases) {
        r.modal = SIZE_MAX;
        visit(r, *canvas, canvas);
        if (r.modal != SIZE_MAX) modal = r.modal;
    }
    r.modal = modal == SIZE_MAX ? r.nodes.size() : modal;
    const InputState& s = Input::state();
    if (!pointerActive(s)) return;
    r.owners.emplace_back(s.mousePosition, computeOwner(r, s.mousePosition));
    for (const Touch& t : s.touches) r.owners.emplace_back(t.position, computeOwner(r, t.position));
}

const GameObject* InputLayers::layerOf(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (startsLayer(*o)) return o;
    return nullptr;
}

const GameObject* InputLayers::ownerAt(Vec2 p) {
    const Routing& r = current();
    for (const auto& [at, owner] : r.owners)
        if (at == p) return owner;
    return computeOwner(r, p);
}

bool InputLayers::pointerReaches(const GameObject& obj, Vec2 p) {
    const GameObject* owner = ownerAt(p);
    return !owner || layerOf(obj) == owner;
}

bool InputLayers::keysReach(const GameObject& obj) {
    const Routing& r = current();
    if (r.modal >= r.nodes.size()) return true;
    const GameObject* modal = r.nodes[r.modal].obj;
    for (const GameObject* o = &obj; o; o = o->parent())
        if (o == modal) return true;
    // Drawn after the modal layer's subtree: over it.
    const size_t at = indexOf(r, obj);
    return at < r.nodes.size() && at >= r.nodes[r.modal].end;
}

}  // namespace eng
