/*
 * Places padded rectangles on shelves: first in an open row of fitting height, then in a new row,
 * and last in any row tall enough. Space is not given back singly; clear() frees the whole atlas
 * at once.
 */
#include "platform/sdl/atlas_packer.h"

namespace eng::text {

AtlasPacker::AtlasPacker(int width, int height, int padding)
    : width_(width), height_(height), padding_(padding < 0 ? 0 : padding) {}

void AtlasPacker::clear() {
    shelves_.clear();
    nextShelfY_ = 0;
}

float AtlasPacker::usedFraction() const {
    return height_ > 0 ? static_cast<float>(nextShelfY_) / static_cast<float>(height_) : 1.0f;
}

bool AtlasPacker::insert(int w, int h, PackedRect& out) {
    if (w < 0 || h < 0) return false;
    const int pw = w + 2 * padding_, ph = h + 2 * padding_;
    if (pw > width_ || ph > height_) return false;
    for (auto& s : shelves_) {
        // Heights here include the padding: a shelf 20 high takes rectangles of 14 to 20, so short
        // ones do not eat up a tall row.
        if (ph > s.height || ph < s.height * MIN_SHELF_FILL) continue;
        if (s.cursor + pw > width_) continue;
        out = {s.cursor + padding_, s.y + padding_, w, h};
        s.cursor += pw;
        return true;
    }
    if (nextShelfY_ + ph > height_) {
        // No new row fits: fall back to any row tall enough, however wasteful.
        for (auto& s : shelves_) {
            if (ph > s.height || s.cursor + pw > width_) continue;
            out = {s.cursor + padding_, s.y + padding_, w, h};
            s.cursor += pw;
            return true;
        }
        return false;
    }
    Shelf s{nextShelfY_, ph, pw};
    shelves_.push_back(s);
    nextShelfY_ += ph;
    out = {padding_, s.y + padding_, w, h};
    return true;
}

}  // namespace eng::text
