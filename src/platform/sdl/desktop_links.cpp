/*
 * Passes addresses and text to SDL and logs each outcome, turning SDL's zero-for-success results
 * into true.
 */
#include "platform/sdl/desktop_links.h"

#include <SDL.h>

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
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log(std::string("Desktop: the clipboard refused the text (") + SDL_GetError() + ")");
        return false;
    }
    log("Desktop: copied \"" + text + "\" to the clipboard");
    return true;
}

}  // namespace eng::sdl
