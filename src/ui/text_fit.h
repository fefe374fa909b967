#pragma once
// Font sizes for text of any length in a fixed box: long names (the rider's own, typed freely)
// shrink to stay inside their row instead of spilling over its neighbours.
#include <string>

namespace tr {

// The widest glyph of the bold interface font, as a share of the font size: a box this wide
// per letter holds any text.
inline constexpr float WIDEST_GLYPH_PER_FONT_SIZE = 1.05f;
inline constexpr int SMALLEST_FONT_SIZE = 10;

// Letters of UTF-8 text (continuation bytes not counted).
int letterCount(const std::string& text);
// `maxFont`, or smaller so that the text fits `width` canvas units; never below
// SMALLEST_FONT_SIZE.
int fittedFontSize(const std::string& text, float width, int maxFont);

}  // namespace tr
