#pragma once
// The options screen's behaviour: each press changes one setting, saves it and applies it at
// once; a key row waits for the next key through its prompt. Built by the "Options" scene,
// over the running scene (main menu, paused race) or alone.
#include <array>
#include <functional>
#include <string>

#include "menus/key_capture.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "progress/settings.h"
#include "ui/menu_scene_state.h"

namespace tr {

class OptionsScreen : public eng::Component {
  public:
    static constexpr int ACTION_COUNT = static_cast<int>(eng::Action::Count);
    static constexpr int SLOTS = 2;

    // The screen built last, while it is up.
    static inline OptionsScreen*& latest = MenuSceneState::current.optionsScreen;
    // Builds the screen over the running scene; `onClosed` runs once it has gone.
    static void open(std::function<void()> onClosed);
    // "Steer left", "Jump", ...
    static const char* actionLabel(eng::Action action);
    // Keys the menus and the desktop keep (Enter, Tab, F3, F11, F12): not offered to actions.
    static bool keptForMenus(eng::Key key);

    std::function<void()> onClosed;
    // The root destroyed on close; none when the screen is a scene of its own.
    eng::Ref<eng::GameObject> overlayRoot;

    eng::Ref<eng::Label> musicValue;
    eng::Ref<eng::Label> effectsValue;
    eng::Ref<eng::Label> screenValue;
    eng::Ref<eng::Label> frameCapValue;
    eng::Ref<eng::Label> tiltValue;
    eng::Ref<eng::Label> autoThrottleValue;
    eng::Ref<eng::Label> levelFlowValue;
    eng::Ref<eng::Label> advertsValue;
    eng::Ref<eng::Label> status;
    std::array<std::array<eng::Ref<eng::Label>, SLOTS>, ACTION_COUNT> keyLabels;
    std::array<eng::Ref<eng::Label>, ACTION_COUNT> padLabels;
    float keyLabelWidth = 0;
    int keyFont = 0;
    eng::Ref<eng::GameObject> prompt;
    eng::Ref<eng::Label> promptText;
    eng::Ref<KeyCapture> capture;

    // After a click on a setting's row: unless the change said what it did, the status line
    // names the row and its new value, so no earlier row's note stays under it.
    void describeRow(const std::string& row, const eng::Ref<eng::Label>& value,
                     const std::string& statusBefore);
    void stepMusic(int direction);
    void stepEffects(int direction);
    void toggleFullScreen();
    void cycleFrameCap();
    void stepTilt(int direction);
    void toggleAutoThrottle();
    // Between the level selection and the level board; the saved ranks follow.
    void toggleLevelFlow();
    // The saved adverts setting; the advert service is chosen at start-up, so it holds from
    // the next start.
    void toggleAdverts();
    void waitForKey(eng::Action action, int slot);
    // Jump, Nitro, Livery and Pause wait for the next pad button.
    void waitForPadButton(eng::Action action);
    // What the pad does for an action: its button's label, or the stick or trigger that
    // steers and rides.
    static std::string padText(eng::Action action);
    void cancelKey();
    void resetKeys();
    void close();
    bool waitingForKey() const { return prompt && prompt->activeSelf(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void change(const std::function<void(Settings&)>& edit);
    void keyPressed(eng::Key key);
    void padPressed(eng::PadButton button);
    void refresh();
    void refreshKeys();

    eng::Action waitingAction_ = eng::Action::Count;
    int waitingSlot_ = 0;
    bool closing_ = false;
};

}  // namespace tr
