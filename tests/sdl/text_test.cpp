// Glyph atlas packing, UTF-8 decoding and text layout. Layout cases need DejaVu Sans and skip
// without it. Built only with the windowed backend.
#ifdef THROTTLE_WINDOWED
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../case_names.h"
#include "platform/sdl/atlas_packer.h"
#include "platform/sdl/font.h"

namespace {

using eng::text::AtlasPacker;
using eng::text::PackedRect;

// True when the rectangles are closer than `gap` texels on both axes. With a gap of 1, a rectangle
// at x 1 and 10 wide ends at 11: a neighbour at 11 is too close, one at 12 is far enough.
bool overlapsWithGap(const PackedRect& a, const PackedRect& b, int gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap &&
           b.y < a.y + a.h + gap;
}

TEST(AtlasPacker, PacksManyGlyphSizedRectanglesApartAndInside) {
    constexpr int SIZE = 256, PAD = 1;
    AtlasPacker packer(SIZE, SIZE, PAD);
    std::vector<PackedRect> placed;
    // Heights like a font's glyphs at a few sizes, widths varying.
    for (int i = 0; i < 300; ++i) {
        // Widths run from 3 to 19 and heights from 8 to 20. As 7 and 17, and 5 and 13, share no
        // factor, the steps reach each value in those ranges.
        const int w = 3 + (i * 7) % 17, h = 8 + (i * 5) % 13;
        PackedRect r;
        if (!packer.insert(w, h, r)) break;
        EXPECT_EQ(r.w, w);
        EXPECT_EQ(r.h, h);
        // The padding must also be kept along the atlas border, on all four sides.
        EXPECT_GE(r.x, PAD);
        EXPECT_GE(r.y, PAD);
        EXPECT_LE(r.x + r.w + PAD, SIZE);
        EXPECT_LE(r.y + r.h + PAD, SIZE);
        placed.push_back(r);
    }
    // A rectangle averages about 11 by 14, or 13 by 16 with padding, which is 208 texels. Of the
    // 65536 available that allows some 315 at best, so 150 leaves ample room for waste. It also
    // makes sure the pair check below has enough to compare.
    ASSERT_GT(placed.size(), 150u) << "a 256 atlas holds far more small glyphs than this";
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            ASSERT_FALSE(overlapsWithGap(placed[i], placed[j], 2 * PAD - 1)) << i << " and " << j;
}

TEST(AtlasPacker, FailsWhenFullAndTakesGlyphsAgainAfterClearing) {
    // 20 plus a texel of padding on either side is 22, and three times 22 is exactly 66, so a
    // single wasted texel would lower the count.
    AtlasPacker packer(66, 66, 1);
    PackedRect r;
    int count = 0;
    while (packer.insert(20, 20, r)) ++count;
    EXPECT_EQ(count, 9) << "three rows of three 22-texel cells";
    EXPECT_FALSE(packer.insert(20, 20, r));
    packer.clear();
    EXPECT_TRUE(packer.insert(20, 20, r));
    // The first place after clearing is the corner, moved in by the padding of 1.
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 1);
}

TEST(AtlasPacker, RejectsImpossibleSizesAndAcceptsEmptyGlyphs) {
    AtlasPacker packer(64, 64, 1);
    PackedRect r;
    // 63 plus 2 texels of padding is 65, one more than the 64 available.
    EXPECT_FALSE(packer.insert(63, 10, r)) << "with padding it no longer fits";
    EXPECT_FALSE(packer.insert(-1, 5, r));
    EXPECT_TRUE(packer.insert(0, 0, r)) << "a space has no bitmap but still gets a place";
}

// The 18-high glyph wastes 2 texels in the 20-high row, the 8-high one would waste 12. The packer
// accepts the first and opens another row for the second, although the first row still has plenty
// of width.
TEST(AtlasPacker, SimilarHeightsShareARow) {
    AtlasPacker packer(512, 512, 1);
    PackedRect a, b, c;
    packer.insert(10, 20, a);
    packer.insert(10, 18, b);
    packer.insert(10, 8, c);
    EXPECT_EQ(a.y, b.y) << "an 18-high glyph fits the 20-high row";
    EXPECT_NE(a.y, c.y) << "an 8-high glyph would waste most of the row";
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::vector<std::uint32_t> out;
    };
    // A bad byte costs one '?' and decoding goes on with the next byte. In E2 28 A1 the lead byte
    // is not followed by a continuation byte, so E2 becomes '?', 28 is read by itself as '(', and
    // the stray A1 becomes another '?'. A lead byte cut off by the end of the string gives '?'
    // too.
    for (const Case& c :
         {Case{"Go!", {'G', 'o', '!'}}, Case{"\xC3\xA9", {0xE9}}, Case{"\xE2\x80\xA6", {0x2026}},
          Case{"\xF0\x9F\x8F\x81", {0x1F3C1}}, Case{"\xC3", {'?'}}, Case{"\xFFx", {'?', 'x'}},
          Case{"\xE2\x28\xA1", {'?', '(', '?'}}, Case{"", {}}})
        EXPECT_EQ(eng::text::decodeUtf8(c.in), c.out) << c.in;
}

class TextLayout : public ::testing::Test {
  protected:
    // A skip in SetUp also keeps the test body from running, so the tests can take the fonts as
    // loaded.
    void SetUp() override {
        std::string error;
        if (!fonts.init("", error)) GTEST_SKIP() << "no DejaVu Sans here: " << error;
    }
    eng::text::TextBlock lay(const std::string& s, eng::Rect box, eng::TextAlign align,
                             int px = 32) {
        // The face id 0 has to go with the regular face, as it is passed separately from the face
        // itself.
        return eng::text::layoutText(fonts.atlas, fonts.face(false), 0, px, s, box, align);
    }
    // Expects at least one glyph: an empty block gives back the starting value of 1e9. The same
    // holds for right, with -1e9.
    static float left(const eng::text::TextBlock& b) {
        float x = 1e9f;
        for (auto& g : b.glyphs) x = std::min(x, g.x0);
        return x;
    }
    static float right(const eng::text::TextBlock& b) {
        float x = -1e9f;
        for (auto& g : b.glyphs) x = std::max(x, g.x1);
        return x;
    }
    eng::text::Fonts fonts;
};

TEST_F(TextLayout, HorizontalAlignmentPlacesTheLineInTheBox) {
    const eng::Rect box{100, 100, 400, 50};
    const auto l = lay("SPEED", box, eng::TextAlign::MiddleLeft);
    const auto c = lay("SPEED", box, eng::TextAlign::MiddleCenter);
    const auto r = lay("SPEED", box, eng::TextAlign::MiddleRight);
    // The box spans x 100 to 500, so its middle is 300. The 4 pixels of slack are for the blank
    // space a font leaves beside its letters.
    EXPECT_NEAR(left(l), 100, 4);
    EXPECT_NEAR(right(r), 500, 4);
    EXPECT_NEAR((left(c) + right(c)) / 2, 300, 4);
    // Alignment may shift the line but must not change its width.
    EXPECT_NEAR(right(l) - left(l), right(r) - left(r), 0.5f);
}

TEST_F(TextLayout, GlyphsLandOnWholePixelsAndKeepTheirRasterSize) {
    // The box starts at fractions of a pixel on purpose, so whole glyph positions can only come
    // from rounding in the layout.
    const auto b = lay("Lap 2/3", {10.3f, 20.7f, 300, 40}, eng::TextAlign::UpperLeft);
    ASSERT_FALSE(b.glyphs.empty());
    for (const auto& g : b.glyphs) {
        EXPECT_EQ(g.x0, std::round(g.x0));
        EXPECT_EQ(g.y1, std::round(g.y1));
        // One texel per pixel: the quad's size equals its atlas footprint.
        EXPECT_NEAR((g.x1 - g.x0), (g.u1 - g.u0) * eng::text::GlyphAtlas::SIZE, 1e-3f);
    }
}

TEST_F(TextLayout, TallBoxesWrapAtSpacesAndOneLineBoxesDoNot) {
    const std::string text = "ride fast and jump far";
    const auto oneLine = lay(text, {0, 0, 120, 40}, eng::TextAlign::UpperLeft);
    const auto wrapped = lay(text, {0, 0, 120, 400}, eng::TextAlign::UpperLeft);
    EXPECT_GT(right(oneLine), 120) << "a label one line tall lets the text run on";
    // One pixel over the box width of 120 is allowed for rounding glyphs to whole pixels.
    EXPECT_LE(right(wrapped), 121);
    // y grows upwards, so top minus bottom is the height. More than 2.5 times the single line
    // means the text broke into at least three lines.
    EXPECT_GT(wrapped.top - wrapped.bottom, 2.5f * (oneLine.top - oneLine.bottom));
}

TEST_F(TextLayout, TheAtlasRasterisesEachGlyphOnce) {
    // The result is dropped; this call is only there to bring the glyph into the atlas before the
    // version is noted.
    lay("AAAA", {0, 0, 300, 40}, eng::TextAlign::UpperLeft);
    const int version = fonts.atlas.version;
    const auto again = lay("AAAA", {0, 0, 300, 40}, eng::TextAlign::UpperLeft);
    EXPECT_EQ(fonts.atlas.version, version);
    ASSERT_EQ(again.glyphs.size(), 4u);
    // The first and last A share their texture coordinates, so both draw from the same place in
    // the atlas.
    EXPECT_EQ(again.glyphs[0].u0, again.glyphs[3].u0);
}

TEST_F(TextLayout, AFullAtlasStartsOverAndSaysSo) {
    // Every size from 100 to 200 px of a long string cannot fit one atlas.
    bool overflowed = false;
    // Glyphs are kept per size, so each step of 4 px asks for a new set of 36. The loop stops at
    // the first overflow, or after 26 sizes without one.
    for (int px = 100; px <= 200 && !overflowed; px += 4) {
        lay("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", {0, 0, 4000, 300}, eng::TextAlign::UpperLeft,
            px);
        overflowed = fonts.atlas.consumeOverflow();
    }
    EXPECT_TRUE(overflowed);
    // After the reset the atlas still hands out valid glyphs.
    const auto b = lay("OK", {0, 0, 300, 60}, eng::TextAlign::UpperLeft, 40);
    EXPECT_EQ(b.glyphs.size(), 2u);
}

// A font path that is not a readable TrueType file is refused with the reason, and the face
// stays unloaded (labels are then not drawn); a real font file loads whole.
struct FontFileCase {
    const char* name;
    // Makes the file (or not) at the path given; returns the path to load.
    std::string (*make)(const std::filesystem::path& dir);
    const char* says;  // what the refusal says; empty when the load succeeds
};
using case_names::caseName;
using case_names::PrintTo;

constexpr const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The temporary stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is handed back for loading.
std::string writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real font with one big-endian 16-bit number of a table replaced, `at` bytes into it.
std::string spoiledFont(const std::filesystem::path& d, const char* tag, std::size_t at,
                        unsigned value) {
    std::string bytes = readFile(DEJAVU);
    if (bytes.size() < 12) return writeFile(d / "spoiled.ttf", bytes);
    const auto u16 = [&](std::size_t i) {
        return (static_cast<unsigned char>(bytes[i]) << 8) |
               static_cast<unsigned char>(bytes[i + 1]);
    };
    for (std::size_t r = 12; r < 12 + 16 * static_cast<std::size_t>(u16(4)); r += 16) {
        if (bytes.compare(r, 4, tag) != 0) continue;
        const std::size_t start = (static_cast<std::size_t>(u16(r + 8)) << 16) | u16(r + 10);
        bytes[start + at] = static_cast<char>(value >> 8);
        bytes[start + at + 1] = static_cast<char>(value & 0xff);
    }
    return writeFile(d / "spoiled.ttf", bytes);
}

const FontFileCase FONT_FILE_CASES[] = {
    {"RealFont", [](const std::filesystem::path&) { return std::string(DEJAVU); }, ""},
    {"MissingFile", [](const std::filesystem::path& d) { return (d / "none.ttf").string(); },
     "cannot be opened"},
    {"EmptyFile", [](const std::filesystem::path& d) { return writeFile(d / "empty.ttf", ""); },
     "not a TrueType font"},
    {"TextFile",
     [](const std::filesystem::path& d) {
         return writeFile(d / "notes.ttf", std::string(100000, 'x'));
     },
     "not a TrueType font"},
    {"Folder",
     [](const std::filesystem::path& d) {
         std::filesystem::create_directory(d / "folder.ttf");
         return (d / "folder.ttf").string();
     },
     "is not a regular file"},
    // A device would be read for ever, a pipe with no writer would block before the first frame.
    {"EndlessDevice", [](const std::filesystem::path&) { return std::string("/dev/zero"); },
     "is not a regular file"},
    {"Pipe",
     [](const std::filesystem::path& d) {
         ::mkfifo((d / "pipe.ttf").c_str(), 0600);
         return (d / "pipe.ttf").string();
     },
     "is not a regular file"},
    // Numbers the rasteriser would follow out of its tables.
    {"CutShort",
     [](const std::filesystem::path& d) {
         return writeFile(d / "cut.ttf", readFile(DEJAVU).substr(0, 300000));
     },
     "lies past its end"},
    {"GlyphCountPastTheOffsets",
     [](const std::filesystem::path& d) { return spoiledFont(d, "maxp", 4, 0xfff0); },
     "is cut short"},
    {"NoEm", [](const std::filesystem::path& d) { return spoiledFont(d, "head", 18, 0); },
     "em of 0 units"},
    {"CharacterMapSearchOfTheWrongSize",
     [](const std::filesystem::path& d) { return spoiledFont(d, "cmap", 2, 0xffff); },
     "its table 'cmap' is cut short"},
};

class FontFile : public ::testing::TestWithParam<FontFileCase> {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/font_file_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_P(FontFile, LoadsARealFontAndRefusesAnythingElseWithTheReason) {
    const FontFileCase& c = GetParam();
    const std::string path = c.make(dir);
    if (path == DEJAVU && !std::filesystem::exists(path)) GTEST_SKIP() << "no DejaVu Sans here";
    eng::text::FontFace face;
    std::string error;
    const bool loaded = face.load(path, error);
    if (*c.says == 0) {
        ASSERT_TRUE(loaded) << error;
        EXPECT_TRUE(face.loaded());
        EXPECT_GT(face.lineHeight(32), 30.0f);
        // A glyph from the end of the file's tables rasterises: the whole file was read.
        int w = 0, h = 0, xoff = 0, yoff = 0;
        EXPECT_FALSE(face.rasterise(0x263A, 32, w, h, xoff, yoff).empty());
        return;
    }
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(face.loaded());
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

// A font asked for that cannot be used gives way to the system's, and the refusal is told.
TEST_F(FontFile, ADamagedFontAskedForFallsBackToTheSystemFontAndSaysSo) {
    if (!std::filesystem::exists(DEJAVU)) GTEST_SKIP() << "no DejaVu Sans here";
    const std::string damaged = spoiledFont(dir, "head", 18, 0);
    eng::text::Fonts fonts;
    std::string said;
    ASSERT_TRUE(fonts.init(damaged, said)) << said;
    EXPECT_NE(fonts.face(false).path(), damaged);
    EXPECT_NE(said.find(damaged), std::string::npos) << said;
    EXPECT_NE(said.find(fonts.face(false).path()), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Files, FontFile, ::testing::ValuesIn(FONT_FILE_CASES),
                         case_names::ByCaseName{});

// Kerning is remembered per pair once looked up; a pair and its reverse kern differently
// ("Te" tucks the e under the T's bar, "eT" does not), whichever is asked first.
TEST_F(TextLayout, RememberedKerningKeepsEachPairInItsOrder) {
    const eng::text::FontFace& face = fonts.face(false);
    // A second set of fonts from the same file, with its own remembered pairs. It is asked for
    // "Te" first while the fixture's face is asked for "eT" first, so both orders of asking are
    // covered.
    eng::text::Fonts fresh;
    std::string error;
    ASSERT_TRUE(fresh.init(face.path(), error)) << error;
    const float te = fresh.face(false).kerning('T', 'e', 32);
    const float et = fresh.face(false).kerning('e', 'T', 32);
    // If both orders kerned alike, mixing them up would go unnoticed by the checks below.
    ASSERT_NE(te, et) << "the font kerns the two orders alike; pick another pair";
    EXPECT_EQ(face.kerning('e', 'T', 32), et);
    EXPECT_EQ(face.kerning('T', 'e', 32), te);
    EXPECT_EQ(face.kerning('T', 'e', 64), 2 * te) << "remembered in font units, scaled per size";
}

}  // namespace
#endif
