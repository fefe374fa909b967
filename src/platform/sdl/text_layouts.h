#pragma once
// The glyphs of the interface's texts, kept from frame to frame per element and laid out again
// only when what they are laid out from changes: most labels stay the same frame after frame.
// Owned by the interface renderer, which asks for every text it draws and sweeps once a frame.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/sdl/font.h"

namespace eng::text {

class TextLayouts {
  public:
    // Everything a layout is made from besides the atlas's glyphs and the face it names.
    struct Key {
        std::string text;
        Rect box;
        int faceId = 0, pixelSize = 0;
        int outlineX = 0, outlineY = 0;  // the outline's spread, 0 for the plain glyphs
        TextAlign align = TextAlign::MiddleCenter;
        bool operator==(const Key& o) const;
    };
    // The layout of `key` for the element `id`; laid out again when the key differs from the
    // one laid out last for `id`, or the atlas has started over since.
    const TextBlock& get(std::uintptr_t id, const Key& key, GlyphAtlas& atlas,
                         const FontFace& face);
    // Forgets the layouts not asked for since the last sweep (elements gone or hidden).
    void sweep();
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        Key key;
        int generation = 0;  // the atlas's, when laid out (0: never)
        TextBlock block;
        std::uint64_t usedIn = 0;
    };
    std::unordered_map<std::uintptr_t, Entry> entries_;
    std::uint64_t sweeps_ = 0;
};

}  // namespace eng::text
