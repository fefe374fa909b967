#pragma once
// With --log-buttons, the log says where every usable button shows (whenever that changes)
// and which button a pointer presses and which one clicks, by its path of object names, so a
// script can click through the interface in a real window and see what answered. The buttons
// report their presses and clicks; the app writes the layout after each frame.
#include <string>

#include "platform/object.h"

namespace tr {

class ButtonListener;

class ButtonTrace {
  public:
    // "MainCanvas/FlagCanvasArea/Flag3": the button's object and its parents, root first.
    static std::string pathOf(const eng::GameObject& obj);
    static void pressed(const ButtonListener& button);
    static void clicked(const ButtonListener& button);
    // Writes the usable buttons of `world` ("Button at X,Y WxH: PATH", in window pixels from
    // the top-left, after a "Buttons shown: N" line) when they differ from the last written.
    void afterFrame(eng::World& world, int screenHeight);

  private:
    std::string last_;
};

}  // namespace tr
