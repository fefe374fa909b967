#pragma once
// The seam between the engine and a platform: headless (tests, benchmarks) or SDL2 + OpenGL.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/input.h"

namespace eng {

class World;
namespace audio {
class AudioRecorder;
}

// Window settings the app passes to a windowed backend.
struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    int fpsCap = 60;        // 0: uncapped, vsync off
    float renderScale = 1;  // the 3D scene's share of the window size, 0.5 … 1
    std::string fontPath;   // empty: DejaVu Sans through fontconfig
    // The name the task bar, the window's title and the sound mixer show.
    std::string title = "Throttle Rush";
    // The window's icon, iconSize pixels a side, 8-bit RGBA from the top row (none: empty).
    std::vector<std::uint8_t> iconRgba;
    int iconSize = 0;
    // Gamepad mappings in SDL's gamecontrollerdb.txt format, read when the file exists.
    std::string gamepadMappings;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    // Real seconds since the backend started; headless backends return the engine's clock.
    virtual double now() const = 0;
    // Fills the device part of this frame's input (keys, pointer, touches, tilt, screen).
    virtual void pollInput(InputState& state) = 0;
    // Draws the world and presents it.
    virtual void render(World& world) = 0;
    // Mixes or hands over this frame's sound.
    virtual void audio(World& /*world*/) {}
    // Blocks to keep the frame cap (windowed only).
    virtual void waitForFrame(int /*targetFps*/) {}
    virtual bool headless() const { return true; }
    // Writes the last drawn frame as a PNG; false when there is nothing to capture.
    virtual bool saveScreenshot(const std::string& /*path*/) { return false; }
    // Asked to close (window closed).
    virtual bool quitRequested() const { return false; }
    // Screen settings a player changes while the game runs; a headless backend keeps them.
    virtual void setFullscreen(bool on) { fullscreen_ = on; }
    virtual bool fullscreen() const { return fullscreen_; }
    // 0: uncapped (vsync off in a window).
    virtual void setFrameCap(int fps) { frameCap_ = fps; }
    virtual int frameCap() const { return frameCap_; }
    // The desktop's browser and clipboard.
    virtual UrlOpener& urlOpener() = 0;
    virtual Clipboard& clipboard() = 0;

  private:
    bool fullscreen_ = false;
    int frameCap_ = 60;
};

// Does nothing but keep the screen size and mobile flag it was given, and hand each frame's
// sound to a recorder when it has one.
class HeadlessBackend : public Backend {
  public:
    HeadlessBackend(int width = 1280, int height = 720, bool mobile = false)
        : width_(width), height_(height), mobile_(mobile) {}
    const char* name() const override { return "headless"; }
    double now() const override;
    void pollInput(InputState& state) override {
        state.screenWidth = width_;
        state.screenHeight = height_;
        state.mobilePlatform = mobile_;
    }
    void render(World&) override {}
    void audio(World& world) override;
    void recordAudio(std::shared_ptr<audio::AudioRecorder> recorder) {
        recorder_ = std::move(recorder);
    }
    // Stand-ins that record what the game asked to open or copy.
    RecordingUrlOpener& urlOpener() override { return opener_; }
    RecordingClipboard& clipboard() override { return clipboard_; }

  private:
    int width_, height_;
    bool mobile_;
    std::shared_ptr<audio::AudioRecorder> recorder_;
    RecordingUrlOpener opener_;
    RecordingClipboard clipboard_;
};

}  // namespace eng
