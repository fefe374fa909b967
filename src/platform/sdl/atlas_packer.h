#pragma once
// Shelf packing of glyph rectangles into a fixed-size atlas: rows of similar height filled
// left to right, a new row opened below when none fits. Pure arithmetic, tested headless.
#include <vector>

namespace eng::text {

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class AtlasPacker {
  public:
    // `padding` empty texels are kept around every rectangle so filtering never bleeds.
    AtlasPacker(int width, int height, int padding = 1);

    // Finds room for a w × h rectangle; false when the atlas is full (or the size is absurd).
    bool insert(int w, int h, PackedRect& out);
    void clear();

    int width() const { return width_; }
    int height() const { return height_; }
    // Share of the atlas rows already opened, 0 … 1.
    float usedFraction() const;

  private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int cursor = 0;
    };
    // A shelf wastes too much when a glyph is much shorter than it.
    static constexpr float MIN_SHELF_FILL = 0.7f;

    int width_, height_, padding_;
    int nextShelfY_ = 0;
    std::vector<Shelf> shelves_;
};

}  // namespace eng::text
