/*
 * Looks through the keys on each frame after the arming one and passes the first newly pressed key
 * to `onKey`, disarming beforehand so the callback may arm it again.
 */
#include "menus/key_capture.h"

#include "platform/time.h"

namespace tr {

void KeyCapture::arm() {
    armed_ = true;
    armedFrame_ = eng::Time::frameCount;
}

void KeyCapture::Update() {
    if (!armed_ || eng::Time::frameCount <= armedFrame_) return;
    for (int i = 0; i < static_cast<int>(eng::Key::Count); ++i) {
        const auto key = static_cast<eng::Key>(i);
        if (key == eng::Key::Escape || !eng::Input::getKeyDown(key)) continue;
        armed_ = false;
        if (onKey) onKey(key);
        return;
    }
}

}  // namespace tr
