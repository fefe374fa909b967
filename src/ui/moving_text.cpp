#include "ui/moving_text.h"

#include "platform/input.h"
#include "platform/log.h"

namespace tr {
namespace {

float screenWidth() {
    return static_cast<float>(eng::Input::screenWidth());
}

float canvasScale(const eng::Label& line) {
    const eng::Canvas* canvas = eng::rectOf(line.gameObject()).canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // setX divides by this, so a scale of zero must not get through.
    return scale > 0 ? scale : 1.0f;
}

// Puts `line` behind `leader` once it has left the screen on the left.
void comeRound(eng::Label& line, const eng::Label& leader) {
    const float x = MovingText::xOf(line);
    // On a screen 1024 pixels wide, a line at -451 with its leader at 549 goes to 1549.
    if (x >= -screenWidth() * MovingText::EXIT_SHARE) return;
    MovingText::setX(line, MovingText::xOf(leader) + screenWidth() * MovingText::SPACING_SHARE);
}

}  // namespace

float MovingText::xOf(const eng::Label& line) {
    return eng::rectOf(line.gameObject()).anchoredPosition.x * canvasScale(line);
}

void MovingText::setX(eng::Label& line, float x) {
    eng::rectOf(line.gameObject()).anchoredPosition.x = x / canvasScale(line);
}

void MovingText::Start() {
    if (!textLine1 || !textLine2) {
        eng::log("MovingText: '" + gameObject().name +
                 "' needs two lines; the ticker stands still");
        enabled = false;
        return;
    }
    setX(*textLine2, xOf(*textLine1) + screenWidth() * SPACING_SHARE);
}

void MovingText::Update() {
    if (!textLine1 || !textLine2) return;
    setX(*textLine1, xOf(*textLine1) - speed);
    setX(*textLine2, xOf(*textLine2) - speed);
    // Both lines have moved before either is tested; placing one behind a leader still to move
    // would widen the gap by `speed`.
    comeRound(*textLine1, *textLine2);
    comeRound(*textLine2, *textLine1);
}

}  // namespace tr
