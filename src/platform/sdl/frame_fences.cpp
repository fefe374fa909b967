#include "platform/sdl/frame_fences.h"

#include <cstdint>

namespace eng::gl {
namespace {
// Long enough for any frame; a driver that never signals must not hang the game.
constexpr std::uint64_t WAIT_NANOSECONDS = 1'000'000'000ull;
}  // namespace

FrameFences::~FrameFences() {
    for (GLsync f : fences_) glDeleteSync(f);
}

void FrameFences::presented() {
    if (GLsync f = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_.push_back(f);
}

void FrameFences::waitForRoom() {
    while (static_cast<int>(fences_.size()) >= MAX_IN_FLIGHT) {
        GLsync oldest = fences_.front();
        fences_.pop_front();
#ifdef __EMSCRIPTEN__
        // WebGL allows no wait here; the browser paces frames itself.
        (void)WAIT_NANOSECONDS;
#else
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, WAIT_NANOSECONDS);
#endif
        glDeleteSync(oldest);
    }
}

}  // namespace eng::gl
