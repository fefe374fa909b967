#pragma once
// Builds flat-shaded low-poly meshes from simple solids (boxes, wedges, beams, cylinders,
// cones, spheres) with per-vertex colours. Faces are turned outward automatically. Painted
// parts take texture coordinates from a side projection into the paint area of a livery or
// outfit picture; plain parts point at the picture's white patch, so the vertex colour shows.
// A build with a tolerance makes a far stand-in of the same mesh, with fewer sides and details.
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace content {

// The white patch every paintable picture keeps (liveries, outfits, road grain, signs).
constexpr eng::Vec2 PLAIN_UV{0.5f, 0.9f};
// Painted parts map into v 0 … PAINT_V_MAX of the picture; above it the picture is white.
constexpr float PAINT_V_MAX = 0.75f;

struct Paint {
    eng::Vec4 color{1};
    bool painted = false;
};
constexpr Paint plain(float r, float g, float b) {
    return {{r, g, b, 1}, false};
}
constexpr Paint painted(float shade = 1) {
    return {{shade, shade, shade, 1}, true};
}

class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name) : name_(std::move(name)) {}

    // The box painted parts are projected from: sides map z to u and y to v, tops map z to u
    // and x to v (so a stripe along the middle of the sides also runs along the spine).
    void setPaintFrame(float zMin, float zMax, float yMin, float yMax, float xHalf);

    void triangle(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, const Paint& p, eng::Vec3 outward);
    void quad(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d, const Paint& p,
              eng::Vec3 outward);
    // A quad with its own texture coordinates (faces of boards and banners).
    void quadUv(const std::array<eng::Vec3, 4>& corners, const std::array<eng::Vec2, 4>& uvs,
                const eng::Vec4& color, eng::Vec3 outward);
    // Convex solid from eight corners: the bottom four, then the top four, in the same order
    // round the solid.
    void hexahedron(const std::array<eng::Vec3, 8>& c, const Paint& p);
    void box(eng::Vec3 centre, eng::Vec3 size, const Paint& p);
    // A box from `bottom` (centre of its base) tapering to `topSize` and shifted by `topShift`.
    void taperedBox(eng::Vec3 bottom, eng::Vec2 bottomSize, eng::Vec2 topSize, float height,
                    eng::Vec3 topShift, const Paint& p);
    // A square-section bar from p0 to p1.
    void beam(eng::Vec3 p0, eng::Vec3 p1, float width, float height, const Paint& p,
              eng::Vec3 upHint = {0, 1, 0});
    void cylinder(eng::Vec3 p0, eng::Vec3 p1, float radius, int sides, const Paint& side,
                  const Paint& caps);
    void cone(eng::Vec3 base, eng::Vec3 tip, float radius, int sides, const Paint& p);
    void sphere(eng::Vec3 centre, eng::Vec3 radii, int rings, int segments, const Paint& p);
    // Adds another builder's faces through a transform.
    void append(const MeshBuilder& other, const eng::Mat4& transform);

    // Things standing on the ground: faces at y = 0 or below that look straight down are left
    // out, the ground hiding them from every camera above it.
    void standOnGround() { onGround_ = true; }

    // Makes this build a far stand-in that may stray from the full mesh by up to `tolerance`
    // units: round parts take as few sides as that allows, and details no larger than it are
    // left out (0, the default, builds everything).
    void setTolerance(float tolerance) { tolerance_ = tolerance; }
    // Sides for a round part of this radius that has `sides` at full detail.
    int sidesFor(float radius, int sides);
    // Whether a detail this many units across belongs in this build.
    bool keeps(float detailSize);
    // The most this build strays from the full mesh, in units.
    float strayed() const { return strayed_; }

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    eng::MeshPtr build() const;

  private:
    eng::Vec2 paintUv(const eng::Vec3& p, const eng::Vec3& n) const;
    void face(const std::vector<eng::Vec3>& poly, const Paint& p, eng::Vec3 outward);
    std::uint32_t vertex(const eng::Vec3& p, const eng::Vec3& n, const eng::Vec2& uv,
                         const eng::Vec4& c);

    std::string name_;
    std::vector<eng::Vec3> positions_, normals_;
    std::vector<eng::Vec2> uvs_;
    std::vector<eng::Vec4> colors_;
    std::vector<std::uint32_t> indices_;
    float zMin_ = -1, zMax_ = 1, yMin_ = 0, yMax_ = 1, xHalf_ = 1;
    float tolerance_ = 0, strayed_ = 0;
    bool onGround_ = false;
};

// A mesh made by `make` with far stand-ins, one per tolerance (rising), each kept only when it
// is plainer than the one before; the mesh's `far` chain holds them. Without painting (a run
// that shows nothing) there are none.
eng::MeshPtr withStandIns(const std::string& name, const std::function<void(MeshBuilder&)>& make,
                          std::initializer_list<float> tolerances);
// The cache key of a mesh with stand-ins: one of its own while pictures are not painted, so a
// mesh made without stand-ins is never handed to a run that shows it.
std::string standInKey(const std::string& key);

}  // namespace content
