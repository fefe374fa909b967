#pragma once
// The game in a real window on SDL's off-screen video driver (asked for by name, so no display
// is needed) with Mesa's EGL: scenes driven frame by frame as in the headless tests, the window's
// pictures read back from its screenshots, and its sound through SDL's disk audio driver into a
// file. Skips, saying why, when the driver gives no OpenGL 3.3 context.
#ifdef THROTTLE_WINDOWED
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../support/unreadable_files.h"
#include "content/library.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/ui.h"
#include "scenes/registry.h"
#include "scenes/run_objects.h"

namespace tr::window_test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend std::ostream& operator<<(std::ostream& os, Rgb c) {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// A screenshot as the player saw it: rows from the top of the window.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    static Picture load(const std::string& path) {
        Picture p;
        int channels = 0;
        std::uint8_t* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
        if (!data) return p;
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
        return p;
    }
    bool empty() const { return rgb.empty(); }
    // The pixel at x from the left and y from the bottom, as the interface counts them.
    Rgb at(int x, int yFromBottom) const {
        const int y = height - 1 - yFromBottom;
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // The mean colour of a box, x and y from the bottom left.
    Rgb mean(int x0, int y0, int w, int h) const {
        long r = 0, g = 0, b = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const Rgb c = at(x, y);
                r += c.r;
                g += c.g;
                b += c.b;
            }
        const long n = std::max(1L, static_cast<long>(w) * h);
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }
};

class WindowRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // Asked for by name: the game keeps an explicit off-screen request working.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", soundFile().c_str(), 1);
        eng::SavedStore::deleteAll();
        eng::Scenes::clearRegistry();
        scenes::registerAllScenes();
        content::setPicturesPainted(true);
        content::setSoundCacheDirectory("");
        content::setSoundMode(content::SoundMode::Made);
    }
    void TearDown() override {
        engine.reset();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Opens the window; false (and the test skipped) when the driver gives no GL context.
    bool open(int width = 1280, int height = 720, float renderScale = 1) {
        eng::WindowOptions w;
        w.width = width;
        w.height = height;
        w.fpsCap = 0;
        w.renderScale = renderScale;
        std::string error;
        std::unique_ptr<eng::Backend> backend = eng::makeSdlBackend(w, error);
        if (!backend) return false;
        eng::EngineConfig config;
        config.fixedStep = true;
        engine = std::make_unique<eng::Engine>(config, std::move(backend));
        scenes::buildRunObjects(AdvertsMode::Off);
        return true;
    }
    std::string whyNoWindow() {
        eng::WindowOptions w;
        std::string error;
        eng::makeSdlBackend(w, error);
        return error;
    }

    void load(const std::string& scene) {
        engine->loadNow(scene);
        engine->step();
    }
    void frames(int n) { engine->runFrames(n); }
    std::string scene() const { return engine->currentScene(); }

    // The frame just drawn, as the player sees it; THROTTLE_KEEP_SHOTS=FOLDER keeps the PNG
    // there to be looked at.
    Picture shot(const std::string& name = "shot") {
        const char* keep = std::getenv("THROTTLE_KEEP_SHOTS");
        const std::filesystem::path folder = keep ? std::filesystem::path(keep) : dir.path();
        const std::string path = (folder / (name + ".png")).string();
        EXPECT_TRUE(engine->backend().saveScreenshot(path));
        return Picture::load(path);
    }
    eng::GameObject& object(const std::string& name) {
        eng::GameObject* obj = nullptr;
        for (const auto& root : engine->world().roots()) {
            if (obj || root->pendingDestroy()) continue;
            obj = root->name == name ? root.get() : root->findDeep(name);
        }
        EXPECT_NE(obj, nullptr) << name;
        return *obj;
    }
    // The middle of an interface element, in window pixels from the bottom left.
    eng::Vec2 middleOf(const std::string& name) {
        const eng::Rect r = eng::rectOf(object(name)).screenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    std::string soundFile() const { return (dir.path() / "sound.raw").string(); }

    test_support::TempDir dir{"throttle-window"};
    eng::ScopedLogCapture log;
    std::unique_ptr<eng::Engine> engine;
};

#define OPEN_WINDOW_OR_SKIP(...)                                                                  \
    if (!open(__VA_ARGS__))                                                                       \
    GTEST_SKIP() << "SDL's off-screen driver gives no OpenGL 3.3 context here (" << whyNoWindow() \
                 << "); install Mesa's EGL (libegl1, libegl-mesa0, "                              \
                    "libgl1-mesa-dri) to run the window tests"

}  // namespace tr::window_test
#endif
