#include "ui/gradient.h"

#include <algorithm>

namespace tr {

void Gradient::modifyMesh(eng::UiMesh& mesh) const {
    if (mesh.empty()) return;
    const auto [low, high] = std::minmax_element(
        mesh.begin(), mesh.end(),
        [](const eng::UiVertex& a, const eng::UiVertex& b) { return a.position.y < b.position.y; });
    const float bottom = low->position.y;
    const float height = high->position.y - bottom;
    for (eng::UiVertex& v : mesh) {
        // A flat mesh has no height to spread over: it takes the bottom colour.
        const float t = height > 0 ? (v.position.y - bottom) / height : 0;
        const float ownAlpha = v.color.a;
        v.color = eng::lerp(bottomColor, topColor, t).toColor();
        v.color.a *= ownAlpha;
    }
}

}  // namespace tr
