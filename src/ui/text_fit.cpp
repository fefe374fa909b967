/*
 * Sizes text from its letter count alone, taking each letter to be as wide as the widest glyph, so
 * no text is measured.
 */
#include "ui/text_fit.h"

#include <algorithm>

namespace tr {

int letterCount(const std::string& text) {
    constexpr unsigned char CONTINUATION_MASK = 0xC0, CONTINUATION = 0x80;
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & CONTINUATION_MASK) != CONTINUATION;
    }));
}

int fittedFontSize(const std::string& text, float width, int maxFont) {
    const int letters = letterCount(text);
    if (letters == 0 || width <= 0) return maxFont;
    // Ten letters in a width of 210 give 210 / 10.5 = 20.
    const int fits =
        static_cast<int>(width / (static_cast<float>(letters) * WIDEST_GLYPH_PER_FONT_SIZE));
    // A `maxFont` under SMALLEST_FONT_SIZE becomes the lower bound too, since clamp needs its
    // bounds in order.
    return std::clamp(fits, std::min(SMALLEST_FONT_SIZE, maxFont), maxFont);
}

}  // namespace tr
