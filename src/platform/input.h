#pragma once
// Input as the game reads it: named axes and buttons, the primary pointer, touches, tilt,
// the screen and the platform identity. Backends and scripts fill an InputState each frame;
// the engine turns it into what the game reads.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace eng {

// A key by its place on the keyboard, numbered as USB keyboards number their keys (the
// HID usage codes, which SDL's scancodes follow): the same key whatever the layout, so saved
// keys and scripts mean one key everywhere. keyLabel() says what the layout prints on it.
enum class Key {
    A = 4,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Num0,
    Return,
    Escape,
    Backspace,
    Tab,
    Space,
    F1 = 58,
    F3 = 60,
    F11 = 68,
    F12,
    Right = 79,
    Left,
    Down,
    Up,
    LeftCtrl = 224,
    LeftShift,
    LeftAlt,
    RightCtrl = 228,
    RightShift,
    RightAlt,
    // Every code below this is a key; Count also stands for "no key".
    Count = 512
};
// Key names as saved and as input scripts write them ("Left", "Space", "A", "Minus", ...;
// a key without a name of its own is "Key" + its code, "Key135").
bool keyFromName(std::string_view name, Key& out);
std::string keyName(Key key);
// What the keyboard's layout prints on the key ("Q" on the key a US layout calls A, under
// a French one); the name where no window tells the layout (headless runs).
std::string keyLabel(Key key);
using KeyLabeler = std::string (*)(Key key);
// Backends that know the layout give their labeler; null goes back to the names.
void setKeyLabeler(KeyLabeler labeler);

// Race actions whose keys a player can choose. Menus keep the arrows, Enter, Tab and Escape
// whatever is bound, so no choice can lock a player out of them.
enum class Action { SteerLeft, SteerRight, Throttle, Brake, Jump, Nitro, Livery, Pause, Count };
const char* actionName(Action action);
bool actionFromName(std::string_view name, Action& out);

// Up to two keys for an action; Key::Count stands for none.
struct KeyBinding {
    Key primary = Key::Count;
    Key secondary = Key::Count;
    bool operator==(const KeyBinding&) const = default;
    bool has(Key k) const { return k != Key::Count && (primary == k || secondary == k); }
};

// A game controller's buttons by their place (south is A on most pads). Jump, Nitro, Livery
// and Pause each have one, which the player can change; the menus keep south (choose), east
// (back) and back (help) whatever is bound.
enum class PadButton {
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    Count  // also "no button"
};
// "South", "LeftShoulder", ... as saved and scripted.
const char* padButtonName(PadButton button);
bool padButtonFromName(std::string_view name, PadButton& out);
// As pads print them: "A", "B", "X", "Y", "Back", "Start", "LB", "RB", "L3", "R3".
const char* padButtonLabel(PadButton button);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};  // screen pixels, origin bottom-left
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

// Raw device state for one frame.
struct InputState {
    std::array<bool, static_cast<int>(Key::Count)> keys{};
    bool pointerHeld = false;
    // The primary pointer went down and up again within this frame (a quick click or a
    // touchpad tap): read as held for this frame, released the next.
    bool pointerTapped = false;
    Vec2 mousePosition{0};  // screen pixels, origin bottom-left
    std::vector<Touch> touches;
    Vec3 acceleration{0, 0, -1};  // device tilt, in g
    float padHorizontal = 0;      // game controller axes, -1 … 1
    float padVertical = 0;
    bool padJump = false;
    bool padNitro = false;   // west button
    bool padLivery = false;  // north button
    bool padStart = false;   // start button
    bool padBack = false;    // back (select) button
    bool padCancel = false;  // east button: back one screen in menus
    bool padLeftShoulder = false;
    bool padRightShoulder = false;
    bool padLeftStick = false;  // the left stick pressed in
    bool padRightStick = false;
    int padDpadX = 0;  // d-pad, -1 … 1 (right positive)
    int padDpadY = 0;  // d-pad, -1 … 1 (up positive)
    int screenWidth = 1280;
    int screenHeight = 720;
    bool mobilePlatform = false;
    // A phone's tilt reaches the game: false on one without a tilt sensor, or in a browser
    // not allowed to read it (such a phone steers with the on-screen arrows).
    bool tiltSensor = true;
    std::string typedText;  // text typed this frame, for text fields
    bool focused = true;
    bool quit = false;

    bool key(Key k) const { return keys[static_cast<int>(k)]; }
    void setKey(Key k, bool down) { keys[static_cast<int>(k)] = down; }
    bool pad(PadButton b) const;
    void setPad(PadButton b, bool down);
};

class Input {
  public:
    // "Horizontal" (Left/Right, A/D, pad) and "Vertical" (Up/Down, W/S, pad): -1 … 1,
    // ramping like a keyboard axis. Unknown names read 0.
    static float getAxis(std::string_view name);
    static float getAxisRaw(std::string_view name);
    // "Jump" (Space, pad south button), "Nitro" (N or Left Shift, pad west button), "Livery"
    // (C, pad north button), "Pause" (Escape or a phone's back button, pad start button),
    // "Help" (H or F1, pad back button) and "Fire1" (primary pointer). Menus read "Submit"
    // (Enter or Space, pad south button), "Cancel" (Escape, pad east button), "MenuLeft",
    // "MenuRight", "MenuUp", "MenuDown" (arrows, d-pad, the stick pushed past half way),
    // "MenuNext" (Tab) and "MenuPrevious" (Shift+Tab).
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);
    static bool getKey(Key k);
    static bool getKeyDown(Key k);
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();
    static const std::vector<Touch>& touches();
    static int touchCount();
    static Vec3 acceleration();
    static int screenWidth();
    static int screenHeight();
    static bool isMobilePlatform();
    // On a phone: its tilt reaches the game (see InputState::tiltSensor).
    static bool hasTiltSensor();
    // False while the window (or the app, on a phone) is in the background.
    static bool hasFocus();
    static const std::string& typedText();

    static constexpr float AXIS_SENSITIVITY = 3.0f;  // per second toward a held direction
    static constexpr float AXIS_GRAVITY = 3.0f;      // per second back to rest

    // The keys of each race action; the engine starts every run with the defaults.
    static void bind(Action action, KeyBinding keys);
    static KeyBinding binding(Action action);
    static KeyBinding defaultBinding(Action action);
    static void resetBindings();
    // The pad button of each of Jump, Nitro, Livery and Pause (PadButton::Count: none; the
    // steering and riding actions have the stick and triggers). resetBindings() brings the
    // defaults back too.
    static void bindPad(Action action, PadButton button);
    static PadButton padBinding(Action action);
    static PadButton defaultPadBinding(Action action);
    static bool getPadButtonDown(PadButton button);
    // For the rest of this frame nothing is pressed, held or typed for anyone who reads input
    // after the caller (an overlay that took this frame's input for itself). Positions, the
    // screen and the platform stay. The next frame reads the devices afresh against what they
    // really gave, so a key held through a withheld frame reads as no new press.
    static void withhold();
    static bool withheld();

    // Engine side: take this frame's raw state.
    static void beginFrame(const InputState& state, float realDelta);
    static const InputState& state();
    static void reset();
    // Engine side: go on from where another run stood (a replay): its last frame's state
    // and the ramped axes' values.
    static void resume(const InputState& last, float horizontal, float vertical);
};

// A scripted input source: lines of "<frame> <command> [args]", applied at the start of
// that frame. The format is documented in the README. Read from a regular file of bounded
// size; every number must be finite and in its range.
class InputScript {
  public:
    // Limits of a script's numbers and of its file; anything beyond is an error.
    static constexpr double MAX_TILT_G = 8;
    static constexpr int MAX_SCREEN_SIDE = 16384;
    static constexpr int MAX_TOUCH_ID = 65535;
    static constexpr double MAX_POINTER_COORDINATE = 100000;
    static constexpr std::size_t MAX_SCRIPT_BYTES = 16 * 1024 * 1024;
    // Longest frame the clock takes (a stall is counted as this much).
    static constexpr double MAX_FRAME_SECONDS = 0.1;

    // Parses the text; on a bad line returns false and sets `error` with its line number.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);
    // Applies every command of this frame (and keeps held state across frames).
    void apply(int frame, InputState& state);
    bool empty() const { return commands_.empty(); }
    // The frame time a recorded run measured for this frame ("dt"), if the script holds one.
    std::optional<float> deltaAt(int frame) const;

  private:
    struct Command {
        int frame = 0;
        std::string verb;
        std::vector<std::string> args;
        std::vector<float> numbers;
    };
    std::vector<Command> commands_;
    size_t next_ = 0;
    // Held state the script owns, so a live backend can still add its own input.
    InputState held_;
    bool touched_ = false;
    bool tilted_ = false;
    std::optional<bool> mobile_;
    std::optional<bool> tiltSensor_;
    std::optional<bool> focused_;
    std::optional<Vec2> screen_;
};

}  // namespace eng
