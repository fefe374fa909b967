/*
 * Watches the window size, the table's visibility and the result block's height, and lays the
 * screen out again only when one of them differs from the values apply() last stored. Positions
 * are measured from the centre of `content`, y upwards, at full size; one scale on `content` then
 * shrinks the whole to the window.
 */
#include "results/completion_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/ui.h"

namespace tr {

void CompletionLayout::Start() {
    apply();
}

void CompletionLayout::Update() {
    const bool tableShown = table && table->activeSelf();
    // The block's height is watched too, because RaceComplete shortens its panel after a lost
    // race.
    if (eng::Input::screenWidth() == width_ && eng::Input::screenHeight() == height_ &&
        tableShown == tableShown_ && currentBlock().y == blockHeight_)
        return;
    apply();
}

eng::Vec2 CompletionLayout::currentBlock() const {
    return rightContent ? eng::rectOf(*rightContent).sizeDelta : blockSize;
}

void CompletionLayout::apply() {
    width_ = eng::Input::screenWidth();
    height_ = eng::Input::screenHeight();
    tableShown_ = table && table->activeSelf();
    blockHeight_ = currentBlock().y;
    if (!content) return;
    // The block as it stands: a lost race's panel is shorter than the won one.
    const eng::Vec2 block = currentBlock();
    eng::RectTransform& root = eng::rectOf(*content);
    const eng::Canvas* canvas = root.canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Pixels become layout units before the margins come off: 1280 pixels at scale 2 with margin
    // 20 leave 600.
    const eng::Vec2 room(static_cast<float>(width_) / scale - 2 * margin,
                         static_cast<float>(height_) / scale - 2 * margin);
    eng::Vec2 size;
    eng::Vec2 tableAt(0), blockAt(0);
    float titleY = 0;
    if (!tableShown_) {
        // The result block alone, centred; the title sits above it and the whole stays
        // symmetric about the middle so the block's centre is the screen's.
        blockAt = aloneOffset;
        const float top = aloneOffset.y + block.y / 2;
        titleY = top + titleHeight / 2;
        // Takes the larger reach from the middle: a 600 high block at offset 0 with a 60 title
        // gives 360, so the height is 720.
        const float half = std::max(top + titleHeight, block.y / 2 - aloneOffset.y);
        size = eng::Vec2(block.x, 2 * half);
    } else if (room.x >= room.y) {
        // With the default sizes this is 1060 by 660, the table centred at x −250 and the block at
        // x 300.
        size = eng::Vec2(tableSize.x + gap + block.x, titleHeight + std::max(tableSize.y, block.y));
        const float rowY = -titleHeight / 2;
        tableAt = eng::Vec2(-size.x / 2 + tableSize.x / 2, rowY);
        blockAt = eng::Vec2(size.x / 2 - block.x / 2, rowY);
        titleY = size.y / 2 - titleHeight / 2;
    } else {
        size = eng::Vec2(std::max(tableSize.x, block.x), titleHeight + tableSize.y + gap + block.y);
        titleY = size.y / 2 - titleHeight / 2;
        tableAt = eng::Vec2(0, size.y / 2 - titleHeight - tableSize.y / 2);
        blockAt = eng::Vec2(0, -size.y / 2 + block.y / 2);
    }
    // Never enlarges; the lower bound keeps the scale positive when the margins exceed a tiny
    // window.
    fit_ = std::clamp(std::min(room.x / size.x, room.y / size.y), 0.1f, 1.0f);
    root.sizeDelta = size;
    content->transform.localScale = eng::Vec3(fit_, fit_, 1);
    if (table) eng::rectOf(*table).anchoredPosition = tableAt;
    if (rightContent) eng::rectOf(*rightContent).anchoredPosition = blockAt;
    if (levelTitle) eng::rectOf(*levelTitle).anchoredPosition = eng::Vec2(0, titleY);
}

}  // namespace tr
