// Kept text layouts: whatever changed since a text was first laid out (its words, box, size,
// face, alignment, outline, or the atlas starting over), the glyphs handed out are those a
// fresh layout gives. Need DejaVu Sans and skip without it. Built only with the windowed
// backend.
#ifdef THROTTLE_WINDOWED
#include "platform/sdl/text_layouts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "../case_names.h"

namespace {

using eng::text::TextBlock;
using eng::text::TextLayouts;

// Compares the glyphs byte by byte, so coordinates must match exactly, with no tolerance. Empty
// blocks return early, because data() of an empty vector may be null and memcmp must not be given
// that.
bool sameGlyphs(const TextBlock& a, const TextBlock& b) {
    if (a.glyphs.size() != b.glyphs.size() || a.top != b.top || a.bottom != b.bottom) return false;
    return a.glyphs.empty() || std::memcmp(a.glyphs.data(), b.glyphs.data(),
                                           a.glyphs.size() * sizeof(a.glyphs[0])) == 0;
}

struct Fixture {
    eng::text::Fonts fonts;
    TextLayouts layouts;
    std::string error;
    // Has to stay below fonts and error: members are initialised in the order they are declared,
    // and this one uses both.
    bool ready = fonts.init("", error);

    // Uses the same ID for each request, so a changed key meets the layout kept under that ID
    // instead of starting a new entry.
    const TextBlock& kept(const TextLayouts::Key& k) {
        return layouts.get(ID, k, fonts.atlas, fonts.face(k.faceId == 1));
    }
    // Bypasses the kept layouts but uses the same atlas and face, so equal glyphs also mean equal
    // places in the atlas.
    TextBlock fresh(const TextLayouts::Key& k) {
        return eng::text::layoutText(
            fonts.atlas, fonts.face(k.faceId == 1), k.faceId, k.pixelSize, k.text, k.box, k.align,
            eng::Vec2(static_cast<float>(k.outlineX), static_cast<float>(k.outlineY)));
    }
    // Asks for large glyphs until the atlas has no room left and starts over.
    void fillAtlas() {
        // Each code point at the largest size is a new glyph and needs its own place, so the atlas
        // must run out of room. The upper bound only ends the loop if it never does.
        for (std::uint32_t cp = 0x21; cp < 0x2000; ++cp) {
            fonts.atlas.glyph(fonts.face(false), 0, eng::text::GlyphAtlas::MAX_PIXELS, cp);
            if (fonts.atlas.consumeOverflow()) return;
        }
        // FAIL returns from this helper only; the calling test carries on.
        FAIL() << "the atlas never filled";
    }
    static constexpr std::uintptr_t ID = 42;
};

TextLayouts::Key baseKey() {
    return {"Lap Race", {100, 200, 300, 60}, 0, 28, 0, 0, eng::TextAlign::MiddleCenter};
}

struct ChangeCase {
    const char* name;
    // Takes the fixture as well as the key, because one case leaves the key alone and disturbs the
    // atlas instead.
    std::function<void(Fixture&, TextLayouts::Key&)> change;
};
using case_names::caseName;
using case_names::PrintTo;

class KeptTextLayout : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(KeptTextLayout, HandsOutWhatAFreshLayoutGivesAfterTheChange) {
    Fixture f;
    if (!f.ready) GTEST_SKIP() << "no DejaVu Sans here: " << f.error;
    TextLayouts::Key key = baseKey();
    // A copy, so that the later request under the same ID cannot alter what is compared.
    const TextBlock before = f.kept(key);
    ASSERT_TRUE(sameGlyphs(before, f.fresh(key)));
    GetParam().change(f, key);
    const TextBlock after = f.kept(key);
    // Without this check a change that moved nothing would let a stale layout pass the next
    // comparison.
    EXPECT_FALSE(sameGlyphs(after, before)) << "the change should move some glyph";
    EXPECT_TRUE(sameGlyphs(after, f.fresh(key)));
    EXPECT_TRUE(sameGlyphs(f.kept(key), after)) << "asked again, unchanged";
}

INSTANTIATE_TEST_SUITE_P(
    Text, KeptTextLayout,
    ::testing::Values(
        ChangeCase{"WordsChanged", [](Fixture&, TextLayouts::Key& k) { k.text = "Knock-Out"; }},
        ChangeCase{"BoxMovedByLessThanAPixel",
                   [](Fixture&, TextLayouts::Key& k) { k.box.x += 0.75f; }},
        ChangeCase{"BoxNarrowedUntilTheLineWraps",
                   [](Fixture&, TextLayouts::Key& k) {
                       // Both sizes must change: a box only one line tall does not wrap, however
                       // narrow it is.
                       k.box.w = 60;
                       k.box.h = 120;
                   }},
        ChangeCase{"SizeChanged", [](Fixture&, TextLayouts::Key& k) { k.pixelSize = 20; }},
        ChangeCase{"BoldFace", [](Fixture&, TextLayouts::Key& k) { k.faceId = 1; }},
        ChangeCase{"AlignedLeft",
                   [](Fixture&, TextLayouts::Key& k) { k.align = eng::TextAlign::MiddleLeft; }},
        ChangeCase{"OutlineSpread",
                   [](Fixture&, TextLayouts::Key& k) {
                       k.outlineX = 2;
                       k.outlineY = 1;
                   }},
        ChangeCase{"AtlasStartedOver", [](Fixture& f, TextLayouts::Key&) { f.fillAtlas(); }}),
    case_names::ByCaseName{});

TEST(KeptTextLayouts, ASweepForgetsTheTextsNotAskedForSinceTheLastOne) {
    Fixture f;
    if (!f.ready) GTEST_SKIP() << "no DejaVu Sans here: " << f.error;
    const TextLayouts::Key key = baseKey();
    f.layouts.get(1, key, f.fonts.atlas, f.fonts.face(false));
    f.layouts.get(2, key, f.fonts.atlas, f.fonts.face(false));
    // Both texts were asked for before this sweep, so both stay. Only 2 is asked for again, so the
    // second sweep drops 1 and leaves a size of 1.
    f.layouts.sweep();
    f.layouts.get(2, key, f.fonts.atlas, f.fonts.face(false));
    f.layouts.sweep();
    EXPECT_EQ(f.layouts.size(), 1u) << "only the text drawn in the last frame stays";
}

}  // namespace
#endif
