#pragma once
// Checks a TrueType file's tables before the rasteriser sees them. The rasteriser trusts every
// offset and count in the file; this reads each structure it will read (the table directory,
// the metrics, every glyph outline and the character maps) and refuses a font whose numbers
// point outside their tables, so a damaged font is refused instead of read out of bounds.
#include <cstddef>
#include <string>

namespace eng::text {

struct FontTablesCheck {
    bool usable = false;
    std::string why;  // when not usable: a phrase such as "its table 'loca' is cut short"
    int glyphCount = 0;
    // The kerning tables are optional: one that is damaged is left unread, the font stays.
    bool kernSound = false;
    bool gposSound = false;
};

// `data` is the whole file: a font, or a collection whose first font is checked.
FontTablesCheck checkFontTables(const unsigned char* data, std::size_t size);

}  // namespace eng::text
