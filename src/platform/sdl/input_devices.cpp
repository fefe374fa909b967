/*
 * Gathers SDL events into device state that is copied out once a frame. The order is `beginFrame`,
 * which settles what the last frame left pending, then `handle` for each event, then `fill`. Keys,
 * pointer, touches and text come from events, while the pad and the accelerometer are polled
 * during `fill`. Pointer and touch positions are kept in drawable pixels with y growing upwards,
 * the reverse of SDL's.
 */
#include "platform/sdl/input_devices.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/log.h"

namespace eng::sdl {
namespace {

// Keys are SDL's scancodes, which number keys as the game does; the phone's back button
// counts as Escape, the keypad's Enter as Return.
bool keyFor(SDL_Scancode code, Key& out) {
    // An alias shares the slot of the key it stands for, so releasing either one releases both.
    if (code == SDL_SCANCODE_AC_BACK) code = SDL_SCANCODE_ESCAPE;
    if (code == SDL_SCANCODE_KP_ENTER) code = SDL_SCANCODE_RETURN;
    // The result is used as an array index, so codes outside the key table are refused here.
    if (code <= SDL_SCANCODE_UNKNOWN || code >= static_cast<int>(Key::Count)) return false;
    out = static_cast<Key>(code);
    return true;
}

struct PadButtonFor {
    SDL_GameControllerButton sdl;
    PadButton button;
};

// SDL names a pad's buttons by an Xbox pad's letters, placed as on it.
constexpr PadButtonFor PAD_BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::South},
    {SDL_CONTROLLER_BUTTON_B, PadButton::East},
    {SDL_CONTROLLER_BUTTON_X, PadButton::West},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::North},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
};

}  // namespace

// A scancode is a place on the keyboard and a keycode is what the layout puts there: the key
// labelled Q on QWERTY gives "A" on AZERTY.
std::string layoutKeyLabel(Key key) {
    const SDL_Keycode code = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(key));
    if (code == SDLK_UNKNOWN) return "";
    const char* name = SDL_GetKeyName(code);
    return name ? name : "";
}

Vec3 tiltFromSensor(const float raw[3], SDL_DisplayOrientation orientation) {
    // Sensors report the reaction to gravity (+z up when flat); the game reads gravity itself.
    const float g = SDL_STANDARD_GRAVITY;
    const Vec3 d{-raw[0] / g, -raw[1] / g, -raw[2] / g};
    // Turns x and y within the screen's plane; z points through the screen and stays. In
    // landscape, d = (0, -1, 0) becomes (1, 0, 0). Portrait and unknown orientations use the
    // device axes unchanged.
    switch (orientation) {
        case SDL_ORIENTATION_LANDSCAPE:
            return {-d.y, d.x, d.z};
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
            return {d.y, -d.x, d.z};
        case SDL_ORIENTATION_PORTRAIT_FLIPPED:
            return {-d.x, -d.y, d.z};
        default:
            return d;
    }
}

// The clamp is needed because -32768 / 32767 falls just below -1. A raw 16384 is about 0.5, which
// becomes (0.5 - 0.2) / 0.8 = 0.375.
float stickValue(Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(v) < InputDevices::STICK_DEAD_ZONE) return 0;
    // Rescale so the value starts from 0 at the dead zone's edge.
    return std::copysign(
        (std::fabs(v) - InputDevices::STICK_DEAD_ZONE) / (1 - InputDevices::STICK_DEAD_ZONE), v);
}

// Triggers take precedence over the stick: right 0.75 and left 0.25 give 0.5 whatever the stick
// does. Equal triggers cancel out and leave the stick in charge.
float padVertical(float leftTrigger, float rightTrigger, float stickY) {
    const float triggers = rightTrigger - leftTrigger;
    if (std::fabs(triggers) > 0) return std::clamp(triggers, -1.0f, 1.0f);
    return std::clamp(-stickY, -1.0f, 1.0f);  // stick up is negative in SDL
}

// SDL may begin with text input on. Stopping it matches `textInput_`, which starts false and would
// make a first `setTextInput(false)` return early.
InputDevices::InputDevices() {
    SDL_StopTextInput();
}

void InputDevices::openDevices(const std::string& mappingFile) {
    if (devicesOpen_) return;
    devicesOpen_ = true;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    // Mappings must be loaded before the pads are looked at, since SDL only accepts a joystick as
    // a game controller if it has a mapping for it.
    readMappings(mappingFile);
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) openController(i);
    for (int i = 0; i < SDL_NumSensors() && !accel_; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accel_ = SDL_SensorOpen(i);
}

// A missing file is passed over silently; the error code keeps `exists` from throwing.
void InputDevices::readMappings(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return;
    const int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0)
        log("Gamepad mappings: " + path + " cannot be read (" + SDL_GetError() +
            "); the known pads still work");
    else
        log("Gamepad mappings: " + std::to_string(added) + " read from " + path);
}

void InputDevices::setTextInput(bool on) {
    if (on == textInput_) return;
    textInput_ = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

InputDevices::~InputDevices() {
    if (pad_) SDL_GameControllerClose(pad_);
    if (accel_) SDL_SensorClose(accel_);
}

// `index` is SDL's device index, not an instance id. While one pad is open, others are ignored.
void InputDevices::openController(int index) {
    if (pad_ || !SDL_IsGameController(index)) return;
    pad_ = SDL_GameControllerOpen(index);
}

// A press and release in one frame leave `keys_` true for `fill`, and the next `beginFrame` clears
// it. Key repeats also arrive as presses, so a release in the same frame as a repeat waits a frame
// too.
void InputDevices::setKey(SDL_Scancode code, bool down) {
    Key k;
    if (!keyFor(code, k)) return;
    const auto i = static_cast<size_t>(k);
    if (down) {
        keys_[i] = true;
        pressedThisFrame_[i] = true;
        return;
    }
    // A key tapped between two frames stays down for one frame, so the tap is seen.
    if (pressedThisFrame_[i])
        releaseNext_[i] = true;
    else
        keys_[i] = false;
}

// Finished touches are removed before phases advance, so a touch that ends now is still reported
// by one `fill`. Movement restarts from zero each frame.
void InputDevices::beginFrame() {
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        if (std::erase(endingNext_, t.fingerId) > 0)
            t.phase = TouchPhase::Ended;
        else if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
            t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    // A cancelled touch is erased above with its id possibly still listed; clearing keeps that id
    // from ending a later touch that reuses it.
    endingNext_.clear();
    for (size_t i = 0; i < keys_.size(); ++i)
        if (releaseNext_[i]) keys_[i] = false;
    releaseNext_.fill(false);
    pressedThisFrame_.fill(false);
    pointerPressedThisFrame_ = pointerTapped_ = false;
    typed_.clear();
}

// Mouse events come in window units and are scaled to drawable pixels: with a 1600x1200 drawable
// and an 800x600 window, (100, 100) becomes (200, 1000). A zero window size falls back to a scale
// of 1.
bool InputDevices::handle(const SDL_Event& e, int dw, int dh, int ww, int wh) {
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            setKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            // Backspace yields no text event, so it is put into the typed text as '\b', in order
            // with the characters around it.
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE)
                typed_ += '\b';
            return true;
        case SDL_TEXTINPUT:
            typed_ += e.text.text;
            return true;
        case SDL_MOUSEMOTION:
            mouse_ = {static_cast<float>(e.motion.x) * sx,
                      static_cast<float>(dh) - static_cast<float>(e.motion.y) * sy};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) pointerButton(e.type == SDL_MOUSEBUTTONDOWN);
            mouse_ = {static_cast<float>(e.button.x) * sx,
                      static_cast<float>(dh) - static_cast<float>(e.button.y) * sy};
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = static_cast<int>(e.tfinger.fingerId);
            // Finger positions are fractions from 0 to 1, so they need only the drawable size.
            const Vec2 pos{e.tfinger.x * static_cast<float>(dw),
                           (1.0f - e.tfinger.y) * static_cast<float>(dh)};
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.fingerId == id; });
            if (e.type == SDL_FINGERDOWN) {
                if (it == touches_.end()) touches_.push_back({id, pos, Vec2(0), TouchPhase::Began});
                return true;
            }
            // Motion or release of an unknown finger is consumed without effect.
            if (it == touches_.end()) return true;
            // Several motions can arrive in one frame, so their steps are summed.
            it->deltaPosition += pos - it->position;
            it->position = pos;
            if (e.type == SDL_FINGERUP && it->phase == TouchPhase::Began)
                endingNext_.push_back(id);  // a touch shorter than a frame still begins
            else if (e.type == SDL_FINGERUP)
                it->phase = TouchPhase::Ended;
            else if (it->phase != TouchPhase::Began)
                it->phase = TouchPhase::Moved;
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index in this event but an instance id in the removal event
            // below, hence the different lookups.
            openController(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
            }
            return true;
        default:
            return false;
    }
}

// A tap is a press and release within one frame. By `fill` the pointer is no longer held, so only
// this flag shows that the click happened.
void InputDevices::pointerButton(bool down) {
    if (down) pointerPressedThisFrame_ = true;
    if (!down && pointerPressedThisFrame_) pointerTapped_ = true;
    pointerHeld_ = down;
}

void InputDevices::clearHeld() {
    keys_.fill(false);
    releaseNext_.fill(false);
    pointerHeld_ = pointerTapped_ = false;
    // Touches are marked rather than erased, so the next `fill` can report the cancellation before
    // `beginFrame` drops them.
    for (auto& t : touches_) t.phase = TouchPhase::Canceled;
}

// Opposite buttons held together give 0. `pad_` must be open.
int InputDevices::dpadAxis(SDL_GameControllerButton negative,
                           SDL_GameControllerButton positive) const {
    const bool neg = SDL_GameControllerGetButton(pad_, negative) != 0;
    const bool pos = SDL_GameControllerGetButton(pad_, positive) != 0;
    return (pos ? 1 : 0) - (neg ? 1 : 0);
}

// Without a sensor, or when reading fails, the acceleration already in `state` is kept.
void InputDevices::readSensor(InputState& state) {
    if (!accel_) return;
    float raw[3] = {0, 0, 0};
    if (SDL_SensorGetData(accel_, raw, 3) != 0) return;
    state.acceleration = tiltFromSensor(raw, SDL_GetDisplayOrientation(0));
}

// Typed text is appended while the other fields are overwritten, so a second call in the same
// frame would add the text twice.
void InputDevices::fill(InputState& state) {
    state.keys = keys_;
    state.pointerHeld = pointerHeld_;
    state.pointerTapped = pointerTapped_;
    state.mousePosition = mouse_;
    state.touches = touches_;
    state.typedText += typed_;
    // Pad values are reset first, so unplugging a pad does not leave its buttons or axes stuck.
    state.padHorizontal = state.padVertical = 0;
    for (const PadButtonFor& p : PAD_BUTTONS) state.setPad(p.button, false);
    state.padDpadX = state.padDpadY = 0;
    if (pad_) {
        state.padHorizontal =
            stickValue(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
        const float lt = std::max(
            0.0f, stickValue(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
        const float rt = std::max(
            0.0f, stickValue(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
        const float ly = stickValue(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));
        state.padVertical = padVertical(lt, rt, ly);
        for (const PadButtonFor& p : PAD_BUTTONS)
            state.setPad(p.button, SDL_GameControllerGetButton(pad_, p.sdl) != 0);
        state.padDpadX =
            dpadAxis(SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        // Down is the negative button, so up gives +1, the same sign `padVertical` gives for stick
        // up.
        state.padDpadY = dpadAxis(SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP);
    }
    readSensor(state);
}

}  // namespace eng::sdl
