#pragma once
// The desktop's own keys, on every screen: F3 shows or hides a frame-rate read-out, F12 saves
// a screenshot to the user's pictures folder and says where. The app installs one at start;
// it outlives scene loads.
#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class DesktopKeys : public eng::Component {
  public:
    static constexpr float READOUT_SECONDS = 0.5f;  // how often the frame rate is counted
    static constexpr float NOTICE_SECONDS = 4;
    static constexpr int CANVAS_ORDER = 1000;  // above every screen

    // Creates the keys' object and its read-outs.
    static DesktopKeys& install();
    // The user's pictures folder: XDG_PICTURES_DIR (as the environment or user-dirs.dirs gives
    // it), else ~/Pictures.
    static std::string picturesDirectory();

    eng::Ref<eng::Label> fpsLabel;
    eng::Ref<eng::Label> noticeLabel;
    bool showFps = false;

    void Update() override;

  private:
    void countFrames();
    void takeScreenshot();
    void notify(const std::string& text);

    int framesCounted_ = 0;
    double countedSince_ = -1;
    double noticeUntil_ = 0;
};

}  // namespace tr
