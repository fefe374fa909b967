#pragma once
// The keyboard and gamepad way through one screen's buttons: one per menu screen or pop-up
// layer. Arrows, Tab and the pad move a visible focus, Enter or the pad's south button
// presses, Escape or the east button goes back. Only the layer that showed last answers.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input_layers.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "progress/run_state.h"
#include "ui/button_listener.h"
#include "ui/interface_state.h"

namespace tr {

class MenuFocus : public eng::Component {
  public:
    // Frames a layer shows before the autopilot presses its choice.
    static constexpr int AUTOPILOT_FRAMES = 45;
    // The ring around the focused button, in canvas units.
    static constexpr float RING_THICKNESS = 4;
    static constexpr float RING_MARGIN = 6;
    // A button off the straight line counts this much more per unit of sideways distance.
    static constexpr float SIDEWAYS_WEIGHT = 2;
    static inline const eng::Color RING_COLOR = eng::Color::rgba8(255, 214, 64);

    // Set by the app from --autopilot: menus press their autopilot choice on their own.
    static inline bool& autopilot = RunState::current.menuAutopilot;

    // Escape or the pad's east button. Empty: nothing happens on this layer.
    std::function<void()> onBack;
    // The button the autopilot presses once this layer has shown for AUTOPILOT_FRAMES.
    eng::Ref<ButtonListener> autopilotChoice;

    // A pop-up: while it shows, it takes every press (input_layers.h), and its keys.
    bool modal = false;

    // Buttons in reading order: Tab and Shift+Tab walk this order.
    void add(ButtonListener& button);
    void clear();
    void focus(ButtonListener& button);
    ButtonListener* focused() const;
    // Whether this layer answers the keys now (it is the one that showed last).
    bool answering() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static void refreshLayers();
    void keepModalLayer();
    bool usable(const ButtonListener& b) const;
    void followPointer();
    void walk(int step);
    void move(eng::Vec2 direction);
    void press();
    void pressForAutopilot();
    void keepFocusUsable();
    void placeRing();
    void hideRing();
    eng::GameObject& ringFor(ButtonListener& button);

    std::vector<eng::Ref<ButtonListener>> buttons_;
    eng::Ref<ButtonListener> focused_;
    eng::Ref<eng::GameObject> ring_;
    eng::Ref<eng::InputLayer> modalLayer_;
    // Order in which the layers became active; the highest active one answers.
    long long shownOrder_ = 0;
    int answeringSinceFrame_ = 0;
    bool wasActive_ = false;
    bool autopilotDone_ = false;

    static inline std::vector<MenuFocus*>& layers_ = InterfaceState::current.focusLayers;
    static inline long long& nextOrder_ = InterfaceState::current.focusLayersShown;
    static inline int& refreshedFrame_ = InterfaceState::current.focusRefreshedFrame;
    static inline std::uint64_t& refreshedEngine_ = InterfaceState::current.focusRefreshedEngine;
    static inline MenuFocus*& top_ = InterfaceState::current.answeringFocus;
};

}  // namespace tr
