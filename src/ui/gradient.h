#pragma once
// A vertical colour gradient over the text or image on its object: each time the element's
// mesh is rebuilt, every vertex takes the colour between bottomColor (lowest) and topColor
// (highest) at its height. Scenes attach it to titles; switching it off (its enabled state)
// leaves the element's own colour.
#include "platform/math.h"
#include "platform/ui_mesh.h"

namespace tr {

class Gradient : public eng::MeshEffect {
  public:
    eng::Color32 topColor{255, 255, 255, 255};
    eng::Color32 bottomColor{0, 0, 0, 255};

    // The element's own alpha is kept (times the gradient's), so a fading title still fades.
    void modifyMesh(eng::UiMesh& mesh) const override;
};

}  // namespace tr
