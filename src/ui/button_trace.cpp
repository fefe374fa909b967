/*
 * Logs button presses, clicks and the layout of usable buttons, all behind the logButtons switch.
 * Presses and clicks are written as they happen, while afterFrame builds the whole layout as text
 * and compares it with last_, so an unchanged screen adds nothing to the log.
 */
#include "ui/button_trace.h"

#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "progress/run_state.h"
#include "ui/button_listener.h"

namespace tr {
namespace {

bool tracing() {
    return RunObjects::current.logButtons;
}

// Mirrors the conditions under which ButtonListener::Update reads input, including the scale of 0.
bool usable(const ButtonListener& b) {
    return b.gameObject().activeInHierarchy() && !b.gameObject().pendingDestroy() && b.enabled &&
           b.takesInput() && b.transform().localScale.x != 0;
}

std::string whole(float v) {
    return std::to_string(std::lround(v));
}

}  // namespace

std::string ButtonTrace::pathOf(const eng::GameObject& obj) {
    std::string path = obj.name;
    for (const eng::GameObject* o = obj.parent(); o; o = o->parent()) path = o->name + "/" + path;
    return path;
}

void ButtonTrace::pressed(const ButtonListener& button) {
    if (tracing()) eng::log("Button pressed: " + pathOf(button.gameObject()));
}

void ButtonTrace::clicked(const ButtonListener& button) {
    if (tracing()) eng::log("Button clicked: " + pathOf(button.gameObject()));
}

void ButtonTrace::afterFrame(eng::World& world, int screenHeight) {
    if (!tracing()) return;
    std::vector<std::string> lines;
    for (const auto& root : world.roots()) {
        if (root->pendingDestroy()) continue;
        for (const ButtonListener* b : root->getComponentsInChildren<ButtonListener>(true)) {
            if (!usable(*b)) continue;
            const eng::Rect r = b->hitRect();
            // hitRect counts from the bottom, the log from the top: in a 720 high window, y 100
            // and height 40 put the centre at 600.
            const float top = static_cast<float>(screenHeight) - (r.y + r.h / 2);
            lines.push_back("Button at " + whole(r.x + r.w / 2) + "," + whole(top) + " " +
                            whole(r.w) + "x" + whole(r.h) + ": " + pathOf(b->gameObject()));
        }
    }
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    // last_ starts empty, so a first screen without buttons logs nothing, but buttons that vanish
    // later log a count of 0.
    if (all == last_) return;
    last_ = all;
    eng::log("Buttons shown: " + std::to_string(lines.size()));
    for (const std::string& line : lines) eng::log(line);
}

}  // namespace tr
