// The main menu's Share in a real window: a click copies the game's title and address to the
// desktop's clipboard through SDL, where the player pastes it from.
#ifdef THROTTLE_WINDOWED
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "window_fixture.h"

namespace tr::window_test {
namespace {

class WindowClipboard : public WindowRun {};

TEST_F(WindowClipboard, ShareCopiesTheTitleAndAddress) {
    OPEN_WINDOW_OR_SKIP(640, 360);
    SDL_SetClipboardText("");
    load("MainMenu");
    frames(10);
    engine->injectTap(middleOf("Share"));
    frames(5);
    char* pasted = SDL_GetClipboardText();
    const std::string text = pasted ? pasted : "";
    SDL_free(pasted);
    EXPECT_NE(text.find("Throttle Rush"), std::string::npos) << text;
    EXPECT_NE(text.find("https://"), std::string::npos) << text;
}

}  // namespace
}  // namespace tr::window_test
#endif
