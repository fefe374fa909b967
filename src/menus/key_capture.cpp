/*
 * While armed, polls the input once a frame and hands the first press it finds, in enum order, to
 * the matching callback, then stays quiet until armed again.
 */
#include "menus/key_capture.h"

#include "platform/time.h"

namespace tr {

void KeyCapture::arm() {
    armed_ = true;
    pad_ = false;
    armedFrame_ = eng::Time::frameCount;
}

void KeyCapture::armPad() {
    arm();
    pad_ = true;
}

void KeyCapture::Update() {
    if (!armed_ || eng::Time::frameCount <= armedFrame_) return;
    if (pad_) {
        for (int i = 0; i < static_cast<int>(eng::PadButton::Count); ++i) {
            const auto button = static_cast<eng::PadButton>(i);
            if (button == eng::PadButton::East || !eng::Input::getPadButtonDown(button)) continue;
            // Disarmed before the callback runs, so a callback that arms again for another slot
            // stays armed.
            armed_ = false;
            if (onPadButton) onPadButton(button);
            return;
        }
        return;
    }
    for (int i = 0; i < static_cast<int>(eng::Key::Count); ++i) {
        const auto key = static_cast<eng::Key>(i);
        if (key == eng::Key::Escape || !eng::Input::getKeyDown(key)) continue;
        armed_ = false;
        if (onKey) onKey(key);
        return;
    }
}

}  // namespace tr
