// Long text shrinks to its box; short text keeps its size; letters, not bytes, are counted.
#include "ui/text_fit.h"

#include <gtest/gtest.h>

namespace tr {
namespace {

TEST(TextFit, ShortTextKeepsItsSizeAndLongTextShrinksToTheBox) {
    EXPECT_EQ(fittedFontSize("Elif", 250, 24), 24);
    const int shrunk = fittedFontSize(std::string(20, 'W'), 250, 24);
    EXPECT_LT(shrunk, 24);
    EXPECT_LE(20 * shrunk * WIDEST_GLYPH_PER_FONT_SIZE, 250);
    EXPECT_EQ(fittedFontSize(std::string(500, 'W'), 250, 24), SMALLEST_FONT_SIZE);
    EXPECT_EQ(fittedFontSize("", 250, 24), 24);
}

TEST(TextFit, LettersOfUtf8TextAreCountedOnce) {
    EXPECT_EQ(letterCount("Zoë"), 3);
    EXPECT_EQ(letterCount("日本"), 2);
    EXPECT_EQ(fittedFontSize("ëëëëëëëëëë", 105, 24), fittedFontSize("eeeeeeeeee", 105, 24));
}

}  // namespace
}  // namespace tr
