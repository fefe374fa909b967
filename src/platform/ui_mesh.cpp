/*
 * Builds the triangles of an element's graphic without a window and runs mesh effects on them.
 * headlessMesh takes the first enabled graphic in the order image, picture, label, lays out its
 * quads in screen pixels, and then lets the effects change them. Colours are clamped both when a
 * quad is made and after the effects.
 */
#include "platform/ui_mesh.h"

#include <sstream>
#include <string>

#include "platform/ui.h"

namespace eng {
namespace {

// Width of a stand-in character box as a share of the font size.
constexpr float STAND_IN_ADVANCE = 0.6f;

void addQuad(UiMesh& mesh, const Rect& r, const Color& colour) {
    const Color c = vertexColor(colour);
    const UiVertex a{{r.x, r.y}, {0, 0}, c}, b{{r.x + r.w, r.y}, {1, 0}, c},
        t{{r.x + r.w, r.y + r.h}, {1, 1}, c}, d{{r.x, r.y + r.h}, {0, 1}, c};
    mesh.insert(mesh.end(), {a, b, t, a, t, d});
}

// Boxes start at the rectangle's left edge whatever the alignment. At font size 28 and scale 1
// each is 16.8 wide, so the third character begins 33.6 in. Spaces and empty lines take up room
// but add no quad.
void addTextBoxes(UiMesh& mesh, const Label& label, const Rect& r, float scale) {
    const float size = static_cast<float>(label.fontSize) * scale;
    const float advance = size * STAND_IN_ADVANCE;
    std::istringstream lines(label.text);
    std::string line;
    float top = r.y + r.h;
    while (std::getline(lines, line)) {
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == ' ') continue;
            addQuad(mesh, {r.x + advance * static_cast<float>(i), top - size, advance, size},
                    label.color);
        }
        top -= size;
    }
}

}  // namespace

Color vertexColor(const Color& c) {
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)};
}

void applyMeshEffects(const GameObject& obj, UiMesh& mesh) {
    for (const auto& c : obj.components()) {
        // Each effect receives the mesh as the effects before it left it, so component order
        // matters.
        const auto* effect = detail::componentAs<const MeshEffect>(c.get());
        if (effect && effect->enabled) effect->modifyMesh(mesh);
    }
}

bool hasMeshEffects(const GameObject& obj) {
    for (const auto& c : obj.components())
        if (c->enabled && detail::componentAs<const MeshEffect>(c.get())) return true;
    return false;
}

UiMesh headlessMesh(GameObject& obj) {
    UiMesh mesh;
    const RectTransform& rt = rectOf(obj);
    const Rect r = rt.screenRect();
    const Canvas* canvas = rt.canvas();
    // The rectangle already includes these scales, but the font size does not, so text needs them
    // separately.
    const float scale = (canvas ? canvas->scaleFactor() : 1.0f) * rt.scaleInCanvas();
    if (const auto* img = obj.getComponent<Image>(); img && img->enabled)
        addQuad(mesh, r, img->color);
    else if (const auto* pic = obj.getComponent<Picture>(); pic && pic->enabled)
        addQuad(mesh, r, pic->color);
    else if (const auto* label = obj.getComponent<Label>(); label && label->enabled)
        addTextBoxes(mesh, *label, r, scale);
    applyMeshEffects(obj, mesh);
    // Effects may write any colour, so the channels are brought back into range here.
    for (UiVertex& v : mesh) v.color = vertexColor(v.color);
    return mesh;
}

}  // namespace eng
