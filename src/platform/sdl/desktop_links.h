#pragma once
// The desktop's browser and clipboard through SDL: addresses go to SDL's URL opener (which
// starts the desktop's opener directly, with no shell between), text to SDL's clipboard.
#include "platform/desktop.h"

namespace eng::sdl {

class SdlUrlOpener : public UrlOpener {
  public:
    bool openUrl(const std::string& url) override;
};

class SdlClipboard : public Clipboard {
  public:
    bool setText(const std::string& text) override;
};

}  // namespace eng::sdl
