/*
 * Collects flat-shaded geometry into parallel vertex arrays and copies it into an engine mesh.
 * Solid shapes are broken into polygons that pass through face, which settles winding and drops
 * degenerate polygons and, on the ground, undersides. A tolerance lets round shapes use fewer
 * sides and lets keeps reject small details, while strayed_ records the largest deviation this
 * caused. withStandIns runs one recipe at several tolerances and chains the cheaper results behind
 * the full mesh, with strayed_ as their error. The paint frame and tolerance must be set before
 * shapes are added.
 */
#include "content/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "content/library.h"

namespace content {
namespace {

constexpr float TAU = 6.2831853f;
// A face counts as lying on the ground, looking down, within these.
constexpr float GROUND_FACING = 0.999f;
constexpr float GROUND_SLACK = 1e-4f;
// Round parts keep at least this many sides in a stand-in.
constexpr int MIN_ROUND_SIDES = 4;
// A stand-in is kept only when it has at most this share of the vertices of the one before.
constexpr float STAND_IN_SHARE = 0.85f;

// How far a regular polygon of `sides` falls inside the circle round it.
float polygonGap(float radius, int sides) {
    // The middle of a side lies at radius times cos(pi / sides): a square in a circle of radius 1
    // falls 0.293 short.
    return radius * (1 - std::cos(TAU * 0.5f / static_cast<float>(sides)));
}

eng::Vec3 anyPerpendicular(const eng::Vec3& d) {
    const eng::Vec3 a = std::fabs(d.y) < 0.9f ? eng::Vec3(0, 1, 0) : eng::Vec3(1, 0, 0);
    return glm::normalize(glm::cross(d, a));
}

}  // namespace

void MeshBuilder::setPaintFrame(float zMin, float zMax, float yMin, float yMax, float xHalf) {
    zMin_ = zMin;
    zMax_ = zMax;
    yMin_ = yMin;
    yMax_ = yMax;
    xHalf_ = xHalf;
}

eng::Vec2 MeshBuilder::paintUv(const eng::Vec3& p, const eng::Vec3& n) const {
    // u follows z through the frame, short of both texture edges: with z from -1 to 1, z = 0.5
    // gives u = 0.75. The minimum divisor guards a frame of no depth.
    const float u = std::clamp((p.z - zMin_) / std::max(zMax_ - zMin_, 1e-4f), 0.02f, 0.98f);
    float v;
    // Faces looking mostly up or down have little height to spread over, so they take v from x
    // instead.
    if (std::fabs(n.y) > 0.75f)
        v = 0.5f + 0.5f * std::clamp(p.x / std::max(xHalf_, 1e-4f), -1.0f, 1.0f);
    else
        v = std::clamp((p.y - yMin_) / std::max(yMax_ - yMin_, 1e-4f), 0.0f, 1.0f);
    return {u, std::clamp(v * PAINT_V_MAX, 0.02f, PAINT_V_MAX - 0.02f)};
}

// The corners must go in order round a flat, convex outline, since the normal comes from the first
// few and the triangles fan out from the first. outward only picks the side to face; its length
// does not matter.
void MeshBuilder::face(const std::vector<eng::Vec3>& poly, const Paint& p, eng::Vec3 outward) {
    if (poly.size() < 3) return;
    eng::Vec3 n = glm::cross(poly[1] - poly[0], poly[2] - poly[0]);
    // When the first three corners are in line or coincide, the fourth may still give a normal.
    if (glm::length(n) < 1e-9f && poly.size() > 3)
        n = glm::cross(poly[2] - poly[0], poly[3] - poly[0]);
    if (glm::length(n) < 1e-9f) return;
    n = glm::normalize(n);
    std::vector<eng::Vec3> pts = poly;
    if (glm::dot(n, outward) < 0) {
        std::reverse(pts.begin(), pts.end());
        n = -n;
    }
    // An underside at ground level cannot be seen from above, so a mesh marked as standing on the
    // ground saves its vertices.
    if (onGround_ && n.y < -GROUND_FACING &&
        std::all_of(pts.begin(), pts.end(), [](const eng::Vec3& v) { return v.y <= GROUND_SLACK; }))
        return;
    // One vertex per corner with the face's flat normal, fanned into triangles.
    const auto first = static_cast<std::uint32_t>(positions_.size());
    for (const auto& v : pts) vertex(v, n, p.painted ? paintUv(v, n) : PLAIN_UV, p.color);
    for (std::uint32_t i = 1; i + 1 < pts.size(); ++i)
        indices_.insert(indices_.end(), {first, first + i, first + i + 1});
}

std::uint32_t MeshBuilder::vertex(const eng::Vec3& p, const eng::Vec3& n, const eng::Vec2& uv,
                                  const eng::Vec4& c) {
    positions_.push_back(p);
    normals_.push_back(n);
    uvs_.push_back(uv);
    colors_.push_back(c);
    return static_cast<std::uint32_t>(positions_.size() - 1);
}

void MeshBuilder::triangle(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, const Paint& p,
                           eng::Vec3 outward) {
    face({a, b, c}, p, outward);
}

void MeshBuilder::quad(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d, const Paint& p,
                       eng::Vec3 outward) {
    face({a, b, c, d}, p, outward);
}

// Bypasses face, so no degenerate or ground test is made: the first three corners must span a real
// triangle or the normal is undefined.
void MeshBuilder::quadUv(const std::array<eng::Vec3, 4>& c, const std::array<eng::Vec2, 4>& uv,
                         const eng::Vec4& color, eng::Vec3 outward) {
    eng::Vec3 n = glm::normalize(glm::cross(c[1] - c[0], c[2] - c[0]));
    std::array<int, 4> order{0, 1, 2, 3};
    if (glm::dot(n, outward) < 0) {
        // Reversing the order instead of the corners keeps each uv with its own corner.
        order = {3, 2, 1, 0};
        n = -n;
    }
    const auto first = static_cast<std::uint32_t>(positions_.size());
    for (int i : order) vertex(c[static_cast<size_t>(i)], n, uv[static_cast<size_t>(i)], color);
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Corners 0 to 3 go round one end and 4 to 7 round the other, with i + 4 joined to i. Each side is
// turned away from the average of all eight, so the solid must be convex.
void MeshBuilder::hexahedron(const std::array<eng::Vec3, 8>& c, const Paint& p) {
    eng::Vec3 centre(0);
    for (const auto& v : c) centre += v;
    centre /= 8.0f;
    auto side = [&](int a, int b, int cc, int d) {
        const auto& A = c[static_cast<size_t>(a)];
        const auto& B = c[static_cast<size_t>(b)];
        const auto& C = c[static_cast<size_t>(cc)];
        const auto& D = c[static_cast<size_t>(d)];
        face({A, B, C, D}, p, (A + B + C + D) * 0.25f - centre);
    };
    side(0, 1, 2, 3);  // bottom
    side(4, 5, 6, 7);  // top
    side(0, 1, 5, 4);
    side(1, 2, 6, 5);
    side(2, 3, 7, 6);
    side(3, 0, 4, 7);
}

void MeshBuilder::box(eng::Vec3 centre, eng::Vec3 size, const Paint& p) {
    const eng::Vec3 h = size * 0.5f;
    const eng::Vec3 c = centre;
    hexahedron({c + eng::Vec3(-h.x, -h.y, -h.z), c + eng::Vec3(h.x, -h.y, -h.z),
                c + eng::Vec3(h.x, -h.y, h.z), c + eng::Vec3(-h.x, -h.y, h.z),
                c + eng::Vec3(-h.x, h.y, -h.z), c + eng::Vec3(h.x, h.y, -h.z),
                c + eng::Vec3(h.x, h.y, h.z), c + eng::Vec3(-h.x, h.y, h.z)},
               p);
}

// bs and ts hold x and z extents; shift moves the top after raising it, so the box can lean. A
// zero top extent gives a ridge or point, and the collapsed top face is dropped.
void MeshBuilder::taperedBox(eng::Vec3 b, eng::Vec2 bs, eng::Vec2 ts, float height, eng::Vec3 shift,
                             const Paint& p) {
    const eng::Vec3 t = b + eng::Vec3(0, height, 0) + shift;
    const eng::Vec2 hb = bs * 0.5f, ht = ts * 0.5f;
    hexahedron({b + eng::Vec3(-hb.x, 0, -hb.y), b + eng::Vec3(hb.x, 0, -hb.y),
                b + eng::Vec3(hb.x, 0, hb.y), b + eng::Vec3(-hb.x, 0, hb.y),
                t + eng::Vec3(-ht.x, 0, -ht.y), t + eng::Vec3(ht.x, 0, -ht.y),
                t + eng::Vec3(ht.x, 0, ht.y), t + eng::Vec3(-ht.x, 0, ht.y)},
               p);
}

void MeshBuilder::beam(eng::Vec3 p0, eng::Vec3 p1, float width, float height, const Paint& p,
                       eng::Vec3 upHint) {
    const eng::Vec3 d = p1 - p0;
    if (glm::length(d) < 1e-6f) return;
    const eng::Vec3 dir = glm::normalize(d);
    eng::Vec3 side = glm::cross(upHint, dir);
    // An upHint parallel to the beam gives no sideways direction, so any perpendicular serves.
    if (glm::length(side) < 1e-5f) side = anyPerpendicular(dir);
    side = glm::normalize(side) * (width * 0.5f);
    const eng::Vec3 up = glm::normalize(glm::cross(dir, side)) * (height * 0.5f);
    hexahedron({p0 - side - up, p0 + side - up, p1 + side - up, p1 - side - up, p0 - side + up,
                p0 + side + up, p1 + side + up, p1 - side + up},
               p);
}

int MeshBuilder::sidesFor(float radius, int sides) {
    // Picks the fewest sides whose gap is within tolerance. For radius 1, tolerance 0.1 and 12
    // sides asked, 6 leave 0.134 and 7 leave 0.099, so 7 is returned and strayed_ becomes at least
    // 0.099. Without a tolerance, or at four sides or fewer, the request stands.
    if (tolerance_ <= 0 || sides <= MIN_ROUND_SIDES) return sides;
    int n = MIN_ROUND_SIDES;
    while (n < sides && polygonGap(std::fabs(radius), n) > tolerance_) ++n;
    if (n < sides) strayed_ = std::max(strayed_, polygonGap(std::fabs(radius), n));
    return n;
}

// Asked before a small detail is added: false tells the caller to leave it out, and its size then
// counts as error.
bool MeshBuilder::keeps(float detailSize) {
    if (detailSize > tolerance_) return true;
    strayed_ = std::max(strayed_, detailSize);
    return false;
}

void MeshBuilder::cylinder(eng::Vec3 p0, eng::Vec3 p1, float radius, int sides, const Paint& side,
                           const Paint& caps) {
    const eng::Vec3 axis = p1 - p0;
    if (glm::length(axis) < 1e-6f || sides < 3) return;
    sides = sidesFor(radius, sides);
    const eng::Vec3 dir = glm::normalize(axis);
    const eng::Vec3 u = anyPerpendicular(dir), v = glm::cross(dir, u);
    std::vector<eng::Vec3> ring0, ring1;
    for (int i = 0; i < sides; ++i) {
        // The half step turns flat sides, not corners, towards u and v when there are four:
        // corners fall at 45, 135, 225 and 315 degrees.
        const float a = TAU * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        const eng::Vec3 off = (u * std::cos(a) + v * std::sin(a)) * radius;
        ring0.push_back(p0 + off);
        ring1.push_back(p1 + off);
    }
    const eng::Vec3 mid = (p0 + p1) * 0.5f;
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        const eng::Vec3 fc = (ring0[static_cast<size_t>(i)] + ring0[static_cast<size_t>(j)] +
                              ring1[static_cast<size_t>(i)] + ring1[static_cast<size_t>(j)]) *
                             0.25f;
        face({ring0[static_cast<size_t>(i)], ring0[static_cast<size_t>(j)],
              ring1[static_cast<size_t>(j)], ring1[static_cast<size_t>(i)]},
             side, fc - mid);
    }
    face(ring0, caps, -dir);
    face(ring1, caps, dir);
}

void MeshBuilder::cone(eng::Vec3 base, eng::Vec3 tip, float radius, int sides, const Paint& p) {
    const eng::Vec3 axis = tip - base;
    if (glm::length(axis) < 1e-6f || sides < 3) return;
    sides = sidesFor(radius, sides);
    const eng::Vec3 dir = glm::normalize(axis);
    const eng::Vec3 u = anyPerpendicular(dir), v = glm::cross(dir, u);
    std::vector<eng::Vec3> ring;
    for (int i = 0; i < sides; ++i) {
        const float a = TAU * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        ring.push_back(base + (u * std::cos(a) + v * std::sin(a)) * radius);
    }
    // A quarter of the way up lies inside the cone, so the direction from there to each face's
    // middle points outwards.
    const eng::Vec3 centre = base + axis * 0.25f;
    for (int i = 0; i < sides; ++i) {
        const auto& a = ring[static_cast<size_t>(i)];
        const auto& b = ring[static_cast<size_t>((i + 1) % sides)];
        face({a, b, tip}, p, (a + b + tip) / 3.0f - centre);
    }
    face(ring, p, -dir);
}

void MeshBuilder::sphere(eng::Vec3 c, eng::Vec3 r, int rings, int segments, const Paint& p) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    // Rings thin out with the segments, keeping the sphere's facets about as tall as wide.
    const int fewer = sidesFor(std::max({r.x, r.y, r.z}), segments);
    // Rounds up: 8 rings and 16 segments cut to 8 segments give (64 + 15) / 16 = 4 rings.
    rings = std::max(2, (rings * fewer + segments - 1) / segments);
    segments = fewer;
    auto point = [&](int ring, int seg) {
        const float theta = 3.14159265f * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = TAU * static_cast<float>(seg) / static_cast<float>(segments);
        return c + eng::Vec3(std::sin(theta) * std::cos(phi) * r.x, std::cos(theta) * r.y,
                             std::sin(theta) * std::sin(phi) * r.z);
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const eng::Vec3 a = point(i, j), b = point(i, j + 1), d = point(i + 1, j),
                            e = point(i + 1, j + 1);
            const eng::Vec3 out = (a + b + d + e) * 0.25f - c;
            // At the poles two corners of the cell coincide, so one triangle fills it: a and b
            // meet at the top, d and e at the bottom.
            if (i == 0)
                face({a, e, d}, p, out);
            else if (i == rings - 1)
                face({a, b, d}, p, out);
            else
                face({a, b, e, d}, p, out);
        }
}

void MeshBuilder::append(const MeshBuilder& o, const eng::Mat4& m) {
    // The inverse transpose keeps normals square to surfaces under uneven scaling; m must be
    // invertible.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // A mirroring matrix turns triangles inside out, so two indices swap to restore the winding.
    const bool flip = glm::determinant(glm::mat3(m)) < 0;
    const auto base = static_cast<std::uint32_t>(positions_.size());
    for (size_t k = 0; k < o.positions_.size(); ++k)
        vertex(eng::Vec3(m * eng::Vec4(o.positions_[k], 1)), glm::normalize(nm * o.normals_[k]),
               o.uvs_[k], o.colors_[k]);
    for (size_t i = 0; i + 2 < o.indices_.size(); i += 3) {
        const std::uint32_t a = o.indices_[i], b = o.indices_[i + 1], c = o.indices_[i + 2];
        indices_.insert(indices_.end(), {base + a, base + (flip ? c : b), base + (flip ? b : c)});
    }
}

eng::MeshPtr MeshBuilder::build() const {
    auto m = std::make_shared<eng::Mesh>();
    m->name = name_;
    m->positions = positions_;
    m->normals = normals_;
    m->uvs = uvs_;
    m->colors = colors_;
    m->indices = indices_;
    m->recalculateBounds();
    return m;
}

std::string standInKey(const std::string& key) {
    return picturesPainted() ? key : key + " unpainted";
}

// make runs once for the full mesh and, when painting, once more per tolerance, so it must
// describe the same shape each time.
eng::MeshPtr withStandIns(const std::string& name, const std::function<void(MeshBuilder&)>& make,
                          std::initializer_list<float> tolerances) {
    MeshBuilder full(name);
    make(full);
    eng::MeshPtr mesh = full.build();
    if (!picturesPainted()) return mesh;
    eng::Mesh* last = mesh.get();
    for (float tolerance : tolerances) {
        MeshBuilder b(name + " far");
        b.setTolerance(tolerance);
        make(b);
        const auto limit = static_cast<float>(last->positions.size()) * STAND_IN_SHARE;
        if (b.strayed() <= 0 || static_cast<float>(b.vertexCount()) > limit) continue;
        last->far = b.build();
        last->farError = b.strayed();
        last = last->far.get();
    }
    return mesh;
}

}  // namespace content
