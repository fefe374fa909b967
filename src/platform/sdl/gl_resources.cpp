/*
 * Builds shader programs and keeps GPU copies of meshes and textures in maps keyed by the
 * resource's address. A lookup first checks the entry's weak pointer, then its version, and
 * uploads only when one of them differs. Glyph coverage textures bypass the caches, so the caller
 * holds their names. Uploads leave their texture bound to GL_TEXTURE_2D, and everything here,
 * destructors included, calls GL and so needs the context current.
 */
#include "platform/sdl/gl_resources.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/sdl/shaders.h"

namespace eng::gl {
namespace {

// Returns a shader name the caller must delete, or 0 with the stage and the driver's log in
// `error`.
GLuint compile(GLenum type, const std::string& desktopSource, std::string& error) {
    const std::string src = forTarget(desktopSource, BUILD_GLSL_TARGET);
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
}

}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// `error` is written only on failure. Both stages must compile before a program name is made, and
// a failed link puts `id_` back to 0.
bool Program::build(const std::string& vertex, const std::string& fragment, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        // Nothing is attached yet, so the vertex shader has to be deleted by hand on this path.
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // GL only marks an attached shader for deletion and frees it along with the program, so both
    // can be let go whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[2048];
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(id_);
    id_ = 0;
    return false;
}

// Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the VBO must be
// bound first. The twelve floats make a stride of 48 bytes, with offsets 0, 12, 24 and 32.
void setVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
}

// ---- meshes ----

MeshCache::~MeshCache() {
    for (auto& [k, e] : entries_) {
        glDeleteVertexArrays(1, &e.gpu.vao);
        glDeleteBuffers(1, &e.gpu.vbo);
        glDeleteBuffers(1, &e.gpu.ebo);
    }
}

// Names are generated once and reused by later versions, whose data replaces the old buffers'
// contents.
void MeshCache::upload(const Mesh& m, GpuMesh& gpu) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    // The positions decide the vertex count. Attribute arrays may be shorter: missing entries
    // become an upward normal, a zero uv and white, so a mesh without colours is not tinted.
    std::vector<Vertex> verts(m.positions.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const Vec3& p = m.positions[i];
        const Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0);
        const Vec4 c = i < m.colors.size() ? m.colors[i] : Vec4(1);
        verts[i] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.x, c.y, c.z, c.w};
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)),
                 verts.data(), GL_STATIC_DRAW);
    setVertexLayout();
    // Meshes without indices draw their vertices in order.
    std::vector<std::uint32_t> indices = m.indices;
    if (indices.empty())
        for (std::uint32_t i = 0; i < verts.size(); ++i) indices.push_back(i);
    // With 4 vertices an index of 7 becomes 0: the triangle is misshapen, but the index no longer
    // points past the vertex buffer.
    for (auto& i : indices)
        if (i >= verts.size()) i = 0;
    // The element buffer binding is stored in the VAO, so this must happen while the VAO is bound,
    // and the VAO is unbound before other code can bind a different one.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.version = m.version;
}

// `mesh` must not be null, since its version is read. The reference stays valid while other
// entries are added, but not after a sweep removes this one.
const GpuMesh& MeshCache::get(const MeshPtr& mesh) {
    Entry& e = entries_[mesh.get()];
    // A new mesh can be allocated at a freed mesh's address. The weak pointer tells them apart;
    // the key and an equal version number could not.
    if (e.source.lock() != mesh) {
        e.source = mesh;
        e.gpu.version = -1;
    }
    if (e.gpu.version != mesh->version) upload(*mesh, e.gpu);
    return e.gpu;
}

// An entry goes once the last shared pointer to its mesh is gone. `erase` returns the next
// iterator, so the loop advances by hand only past entries it keeps.
void MeshCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.gpu.vao);
        glDeleteBuffers(1, &it->second.gpu.vbo);
        glDeleteBuffers(1, &it->second.gpu.ebo);
        it = entries_.erase(it);
    }
}

// ---- textures ----

TextureCache::~TextureCache() {
    for (auto& [k, e] : entries_) glDeleteTextures(1, &e.id);
}

// `white_` holds a strong reference, so the sweep never finds this texture expired.
GLuint TextureCache::white() {
    if (!white_) white_ = Texture::solid("white", Color::white());
    return get(white_);
}

// Too little pixel data counts as no texture: a 2x2 picture needs 16 bytes. The texture is bound
// only when an upload happens, so callers cannot rely on the binding afterwards.
GLuint TextureCache::get(const TexturePtr& t) {
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
        return 0;
    Entry& e = entries_[t.get()];
    if (e.source.lock() != t) {
        e.source = t;
        e.version = -1;
    }
    if (e.version == t->version) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    uploadWithMipmaps(t->width, t->height, t->rgba.data());
    e.version = t->version;
    return e.id;
}

// Shares entries with `get` but tracks its own version, so asking about the colour neither uploads
// the picture nor marks it as uploaded.
bool TextureCache::solid(const TexturePtr& t, Color& out) {
    if (!t || t->rgba.size() < 4) return false;
    Entry& e = entries_[t.get()];
    if (e.source.lock() != t) {
        e.source = t;
        e.version = -1;
        e.solidVersion = -1;
    }
    if (e.solidVersion != t->version) {
        e.solidVersion = t->version;
        const auto& px = t->rgba;
        // Every texel is compared with the first, stopping at the first difference. `out` receives
        // the first texel's colour even when the answer is false; only the early return above
        // leaves it alone.
        e.isSolid = true;
        for (size_t i = 4; i < px.size() && e.isSolid; i += 4)
            e.isSolid =
                px[i] == px[0] && px[i + 1] == px[1] && px[i + 2] == px[2] && px[i + 3] == px[3];
        e.solidColor = Color::rgba8(px[0], px[1], px[2], px[3]);
    }
    out = e.solidColor;
    return e.isSolid;
}

void TextureCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = entries_.erase(it);
    }
}

namespace {

// The highest level must match the last one uploaded: with a mipmapped filter, a missing level
// makes the texture incomplete and it does not sample properly.
void sampling(int maxLevel) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Halves an RGBA picture with a box filter (odd edges keep their last texel).
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& src, int w, int h, int& nw,
                                int& nh) {
    nw = std::max(1, w / 2);
    nh = std::max(1, h / 2);
    std::vector<std::uint8_t> out(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        // The clamp matters when a side is 1: both samples then read texel 0. A
                        // row 5 wide gives 2 texels, from columns 0-1 and 2-3.
                        const int sx = std::min(w - 1, x * 2 + dx),
                                  sy = std::min(h - 1, y * 2 + dy);
                        sum += src[(static_cast<size_t>(sy) * static_cast<size_t>(w) +
                                    static_cast<size_t>(sx)) *
                                       4 +
                                   static_cast<size_t>(c)];
                    }
                // Adding 2 rounds to nearest: a sum of 10 gives 3, a sum of 9 gives 2. The largest
                // sum, 1020, gives 255, so the cast cannot overflow.
                out[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) *
                        4 +
                    static_cast<size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return out;
}

}  // namespace

// The chain runs until both sides are 1: 8x2 is followed by 4x1, 2x1 and 1x1, so `n` ends at 3. A
// 1x1 picture has level 0 alone.
void uploadWithMipmaps(int width, int height, const std::uint8_t* rgba) {
    // Mipmaps are made here rather than by the driver: a software driver's mipmap blit
    // builds its own pipelines, which costs more than a frame on the first call.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    std::vector<std::uint8_t> level(
        rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    int w = width, h = height, n = 0;
    while (w > 1 || h > 1) {
        int nw, nh;
        level = halve(level, w, h, nw, nh);
        w = nw;
        h = nh;
        ++n;
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
    sampling(n);
}

#ifdef __EMSCRIPTEN__
namespace {
// WebGL 2 has no texture swizzle: the coverage goes up as white texels with it as alpha.
std::vector<unsigned char> whiteWithCoverage(const unsigned char* coverage, size_t count) {
    std::vector<unsigned char> texels(count * 4, 255);
    for (size_t i = 0; i < count; ++i) texels[i * 4 + 3] = coverage[i];
    return texels;
}
}  // namespace
#endif

GLuint createCoverageTexture(int width, int height, const unsigned char* coverage) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows of single bytes need not be a multiple of 4 long; at GL's default alignment of 4 the
    // driver would expect padding after each row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    const auto texels = whiteWithCoverage(coverage, static_cast<size_t>(width) * height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
#else
    // One byte a texel, read as white with the coverage as alpha: a quarter of the memory and
    // of every upload of four bytes a texel, and sent as it stands rather than cleared on the
    // GPU side, which the first frame's glyph upload had to wait for.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    const GLint whiteWithCoverage[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, whiteWithCoverage);
#endif
    // Glyphs are drawn at their raster size: one level is enough.
    sampling(0);
    return id;
}

// `coverage` points at the whole atlas, not at the changed rows, and `width` must be the full
// atlas width. `rowEnd` is exclusive: rows 10 to 12 of a 512-wide atlas start at byte 5120 and
// send two rows.
void updateCoverageRows(GLuint id, int width, int rowBegin, int rowEnd,
                        const unsigned char* coverage) {
    if (rowEnd <= rowBegin) return;
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const unsigned char* rows =
        coverage + static_cast<size_t>(rowBegin) * static_cast<size_t>(width);
#ifdef __EMSCRIPTEN__
    const auto texels = whiteWithCoverage(
        rows, static_cast<size_t>(width) * static_cast<size_t>(rowEnd - rowBegin));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rowBegin, width, rowEnd - rowBegin, GL_RGBA,
                    GL_UNSIGNED_BYTE, texels.data());
#else
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rowBegin, width, rowEnd - rowBegin, GL_RED,
                    GL_UNSIGNED_BYTE, rows);
#endif
}

}  // namespace eng::gl
