#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/desktop_links.h"
#include "platform/sdl/font.h"
#include "platform/sdl/frame_fences.h"
#include "platform/sdl/input_devices.h"
#include "platform/sdl/pipeline.h"
#include "platform/sdl/redraw_policy.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/scene_target.h"
#include "platform/sdl/ui_renderer.h"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;
// The software rasteriser's thread count when the user has not chosen one: with a frame cap
// there is time to spare, and fewer threads waste less of the processor waiting on each other.
constexpr const char* RASTER_THREADS_CAPPED = "4";
constexpr char OFF_SCREEN_DRIVER[] = "offscreen";
constexpr int WINDOW_DEPTH_BITS = 24;
// What the sound server calls the game's one playback stream.
constexpr const char* AUDIO_STREAM_NAME = "Game sounds";

// Taken while the program loads, so the first-frame figure covers the whole start-up.
const Clock::time_point g_programStart = Clock::now();

// Mesa's software rasterisers name themselves so.
bool softwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string::npos ||
           renderer.find("softpipe") != std::string::npos;
}

#ifdef __EMSCRIPTEN__
// A phone's or tablet's browser (a touch screen its main pointer) plays as a phone, steered by
// the tilt the page reads from the browser's device orientation, in g along the screen.
void pageDevice(InputState& state) {
    state.mobilePlatform = EM_ASM_INT({ return Module.phone ? 1 : 0; }) != 0;
    // The page sets the tilt from the first orientation the browser reports; a browser not
    // allowed to read it (or a tablet without a sensor) never does, and the arrows steer.
    state.tiltSensor = !state.mobilePlatform || EM_ASM_INT({ return Module.tilt ? 1 : 0; });
    if (!state.mobilePlatform || !state.tiltSensor) return;
    state.acceleration = {static_cast<float>(EM_ASM_DOUBLE({ return Module.tilt[0]; })),
                          static_cast<float>(EM_ASM_DOUBLE({ return Module.tilt[1]; })),
                          static_cast<float>(EM_ASM_DOUBLE({ return Module.tilt[2]; }))};
}
#endif

// Owns the SDL video subsystem, the window and the GL context, in that order.
class SdlBackend : public Backend {
  public:
    explicit SdlBackend(const WindowOptions& options) : options_(options), start_(Clock::now()) {}
    ~SdlBackend() override;

    bool init(std::string& error);
    // After a refused init: there was no display, only SDL's unasked off-screen driver.
    bool noDisplay() const { return noDisplay_; }
    const char* name() const override { return "sdl"; }
    double now() const override {
        return std::chrono::duration<double>(Clock::now() - start_).count();
    }
    void pollInput(InputState& state) override;
    void render(World& world) override;
    void audio(World& world) override { sound_.sync(world); }
    void waitForFrame(int targetFps) override;
    bool headless() const override { return false; }
    bool saveScreenshot(const std::string& path) override;
    bool quitRequested() const override { return quit_; }
    void setFullscreen(bool on) override;
    bool fullscreen() const override;
    void setFrameCap(int fps) override;
    int frameCap() const override { return options_.fpsCap; }
    UrlOpener& urlOpener() override { return urlOpener_; }
    Clipboard& clipboard() override { return clipboard_; }

  private:
    // The font needs no GL: it loads on its own thread from before the window opens (the
    // driver's libraries load with the window) until the pipeline is built.
    void startFontLoader();
    void joinFontLoader();
    // The pipelines' first compile (a new install's first start spends most of its time
    // there) runs on its own thread with the GL context while the game builds its first
    // screen; whatever needs the context on the game's thread takes it back first.
    void startWarmUp();
    static int warmUpThread(void* data);
    void takeContext();
    // What the start finishes once the context is back: the font joined, its atlas made.
    void finishStart();
    void handleWindowEvent(const SDL_WindowEvent& e);
    void toggleFullscreen();
    void present();
    void syncAtlas();
    // Draws the prepared frame: whole, or only `region` of it over what the window still shows.
    void submit(const gl::PixelBox* region = nullptr);
    void applySwapInterval();
    void setWindowIcon();

    WindowOptions options_;
    sdl::SdlUrlOpener urlOpener_;
    sdl::SdlClipboard clipboard_;
    Clock::time_point start_;
    Clock::time_point nextFrame_{};
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoInit_ = false;
    bool noDisplay_ = false;
    std::unique_ptr<sdl::InputDevices> input_;
    std::unique_ptr<gl::Pipeline> pipeline_;
    std::unique_ptr<gl::SceneRenderer> scene_;
    std::unique_ptr<gl::UiRenderer> ui_;
    std::unique_ptr<gl::FrameFences> fences_;
    std::unique_ptr<gl::SceneTarget> sceneTarget_;  // only below a render scale of 1
    text::Fonts fonts_;
    std::thread fontLoader_;
    std::string fontError_;
    // An SDL thread rather than a standard one: SDL frees what it keeps for a thread (its
    // current context) only for threads of its own.
    SDL_Thread* warmUp_ = nullptr;
    bool warmUpFailed_ = false;  // the warm-up thread could not take the context
    bool started_ = false;
    GLuint atlasTexture_ = 0;
    int atlasVersion_ = -1;
    audio::AudioDevice sound_;
    bool focused_ = true;
    bool quit_ = false;
    bool framePending_ = false;
    bool presentedOnce_ = false;
    long presented_ = 0;
    long skipped_ = 0;
    gl::RedrawPolicy redraw_;
    gl::RedrawPolicy::Frame prepared_;  // the frame last prepared, drawn or not
    double firstPresent_ = 0;
    int width_ = 0, height_ = 0;
};

SdlBackend::~SdlBackend() {
    takeContext();
    if (presented_ > 1) {
        const double span = now() - firstPresent_;
        char line[256];
        std::snprintf(line, sizeof line,
                      "SDL backend: %ld frames after the first in %.3f s: %.3f ms a frame (%.1f "
                      "fps); %ld frames not redrawn (unchanged, or only decorative motion)",
                      presented_ - 1, span, span * 1000.0 / static_cast<double>(presented_ - 1),
                      static_cast<double>(presented_ - 1) / std::max(span, 1e-9), skipped_);
        log(line);
    } else if (presented_ == 1) {
        // A screen that never changed after its first frame still says how the run went.
        log("SDL backend: only the first frame was drawn; " + std::to_string(skipped_) +
            " frames not redrawn (unchanged, or only decorative motion)");
    }
    joinFontLoader();
    // Every GL object goes while its own context is current (another window's start may
    // have left the thread with none).
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    fences_.reset();
    sceneTarget_.reset();
    scene_.reset();
    ui_.reset();
    pipeline_.reset();
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    setKeyLabeler(nullptr);
    input_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::init(std::string& error) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Read by Mesa's software rasteriser only; ignored by hardware drivers.
    if (options_.fpsCap > 0) setenv("LP_NUM_THREADS", RASTER_THREADS_CAPPED, 0);
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Sound servers and mixers list the game by these instead of SDL's generic names.
    SDL_SetHint(SDL_HINT_APP_NAME, options_.title.c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, AUDIO_STREAM_NAME);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    videoInit_ = true;
    // Without a display SDL takes its off-screen driver: a window nobody sees, run for ever.
    // Asked for by name (SDL_VIDEODRIVER=offscreen, for tests and pictures) it is meant.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && std::string(driver) == OFF_SCREEN_DRIVER &&
        !(asked && std::string(asked).find(OFF_SCREEN_DRIVER) != std::string::npos)) {
        error = "there is no display to show the window on";
        noDisplay_ = true;
        return false;
    }
    startFontLoader();
#ifdef __EMSCRIPTEN__
    // WebGL 2: OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Below a render scale of 1 the scene has a depth buffer of its own; the window needs
    // none, and without one the interface drawn over the stretched scene passes every depth
    // test.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options_.renderScale < 1 ? 0 : WINDOW_DEPTH_BITS);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options_.width, 1), std::max(options_.height, 1), flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    setWindowIcon();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    applySwapInterval();

    pipeline_ = std::make_unique<gl::Pipeline>();
    if (!pipeline_->init(error)) {
        error = "shaders: " + error;
        return false;
    }
    scene_ = std::make_unique<gl::SceneRenderer>(*pipeline_);
    fences_ = std::make_unique<gl::FrameFences>();
    // Mesa's software rasterisers keep a window's pixels across swaps (the swap copies them
    // out, or the surface has one buffer), so a box can be drawn over the last frame there.
    redraw_ = gl::RedrawPolicy(softwareRenderer());
    if (options_.renderScale < 1) {
        sceneTarget_ = std::make_unique<gl::SceneTarget>();
        std::string targetError;
        if (!sceneTarget_->init(!softwareRenderer(), targetError)) {
            log("Render scale: " + targetError + "; drawing at full size");
            sceneTarget_.reset();
        }
    }
    ui_ = std::make_unique<gl::UiRenderer>(*pipeline_);
    scene_->init();
    if (sceneTarget_) scene_->setRenderScale(options_.renderScale);
    ui_->init();
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    startWarmUp();
    scene_->syncAtlas = [this] { syncAtlas(); };
    ui_->syncAtlas = [this] { syncAtlas(); };
    input_ = std::make_unique<sdl::InputDevices>();
    setKeyLabeler(&sdl::layoutKeyLabel);
    return true;
}

void SdlBackend::startWarmUp() {
#ifdef __EMSCRIPTEN__
    // A browser's GL context lives on the page's thread.
    scene_->warmUp(width_, height_);
    finishStart();
#else
    SDL_GL_MakeCurrent(window_, nullptr);
    warmUp_ = SDL_CreateThread(warmUpThread, "GL warm-up", this);
    if (!warmUp_) {
        // No thread: the warm-up runs here, as it always could.
        SDL_GL_MakeCurrent(window_, context_);
        scene_->warmUp(width_, height_);
        finishStart();
    }
#endif
}

int SdlBackend::warmUpThread(void* data) {
    auto* self = static_cast<SdlBackend*>(data);
    if (SDL_GL_MakeCurrent(self->window_, self->context_) == 0) {
        self->scene_->warmUp(self->width_, self->height_);
        SDL_GL_MakeCurrent(self->window_, nullptr);
    } else {
        self->warmUpFailed_ = true;
    }
    return 0;
}

void SdlBackend::takeContext() {
    if (!warmUp_) return;
    SDL_WaitThread(warmUp_, nullptr);
    warmUp_ = nullptr;
    SDL_GL_MakeCurrent(window_, context_);
    // Without it the first frame compiles what it draws, as it would have anyway.
    if (warmUpFailed_) log("SDL backend: the warm-up thread could not take the GL context");
    finishStart();
}

void SdlBackend::finishStart() {
    if (started_) return;
    started_ = true;
    joinFontLoader();
    if (!fontError_.empty()) log(fontError_);
    // The texture starts as the atlas stands (empty: glyphs are made by the first frame).
    atlasTexture_ = gl::createCoverageTexture(text::GlyphAtlas::SIZE, text::GlyphAtlas::SIZE,
                                              fonts_.atlas.pixels.data());
    fonts_.atlas.markUploaded();
    atlasVersion_ = fonts_.atlas.version;
}

void SdlBackend::startFontLoader() {
    fontLoader_ = std::thread([this] {
        // Refused fonts are told either way, whatever the text falls back to.
        if (!fonts_.init(options_.fontPath, fontError_))
            fontError_ = "Text: " + fontError_ + "; labels are not drawn";
    });
}

void SdlBackend::joinFontLoader() {
    if (fontLoader_.joinable()) fontLoader_.join();
}

void SdlBackend::setWindowIcon() {
    const int side = options_.iconSize;
    const auto bytes = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4;
    if (side <= 0 || options_.iconRgba.size() != bytes) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(options_.iconRgba.data()),
                                           side, side, 32, side * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        log(std::string("Window icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlBackend::applySwapInterval() {
#ifdef __EMSCRIPTEN__
    // The browser shows a frame when its animation frame ends; there is no interval to set.
    return;
#endif
    if (options_.fpsCap <= 0) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // Adaptive sync where offered, plain vsync otherwise; the frame timer caps either way.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

void SdlBackend::syncAtlas() {
    auto& a = fonts_.atlas;
    if (a.version == atlasVersion_) return;
    gl::updateCoverageRows(atlasTexture_, text::GlyphAtlas::SIZE, a.dirtyBegin, a.dirtyEnd,
                           a.pixels.data());
    a.markUploaded();
    atlasVersion_ = a.version;
}

void SdlBackend::toggleFullscreen() {
    setFullscreen(!fullscreen());
}

bool SdlBackend::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    takeContext();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log(std::string("SDL backend: cannot change full screen (") + SDL_GetError() + ")");
}

void SdlBackend::setFrameCap(int fps) {
    if (fps < 0) fps = 0;
    if (fps == options_.fpsCap) return;
    takeContext();  // the swap interval is the context's
    options_.fpsCap = fps;
    nextFrame_ = Clock::time_point{};
    applySwapInterval();
}

void SdlBackend::handleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            input_->clearHeld();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;
    }
}

void SdlBackend::pollInput(InputState& state) {
    takeContext();
    input_->beginFrame();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            quit_ = true;
        else if (e.type == SDL_WINDOWEVENT)
            handleWindowEvent(e.window);
        else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 &&
                 !e.key.repeat)
            toggleFullscreen();
        input_->handle(e, width_, height_, ww, wh);
    }
    input_->fill(state);
    state.screenWidth = std::max(width_, 1);
    state.screenHeight = std::max(height_, 1);
    const std::string platform = SDL_GetPlatform();
    state.mobilePlatform = platform == "Android" || platform == "iOS";
    state.tiltSensor = !state.mobilePlatform || input_->hasAccelerometer();
#ifdef __EMSCRIPTEN__
    pageDevice(state);
#endif
    state.focused = focused_;
    if (quit_) state.quit = true;
}

void SdlBackend::render(World& world) {
    takeContext();
    if (framePending_) present();
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    const gl::SceneRenderer::Hashes scene = scene_->prepare(world, width_, height_);
    const std::uint64_t ui =
        ui_->prepare(world, width_, height_, scene_->textures(), fonts_, atlasTexture_) *
        0x9E3779B97F4A7C15ull;
    input_->setTextInput(ui_->wantsText());
    // A frame that would look exactly like the one on screen is not drawn again, and one
    // that differs only by decorative motion waits its turn and draws only the box the
    // motion covers: a still screen costs next to nothing, a menu at rest little.
    const gl::RedrawPolicy::Frame frame{scene.full ^ ui, scene.steady ^ ui, scene_->movingBox()};
    prepared_ = frame;
    const double t = now();
    const gl::RedrawPolicy::Decision decision = redraw_.decide(frame, t);
    if (decision.draw == gl::RedrawPolicy::Draw::Nothing) {
        ++skipped_;
        return;
    }
    submit(decision.draw == gl::RedrawPolicy::Draw::Region ? &decision.region : nullptr);
    redraw_.drawn(frame, t);
}

void SdlBackend::submit(const gl::PixelBox* region) {
    fences_->waitForRoom();
    if (sceneTarget_) {
        sceneTarget_->begin(gl::SceneTarget::scaled(width_, options_.renderScale),
                            gl::SceneTarget::scaled(height_, options_.renderScale));
        scene_->submit(fonts_, atlasTexture_);
        sceneTarget_->finish(width_, height_);
        ui_->submit();
        framePending_ = true;
        return;
    }
    glViewport(0, 0, width_, height_);
    // A box alone: the scene and the interface are drawn again inside it, over the pixels
    // the last frames left, and the clear is cut to it too.
    if (region) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(region->x0, region->y0, region->x1 - region->x0, region->y1 - region->y0);
    }
    scene_->submit(fonts_, atlasTexture_);
    ui_->submit();
    glDisable(GL_SCISSOR_TEST);
    framePending_ = true;
}

void SdlBackend::present() {
    // Some surfaces (off-screen ones) present nothing on a swap; the flush makes sure the
    // frame is drawn now rather than piling up behind the next.
    glFlush();
    SDL_GL_SwapWindow(window_);
    fences_->presented();
    framePending_ = false;
    ++presented_;
    if (presentedOnce_) return;
    presentedOnce_ = true;
    // Sound output and controllers take milliseconds to start and the first frame needs
    // neither: they start behind it (the first sounds are heard a frame later).
    input_->openDevices(options_.gamepadMappings);
    sound_.open();
    firstPresent_ = now();
    const double sinceStart = std::chrono::duration<double>(Clock::now() - g_programStart).count();
    char line[160];
    std::snprintf(line, sizeof line, "SDL backend: first frame presented %.1f ms after start",
                  sinceStart * 1000.0);
    log(line);
}

void SdlBackend::waitForFrame(int targetFps) {
    if (framePending_) present();
    // The player's frame cap (options screen or --fps-cap) wins over a scene's own target:
    // a scene asks for 60, the default cap, and a player who chose 120 gets 120.
    (void)targetFps;
#ifdef __EMSCRIPTEN__
    // The browser calls each frame when it is ready to show one; sleeping would only stall it.
    return;
#endif
    const int cap = options_.fpsCap;
    if (cap <= 0) return;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
    const auto t = Clock::now();
    if (nextFrame_ == Clock::time_point{} || t - nextFrame_ > period) nextFrame_ = t;
    nextFrame_ += period;
    if (nextFrame_ > t) std::this_thread::sleep_until(nextFrame_);
}

bool SdlBackend::saveScreenshot(const std::string& path) {
    takeContext();
    // A frame left undrawn because nothing changed is drawn now, for the picture; it is then
    // presented, so later boxes must cover where its decorative things stood too.
    if (!framePending_ && presented_ > 0) {
        submit();
        redraw_.drawn(prepared_, now());
    }
    if (!framePending_ || width_ <= 0 || height_ <= 0) {
        log("Screenshot: no drawn frame to save to " + path);
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels.data(), width_ * 4)) {
        log("Screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(const WindowOptions& options, std::string& error,
                                        WindowRefusal* why) {
    auto backend = std::make_unique<SdlBackend>(options);
    if (why) *why = WindowRefusal::Failed;
    if (!backend->init(error)) {
        if (why && backend->noDisplay()) *why = WindowRefusal::NoDisplay;
        return nullptr;
    }
    return backend;
}

}  // namespace eng
