#pragma once
// Turns SDL events into the engine's input state: keyboard keys, the mouse as the primary
// pointer, touches with phases, the first game controller and the accelerometer.
// Driven by the SDL backend's input poll; the backend handles window events itself.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/input.h"

namespace eng::sdl {

// Device tilt in g from an accelerometer reading in m/s², turned to the screen's
// orientation: a phone lying flat reads (0, 0, -1); tipping its right edge down gives +x.
Vec3 tiltFromSensor(const float raw[3], SDL_DisplayOrientation orientation);
// Stick and trigger values in -1 … 1 with a dead zone.
float stickValue(Sint16 raw);
float padVertical(float leftTrigger, float rightTrigger, float stickY);
// What the current keyboard layout prints on the key ("" when SDL knows no name for it).
std::string layoutKeyLabel(Key key);

class InputDevices {
  public:
    static constexpr float STICK_DEAD_ZONE = 0.2f;

    InputDevices();
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;
    // Starts the game controller and sensor subsystems and opens what is plugged in; the
    // backend calls it once the first frame is up (keyboard and mouse work before). A
    // mapping file (SDL's gamecontrollerdb.txt format), when it exists, maps pads SDL does
    // not know.
    void openDevices(const std::string& mappingFile);

    // Called once before a frame's events: advances touch phases and drops ended touches.
    void beginFrame();
    // Returns true when the event was input (keyboard, mouse, touch, controller, text).
    bool handle(const SDL_Event& e, int drawableW, int drawableH, int windowW, int windowH);
    // Focus loss: forget everything held.
    void clearHeld();
    // Typed text is taken only while a text field wants it (phones show their keyboard then).
    void setTextInput(bool on);
    // Writes this frame's device state (keys, pointer, touches, pad, tilt).
    void fill(InputState& state);
    // Until the devices are open a sensor is taken to be there (a phone has one).
    bool hasAccelerometer() const { return !devicesOpen_ || accel_ != nullptr; }

  private:
    void readMappings(const std::string& path);
    void openController(int index);
    void setKey(SDL_Scancode code, bool down);
    void pointerButton(bool down);
    void readSensor(InputState& state);
    // -1, 0 or 1 from a pair of d-pad buttons.
    int dpadAxis(SDL_GameControllerButton negative, SDL_GameControllerButton positive) const;

    std::array<bool, static_cast<int>(Key::Count)> keys_{};
    // Presses since the last frame, and releases held back one frame so a tap is seen.
    std::array<bool, static_cast<int>(Key::Count)> pressedThisFrame_{};
    std::array<bool, static_cast<int>(Key::Count)> releaseNext_{};
    bool pointerHeld_ = false;
    bool pointerPressedThisFrame_ = false;
    bool pointerTapped_ = false;
    std::vector<int> endingNext_;  // touches that began and ended within one frame
    Vec2 mouse_{0};
    std::vector<Touch> touches_;
    std::string typed_;
    SDL_GameController* pad_ = nullptr;
    SDL_Sensor* accel_ = nullptr;
    bool textInput_ = false;
    bool devicesOpen_ = false;
};

}  // namespace eng::sdl
