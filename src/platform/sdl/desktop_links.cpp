#include "platform/sdl/desktop_links.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/log.h"

namespace eng::sdl {

bool SdlUrlOpener::openUrl(const std::string& url) {
    if (url.empty()) {
        log("Desktop: no address to open");
        return false;
    }
    // Success means the address was handed over for opening, not that a page was shown.
    if (SDL_OpenURL(url.c_str()) != 0) {
        log("Desktop: could not open " + url + " (" + SDL_GetError() + ")");
        return false;
    }
    log("Desktop: opened " + url);
    return true;
}

bool SdlClipboard::setText(const std::string& text) {
#ifdef __EMSCRIPTEN__
    // In the browser: a phone's share sheet where there is one, else the page's clipboard
    // (both allowed just after the player's click). SDL's clipboard there is its own only.
    const bool handed = EM_ASM_INT(
        {
            var text = UTF8ToString($0);
            if (Module.phone && navigator.share) {
                navigator.share({text : text}).catch(function(){});
                return 1;
            }
            if (!navigator.clipboard) return 0;
            navigator.clipboard.writeText(text).catch(
                function(e) { console.warn('The clipboard refused the text: ' + e); });
            return 1;
        },
        text.c_str());
    if (!handed) {
        log("Desktop: this browser offers no clipboard to the page");
        return false;
    }
    log("Desktop: copied \"" + text + "\" to the clipboard");
    return true;
#endif
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log(std::string("Desktop: the clipboard refused the text (") + SDL_GetError() + ")");
        return false;
    }
    log("Desktop: copied \"" + text + "\" to the clipboard");
    return true;
}

}  // namespace eng::sdl
