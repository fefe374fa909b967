/*
 * Holds the game's input for the current and the previous frame and answers questions about keys,
 * buttons, axes and the pointer from that one shared pair. Input::beginFrame must run once a frame
 * before any question is asked; Input::withhold may then blank the frame. Named buttons and axes
 * go through rebindable tables of keys and pad buttons, while menu names use fixed ones.
 * InputScript parses a text of numbered commands, sorts them by frame and, in apply, merges those
 * now due into a device state, which can then be given to beginFrame.
 */
#include "platform/input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/bounded_file.h"

namespace eng {
namespace {

struct NamedKey {
    int code;
    const char* name;
};

// The keys with names of their own, by their codes.
constexpr NamedKey KEY_NAMES[] = {{4, "A"},
                                  {5, "B"},
                                  {6, "C"},
                                  {7, "D"},
                                  {8, "E"},
                                  {9, "F"},
                                  {10, "G"},
                                  {11, "H"},
                                  {12, "I"},
                                  {13, "J"},
                                  {14, "K"},
                                  {15, "L"},
                                  {16, "M"},
                                  {17, "N"},
                                  {18, "O"},
                                  {19, "P"},
                                  {20, "Q"},
                                  {21, "R"},
                                  {22, "S"},
                                  {23, "T"},
                                  {24, "U"},
                                  {25, "V"},
                                  {26, "W"},
                                  {27, "X"},
                                  {28, "Y"},
                                  {29, "Z"},
                                  {30, "Num1"},
                                  {31, "Num2"},
                                  {32, "Num3"},
                                  {33, "Num4"},
                                  {34, "Num5"},
                                  {35, "Num6"},
                                  {36, "Num7"},
                                  {37, "Num8"},
                                  {38, "Num9"},
                                  {39, "Num0"},
                                  {40, "Return"},
                                  {41, "Escape"},
                                  {42, "Backspace"},
                                  {43, "Tab"},
                                  {44, "Space"},
                                  {45, "Minus"},
                                  {46, "Equals"},
                                  {47, "LeftBracket"},
                                  {48, "RightBracket"},
                                  {49, "Backslash"},
                                  {50, "NonUSHash"},
                                  {51, "Semicolon"},
                                  {52, "Apostrophe"},
                                  {53, "Grave"},
                                  {54, "Comma"},
                                  {55, "Period"},
                                  {56, "Slash"},
                                  {57, "CapsLock"},
                                  {58, "F1"},
                                  {59, "F2"},
                                  {60, "F3"},
                                  {61, "F4"},
                                  {62, "F5"},
                                  {63, "F6"},
                                  {64, "F7"},
                                  {65, "F8"},
                                  {66, "F9"},
                                  {67, "F10"},
                                  {68, "F11"},
                                  {69, "F12"},
                                  {70, "PrintScreen"},
                                  {71, "ScrollLock"},
                                  {72, "PauseKey"},
                                  {73, "Insert"},
                                  {74, "Home"},
                                  {75, "PageUp"},
                                  {76, "Delete"},
                                  {77, "End"},
                                  {78, "PageDown"},
                                  {79, "Right"},
                                  {80, "Left"},
                                  {81, "Down"},
                                  {82, "Up"},
                                  {83, "NumLock"},
                                  {84, "KeypadDivide"},
                                  {85, "KeypadMultiply"},
                                  {86, "KeypadMinus"},
                                  {87, "KeypadPlus"},
                                  {88, "KeypadEnter"},
                                  {89, "Keypad1"},
                                  {90, "Keypad2"},
                                  {91, "Keypad3"},
                                  {92, "Keypad4"},
                                  {93, "Keypad5"},
                                  {94, "Keypad6"},
                                  {95, "Keypad7"},
                                  {96, "Keypad8"},
                                  {97, "Keypad9"},
                                  {98, "Keypad0"},
                                  {99, "KeypadPeriod"},
                                  {100, "NonUSBackslash"},
                                  {101, "Menu"},
                                  {224, "LeftCtrl"},
                                  {225, "LeftShift"},
                                  {226, "LeftAlt"},
                                  {227, "LeftSuper"},
                                  {228, "RightCtrl"},
                                  {229, "RightShift"},
                                  {230, "RightAlt"},
                                  {231, "RightSuper"}};
// A key without a name of its own: this prefix and its code.
constexpr std::string_view KEY_CODE_PREFIX = "Key";
// Code 0 is no key at all.
constexpr int FIRST_KEY_CODE = 1;

// Returned by reference so that setKeyLabeler can assign through it. It is null until then, and
// keyLabel falls back on keyName.
KeyLabeler& keyLabeler() {
    static KeyLabeler labeler = nullptr;
    return labeler;
}

// Indexed by the value of Action, so the order must follow the enum; the assert below catches a
// missing entry but not two swapped ones.
constexpr const char* ACTION_NAMES[] = {"SteerLeft", "SteerRight", "Throttle", "Brake",
                                        "Jump",      "Nitro",      "Livery",   "Pause"};
static_assert(sizeof(ACTION_NAMES) / sizeof(ACTION_NAMES[0]) == static_cast<int>(Action::Count));

// A primary and a secondary key for each action, in the order of Action. Key::Count stands for no
// key.
constexpr KeyBinding DEFAULT_BINDINGS[] = {{Key::Left, Key::A},      {Key::Right, Key::D},
                                           {Key::Up, Key::W},        {Key::Down, Key::S},
                                           {Key::Space, Key::Count}, {Key::N, Key::LeftShift},
                                           {Key::C, Key::Count},     {Key::Escape, Key::Count}};
static_assert(sizeof(DEFAULT_BINDINGS) / sizeof(DEFAULT_BINDINGS[0]) ==
              static_cast<int>(Action::Count));

// PadButton::Count marks an action that takes no pad button. The first four are steering, throttle
// and brake, which a pad works through its stick axes instead; bindPad reads this table to refuse
// them a button.
constexpr PadButton DEFAULT_PAD_BINDINGS[] = {PadButton::Count, PadButton::Count, PadButton::Count,
                                              PadButton::Count, PadButton::South, PadButton::West,
                                              PadButton::North, PadButton::Start};
static_assert(sizeof(DEFAULT_PAD_BINDINGS) / sizeof(DEFAULT_PAD_BINDINGS[0]) ==
              static_cast<int>(Action::Count));

struct PadButtonNames {
    const char* name;
    const char* label;
};
// In the order of PadButton. The name is what scripts and padButtonFromName use; the label is only
// for showing.
constexpr PadButtonNames PAD_BUTTON_NAMES[] = {
    {"South", "A"},      {"East", "B"},       {"West", "X"},          {"North", "Y"},
    {"Back", "Back"},    {"Start", "Start"},  {"LeftShoulder", "LB"}, {"RightShoulder", "RB"},
    {"LeftStick", "L3"}, {"RightStick", "R3"}};
static_assert(sizeof(PAD_BUTTON_NAMES) / sizeof(PAD_BUTTON_NAMES[0]) ==
              static_cast<int>(PadButton::Count));

using PadBindings = std::array<PadButton, static_cast<int>(Action::Count)>;
// The live table, filled from the defaults on first use, so that it is ready even when another
// static object asks for it during start-up.
PadBindings& padBindings() {
    static PadBindings b = [] {
        PadBindings d{};
        for (int i = 0; i < static_cast<int>(Action::Count); ++i) d[i] = DEFAULT_PAD_BINDINGS[i];
        return d;
    }();
    return b;
}

using Bindings = std::array<KeyBinding, static_cast<int>(Action::Count)>;
// The live key table, built on first use like the pad's. Changes to it leave DEFAULT_BINDINGS as
// they are, so resetBindings can go back.
Bindings& bindings() {
    static Bindings b = [] {
        Bindings d{};
        for (int i = 0; i < static_cast<int>(Action::Count); ++i) d[i] = DEFAULT_BINDINGS[i];
        return d;
    }();
    return b;
}

// An action is held when either of its keys or its pad button is down. Key::Count has to be
// skipped before the key lookup; PadButton::Count needs no such test, since InputState::pad
// answers false for it.
bool actionHeld(const InputState& s, Action a) {
    const KeyBinding& b = bindings()[static_cast<int>(a)];
    const PadButton pad = padBindings()[static_cast<int>(a)];
    return (b.primary != Key::Count && s.key(b.primary)) ||
           (b.secondary != Key::Count && s.key(b.secondary)) || s.pad(pad);
}

// A press is something held in now and not in prev, a release the other way round. The two axis
// values are the smoothed ones, which carry over from frame to frame.
struct InputFrame {
    InputState now;
    InputState prev;
    // This frame as the devices gave it, even while withheld: the next frame's previous.
    InputState raw;
    // Set by withhold and cleared by the next beginFrame, so it lasts one frame unless asked for
    // again.
    bool withheld = false;
    float horizontal = 0;
    float vertical = 0;
};
// The single input state of the process, shared by every Input function.
InputFrame& frame() {
    static InputFrame f;
    return f;
}

// Keys and bound buttons come before the stick, which is read only when they add up to 0. Left and
// right held together cancel out, so a stick at 0.3 then gives 0.3.
float rawHorizontal(const InputState& s) {
    float v = 0;
    if (actionHeld(s, Action::SteerLeft)) v -= 1;
    if (actionHeld(s, Action::SteerRight)) v += 1;
    if (v == 0) v = std::clamp(s.padHorizontal, -1.0f, 1.0f);
    return v;
}

// As for the horizontal axis, with throttle as +1 and brake as -1.
float rawVertical(const InputState& s) {
    float v = 0;
    if (actionHeld(s, Action::Brake)) v -= 1;
    if (actionHeld(s, Action::Throttle)) v += 1;
    if (v == 0) v = std::clamp(s.padVertical, -1.0f, 1.0f);
    return v;
}

// Keyboard-style axis: moves toward the held direction, snaps through zero on reversal.
float smoothAxis(float current, float raw, float dt) {
    // With nothing held the value runs back to 0 at AXIS_GRAVITY a second, a rate of its own apart
    // from the one for pressing.
    if (raw == 0) return moveTowards(current, 0, Input::AXIS_GRAVITY * dt);
    // Opposite signs give a negative product: at 0.8 with the other side held, 0.8 * -1 is below
    // 0, so the move starts from 0 and not from 0.8.
    if (raw * current < 0) current = 0;
    return moveTowards(current, raw, Input::AXIS_SENSITIVITY * dt);
}

bool jumpHeld(const InputState& s) {
    return actionHeld(s, Action::Jump);
}

bool nitroHeld(const InputState& s) {
    return actionHeld(s, Action::Nitro);
}

bool liveryHeld(const InputState& s) {
    return actionHeld(s, Action::Livery);
}

bool pauseHeld(const InputState& s) {
    return actionHeld(s, Action::Pause);
}

// Help has no Action of its own, so its keys and pad button are fixed and stay the same whatever
// is rebound.
bool helpHeld(const InputState& s) {
    return s.key(Key::H) || s.key(Key::F1) || s.padBack;
}

// How far a stick must lean before a menu reads it as a direction.
constexpr float MENU_STICK_THRESHOLD = 0.5f;

// Tells MenuNext from MenuPrevious, which share the Tab key.
bool shiftHeld(const InputState& s) {
    return s.key(Key::LeftShift) || s.key(Key::RightShift);
}

// Menu directions: -1, 0 or 1 on each axis, from arrows, the d-pad or the stick.
int menuX(const InputState& s) {
    // Checked in order of precedence, so with both arrows down left wins, where rawHorizontal
    // would let them cancel. The arrows are read directly and not through the bindings, so
    // rebinding the steering leaves menus as they were.
    if (s.key(Key::Left)) return -1;
    if (s.key(Key::Right)) return 1;
    if (s.padDpadX != 0) return s.padDpadX < 0 ? -1 : 1;
    // A lean of exactly the threshold counts: 0.5 is a direction, 0.49 is none.
    if (s.padHorizontal <= -MENU_STICK_THRESHOLD) return -1;
    if (s.padHorizontal >= MENU_STICK_THRESHOLD) return 1;
    return 0;
}

// Up is positive, as the tests for MenuUp and MenuDown expect. Down wins when both arrows are
// held.
int menuY(const InputState& s) {
    if (s.key(Key::Down)) return -1;
    if (s.key(Key::Up)) return 1;
    if (s.padDpadY != 0) return s.padDpadY < 0 ? -1 : 1;
    if (s.padVertical <= -MENU_STICK_THRESHOLD) return -1;
    if (s.padVertical >= MENU_STICK_THRESHOLD) return 1;
    return 0;
}

bool menuButtonHeld(const InputState& s, std::string_view name) {
    // padJump is the South button itself, whatever action it is bound to, so a player who moves
    // Jump elsewhere still confirms with South.
    if (name == "Submit") return s.key(Key::Return) || s.key(Key::Space) || s.padJump;
    if (name == "Cancel") return s.key(Key::Escape) || s.padCancel;
    if (name == "MenuLeft") return menuX(s) < 0;
    if (name == "MenuRight") return menuX(s) > 0;
    if (name == "MenuUp") return menuY(s) > 0;
    if (name == "MenuDown") return menuY(s) < 0;
    // Shift splits Tab into two names that are never held at once.
    if (name == "MenuNext") return s.key(Key::Tab) && !shiftHeld(s);
    if (name == "MenuPrevious") return s.key(Key::Tab) && shiftHeld(s);
    return false;
}

// A named button's state; unknown names are never held.
bool buttonHeld(const InputState& s, std::string_view name) {
    // Names of game actions are tried first and go through the bindings. What is left over goes to
    // the menu names, where an unknown one ends as false.
    if (name == "Jump") return jumpHeld(s);
    if (name == "Nitro") return nitroHeld(s);
    if (name == "Livery") return liveryHeld(s);
    if (name == "Pause") return pauseHeld(s);
    if (name == "Help") return helpHeld(s);
    // The pointer is read as a button so that getButtonDown and getButtonUp find its edges in the
    // same way as for the others.
    if (name == "Fire1") return s.pointerHeld;
    return menuButtonHeld(s, name);
}

}  // namespace

// Looks for an exact, case-sensitive name in the table, then for the prefix with a code: "Key7"
// gives code 7, the same key as "D". On failure out is left alone.
bool keyFromName(std::string_view name, Key& out) {
    for (const NamedKey& k : KEY_NAMES) {
        if (name != k.name) continue;
        out = static_cast<Key>(k.code);
        return true;
    }
    // substr stops at the end of a short name, so one with fewer letters than the prefix just
    // compares unequal.
    if (name.substr(0, KEY_CODE_PREFIX.size()) != KEY_CODE_PREFIX) return false;
    const std::string_view digits = name.substr(KEY_CODE_PREFIX.size());
    int code = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // The digits must fill the rest of the name and start with no zero, so that a code has one
    // spelling: "Key7" is taken, "Key07" and "Key7x" are not. The range test also turns away
    // negative numbers, which from_chars would read.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() ||
        digits.front() == '0' || code < FIRST_KEY_CODE || code >= static_cast<int>(Key::Count))
        return false;
    out = static_cast<Key>(code);
    return true;
}

// The inverse of keyFromName: a code without a table entry, such as 110, becomes "Key110", which
// reads back as the same code while it is below Key::Count.
std::string keyName(Key key) {
    const int code = static_cast<int>(key);
    for (const NamedKey& k : KEY_NAMES)
        if (k.code == code) return k.name;
    return std::string(KEY_CODE_PREFIX) + std::to_string(code);
}

// Text to show, not to store: a labeler's answer need not be a name that keyFromName knows. An
// empty answer means it has none, and the stored name is shown.
std::string keyLabel(Key key) {
    if (const KeyLabeler labeler = keyLabeler()) {
        std::string label = labeler(key);
        if (!label.empty()) return label;
    }
    return keyName(key);
}

// A null labeler puts the plain key names back.
void setKeyLabeler(KeyLabeler labeler) {
    keyLabeler() = labeler;
}

// Moves the frame on: the old state becomes prev, the new one is cleaned of what must not count,
// and then the axes are worked out from the result. The order matters, since each step reads what
// the one before it left.
void Input::beginFrame(const InputState& state, float realDelta) {
    auto& f = frame();
    // Taken from raw and not from now, which withhold may have blanked. A key held right through a
    // withheld frame is therefore not a new press when the game hears input again.
    f.prev = f.raw;
    f.now = state;
    f.withheld = false;
    if (!state.focused) {
        // A window that lost focus must not keep keys held.
        f.now.keys.fill(false);
        // Only now is cleared; prev keeps what was held, so losing focus reads as a release of
        // each held button for one frame.
        f.now.pointerHeld = false;
        f.now.padHorizontal = f.now.padVertical = 0;
        f.now.padJump = f.now.padNitro = f.now.padLivery = f.now.padStart = f.now.padBack = false;
        f.now.padCancel = false;
        // Goes over every pad button, which also covers the shoulder and stick buttons that the
        // lines above do not name.
        for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
            f.now.setPad(static_cast<PadButton>(i), false);
        f.now.padDpadX = f.now.padDpadY = 0;
        // Has to be cleared before the test for a quick click below, or a tap would still press
        // the pointer without focus.
        f.now.pointerTapped = false;
    }
    // A click that came and went between two frames still presses for one frame.
    if (f.now.pointerTapped && !f.prev.pointerHeld) f.now.pointerHeld = true;
    // Read after the clearing above, so without focus both are 0 and the smoothed axes run back
    // towards rest.
    const float h = rawHorizontal(f.now), v = rawVertical(f.now);
    // Game controller sticks are analogue already: no ramp.
    const bool padH =
        h != 0 && !(actionHeld(f.now, Action::SteerLeft) || actionHeld(f.now, Action::SteerRight));
    // With neither action held, a value other than 0 can only have come from the stick.
    const bool padV =
        v != 0 && !(actionHeld(f.now, Action::Throttle) || actionHeld(f.now, Action::Brake));
    // A stick's value is taken as it is. Once it is let go h is 0, so padH is false and the axis
    // slides back from the last stick value instead of dropping at once.
    f.horizontal = padH ? h : smoothAxis(f.horizontal, h, realDelta);
    f.vertical = padV ? v : smoothAxis(f.vertical, v, realDelta);
    // Stored after the changes above, so a quick click's press is part of it and the next frame
    // reports its release.
    f.raw = f.now;
}

// Blanks the frame for the game after beginFrame has run. Pointer position, acceleration, screen
// size, platform, tilt sensor and focus are carried over from raw; everything else, keys, touches
// and typed text among them, takes the defaults of a new InputState.
void Input::withhold() {
    auto& f = frame();
    InputState neutral;
    neutral.mousePosition = f.raw.mousePosition;
    neutral.acceleration = f.raw.acceleration;
    neutral.screenWidth = f.raw.screenWidth;
    neutral.screenHeight = f.raw.screenHeight;
    neutral.mobilePlatform = f.raw.mobilePlatform;
    neutral.tiltSensor = f.raw.tiltSensor;
    neutral.focused = f.raw.focused;
    // The previous frame is neutral too, so nothing reads a release of what is withheld.
    f.now = f.prev = neutral;
    // The smoothed axes start again from 0, so a steering key still held afterwards ramps up
    // afresh.
    f.horizontal = f.vertical = 0;
    f.withheld = true;
}

bool Input::withheld() {
    return frame().withheld;
}

// Puts the frame and both binding tables back to their start values. The key labeler is not part
// of this and stays.
void Input::reset() {
    frame() = InputFrame{};
    resetBindings();
}

// Needs a real action: Action::Count has no entry in the table.
const char* actionName(Action action) {
    return ACTION_NAMES[static_cast<int>(action)];
}

// Matches the exact name; out is written only when one is found.
bool actionFromName(std::string_view name, Action& out) {
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
        if (name != ACTION_NAMES[i]) continue;
        out = static_cast<Action>(i);
        return true;
    }
    return false;
}

// Replaces both keys of the action at once. Other actions are not looked at, so a key bound to two
// of them holds both. Action::Count is ignored, as it would index past the table.
void Input::bind(Action action, KeyBinding keys) {
    if (action == Action::Count) return;
    bindings()[static_cast<int>(action)] = keys;
}

KeyBinding Input::binding(Action action) {
    return action == Action::Count ? KeyBinding{} : bindings()[static_cast<int>(action)];
}

KeyBinding Input::defaultBinding(Action action) {
    return action == Action::Count ? KeyBinding{} : DEFAULT_BINDINGS[static_cast<int>(action)];
}

// Resets the pad table along with the keys, so neither can be put back alone.
void Input::resetBindings() {
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
        bindings()[i] = DEFAULT_BINDINGS[i];
        padBindings()[i] = DEFAULT_PAD_BINDINGS[i];
    }
}

// The default table decides which actions may have a button: a call for Throttle does nothing, as
// its default is PadButton::Count. For the others, passing PadButton::Count as the button unbinds
// the action.
void Input::bindPad(Action action, PadButton button) {
    if (action == Action::Count ||
        DEFAULT_PAD_BINDINGS[static_cast<int>(action)] == PadButton::Count)
        return;
    padBindings()[static_cast<int>(action)] = button;
}

PadButton Input::padBinding(Action action) {
    return action == Action::Count ? PadButton::Count : padBindings()[static_cast<int>(action)];
}

PadButton Input::defaultPadBinding(Action action) {
    return action == Action::Count ? PadButton::Count
                                   : DEFAULT_PAD_BINDINGS[static_cast<int>(action)];
}

// Asks about the physical button, whatever action it is bound to, and is true only in the frame it
// goes down.
bool Input::getPadButtonDown(PadButton button) {
    return frame().now.pad(button) && !frame().prev.pad(button);
}

// Maps a physical button to its field. Several fields carry the name of a default action, but
// padJump is South and padNitro is West even after those actions are bound to something else.
bool InputState::pad(PadButton b) const {
    switch (b) {
        case PadButton::South:
            return padJump;
        case PadButton::East:
            return padCancel;
        case PadButton::West:
            return padNitro;
        case PadButton::North:
            return padLivery;
        case PadButton::Back:
            return padBack;
        case PadButton::Start:
            return padStart;
        case PadButton::LeftShoulder:
            return padLeftShoulder;
        case PadButton::RightShoulder:
            return padRightShoulder;
        case PadButton::LeftStick:
            return padLeftStick;
        case PadButton::RightStick:
            return padRightStick;
        // No button is never held, which is what lets actionHeld ask without checking first.
        case PadButton::Count:
            return false;
    }
    return false;
}

// The writing side of pad: both switches must map a button to the same field, or a button set here
// would be read back as another. PadButton::Count changes nothing.
void InputState::setPad(PadButton b, bool down) {
    switch (b) {
        case PadButton::South:
            padJump = down;
            return;
        case PadButton::East:
            padCancel = down;
            return;
        case PadButton::West:
            padNitro = down;
            return;
        case PadButton::North:
            padLivery = down;
            return;
        case PadButton::Back:
            padBack = down;
            return;
        case PadButton::Start:
            padStart = down;
            return;
        case PadButton::LeftShoulder:
            padLeftShoulder = down;
            return;
        case PadButton::RightShoulder:
            padRightShoulder = down;
            return;
        case PadButton::LeftStick:
            padLeftStick = down;
            return;
        case PadButton::RightStick:
            padRightStick = down;
            return;
        case PadButton::Count:
            return;
    }
}

// Gives "-" for no button. padButtonFromName does not read that back.
const char* padButtonName(PadButton button) {
    return button == PadButton::Count ? "-" : PAD_BUTTON_NAMES[static_cast<int>(button)].name;
}

const char* padButtonLabel(PadButton button) {
    return button == PadButton::Count ? "-" : PAD_BUTTON_NAMES[static_cast<int>(button)].label;
}

// Takes names and not labels: "South" is found, "A" is not. On failure out keeps its value.
bool padButtonFromName(std::string_view name, PadButton& out) {
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        if (name != PAD_BUTTON_NAMES[i].name) continue;
        out = static_cast<PadButton>(i);
        return true;
    }
    return false;
}

// Picks up from a saved frame. Filling raw as well makes last the previous state of the next
// beginFrame, so a button held in it is not taken for a new press; the given axis values let the
// ramps go on from where they were.
void Input::resume(const InputState& last, float horizontal, float vertical) {
    auto& f = frame();
    f.now = f.raw = last;
    f.horizontal = horizontal;
    f.vertical = vertical;
}

// A reference to the live frame, whose contents change with the next beginFrame or withhold; copy
// it to keep it.
const InputState& Input::state() {
    return frame().now;
}

// The smoothed value worked out in beginFrame, the same however often it is asked for within a
// frame. An unknown name gives 0.
float Input::getAxis(std::string_view name) {
    if (name == "Horizontal") return frame().horizontal;
    if (name == "Vertical") return frame().vertical;
    return 0;
}

// Worked out on each call from the current state and bindings, without the ramp.
float Input::getAxisRaw(std::string_view name) {
    if (name == "Horizontal") return rawHorizontal(frame().now);
    if (name == "Vertical") return rawVertical(frame().now);
    return 0;
}

bool Input::getButton(std::string_view name) {
    return buttonHeld(frame().now, name);
}

// Both frames are read with the bindings of this moment, so binding an action to a key that is
// already down does not count as a press.
bool Input::getButtonDown(std::string_view name) {
    return buttonHeld(frame().now, name) && !buttonHeld(frame().prev, name);
}

bool Input::getButtonUp(std::string_view name) {
    return !buttonHeld(frame().now, name) && buttonHeld(frame().prev, name);
}

bool Input::getKey(Key k) {
    return frame().now.key(k);
}
bool Input::getKeyDown(Key k) {
    return frame().now.key(k) && !frame().prev.key(k);
}
// Only button 0 exists, the pointer; other numbers are never held.
bool Input::getMouseButton(int b) {
    return b == 0 && frame().now.pointerHeld;
}
// Goes through Fire1, so the mouse calls and that named button always agree.
bool Input::getMouseButtonDown(int b) {
    return b == 0 && getButtonDown("Fire1");
}
bool Input::getMouseButtonUp(int b) {
    return b == 0 && getButtonUp("Fire1");
}
Vec2 Input::mousePosition() {
    return frame().now.mousePosition;
}
const std::vector<Touch>& Input::touches() {
    return frame().now.touches;
}
int Input::touchCount() {
    return static_cast<int>(frame().now.touches.size());
}
Vec3 Input::acceleration() {
    return frame().now.acceleration;
}
int Input::screenWidth() {
    return frame().now.screenWidth;
}
int Input::screenHeight() {
    return frame().now.screenHeight;
}
bool Input::isMobilePlatform() {
    return frame().now.mobilePlatform;
}
bool Input::hasTiltSensor() {
    return frame().now.tiltSensor;
}
bool Input::hasFocus() {
    return frame().now.focused;
}
const std::string& Input::typedText() {
    return frame().now.typedText;
}

// ---- InputScript ----

namespace {
// What parse checks before it looks at values: how many words follow the verb and how many numbers
// follow those.
struct VerbShape {
    const char* verb;
    int words;    // leading word arguments
    int numbers;  // numeric arguments after them; -1 when the leading word decides
};
// press KEY | release KEY | pointer down X Y | pointer up | pointer move X Y
// touch begin ID X Y | touch move ID X Y | touch end ID | tilt X Y Z | axis NAME V
// screen W H | mobile 0|1 | tiltsensor 0|1 | type TEXT | focus 0|1 | quit | jump | nitro | livery |
// pause help | cancel | padbutton NAME
constexpr VerbShape VERBS[] = {
    {"padbutton", 1, 0}, {"press", 1, 0}, {"release", 1, 0}, {"pointer", 1, -1}, {"touch", 1, -1},
    {"tilt", 0, 3},      {"axis", 1, 1},  {"screen", 0, 2},  {"mobile", 0, 1},   {"type", 1, 0},
    {"focus", 0, 1},     {"quit", 0, 0},  {"jump", 0, 0},    {"nitro", 0, 0},    {"livery", 0, 0},
    {"pause", 0, 0},     {"help", 0, 0},  {"cancel", 0, 0},  {"dpad", 0, 2},     {"dt", 0, 1},
    {"tiltsensor", 0, 1}};

// Used for error messages only: a stream prints six significant digits, so 0.1234567 shows as
// 0.123457.
std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// A finite number, or why not.
bool parseNumber(const std::string& word, double& out, std::string& why) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // The whole word must be used up, so "12x" fails here. A number too large, such as "1e999", is
    // still read to its end and goes on to the next test for a clearer message.
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        why = "'" + word + "' is not a number";
        return false;
    }
    // from_chars also accepts "inf" and "nan", which no command can use.
    if (ec == std::errc::result_out_of_range || !std::isfinite(out)) {
        why = "'" + word + "' is not a finite number";
        return false;
    }
    return true;
}

// Both ends count as inside.
bool inRange(double v, double limit) {
    return v >= -limit && v <= limit;
}

bool isWholeIn(double v, double min, double max) {
    return v >= min && v <= max && std::floor(v) == v;
}

// Returns the reason as text, empty when all is well, like the other check functions. The count of
// numbers depends on the action, which is why the verb's table entry has -1.
std::string checkPointer(const std::string& action, const std::vector<double>& n) {
    if (action != "down" && action != "move" && action != "up")
        return "unknown pointer action '" + action + "' (down, move or up)";
    if (action == "up") return n.empty() ? "" : "'pointer up' takes no numbers";
    if (n.size() != 2) return "'pointer " + action + "' takes X Y";
    for (double v : n)
        if (!inRange(v, InputScript::MAX_POINTER_COORDINATE))
            return "pointer position " + numberText(v) + " is outside ±" +
                   numberText(InputScript::MAX_POINTER_COORDINATE);
    return "";
}

std::string checkTouch(const std::string& phase, const std::vector<double>& n) {
    if (phase != "begin" && phase != "move" && phase != "end")
        return "unknown touch phase '" + phase + "' (begin, move or end)";
    // An end needs only the finger's id; begin and move need the id, X and Y.
    const size_t need = phase == "end" ? 1 : 3;
    if (n.size() != need) return "'touch " + phase + "' takes the wrong numbers";
    if (!isWholeIn(n[0], 0, InputScript::MAX_TOUCH_ID))
        return "touch id must be a whole number 0 … " + std::to_string(InputScript::MAX_TOUCH_ID) +
               ", got " + numberText(n[0]);
    // Starts at 1 because n[0] is the id, checked above by its own rule.
    for (size_t i = 1; i < n.size(); ++i)
        if (!inRange(n[i], InputScript::MAX_POINTER_COORDINATE))
            return "touch position " + numberText(n[i]) + " is outside ±" +
                   numberText(InputScript::MAX_POINTER_COORDINATE);
    return "";
}

// Why the arguments of a well-shaped command are wrong, or "" when they are fine.
std::string checkArguments(const std::string& verb, const std::vector<std::string>& args,
                           const std::vector<double>& n) {
    // The keys and buttons looked up here are thrown away: this only proves the names valid, so
    // that apply can look them up again without failing. args[0] exists for these verbs, since
    // parse has already read the words their table entry asks for.
    Key k;
    if ((verb == "press" || verb == "release") && !keyFromName(args[0], k))
        return "unknown key '" + args[0] + "'";
    if (PadButton b; verb == "padbutton" && !padButtonFromName(args[0], b))
        return "unknown pad button '" + args[0] + "'";
    if (verb == "pointer") return checkPointer(args[0], n);
    if (verb == "touch") return checkTouch(args[0], n);
    if (verb == "axis") {
        if (args[0] != "Horizontal" && args[0] != "Vertical")
            return "unknown axis '" + args[0] + "' (Horizontal or Vertical)";
        if (!inRange(n[0], 1)) return "axis value " + numberText(n[0]) + " is outside -1 … 1";
    }
    if (verb == "tilt") {
        for (double v : n)
            if (!inRange(v, InputScript::MAX_TILT_G))
                return "tilt " + numberText(v) + " is outside ±" +
                       numberText(InputScript::MAX_TILT_G) + " g";
    }
    if (verb == "screen") {
        for (double v : n)
            if (!isWholeIn(v, 1, InputScript::MAX_SCREEN_SIDE))
                return "screen size must be whole numbers 1 … " +
                       std::to_string(InputScript::MAX_SCREEN_SIDE) + ", got " + numberText(v);
    }
    // Zero is refused and the maximum itself is allowed.
    if (verb == "dt" && !(n[0] > 0 && n[0] <= InputScript::MAX_FRAME_SECONDS))
        return "'dt' takes a frame time above 0 and at most " +
               numberText(InputScript::MAX_FRAME_SECONDS) + " s";
    if (verb == "dpad" && !(isWholeIn(n[0], -1, 1) && isWholeIn(n[1], -1, 1)))
        return "'dpad' takes X Y, each -1, 0 or 1";
    if ((verb == "mobile" || verb == "focus" || verb == "tiltsensor") && n[0] != 0 && n[0] != 1)
        return "'" + verb + "' takes 0 or 1, got " + numberText(n[0]);
    return "";
}

}  // namespace

// Reads one command a line, as a frame number, a verb, its words and its numbers, and replaces the
// commands held before. At the first bad line it stops with an error naming that line and leaves
// no commands at all.
bool InputScript::parse(const std::string& text, std::string& error) {
    commands_.clear();
    next_ = 0;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const auto hash = line.find('#');
        // Cut off before the line is split into words, so a # cannot be part of an argument, not
        // even of typed text.
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Command c;
        std::string frameText;
        // Blank lines and lines with only a comment are skipped, but they have been counted, so
        // that error messages give the true line.
        if (!(words >> frameText)) continue;
        // Always returns false, so that each check can end with return fail(...). Clearing the
        // commands keeps half a script from being played.
        auto fail = [&](const std::string& why) {
            error = "input script line " + std::to_string(lineNo) + ": " + why;
            commands_.clear();
            return false;
        };
        try {
            size_t used = 0;
            // stoi throws when there are no digits or the number is too large, which the catch
            // turns into an error. It also stops quietly at the first other character, so used
            // finds "12x", where only 2 of 3 characters were read.
            c.frame = std::stoi(frameText, &used);
            if (used != frameText.size() || c.frame < 1)
                return fail("frame must be a number from 1");
        } catch (...) {
            return fail("frame must be a number from 1, got '" + frameText + "'");
        }
        if (!(words >> c.verb)) return fail("missing command");
        const VerbShape* shape = nullptr;
        for (const auto& v : VERBS)
            if (c.verb == v.verb) shape = &v;
        if (!shape) return fail("unknown command '" + c.verb + "'");
        for (int i = 0; i < shape->words; ++i) {
            std::string w;
            if (!(words >> w)) return fail("'" + c.verb + "' needs more arguments");
            c.args.push_back(w);
        }
        std::vector<double> numbers;
        std::string w;
        // Whatever follows the words must be numbers, so an extra word is an error too: in "type
        // hello world" the second word fails as not a number.
        while (words >> w) {
            double v = 0;
            std::string why;
            if (!parseNumber(w, v, why)) return fail(why);
            numbers.push_back(v);
        }
        // A count of -1 leaves the matter to checkArguments, which knows the leading word.
        if (shape->numbers >= 0 && static_cast<int>(numbers.size()) != shape->numbers)
            return fail("'" + c.verb + "' takes " + std::to_string(shape->numbers) + " numbers");
        if (const std::string why = checkArguments(c.verb, c.args, numbers); !why.empty())
            return fail(why);
        // Every number is in range now, and whole numbers are small enough to stay exact.
        for (double v : numbers) c.numbers.push_back(static_cast<float>(v));
        commands_.push_back(std::move(c));
    }
    // apply and deltaAt both need the commands in frame order, though the text may list them in
    // any order. The sort is stable, so commands of the same frame keep the order of their lines:
    // a press before a release stays that way.
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    return true;
}

// Finds the first command of the frame by binary search, then walks that frame's commands; the
// first dt among them wins. It does not move next_, so asking changes nothing for apply.
std::optional<float> InputScript::deltaAt(int frameNo) const {
    const auto first = std::lower_bound(commands_.begin(), commands_.end(), frameNo,
                                        [](const Command& c, int f) { return c.frame < f; });
    for (auto it = first; it != commands_.end() && it->frame == frameNo; ++it)
        if (it->verb == "dt") return it->numbers[0];
    return std::nullopt;
}

// The size limit applies before any parsing. A failure to read puts the path into the message,
// while parse's own errors carry the line number.
bool InputScript::load(const std::string& path, std::string& error) {
    std::string text;
    std::string why;
    if (!readBoundedFile(path, MAX_SCRIPT_BYTES, text, why)) {
        error = "input script '" + path + "' " + why;
        return false;
    }
    return parse(text, error);
}

// Plays the commands due by frameNo into held_ and then merges the result into state. Frame
// numbers must rise from call to call, because next_ only moves forward. A key press or an axis
// value lasts until a later command changes it; the tap commands last for this one call.
void InputScript::apply(int frameNo, InputState& state) {
    // Touches that ended last frame are gone; the rest stand still unless moved.
    auto& t = held_.touches;
    // Done before this frame's commands, so that a touch ended by one of them is still reported
    // once as ended.
    t.erase(std::remove_if(t.begin(), t.end(),
                           [](const Touch& x) {
                               return x.phase == TouchPhase::Ended ||
                                      x.phase == TouchPhase::Canceled;
                           }),
            t.end());
    for (auto& x : t) x.phase = TouchPhase::Stationary, x.deltaPosition = Vec2(0);
    // Local flags, so a tap is gone on the next call without a release command.
    bool jumpTap = false, nitroTap = false, liveryTap = false, pauseTap = false, helpTap = false;
    bool cancelTap = false;
    bool pointerTap = false;
    InputState padTaps;

    // The test is <= and not ==, so commands of frames that were never asked for still run, late,
    // on the next call.
    while (next_ < commands_.size() && commands_[next_].frame <= frameNo) {
        const Command& c = commands_[next_++];
        const auto& n = c.numbers;
        Key k;
        // Parsing has already refused unknown names, so the lookup here serves to fill k. A dt
        // command matches none of these branches: it is read through deltaAt.
        if (c.verb == "press" && keyFromName(c.args[0], k))
            held_.setKey(k, true);
        else if (c.verb == "release" && keyFromName(c.args[0], k))
            held_.setKey(k, false);
        else if (c.verb == "jump")
            jumpTap = true;
        else if (c.verb == "nitro")
            nitroTap = true;
        else if (c.verb == "livery")
            liveryTap = true;
        else if (c.verb == "pause")
            pauseTap = true;
        else if (c.verb == "help")
            helpTap = true;
        else if (c.verb == "cancel")
            cancelTap = true;
        else if (PadButton b; c.verb == "padbutton" && padButtonFromName(c.args[0], b))
            padTaps.setPad(b, true);
        else if (c.verb == "dpad") {
            // Stays set until another dpad command; "dpad 0 0" lets go.
            held_.padDpadX = static_cast<int>(n[0]);
            held_.padDpadY = static_cast<int>(n[1]);
        } else if (c.verb == "pointer") {
            // Stays set: from the first pointer command on, the script's pointer replaces the
            // device's in every frame.
            touched_ = true;
            // pointerTap remembers the press even when an up command in the same frame clears
            // pointerHeld again.
            if (c.args[0] == "down") held_.pointerHeld = pointerTap = true;
            if (c.args[0] == "up") held_.pointerHeld = false;
            // An up carries no numbers, so the pointer stays where it was.
            if (n.size() == 2) held_.mousePosition = {n[0], n[1]};
        } else if (c.verb == "touch") {
            const int id = static_cast<int>(n[0]);
            auto it =
                std::find_if(t.begin(), t.end(), [&](const Touch& x) { return x.fingerId == id; });
            if (c.args[0] == "begin") {
                // A begin for a finger already in the list is ignored, so an id appears at most
                // once.
                if (it == t.end()) t.push_back({id, {n[1], n[2]}, {0, 0}, TouchPhase::Began});
            } else if (it != t.end() && c.args[0] == "move") {
                // The change must be taken before the position is overwritten: going from (10, 20)
                // to (15, 18) gives (5, -2).
                it->deltaPosition = Vec2(n[1], n[2]) - it->position;
                it->position = {n[1], n[2]};
                it->phase = TouchPhase::Moved;
            } else if (it != t.end()) {
                // Only an end gets here, as parsing allows no other phase. A move or an end for a
                // finger that is not down does nothing.
                it->phase = TouchPhase::Ended;
            }
        } else if (c.verb == "tilt") {
            tilted_ = true;
            held_.acceleration = {n[0], n[1], n[2]};
        } else if (c.verb == "axis") {
            if (c.args[0] == "Horizontal") held_.padHorizontal = n[0];
            if (c.args[0] == "Vertical") held_.padVertical = n[0];
        } else if (c.verb == "screen") {
            // Unlike a value held in held_, this has a state of not being set, in which the
            // device's own screen size stands.
            screen_ = Vec2(n[0], n[1]);
        } else if (c.verb == "mobile") {
            mobile_ = n[0] != 0;
        } else if (c.verb == "tiltsensor") {
            tiltSensor_ = n[0] != 0;
        } else if (c.verb == "type") {
            // Goes straight into this frame's state, so it is not repeated later. Each command
            // brings one word without spaces, and several in a frame are joined in order.
            state.typedText += c.args[0];
        } else if (c.verb == "focus") {
            focused_ = n[0] != 0;
        } else if (c.verb == "quit") {
            state.quit = true;
        }
    }
    // Merge: the script's held keys and axes add to the devices'; its pointer and tilt win.
    for (size_t i = 0; i < state.keys.size(); ++i) state.keys[i] = state.keys[i] || held_.keys[i];
    // A script axis at 0 counts as not used, so the device's stick is heard again once the script
    // sets 0.
    if (held_.padHorizontal != 0) state.padHorizontal = held_.padHorizontal;
    if (held_.padVertical != 0) state.padVertical = held_.padVertical;
    // The taps press physical pad buttons: jump sets South, pause sets Start and help sets Back.
    // They reach the actions through the pad bindings, and South is also the Submit button of
    // menus.
    state.padJump = state.padJump || jumpTap;
    state.padNitro = state.padNitro || nitroTap;
    state.padLivery = state.padLivery || liveryTap;
    state.padStart = state.padStart || pauseTap;
    state.padBack = state.padBack || helpTap;
    state.padCancel = state.padCancel || cancelTap;
    // Only sets buttons, never clears them, so one held on the device stays held.
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        const auto b = static_cast<PadButton>(i);
        if (padTaps.pad(b)) state.setPad(b, true);
    }
    if (held_.padDpadX != 0) state.padDpadX = held_.padDpadX;
    if (held_.padDpadY != 0) state.padDpadY = held_.padDpadY;
    if (touched_) {
        state.pointerHeld = held_.pointerHeld;
        // A down and an up in the same frame leave the pointer not held, which would hide the
        // click; this flag has beginFrame turn it into a press of one frame. With only a down,
        // pointerHeld says it already.
        state.pointerTapped = pointerTap && !held_.pointerHeld;
        state.mousePosition = held_.mousePosition;
    }
    if (tilted_) state.acceleration = held_.acceleration;
    // The script's touches replace the device's as a whole and are not mixed with them, since
    // finger ids could clash.
    if (!t.empty()) state.touches = t;
    if (screen_) {
        // Parsing has made sure that both sides are whole numbers of at least 1, so the cast loses
        // nothing.
        state.screenWidth = static_cast<int>(screen_->x);
        state.screenHeight = static_cast<int>(screen_->y);
    }
    if (mobile_) state.mobilePlatform = *mobile_;
    if (tiltSensor_) state.tiltSensor = *tiltSensor_;
    // With "focus 0" in force beginFrame clears the keys and buttons merged above, yet held_ keeps
    // them, so keys the script still holds come back with "focus 1".
    if (focused_) state.focused = *focused_;
}

}  // namespace eng
