#pragma once
// Fits the completion screen to the window: the finishing table beside the result block on
// landscape windows, above it on portrait ones, the result block alone in the middle when
// there is no table; the whole is scaled down uniformly when the window is too small for it.
// Lives on the game-over layer, ahead of its buttons, and follows every change of size.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace tr {

class CompletionLayout : public eng::Component {
  public:
    // Everything laid out, scaled as one.
    eng::Ref<eng::GameObject> content;
    eng::Ref<eng::GameObject> table;
    eng::Ref<eng::GameObject> rightContent;
    eng::Ref<eng::GameObject> levelTitle;
    // Sizes of the two blocks and the margin kept clear round the whole, in layout units.
    eng::Vec2 tableSize{560, 560};
    eng::Vec2 blockSize{460, 600};
    float gap = 40;
    float titleHeight = 60;
    float margin = 20;
    // Where the result block's centre sits when it stands alone: its badge in the middle.
    eng::Vec2 aloneOffset{0, 0};

    void Start() override;
    void Update() override;
    // Lays out for the current window and table state.
    void apply();
    // The uniform scale last applied (1 when everything fits at its own size).
    float fit() const { return fit_; }

  private:
    eng::Vec2 currentBlock() const;
    int width_ = 0;
    int height_ = 0;
    bool tableShown_ = true;
    float blockHeight_ = 0;
    float fit_ = 1;
};

}  // namespace tr
