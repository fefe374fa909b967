#pragma once
// What the interface keeps for the scene on screen, whichever it is: the focus layers and the
// one that answers the keys, whether a pointer holds a button, and the race bar started last.
// Every scene loaded (not added) starts it afresh, after the scene before it is gone; the
// classes that own these names reach them through references into `current`.
#include <cstdint>
#include <vector>

#include "platform/ref.h"

namespace tr {

class MenuFocus;
class VuBarUpdater;

struct InterfaceState {
    // The focus layers of the scene, in the order they woke; the frame (of which engine) they
    // were last sorted in; how many became active so far; the one answering now.
    std::vector<MenuFocus*> focusLayers;
    long long focusLayersShown = 0;
    int focusRefreshedFrame = -1;
    std::uint64_t focusRefreshedEngine = 0;
    MenuFocus* answeringFocus = nullptr;

    // 1 while some pointer is pressing some button.
    int someoneSelected = 0;

    // The race interface's bar that started last.
    eng::Ref<VuBarUpdater> lastBar;

    static InterfaceState current;
    // A fresh scene's interface.
    static void reset() { current = InterfaceState{}; }
};

inline InterfaceState InterfaceState::current{};

}  // namespace tr
