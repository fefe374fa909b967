#pragma once
// A ticker of two lines that follow each other to the left, a screen width apart: the line
// that leaves the screen on the left goes round behind the other. Scenes attach it to the
// strip that holds both lines; its positions are the lines' centres in screen pixels from
// the strip's left edge.
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class MovingText : public eng::Component {
  public:
    // Gap between the two lines, and how far left a line goes before it comes round, as
    // shares of the screen width.
    static constexpr float SPACING_SHARE = 1000.0f / 1024.0f;
    static constexpr float EXIT_SHARE = 450.0f / 1024.0f;

    eng::Ref<eng::Label> textLine1;
    eng::Ref<eng::Label> textLine2;
    float speed = 0;  // screen pixels per frame

    void Start() override;
    void Update() override;

    // A line's centre, in screen pixels (its rectangle's offset times the canvas scale).
    static float xOf(const eng::Label& line);
    static void setX(eng::Label& line, float x);
};

}  // namespace tr
