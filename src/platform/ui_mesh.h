#pragma once
// The vertices of an interface element's mesh, and the effects that reshape or recolour them.
// Whoever builds an element's mesh (the window's renderer, or headlessMesh without a window)
// runs the effects on the element's object once the vertices are laid out.
#include <vector>

#include "platform/object.h"

namespace eng {

struct UiVertex {
    Vec2 position;  // screen pixels, origin bottom-left
    Vec2 uv;
    Color color;
};
using UiMesh = std::vector<UiVertex>;

// A colour as a vertex holds it, each channel within 0 … 1 as 8-bit channels would be: an
// alpha faded in past 1 draws opaque instead of brightening what it covers.
Color vertexColor(const Color& c);

// A component that changes the mesh of the graphic on its object each time it is rebuilt.
class MeshEffect : public PassiveComponent {
  public:
    virtual void modifyMesh(UiMesh& mesh) const = 0;
};

// Runs every enabled mesh effect on `obj`, in the order they were added.
void applyMeshEffects(const GameObject& obj, UiMesh& mesh);
// True when `obj` carries an enabled mesh effect (most elements carry none).
bool hasMeshEffects(const GameObject& obj);

// The mesh a run without a window builds for the graphic on `obj`: an image or picture as its
// rectangle's quad, a label as one box per character of a fixed-pitch stand-in for the font,
// line under line from the top of its rectangle; then its mesh effects. Quads come as two
// triangles (bottom-left, bottom-right, top-right; bottom-left, top-right, top-left), as the
// window's renderer makes them. Empty for an object with no enabled graphic.
UiMesh headlessMesh(GameObject& obj);

}  // namespace eng
