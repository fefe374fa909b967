/*
 * Runs the game's frames and closes the log after the last one, with the same three functions
 * built in two ways. The desktop build loops inside runFrames. The browser build keeps both
 * callbacks in pageLoop, lets main return, and has pageFrame called until `frame` says stop.
 */
#include "app/frame_loop.h"

#include <utility>

#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

#ifdef __EMSCRIPTEN__
namespace {

struct PageLoop {
    std::function<bool()> frame;
    std::function<int()> end;
};

PageLoop& pageLoop() {
    static PageLoop loop;
    return loop;
}

void tellPageTheEnd(int status) {
    EM_ASM(
        {
            if (Module.onGameEnd) Module.onGameEnd($0);
        },
        status);
}

void pageFrame() {
    PageLoop& loop = pageLoop();
    if (loop.frame()) return;
    emscripten_cancel_main_loop();
    // `end` must run before the reset, which destroys both callbacks and whatever they captured.
    const int status = loop.end();
    loop = PageLoop{};
    eng::Log::clearSinks();
    tellPageTheEnd(status);
}

}  // namespace

int leaveMain(int status) {
    // A stored `frame` means the page is still playing, so the log stays open and no end is told.
    if (pageLoop().frame) return status;
    eng::Log::clearSinks();
    tellPageTheEnd(status);
    return status;
}

void showScene(const std::string& name) {
    EM_ASM({ Module.sceneName = UTF8ToString($0); }, name.c_str());
}

int runFrames(std::function<bool()> frame, std::function<int()> end) {
    pageLoop() = PageLoop{std::move(frame), std::move(end)};
    // 0: at the browser's own frame rate; false: main returns and the page keeps running.
    emscripten_set_main_loop(pageFrame, 0, false);
    return 0;
}

#else

void showScene(const std::string&) {}

int leaveMain(int status) {
    eng::Log::clearSinks();
    return status;
}

int runFrames(std::function<bool()> frame, std::function<int()> end) {
    while (frame()) {
    }
    return end();
}

#endif

}  // namespace app
