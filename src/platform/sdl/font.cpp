/*
 * Turns a font file and a string into textured quads. A face reads the file and gives metrics,
 * kerning and coverage bitmaps; the atlas draws a glyph when it is first asked for, packs it into
 * a shared page and finds it again by key; layoutText decodes the text, breaks it into lines and
 * places those glyphs. A full page is wiped in the middle of this work, which ends earlier Glyph
 * references and leaves quads already laid out with stale coordinates; consumeOverflow and
 * generation report it.
 */
#include "platform/sdl/font.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/bounded_file.h"
#include "platform/sdl/font_tables.h"

namespace eng::text {
namespace {
// Room for the largest collections a system ships (a CJK collection is about 20 MiB).
constexpr std::size_t MAX_FONT_BYTES = 64 * 1024 * 1024;
// A glyph's bitmap is placed in the atlas whole; a bigger one (a damaged box) draws nothing.
constexpr int MAX_GLYPH_SIDE = GlyphAtlas::SIZE / 2;
}  // namespace

// info keeps pointers into data, so the bytes must stay unchanged while the face is loaded. The
// vertical metrics are in font units.
struct FontFace::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int glyphCount = 0;
    int ascent = 0, descent = 0, lineGap = 0;
    // Kerning of codepoint pairs in font units, as looked up: the font's table is searched
    // glyph by glyph, and a screen lays its text out again every frame to see if it changed.
    std::unordered_map<std::uint64_t, int> kerning;

    // The character map may name a glyph past the font's last; that reads as the missing glyph.
    int glyphOf(std::uint32_t cp) const {
        const int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        return g >= 0 && g < glyphCount ? g : 0;
    }
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {}
FontFace::~FontFace() = default;

// Drops the old font before reading the new file, so a failed load leaves the face unloaded with
// the reason in error.
bool FontFace::load(const std::string& path, std::string& error) {
    impl_->data.clear();
    impl_->kerning.clear();
    loaded_ = false;
    std::string text, why;
    if (!readBoundedFile(path, MAX_FONT_BYTES, text, why)) {
        error = "the font \"" + path + "\" " + why;
        return false;
    }
    impl_->data.assign(text.begin(), text.end());
    // stb_truetype follows a file's offsets without checking them against its size, so the tables
    // are checked first. An offset of -1 marks a refused file and keeps stbtt_InitFont from
    // running.
    const FontTablesCheck check = checkFontTables(impl_->data.data(), impl_->data.size());
    const int offset = check.usable ? stbtt_GetFontOffsetForIndex(impl_->data.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        error = "the font \"" + path + "\" is damaged or not a TrueType font (" +
                (check.why.empty() ? "its tables cannot be read" : check.why) + ")";
        impl_->data.clear();
        return false;
    }
    impl_->glyphCount = check.glyphCount;
    // A damaged kerning table is left unread; the text is only set a little looser.
    if (!check.kernSound) impl_->info.kern = 0;
    // stb_truetype kerns from GPOS when its offset is set and otherwise from kern, so a zero
    // offset switches that table off and may leave the other in use.
    if (!check.gposSound) impl_->info.gpos = 0;
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    path_ = path;
    loaded_ = true;
    return true;
}

// Pixels per font unit, with the em as px: at 2048 units per em and 32 px, an advance of 1024
// units becomes 16 px. Unloaded faces give 0.
float FontFace::scaleFor(float px) const {
    return loaded_ ? stbtt_ScaleForMappingEmToPixels(&impl_->info, px) : 0.0f;
}

// Descent is normally negative, so subtracting it adds the part below the baseline: 1900 - (-500)
// + 0 is 2400 units.
float FontFace::lineHeight(float px) const {
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * scaleFor(px);
}

float FontFace::ascent(float px) const {
    return static_cast<float>(impl_->ascent) * scaleFor(px);
}

float FontFace::advance(std::uint32_t cp, float px) const {
    if (!loaded_) return 0;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, impl_->glyphOf(cp), &adv, &lsb);
    return static_cast<float>(adv) * scaleFor(px);
}

float FontFace::kerning(std::uint32_t a, std::uint32_t b, float px) const {
    if (!loaded_) return 0;
    // The order counts, so "AV" and "VA" have separate entries. Values are cached in font units,
    // which lets one entry serve all sizes, and a pair without kerning is remembered as 0.
    const std::uint64_t pair = (static_cast<std::uint64_t>(a) << 32) | b;
    auto it = impl_->kerning.find(pair);
    if (it == impl_->kerning.end())
        it = impl_->kerning
                 .emplace(pair, stbtt_GetGlyphKernAdvance(&impl_->info, impl_->glyphOf(a),
                                                          impl_->glyphOf(b)))
                 .first;
    return static_cast<float>(it->second) * scaleFor(px);
}

// Gives one coverage byte per pixel, top row first. xoff and yoff lead from the pen on the
// baseline to the bitmap's top left corner with y pointing down, so yoff is negative for a glyph
// standing on the line.
std::vector<std::uint8_t> FontFace::rasterise(std::uint32_t cp, float px, int& w, int& h, int& xoff,
                                              int& yoff) const {
    w = h = xoff = yoff = 0;
    if (!loaded_) return {};
    const float s = scaleFor(px);
    const int glyph = impl_->glyphOf(cp);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, s, s, &x0, &y0, &x1, &y1);
    w = std::max(0, x1 - x0);
    h = std::max(0, y1 - y0);
    if (w > MAX_GLYPH_SIDE || h > MAX_GLYPH_SIDE) w = h = 0;
    xoff = x0;
    yoff = y0;
    std::vector<std::uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (w > 0 && h > 0) stbtt_MakeGlyphBitmap(&impl_->info, out.data(), w, h, w, s, s, glyph);
    return out;
}

// ---- atlas ----

GlyphAtlas::GlyphAtlas() : pixels(static_cast<size_t>(SIZE) * SIZE, 0), packer_(SIZE, SIZE, 1) {}

// Ends all Glyph references and texture coordinates handed out so far. The whole page is marked
// dirty because clearing touched all its rows.
void GlyphAtlas::reset() {
    glyphs_.clear();
    packer_.clear();
    std::fill(pixels.begin(), pixels.end(), 0);
    dirtyBegin = 0;
    dirtyEnd = SIZE;
    overflowed_ = true;
    ++version;
    ++generation;
}

bool GlyphAtlas::consumeOverflow() {
    const bool o = overflowed_;
    overflowed_ = false;
    return o;
}

// Wipes the page when the glyph finds no room, then packs it as the first of the new page. The
// returned reference lives in glyphs_, so it lasts until the next reset.
const Glyph& GlyphAtlas::store(std::uint64_t key, const std::vector<std::uint8_t>& bitmap, int w,
                               int h, float left, float top, float advance) {
    PackedRect r;
    if (!packer_.insert(w, h, r)) {
        reset();
        packer_.insert(w, h, r);
    }
    for (int row = 0; row < h; ++row)
        std::copy_n(bitmap.begin() + static_cast<std::ptrdiff_t>(row) * w, w,
                    pixels.begin() + static_cast<std::ptrdiff_t>(r.y + row) * SIZE + r.x);
    dirtyBegin = std::min(dirtyBegin, r.y);
    dirtyEnd = std::max(dirtyEnd, r.y + h);
    if (h > 0) ++version;
    Glyph g;
    g.left = left;
    g.top = top;
    g.width = static_cast<float>(w);
    g.height = static_cast<float>(h);
    const float inv = 1.0f / SIZE;
    g.u0 = static_cast<float>(r.x) * inv;
    g.v0 = static_cast<float>(r.y) * inv;
    g.u1 = static_cast<float>(r.x + w) * inv;
    g.v1 = static_cast<float>(r.y + h) * inv;
    g.advance = advance;
    return glyphs_.emplace(key, g).first->second;
}

namespace {
// Bits from the top: 8 for the face, 4 each for dx and dy, 24 for the size, 24 for the codepoint.
// Callers clamp size and spread first, as a value too wide for its field would run into the next.
// Face 1, 32 px, "A" gives 0x0100000020000041.
std::uint64_t glyphKey(int faceId, int px, std::uint32_t cp, int dx, int dy) {
    return (static_cast<std::uint64_t>(faceId) << 56) | (static_cast<std::uint64_t>(dx) << 52) |
           (static_cast<std::uint64_t>(dy) << 48) | (static_cast<std::uint64_t>(px) << 24) |
           (cp & 0xFFFFFFu);
}
}  // namespace

const Glyph& GlyphAtlas::glyph(const FontFace& face, int faceId, int pixelSize, std::uint32_t cp) {
    pixelSize = std::clamp(pixelSize, MIN_PIXELS, MAX_PIXELS);
    const std::uint64_t key = glyphKey(faceId, pixelSize, cp, 0, 0);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    int w, h, xoff, yoff;
    const auto bitmap = face.rasterise(cp, static_cast<float>(pixelSize), w, h, xoff, yoff);
    // yoff points down and Glyph::top points up, hence the sign: -20 becomes 20 above the
    // baseline.
    return store(key, bitmap, w, h, static_cast<float>(xoff), static_cast<float>(-yoff),
                 face.advance(cp, static_cast<float>(pixelSize)));
}

// Widens a glyph by laying four copies of it at the corners of the spread. A 10 × 12 bitmap with
// dx 2 and dy 1 grows to 14 × 14, with copies at (0,0), (4,0), (0,2) and (4,2).
const Glyph& GlyphAtlas::outlined(const FontFace& face, int faceId, int pixelSize, std::uint32_t cp,
                                  int dx, int dy) {
    pixelSize = std::clamp(pixelSize, MIN_PIXELS, MAX_PIXELS);
    dx = std::clamp(dx, 0, MAX_SPREAD);
    dy = std::clamp(dy, 0, MAX_SPREAD);
    if (dx == 0 && dy == 0) return glyph(face, faceId, pixelSize, cp);
    const std::uint64_t key = glyphKey(faceId, pixelSize, cp, dx, dy);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    int w, h, xoff, yoff;
    const auto base = face.rasterise(cp, static_cast<float>(pixelSize), w, h, xoff, yoff);
    // A glyph without pixels, such as a space, must stay empty instead of growing into a blank
    // quad.
    const int ow = w > 0 ? w + 2 * dx : 0, oh = h > 0 ? h + 2 * dy : 0;
    std::vector<std::uint8_t> out(static_cast<size_t>(ow) * static_cast<size_t>(oh), 0);
    for (int sy : {0, 2 * dy})
        for (int sx : {0, 2 * dx})
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    auto& d = out[static_cast<size_t>(y + sy) * static_cast<size_t>(ow) +
                                  static_cast<size_t>(x + sx)];
                    // Taking the larger value keeps overlapping copies within a byte, where a sum
                    // could wrap round.
                    d = std::max(d, base[static_cast<size_t>(y) * static_cast<size_t>(w) +
                                         static_cast<size_t>(x)]);
                }
    // The origin moves out by the spread while the advance stays plain, so outlined and plain text
    // line up.
    return store(key, out, ow, oh, static_cast<float>(xoff - dx), static_cast<float>(-yoff + dy),
                 face.advance(cp, static_cast<float>(pixelSize)));
}

// ---- layout ----

std::vector<std::uint32_t> decodeUtf8(const std::string& s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start
        // a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        const bool truncated = extra > 0 && i + static_cast<size_t>(extra) >= s.size();
        if (extra < 0 || truncated) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: E2 82 AC has two extra bytes, so E2 & 0F gives
        // 2, then 82 and finally 20AC, the euro sign.
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : '?');
        // After a bad sequence just one byte is skipped, so C3 41 reads as "?" and then "A".
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

namespace {

struct Line {
    size_t begin = 0, end = 0;  // codepoint range
    float width = 0;
};

// Adds advances and kerning just as layoutText moves its pen, so alignment matches what is drawn.
// Measuring also puts missing glyphs into the atlas and can therefore wipe it.
float runWidth(GlyphAtlas& atlas, const FontFace& face, int faceId, int px,
               const std::vector<std::uint32_t>& cps, size_t b, size_t e) {
    float w = 0;
    for (size_t i = b; i < e; ++i) {
        w += atlas.glyph(face, faceId, px, cps[i]).advance;
        if (i + 1 < e) w += face.kerning(cps[i], cps[i + 1], static_cast<float>(px));
    }
    return w;
}

std::vector<Line> breakLines(GlyphAtlas& atlas, const FontFace& face, int faceId, int px,
                             const std::vector<std::uint32_t>& cps, float maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    // i runs one past the end to close the last line. Empty lines are kept: "a\n\nb" gives three.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n') continue;
        // One hard line [start, i): wrap it at spaces when a width is given.
        size_t b = start;
        while (true) {
            size_t e = i;
            float w = runWidth(atlas, face, faceId, px, cps, b, e);
            if (maxWidth > 0 && w > maxWidth) {
                size_t lastFit = b;
                // Looks for the last space whose preceding text still fits. With "aa bb cc" and
                // room for "aa bb", the break is at 5, giving lines [0, 5) and [6, 8).
                for (size_t k = b; k < i; ++k) {
                    if (cps[k] != ' ') continue;
                    if (runWidth(atlas, face, faceId, px, cps, b, k) > maxWidth) break;
                    lastFit = k;
                }
                if (lastFit > b) {
                    e = lastFit;
                    w = runWidth(atlas, face, faceId, px, cps, b, e);
                }
            }
            lines.push_back({b, e, w});
            if (e >= i) break;
            b = e + 1;  // skip the space the line broke at
        }
        start = i + 1;
    }
    return lines;
}

}  // namespace

TextBlock layoutText(GlyphAtlas& atlas, const FontFace& face, int faceId, int pixelSize,
                     const std::string& text, const Rect& box, TextAlign align, Vec2 outline) {
    const int dx = static_cast<int>(std::lround(std::fabs(outline.x)));
    const int dy = static_cast<int>(std::lround(std::fabs(outline.y)));
    TextBlock block;
    if (!face.loaded() || text.empty()) return block;
    // The same clamp as in the atlas, so line height and kerning match the bitmaps' real size.
    pixelSize = std::clamp(pixelSize, GlyphAtlas::MIN_PIXELS, GlyphAtlas::MAX_PIXELS);
    const float px = static_cast<float>(pixelSize);
    const auto cps = decodeUtf8(text);
    const float lineH = std::round(face.lineHeight(px));
    // Wrapping needs a box nearly two lines high: with 20 px lines, from 36 px. A width of 0 tells
    // breakLines not to wrap.
    const bool wrap = box.h >= 1.8f * lineH;
    const auto lines = breakLines(atlas, face, faceId, pixelSize, cps, wrap ? box.w : 0);

    // The alignment value counts through a 3 × 3 grid row by row: 5 is column 2, row 1, so middle
    // right.
    const int a = static_cast<int>(align);
    const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float total = lineH * static_cast<float>(lines.size());
    float top = box.y + box.h;  // upper
    // y points up here. Two 20 px lines in a 100 px box at y 0 total 40, so the top is 70 and the
    // bottom 30.
    if (row == 1) top = box.y + (box.h + total) * 0.5f;
    if (row == 2) top = box.y + total;
    top = std::round(top);
    block.top = top;
    block.bottom = top - total;

    // The ascent sits a little below the line top, centring caps within the line.
    const float ascent = std::round(face.ascent(px) + (lineH - face.lineHeight(px)) * 0.5f);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = box.x;
        if (col == 1) x = box.x + (box.w - line.width) * 0.5f;
        if (col == 2) x = box.x + box.w - line.width;
        x = std::round(x);
        const float baseline = top - ascent - lineH * static_cast<float>(li);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& plainGlyph = atlas.glyph(face, faceId, pixelSize, cps[i]);
            // Copied now because outlined() may wipe the atlas, and plainGlyph with it.
            const float advance = plainGlyph.advance;
            const Glyph& g =
                dx || dy ? atlas.outlined(face, faceId, pixelSize, cps[i], dx, dy) : plainGlyph;
            if (g.width > 0 && g.height > 0) {
                // The quad sits on whole pixels while x keeps its fraction, so rounding errors do
                // not add up along the line.
                const float gx = std::round(x) + g.left, gy = baseline + g.top;
                // The bitmap's first row is its top, so the quad's lower edge takes v1 and its
                // upper edge v0.
                block.glyphs.push_back(
                    {gx, gy - g.height, gx + g.width, gy, g.u0, g.v1, g.u1, g.v0});
            }
            x += advance;
            if (i + 1 < line.end) x += face.kerning(cps[i], cps[i + 1], px);
        }
    }
    return block;
}

// ---- faces ----

namespace {

// Asks fontconfig for the nearest match, which may be another family than the one named. An empty
// path makes loadFirst move on.
std::string fontconfigPath(const char* pattern) {
#ifdef __EMSCRIPTEN__
    // The browser build packs the fallback fonts at their usual place.
    (void)pattern;
    return {};
#else
    if (!FcInit()) return {};
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    // file points into match, so the path had to be copied before this.
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return path;
#endif
}

constexpr const char* FALLBACK_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* FALLBACK_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The first candidate that loads; each one refused before it is noted.
bool loadFirst(FontFace& face, const std::vector<std::string>& paths, std::string& notes) {
    for (const auto& p : paths) {
        if (p.empty()) continue;
        std::string error;
        if (face.load(p, error)) return true;
        notes += (notes.empty() ? "" : "; ") + error;
    }
    return false;
}

}  // namespace

// False when no regular font loads. On success error may still hold text: a notice of the fonts
// refused on the way. A missing bold face does not fail the call.
bool Fonts::init(const std::string& overridePath, std::string& error) {
    error.clear();
    // The font asked for, then the usual system fonts: a damaged one must not leave the
    // interface without text.
    const std::vector<std::string> regular = {overridePath,
                                              fontconfigPath("DejaVu Sans:style=Book"),
                                              FALLBACK_REGULAR, fontconfigPath("sans-serif")};
    if (!loadFirst(regular_, regular, error)) return false;
    std::string ignored;
    // Bold uses the requested file just when regular really loaded from it, so both weights come
    // from the same source.
    if (!overridePath.empty() && regular_.path() == overridePath)
        bold_.load(overridePath, ignored);
    else
        loadFirst(bold_, {fontconfigPath("DejaVu Sans:style=Bold"), FALLBACK_BOLD}, ignored);
    if (!error.empty()) error = "Text: " + error + "; the text uses \"" + regular_.path() + "\"";
    return true;
}

}  // namespace eng::text
