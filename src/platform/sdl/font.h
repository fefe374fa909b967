#pragma once
// TrueType text: the regular and bold faces, a glyph atlas that rasterises each glyph once
// per pixel size, and the layout of a string into glyph quads inside a rectangle.
// The renderer owns one `Fonts` and uploads `GlyphAtlas::pixels` whenever `version` moves.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/atlas_packer.h"
#include "platform/ui.h"

namespace eng::text {

class FontFace {
  public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool load(const std::string& path, std::string& error);
    bool loaded() const { return loaded_; }
    const std::string& path() const { return path_; }

    // Scale from font units to pixels for a given em size.
    float scaleFor(float pixelSize) const;
    // Baseline-to-baseline distance and ascent at a pixel size.
    float lineHeight(float pixelSize) const;
    float ascent(float pixelSize) const;
    float advance(std::uint32_t codepoint, float pixelSize) const;
    float kerning(std::uint32_t a, std::uint32_t b, float pixelSize) const;
    // Rasterises one glyph (8-bit coverage, rows top first); xoff/yoff from pen to the
    // bitmap's top-left, y down.
    std::vector<std::uint8_t> rasterise(std::uint32_t codepoint, float pixelSize, int& w, int& h,
                                        int& xoff, int& yoff) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    bool loaded_ = false;
};

struct Glyph {
    float left = 0, top = 0;  // bitmap corner from the pen, pixels, y up
    float width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, v0 at the top
    float advance = 0;
};

// One shared 8-bit atlas for every face and size.
class GlyphAtlas {
  public:
    static constexpr int SIZE = 1024;
    static constexpr int MIN_PIXELS = 4;
    static constexpr int MAX_PIXELS = 200;

    GlyphAtlas();
    // The glyph of a codepoint at a pixel size, rasterised on first use. When the atlas is
    // full it starts over (every cached glyph goes), so callers lay out again from scratch.
    const Glyph& glyph(const FontFace& face, int faceId, int pixelSize, std::uint32_t codepoint);
    // The glyph widened into an outline: the union of four copies shifted by (±dx, ±dy)
    // pixels, placed like the plain glyph. One quad of it stands for four outline copies.
    const Glyph& outlined(const FontFace& face, int faceId, int pixelSize, std::uint32_t codepoint,
                          int dx, int dy);
    bool consumeOverflow();
    static constexpr int MAX_SPREAD = 8;

    std::vector<std::uint8_t> pixels;  // SIZE × SIZE, first row at the top
    int version = 1;
    // Moves each time the atlas starts over: glyph places laid out before then are gone.
    int generation = 1;
    // Rows changed since the last upload: [dirtyBegin, dirtyEnd).
    int dirtyBegin = 0, dirtyEnd = SIZE;
    void markUploaded() { dirtyBegin = SIZE, dirtyEnd = 0; }
    bool empty() const { return glyphs_.empty(); }

  private:
    void reset();
    const Glyph& store(std::uint64_t key, const std::vector<std::uint8_t>& bitmap, int w, int h,
                       float left, float top, float advance);
    AtlasPacker packer_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    bool overflowed_ = false;
};

struct PlacedGlyph {
    float x0, y0, x1, y1;  // screen pixels, y up
    float u0, v0, u1, v1;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    float top = 0, bottom = 0;  // vertical extent of the lines, for gradients
};

// Decodes UTF-8; malformed bytes read as '?'.
std::vector<std::uint32_t> decodeUtf8(const std::string& s);

// Lays `text` out in `box` (screen pixels, y up) at an em size. Rectangles at least two
// lines tall wrap at spaces; one-line rectangles let a long text run past their edges.
// With a non-zero `outline` the quads are the outlined glyphs (see GlyphAtlas::outlined).
TextBlock layoutText(GlyphAtlas& atlas, const FontFace& face, int faceId, int pixelSize,
                     const std::string& text, const Rect& box, TextAlign align,
                     Vec2 outline = Vec2(0));

// The two faces of the interface font.
class Fonts {
  public:
    // Regular and bold faces: `overridePath` for both when given and sound, otherwise DejaVu
    // Sans (Bold) through fontconfig, then Debian's usual path, then the system's sans-serif.
    // False when none loads. `error` says which were refused, and then what the text uses.
    bool init(const std::string& overridePath, std::string& error);
    const FontFace& face(bool bold) const { return bold && bold_.loaded() ? bold_ : regular_; }
    int faceId(bool bold) const { return bold && bold_.loaded() ? 1 : 0; }
    GlyphAtlas atlas;

  private:
    FontFace regular_, bold_;
};

}  // namespace eng::text
