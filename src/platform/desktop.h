#pragma once
// The desktop's services the game hands work to: its browser (an address to open) and its
// clipboard (text to copy). Each backend brings its own; headless ones record the calls.
#include <string>
#include <vector>

namespace eng {

// Opens an address in the platform's browser or store, never through a shell.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False when the platform could not hand the address over.
    virtual bool openUrl(const std::string& url) = 0;
};

// Puts text on the platform's clipboard.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // False when the clipboard could not take the text.
    virtual bool setText(const std::string& text) = 0;
};

// Stand-in for runs without a desktop: keeps every address it was asked to open.
class RecordingUrlOpener : public UrlOpener {
  public:
    bool openUrl(const std::string& url) override;
    std::vector<std::string> opened;
};

// Stand-in for runs without a desktop: keeps every text it was given.
class RecordingClipboard : public Clipboard {
  public:
    bool setText(const std::string& text) override;
    std::vector<std::string> texts;
};

}  // namespace eng
