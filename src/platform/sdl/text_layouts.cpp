#include "platform/sdl/text_layouts.h"

namespace eng::text {

bool TextLayouts::Key::operator==(const Key& o) const {
    // The box by its bits: layout rounds, so any change in it may move a glyph.
    return faceId == o.faceId && pixelSize == o.pixelSize && outlineX == o.outlineX &&
           outlineY == o.outlineY && align == o.align && sameBits(box, o.box) && text == o.text;
}

const TextBlock& TextLayouts::get(std::uintptr_t id, const Key& key, GlyphAtlas& atlas,
                                  const FontFace& face) {
    Entry& e = entries_[id];
    e.usedIn = sweeps_;
    if (e.generation == atlas.generation && e.key == key) return e.block;
    const int generation = atlas.generation;
    e.block = layoutText(atlas, face, key.faceId, key.pixelSize, key.text, key.box, key.align,
                         Vec2(static_cast<float>(key.outlineX), static_cast<float>(key.outlineY)));
    e.key = key;
    // A layout the atlas started over in the middle of holds glyphs of both; not kept.
    e.generation = atlas.generation == generation ? generation : 0;
    return e.block;
}

void TextLayouts::sweep() {
    std::erase_if(entries_, [&](const auto& entry) { return entry.second.usedIn != sweeps_; });
    ++sweeps_;
}

}  // namespace eng::text
