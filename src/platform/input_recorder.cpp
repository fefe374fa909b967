/*
 * Turns a stream of input states into text lines, each a frame number followed by a command. The
 * record call compares the given state with the one kept from the call before, lets one helper per
 * kind of input append its lines to a shared buffer, then keeps the new state for the next
 * comparison. Frames therefore have to be given in order, and clear has to come between two
 * recordings. Keys, pointer and axes are written when they change, while held pad buttons are
 * repeated each frame.
 */
#include "platform/input_recorder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace eng {

std::string exactNumber(float v) {
    // The longest results, such as -1.17549435e-38, take 15 characters, so 32 bytes also leave
    // room for the terminator.
    char buf[32];
    // Nine significant digits take any float there and back unchanged.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

namespace {

std::string at(Vec2 p) {
    return exactNumber(p.x) + " " + exactNumber(p.y);
}

// The result points into the given vector and is null for an unlisted finger; the caller finishes
// with it before record replaces prev_.
const Touch* findTouch(const std::vector<Touch>& touches, int id) {
    for (const Touch& t : touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

}  // namespace

void InputRecorder::clear() {
    prev_ = InputState{};
    out_.clear();
}

void InputRecorder::line(int frame, const std::string& command) {
    out_ += std::to_string(frame);
    out_ += ' ';
    out_ += command;
    out_ += '\n';
}

void InputRecorder::record(int frame, const InputState& s, float delta, bool writeDelta) {
    if (writeDelta) line(frame, "dt " + exactNumber(delta));
    device(frame, s);
    keys(frame, s);
    pointer(frame, s);
    touches(frame, s);
    pad(frame, s);
    // The helpers above read prev_ as the earlier frame, so it is replaced only after they have
    // all run.
    prev_ = s;
    // Typed text and taps belong to this frame only.
    prev_.typedText.clear();
    prev_.pointerTapped = false;
}

void InputRecorder::keys(int frame, const InputState& s) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        // A key held from frame 5 to 8 gives a press on 5 and a release on 9, with nothing
        // between.
        if (s.key(k) == prev_.key(k)) continue;
        line(frame, std::string(s.key(k) ? "press " : "release ") + keyName(k));
    }
}

void InputRecorder::pointer(int frame, const InputState& s) {
    const bool moved = s.mousePosition != prev_.mousePosition;
    // Here the pointer is already up again, so comparing held states could miss the press; both
    // lines are written at once. The down line carries the position, so no move is needed.
    if (s.pointerTapped && !s.pointerHeld) {
        line(frame, "pointer down " + at(s.mousePosition));
        line(frame, "pointer up");
        return;
    }
    if (s.pointerHeld && !prev_.pointerHeld) {
        line(frame, "pointer down " + at(s.mousePosition));
        return;
    }
    // Comes before the release because "pointer up" carries no position: moving and letting go in
    // one frame must first put the pointer in its new place.
    if (moved) line(frame, "pointer move " + at(s.mousePosition));
    if (!s.pointerHeld && prev_.pointerHeld) line(frame, "pointer up");
}

void InputRecorder::touches(int frame, const InputState& s) {
    for (const Touch& t : s.touches) {
        const Touch* before = findTouch(prev_.touches, t.fingerId);
        const std::string id = std::to_string(t.fingerId);
        // A finger absent from the previous state is begun whatever its phase, so a recording
        // started mid-touch never opens with a move or an end.
        if (!before || t.phase == TouchPhase::Began)
            line(frame, "touch begin " + id + " " + at(t.position));
        else if (t.phase == TouchPhase::Moved)
            line(frame, "touch move " + id + " " + at(t.position));
        // Kept apart from the chain above so that a touch first seen as it ends gets both its
        // begin and its end line.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            line(frame, "touch end " + id);
    }
}

void InputRecorder::pad(int frame, const InputState& s) {
    if (s.padHorizontal != prev_.padHorizontal)
        line(frame, "axis Horizontal " + exactNumber(s.padHorizontal));
    if (s.padVertical != prev_.padVertical)
        line(frame, "axis Vertical " + exactNumber(s.padVertical));
    if (s.padDpadX != prev_.padDpadX || s.padDpadY != prev_.padDpadY)
        line(frame, "dpad " + std::to_string(s.padDpadX) + " " + std::to_string(s.padDpadY));
    // The script presses these for one frame, so a held button is written every frame.
    if (s.padJump) line(frame, "jump");
    if (s.padNitro) line(frame, "nitro");
    if (s.padLivery) line(frame, "livery");
    if (s.padStart) line(frame, "pause");
    if (s.padBack) line(frame, "help");
    if (s.padCancel) line(frame, "cancel");
    for (PadButton b : {PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::LeftStick,
                        PadButton::RightStick})
        if (s.pad(b)) line(frame, std::string("padbutton ") + padButtonName(b));
}

void InputRecorder::device(int frame, const InputState& s) {
    if (s.screenWidth != prev_.screenWidth || s.screenHeight != prev_.screenHeight)
        line(frame,
             "screen " + std::to_string(s.screenWidth) + " " + std::to_string(s.screenHeight));
    if (s.mobilePlatform != prev_.mobilePlatform)
        line(frame, std::string("mobile ") + (s.mobilePlatform ? "1" : "0"));
    if (s.tiltSensor != prev_.tiltSensor)
        line(frame, std::string("tiltsensor ") + (s.tiltSensor ? "1" : "0"));
    if (s.focused != prev_.focused) line(frame, std::string("focus ") + (s.focused ? "1" : "0"));
    if (s.acceleration != prev_.acceleration) {
        // Each axis is limited on its own, so a reading beyond the script's range is written as
        // the limit with its sign kept.
        const auto g = [](float v) {
            const auto limit = static_cast<float>(InputScript::MAX_TILT_G);
            return exactNumber(std::clamp(v, -limit, limit));
        };
        line(frame,
             "tilt " + g(s.acceleration.x) + " " + g(s.acceleration.y) + " " + g(s.acceleration.z));
    }
    std::string typed;
    // The script's words cannot hold spaces; a name typed mid-race loses them.
    std::copy_if(s.typedText.begin(), s.typedText.end(), std::back_inserter(typed),
                 [](char c) { return !std::isspace(static_cast<unsigned char>(c)) && c != '#'; });
    // Typing "a b#1" is written as ab1; text that filters down to nothing writes no line.
    if (!typed.empty()) line(frame, "type " + typed);
    if (s.quit) line(frame, "quit");
}

}  // namespace eng
