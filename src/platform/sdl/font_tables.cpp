/*
 * Walks a TrueType file held in memory and decides whether its offsets and counts stay inside the
 * tables they belong to. A `Checker` runs four stages in a fixed order, directory, metrics,
 * glyphs, character maps, because each leaves table spans, the glyph count or the offset width for
 * a later one. A stage that fails leaves a phrase in `why_` and ends the run. Kerning is looked at
 * last and merely sets flags, so damage there does not refuse the font. The range test is
 * `Span::has`, and the readers beside it rely on it having been asked first.
 */
#include "platform/sdl/font_tables.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng::text {
namespace {

// Sizes of the fixed leading parts. Testing one of these once covers the reads at constant offsets
// inside that part, so a new field read further in needs a larger size here.
constexpr std::size_t DIRECTORY_BYTES = 12;
constexpr std::size_t TABLE_RECORD_BYTES = 16;
constexpr std::size_t COLLECTION_HEADER_BYTES = 16;
constexpr std::size_t HEAD_BYTES = 54;
constexpr std::size_t HHEA_BYTES = 36;
constexpr std::size_t MAXP_BYTES = 6;
constexpr std::size_t GLYPH_HEADER_BYTES = 10;
// Both limits are accepted values: an em of 16 or of 16384 units passes, 15 or 16385 is refused.
constexpr int MIN_UNITS_PER_EM = 16;
constexpr int MAX_UNITS_PER_EM = 16384;
// A composite glyph is drawn by drawing its parts, each of which may be one in turn.
constexpr int MAX_COMPOSITE_DEPTH = 8;
// The rasteriser keeps a composite's points in one array; beyond this a glyph is a bomb.
constexpr std::uint64_t MAX_GLYPH_POINTS = 1 << 18;
// Glyph indices are read as signed 16-bit numbers inside composites.
constexpr unsigned MAX_PART_INDEX = 32767;

// Composite flags.
constexpr unsigned ARGS_ARE_WORDS = 0x1;
constexpr unsigned ARGS_ARE_XY = 0x2;
constexpr unsigned HAS_SCALE = 0x8;
constexpr unsigned MORE_PARTS = 0x20;
constexpr unsigned HAS_XY_SCALE = 0x40;
constexpr unsigned HAS_TWO_BY_TWO = 0x80;
// Simple glyph flags.
constexpr unsigned REPEAT = 0x8;
constexpr unsigned X_SHORT = 0x2;
constexpr unsigned X_SAME = 0x10;
constexpr unsigned Y_SHORT = 0x4;
constexpr unsigned Y_SAME = 0x20;

// A range of the file; every read checks that it stays inside.
struct Span {
    // Points at the start of the file, not of this range, and is not owned. The offsets handed to
    // the readers below are therefore file offsets too.
    const unsigned char* data = nullptr;
    std::size_t begin = 0, end = 0;  // absolute offsets in the file

    // The order of the tests matters: `end - at` is taken once `at <= end` is known, so it cannot
    // wrap. Comparing against what remains, instead of adding `at + bytes`, keeps a huge length
    // from overflowing into a small one. Zero bytes exactly at `end` pass.
    bool has(std::uint64_t at, std::uint64_t bytes) const {
        return at >= begin && at <= end && bytes <= end - at;
    }
    // These readers do no range test of their own; the caller must have asked `has` for the bytes
    // first. Numbers are big-endian: the bytes 01 02 read as 258.
    unsigned u8(std::size_t at) const { return data[at]; }
    unsigned u16(std::size_t at) const { return (data[at] << 8) | data[at + 1]; }
    int s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const {
        return (static_cast<std::uint32_t>(u16(at)) << 16) | u16(at + 2);
    }
};

// `span` has a meaning once `present` is true; until then it is empty and its data pointer is
// null.
struct Table {
    bool present = false;
    Span span;
};

// Holds the state of a single check. It borrows the file's bytes, so they must stay alive until
// `run` returns.
class Checker {
  public:
    Checker(const unsigned char* data, std::size_t size) {
        file_.data = data;
        file_.end = size;
    }

    // The stages are chained with `||`, so the first failure skips the rest, which would otherwise
    // read through spans and counts that were never established.
    FontTablesCheck run() {
        FontTablesCheck out;
        if (!readDirectory() || !readMetrics() || !readGlyphs() || !readCharacterMap()) {
            out.why = why_;
            return out;
        }
        out.usable = true;
        out.glyphCount = glyphCount_;
        // An absent table counts as sound, so a true flag does not tell the caller that the font
        // has kerning.
        out.kernSound = !kern_.present || kernSound();
        out.gposSound = !gpos_.present || gposSound();
        return out;
    }

  private:
    // Returns false so that a check can record its reason and give up in one statement.
    bool fail(const std::string& why) {
        why_ = why;
        return false;
    }

    bool readDirectory() {
        // Where the table directory begins: 0 for a plain font, or the first font's offset when
        // the file is a collection.
        std::size_t start = 0;
        if (!file_.has(0, DIRECTORY_BYTES)) return fail("it is too short to be a font");
        if (file_.u32(0) == 0x74746366) {  // 'ttcf': a collection; its first font is used
            if (!file_.has(0, COLLECTION_HEADER_BYTES) || file_.u32(8) == 0)
                return fail("its collection header is cut short");
            // This offset comes from the file and may be any 32-bit number, hence the second test
            // of the directory header from `start`.
            start = file_.u32(12);
        }
        if (!file_.has(start, DIRECTORY_BYTES)) return fail("its table directory is cut short");
        const std::uint32_t version = file_.u32(start);
        if (version != 0x00010000 && version != 0x74727565)  // 1.0, or 'true'
            return fail("it holds no TrueType outlines");
        const unsigned tables = file_.u16(start + 4);
        if (!file_.has(start + DIRECTORY_BYTES, std::uint64_t{tables} * TABLE_RECORD_BYTES))
            return fail("its table directory is cut short");
        struct Wanted {
            const char* tag;
            Table* table;
        };
        // Ties each tag to the member that receives its span. Supporting another table takes a row
        // here, and the loop after the scan treats it as required unless it is named there as
        // optional.
        const Wanted wanted[] = {{"cmap", &cmap_}, {"head", &head_}, {"hhea", &hhea_},
                                 {"hmtx", &hmtx_}, {"loca", &loca_}, {"glyf", &glyf_},
                                 {"maxp", &maxp_}, {"kern", &kern_}, {"GPOS", &gpos_}};
        for (unsigned i = 0; i < tables; ++i) {
            const std::size_t record = start + DIRECTORY_BYTES + i * TABLE_RECORD_BYTES;
            const std::string tag(reinterpret_cast<const char*>(file_.data + record), 4);
            for (const Wanted& w : wanted) {
                // The first record of a tag is the one read.
                if (tag != w.tag || w.table->present) continue;
                // Table offsets count from the start of the file, in a collection as well, so
                // `start` is not added.
                const std::uint32_t at = file_.u32(record + 8), bytes = file_.u32(record + 12);
                if (!file_.has(at, bytes)) return fail("its table '" + tag + "' lies past its end");
                w.table->present = true;
                w.table->span = {file_.data, at, std::size_t{at} + bytes};
            }
        }
        // Can be decided only after the whole directory has been scanned, since the records may
        // come in any order.
        for (const Wanted& w : wanted) {
            const bool optional = w.table == &kern_ || w.table == &gpos_;
            if (!optional && !w.table->present)
                return fail(std::string("it has no '") + w.tag + "' table");
        }
        return true;
    }

    bool readMetrics() {
        const Span& head = head_.span;
        if (!head.has(head.begin, HEAD_BYTES)) return fail("its table 'head' is cut short");
        const int unitsPerEm = static_cast<int>(head.u16(head.begin + 18));
        if (unitsPerEm < MIN_UNITS_PER_EM || unitsPerEm > MAX_UNITS_PER_EM)
            return fail("its em of " + std::to_string(unitsPerEm) + " units is out of range");
        // Sets the entry width that `glyphOffset` and the size test of 'loca' both use: 1 means
        // 32-bit entries, 0 means 16-bit ones.
        longOffsets_ = head.u16(head.begin + 50) == 1;
        if (head.u16(head.begin + 50) > 1) return fail("its glyph offsets are of an unknown kind");
        const Span& maxp = maxp_.span;
        if (!maxp.has(maxp.begin, MAXP_BYTES)) return fail("its table 'maxp' is cut short");
        glyphCount_ = static_cast<int>(maxp.u16(maxp.begin + 4));
        if (glyphCount_ < 1) return fail("it has no glyphs");
        const Span& hhea = hhea_.span;
        if (!hhea.has(hhea.begin, HHEA_BYTES)) return fail("its table 'hhea' is cut short");
        const int metrics = static_cast<int>(hhea.u16(hhea.begin + 34));
        // Keeps the subtraction in the next step from going negative, and ensures at least one
        // full record exists.
        if (metrics < 1 || metrics > glyphCount_)
            return fail("its count of glyph widths is out of range");
        // Full records take 4 bytes, and the glyphs after them 2 bytes each. With 3 records and 10
        // glyphs that is 12 + 14 = 26 bytes.
        const std::uint64_t hmtxBytes = 4ull * static_cast<unsigned>(metrics) +
                                        2ull * static_cast<unsigned>(glyphCount_ - metrics);
        if (!hmtx_.span.has(hmtx_.span.begin, hmtxBytes))
            return fail("its table 'hmtx' is cut short");
        return true;
    }

    // Offset of a glyph's outline from the start of 'glyf'. `index` may equal the glyph count,
    // which gives the end of the last glyph. Short entries hold half the offset, so a stored 150
    // means byte 300. `readGlyphs` must have tested the size of 'loca' first.
    std::size_t glyphOffset(int index) const {
        const Span& loca = loca_.span;
        return longOffsets_
                   ? loca.u32(loca.begin + 4 * static_cast<std::size_t>(index))
                   : 2 * std::size_t{loca.u16(loca.begin + 2 * static_cast<std::size_t>(index))};
    }

    bool readGlyphs() {
        // There is one entry more than there are glyphs, because a glyph ends where the next
        // begins: 100 glyphs with short entries need 202 bytes.
        const std::uint64_t locaBytes =
            (static_cast<std::uint64_t>(glyphCount_) + 1) * (longOffsets_ ? 4 : 2);
        if (!loca_.span.has(loca_.span.begin, locaBytes))
            return fail("its table 'loca' is cut short");
        const std::size_t glyfBytes = glyf_.span.end - glyf_.span.begin;
        glyphs_.assign(static_cast<std::size_t>(glyphCount_), {});
        for (int g = 0; g < glyphCount_; ++g) {
            const std::size_t from = glyphOffset(g), to = glyphOffset(g + 1);
            // Equal offsets are allowed and mean a glyph without an outline.
            if (from > to || to > glyfBytes)
                return fail("its glyph " + std::to_string(g) + " lies outside its table 'glyf'");
            glyphs_[static_cast<std::size_t>(g)].span = {file_.data, glyf_.span.begin + from,
                                                         glyf_.span.begin + to};
        }
        // A separate pass, because a composite may name a glyph with a higher index, whose span
        // must already be set.
        for (int g = 0; g < glyphCount_; ++g)
            if (!pointsOf(g, 0)) return false;
        return true;
    }

    struct Glyph {
        Span span;
        int state = 0;  // 0 unread, 1 being read (a part of itself), 2 read
        // Final once `state` is 2; composites add it up from their parts without reading those
        // outlines again.
        std::uint64_t points = 0;
    };

    // The points the rasteriser keeps for glyph g (its own, or all its parts'), reading the
    // outline as it does; false when the outline reads past its bytes.
    bool pointsOf(int g, int depth) {
        // The reference stays valid through the recursion because `glyphs_` is not resized after
        // `readGlyphs` fills it.
        Glyph& glyph = glyphs_[static_cast<std::size_t>(g)];
        if (glyph.state == 2) return true;
        const std::string name = "its glyph " + std::to_string(g);
        if (glyph.state == 1) return fail(name + " is made of itself");
        if (depth > MAX_COMPOSITE_DEPTH) return fail(name + " is made of parts too deep");
        const Span s = glyph.span;
        // A glyph with no bytes, such as a space, is valid and keeps 0 points.
        if (s.end == s.begin) {
            glyph.state = 2;
            return true;
        }
        if (!s.has(s.begin, GLYPH_HEADER_BYTES)) return fail(name + " is cut short");
        // Must be set before the parts are followed. If glyph 5 uses 7 and 7 uses 5, the second
        // arrival at 5 finds state 1 and stops instead of recursing without end.
        glyph.state = 1;
        const int contours = s.s16(s.begin);
        // A negative contour count marks a composite glyph.
        const bool read = contours >= 0 ? simplePoints(s, contours, glyph.points)
                                        : compositePoints(s, depth, glyph.points);
        // A reason given deeper down is kept, so the message names the actual cause; a plain range
        // failure leaves `why_` empty and gets the general phrase.
        if (!read) return fail(why_.empty() ? name + " reads past its end" : why_);
        glyph.state = 2;
        return true;
    }

    // Works out how many bytes the outline needs by walking its flags, without decoding
    // coordinates. `points` is written only on success, or left at 0 for a glyph with no contours.
    bool simplePoints(const Span& s, int contours, std::uint64_t& points) const {
        std::size_t at = s.begin + GLYPH_HEADER_BYTES;
        const auto count = static_cast<std::size_t>(contours);
        if (count == 0) return true;
        if (!s.has(at, 2 * count + 2)) return false;
        unsigned last = 0;
        for (std::size_t c = 0; c < count; ++c) {
            const unsigned end = s.u16(at + 2 * c);
            // End points must strictly rise. That makes the last one the highest, so `last + 1` is
            // the number of points in the whole glyph.
            if (c > 0 && end <= last) return false;
            last = end;
        }
        const std::size_t n = last + 1;
        at += 2 * count;
        const unsigned instructions = s.u16(at);
        // May jump past the end of the glyph; the test before the next flag is read catches that.
        at += 2 + instructions;
        std::size_t xBytes = 0, yBytes = 0;
        unsigned flags = 0, repeats = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (repeats == 0) {
                if (!s.has(at, 1)) return false;
                flags = s.u8(at++);
                if (flags & REPEAT) {
                    if (!s.has(at, 1)) return false;
                    // The count is of further points: a flag with a repeat of 3 covers four
                    // points, and the fifth reads a new flag. A run longer than the points left is
                    // cut off by the loop.
                    repeats = s.u8(at++);
                }
            } else {
                --repeats;
            }
            // A short coordinate takes 1 byte, a repeated one none, any other 2. The "same" bit
            // changes the size only when the short bit is clear.
            xBytes += (flags & X_SHORT) ? 1 : (flags & X_SAME) ? 0 : 2;
            yBytes += (flags & Y_SHORT) ? 1 : (flags & Y_SAME) ? 0 : 2;
        }
        if (!s.has(at, xBytes + yBytes)) return false;
        // Two more are counted per contour on top of the outline's own points: one contour ending
        // at point 3 has 4 points and counts as 6.
        points = n + 2 * count;
        return true;
    }

    // Reads the part records one after another, checking each part through `pointsOf` before
    // adding its points. The recursion between the two ends at simple or empty glyphs.
    bool compositePoints(const Span& s, int depth, std::uint64_t& points) {
        std::size_t at = s.begin + GLYPH_HEADER_BYTES;
        std::uint64_t total = 0;
        for (bool more = true; more;) {
            if (!s.has(at, 4)) return false;
            const unsigned flags = s.u16(at), part = s.u16(at + 2);
            at += 4;
            // A part placed by matching points is not read by the rasteriser.
            if (!(flags & ARGS_ARE_XY)) return fail("a composite glyph places a part by points");
            // The offsets and the scale are stepped over, not read. A record with word offsets and
            // a two-by-two matrix takes 4 + 4 + 8 = 16 bytes, and the test after the scale covers
            // them together.
            at += (flags & ARGS_ARE_WORDS) ? 4 : 2;
            if (flags & HAS_SCALE)
                at += 2;
            else if (flags & HAS_XY_SCALE)
                at += 4;
            else if (flags & HAS_TWO_BY_TWO)
                at += 8;
            if (!s.has(s.begin, at - s.begin)) return false;
            // Has to come before `pointsOf`, which indexes `glyphs_` with this number untested.
            if (part >= static_cast<unsigned>(glyphCount_))
                return fail("a composite glyph names glyph " + std::to_string(part) +
                            ", which does not exist");
            if (part > MAX_PART_INDEX)
                return fail("a composite glyph names glyph " + std::to_string(part) +
                            ", past the parts the rasteriser reads");
            if (!pointsOf(static_cast<int>(part), depth + 1)) return false;
            total += glyphs_[part].points;
            // Tested after each part, since nesting multiplies: a glyph of ten parts, each again
            // of ten, already stands for a hundred outlines.
            if (total > MAX_GLYPH_POINTS) return fail("a composite glyph has too many points");
            more = (flags & MORE_PARTS) != 0;
        }
        points = total;
        return true;
    }

    // The character maps the rasteriser may choose: Unicode ones.
    bool readCharacterMap() {
        const Span& cmap = cmap_.span;
        if (!cmap.has(cmap.begin, 4)) return fail("its table 'cmap' is cut short");
        const unsigned maps = cmap.u16(cmap.begin + 2);
        if (!cmap.has(cmap.begin + 4, 8ull * maps)) return fail("its table 'cmap' is cut short");
        bool found = false;
        for (unsigned i = 0; i < maps; ++i) {
            const std::size_t record = cmap.begin + 4 + 8 * std::size_t{i};
            const unsigned platform = cmap.u16(record), encoding = cmap.u16(record + 2);
            const bool unicode =
                platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
            // Other maps are passed over unread. A Unicode map that fails refuses the font even
            // when an earlier one passed.
            if (!unicode) continue;
            // Added in 64 bits so that a large offset from the file cannot wrap round to a place
            // inside the table.
            if (!mapSound(cmap.begin + std::uint64_t{cmap.u32(record + 4)}))
                return fail("its character map " + std::to_string(i) + " is damaged");
            found = true;
        }
        if (!found) return fail("it has no Unicode character map");
        return true;
    }

    // `at` may lie anywhere, even outside the table; nothing is read before the format word is
    // tested. Each format then needs its fixed header first, because the size of the rest is read
    // from it.
    bool mapSound(std::uint64_t at) const {
        const Span& s = cmap_.span;
        if (!s.has(at, 2)) return false;
        switch (s.u16(at)) {
            case 0:
                // The stored length includes the 6 header bytes, so a smaller value contradicts
                // itself.
                return s.has(at, 6) && s.u16(at + 2) >= 6 && s.has(at, s.u16(at + 2));
            case 4:
                return format4Sound(at);
            case 6:
                return s.has(at, 10) && s.has(at, 10 + 2ull * s.u16(at + 8));
            case 12:
            case 13:
                // The group count has 32 bits, so the product is formed in 64 bits; in 32 it could
                // wrap to a small size and pass.
                return s.has(at, 16) && s.has(at, 16 + 12ull * s.u32(at + 12));
            default:
                return false;  // formats the rasteriser does not read
        }
    }

    // The segment search takes its steps from the header: they must be the ones the segment
    // count gives, and every glyph array a segment points into must lie in the table.
    bool format4Sound(std::uint64_t at) const {
        const Span& s = cmap_.span;
        if (!s.has(at, 14)) return false;
        // The header stores twice the number of segments.
        const unsigned segments = s.u16(at + 6) / 2;
        if (segments == 0 || !s.has(at, 16 + 8ull * segments)) return false;
        unsigned power = 1, log2 = 0;
        while (power * 2 <= segments) power *= 2, ++log2;
        // `power` is the largest power of two not above the segment count. For 5 segments it is 4
        // with `log2` 2, so the header must hold 8, 2 and 2.
        if (s.u16(at + 8) != 2 * power || s.u16(at + 10) != log2 ||
            s.u16(at + 12) != 2 * (segments - power))
            return false;
        // Four arrays of 2 bytes per segment follow the header, with 2 spare bytes after the
        // first. The third, the deltas, is not needed here, which is why the range offsets start 4
        // bytes per segment after `starts`.
        const std::uint64_t ends = at + 14, starts = ends + 2 * segments + 2;
        const std::uint64_t rangeOffsets = starts + 4ull * segments;
        for (unsigned i = 0; i < segments; ++i) {
            const unsigned first = s.u16(starts + 2 * i), last = s.u16(ends + 2 * i);
            const unsigned offset = s.u16(rangeOffsets + 2 * i);
            // A zero offset means the segment has no glyph array, and a segment that ends before
            // it starts covers nothing.
            if (offset == 0 || last < first) continue;
            // The offset counts from its own slot, not from the table. A segment from 65 to 90
            // needs 2 * 25 + 2 = 52 bytes, one 16-bit entry for each of its 26 characters.
            if (!s.has(rangeOffsets + 2 * i + offset, 2ull * (last - first) + 2)) return false;
        }
        return true;
    }

    bool kernSound() const {
        const Span& s = kern_.span;
        // The pairs begin at byte 18 and take 6 bytes each; their count is inside the header
        // tested first.
        return s.has(s.begin, 18) && s.has(s.begin + 18, 6ull * s.u16(s.begin + 10));
    }

    // The pair-positioning lookups, read as the rasteriser reads them for kerning.
    bool gposSound() const {
        const Span& s = gpos_.span;
        if (!s.has(s.begin, 10)) return false;
        // Offsets nest: the list counts from the table, a lookup from the list, a subtable from
        // its lookup. Each level is tested before its offsets are followed.
        const std::uint64_t list = s.begin + s.u16(s.begin + 8);
        if (!s.has(list, 2)) return false;
        const unsigned lookups = s.u16(list);
        if (!s.has(list + 2, 2ull * lookups)) return false;
        for (unsigned i = 0; i < lookups; ++i) {
            const std::uint64_t lookup = list + s.u16(list + 2 + 2 * i);
            if (!s.has(lookup, 6)) return false;
            const unsigned subtables = s.u16(lookup + 4);
            if (!s.has(lookup + 6, 2ull * subtables)) return false;
            // Lookups of other types need just a readable header and offset array; their subtables
            // are not followed.
            if (s.u16(lookup) != 2) continue;
            for (unsigned k = 0; k < subtables; ++k)
                if (!pairTableSound(lookup + s.u16(lookup + 6 + 2 * k))) return false;
        }
        return true;
    }

    // The highest coverage index a table gives, plus one; 0 for a coverage not read.
    bool coverageSize(std::uint64_t at, std::uint64_t& size) const {
        const Span& s = gpos_.span;
        size = 0;
        if (!s.has(at, 4)) return false;
        const unsigned count = s.u16(at + 2);
        if (s.u16(at) == 1) {
            size = count;
            return s.has(at + 4, 2ull * count);
        }
        if (s.u16(at) != 2) return true;
        if (!s.has(at + 4, 6ull * count)) return false;
        for (unsigned r = 0; r < count; ++r) {
            const std::uint64_t range = at + 4 + 6ull * r;
            const unsigned first = s.u16(range), last = s.u16(range + 2);
            // A range gives its first glyph an index and counts up from there. Glyphs 10 to 14
            // starting at index 3 reach index 7, so the size is 8. The maximum is kept because the
            // ranges are not required to be in order.
            if (last >= first)
                size = std::max<std::uint64_t>(size, s.u16(range + 4) + (last - first) + 1ull);
        }
        return true;
    }

    // Format 1 stores 2 bytes per glyph from byte 6, format 2 stores 6 bytes per range from byte
    // 4. Another format passes once its first 4 bytes are present.
    bool classesSound(std::uint64_t at) const {
        const Span& s = gpos_.span;
        if (!s.has(at, 4)) return false;
        if (s.u16(at) == 1) return s.has(at, 6) && s.has(at + 6, 2ull * s.u16(at + 4));
        if (s.u16(at) == 2) return s.has(at + 4, 6ull * s.u16(at + 2));
        return true;
    }

    bool pairTableSound(std::uint64_t at) const {
        const Span& s = gpos_.span;
        if (!s.has(at, 8)) return false;
        std::uint64_t covered = 0;
        if (!coverageSize(at + s.u16(at + 2), covered)) return false;
        // Other combinations of value formats pass without a look at their pairs, though their
        // coverage must still be sound. The record sizes tested below hold for this combination
        // alone.
        const bool read = s.u16(at + 4) == 4 && s.u16(at + 6) == 0;
        if (!read) return true;
        if (s.u16(at) == 1) {
            // Sized by the coverage, not by the stored number of sets, because the loop reads an
            // offset for each covered index.
            if (!s.has(at, 10 + 2 * covered)) return false;
            const unsigned sets = s.u16(at + 8);
            for (std::uint64_t c = 0; c < covered; ++c) {
                const std::uint64_t set = at + s.u16(at + 10 + 2 * c);
                if (!s.has(set, 2)) return false;
                // An index past the stored number of sets needs only its count word in range; the
                // 4-byte pair records are tested for the sets that exist.
                if (c < sets && !s.has(set + 2, 4ull * s.u16(set))) return false;
            }
            return true;
        }
        if (s.u16(at) != 2) return true;
        if (!s.has(at, 16)) return false;
        if (!classesSound(at + s.u16(at + 8)) || !classesSound(at + s.u16(at + 10))) return false;
        // One 2-byte value for each pair of classes: 10 by 20 classes take 400 bytes after the
        // 16-byte header.
        return s.has(at + 16, 2ull * s.u16(at + 12) * s.u16(at + 14));
    }

    Span file_;
    Table cmap_, head_, hhea_, hmtx_, loca_, glyf_, maxp_, kern_, gpos_;
    bool longOffsets_ = false;
    int glyphCount_ = 0;
    // Indexed by glyph number; sized once, when the glyph count is known.
    std::vector<Glyph> glyphs_;
    std::string why_;
};

}  // namespace

// The result holds no pointer into `data`, so the bytes may be released after the call.
FontTablesCheck checkFontTables(const unsigned char* data, std::size_t size) {
    return Checker(data, size).run();
}

}  // namespace eng::text
