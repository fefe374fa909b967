#pragma once
// GPU copies of the engine's meshes and textures, made on first draw and remade when the
// resource's `version` changes; entries whose resource is gone are swept out.
// Also the small shader-program helper every pass uses.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/resources.h"

namespace eng::gl {

class Program {
  public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool build(const std::string& vertex, const std::string& fragment, std::string& error);
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    int version = -1;
};

// Vertex layout shared by every mesh pass: position, normal, uv, colour.
struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    float r, g, b, a;
};
// Binds attributes 0 … 3 of `Vertex` on the bound VAO/VBO.
void setVertexLayout();

class MeshCache {
  public:
    ~MeshCache();
    const GpuMesh& get(const MeshPtr& mesh);
    void sweep();

  private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        GpuMesh gpu;
    };
    void upload(const Mesh& mesh, GpuMesh& gpu);
    std::unordered_map<const Mesh*, Entry> entries_;
};

class TextureCache {
  public:
    ~TextureCache();
    // Texture name, uploading when new or changed; 0 for none.
    GLuint get(const TexturePtr& texture);
    void sweep();
    GLuint white();
    // True when every texel is the same colour (given in `out`): such pictures are drawn as
    // a plain colour, without sampling.
    bool solid(const TexturePtr& texture, Color& out);

  private:
    struct Entry {
        std::weak_ptr<Texture> source;
        GLuint id = 0;
        int version = -1;
        int solidVersion = -1;
        bool isSolid = false;
        Color solidColor;
    };
    std::unordered_map<const Texture*, Entry> entries_;
    TexturePtr white_;
};

// Uploads an RGBA picture with its mipmaps into the bound texture, with the one sampling
// setup every texture shares (so the rasteriser builds a single texture path).
void uploadWithMipmaps(int width, int height, const std::uint8_t* rgba);
// The glyph atlas: 8-bit coverage, sampled as white with the coverage as alpha. It starts as
// the coverage given (width x height bytes); changed rows come in through `updateCoverageRows`.
GLuint createCoverageTexture(int width, int height, const unsigned char* coverage);
void updateCoverageRows(GLuint id, int width, int rowBegin, int rowEnd,
                        const unsigned char* coverage);

}  // namespace eng::gl
