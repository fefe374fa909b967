#include "platform/page_files.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

void persistFiles() {
#ifdef __EMSCRIPTEN__
    // The page's thread owns the file system; a write on a worker asks it there.
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.persistFiles) Module.persistFiles();
    });
#endif
}

}  // namespace eng
