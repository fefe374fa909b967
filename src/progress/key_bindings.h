#pragma once
// The player's keys and pad buttons for the race actions, kept in the saved store ("Keys" +
// action name, as "Primary,Secondary" key names; "Pad" + action name, a pad button's name).
// Read at start-up and by the options screen, which changes them through `choose`,
// `choosePad` and `resetAll`; every change applies at once.
#include <string>

#include "platform/input.h"

namespace tr {

namespace keys {
inline constexpr char KEY_BINDING_PREFIX[] = "Keys";
inline constexpr char PAD_BINDING_PREFIX[] = "Pad";
}  // namespace keys

class KeyBindings {
  public:
    // The saved keys into the input layer; a damaged or unknown value keeps the default
    // with a log line.
    static void load();
    // Makes `key` the action's key in `slot` (0 primary, 1 secondary). A key already on
    // another action leaves it there (one key, one action); returns that action, or
    // Action::Count when the key was free.
    static eng::Action choose(eng::Action action, int slot, eng::Key key);
    // Makes `button` the action's pad button (Jump, Nitro, Livery and Pause have one); an
    // action that had it gives it up and is left without. Returns that action, or
    // Action::Count.
    static eng::Action choosePad(eng::Action action, eng::PadButton button);
    // Every action back to its default keys and pad buttons, saved.
    static void resetAll();
    // "Left / A" as the keyboard's layout prints them, or "-" for an action without keys.
    static std::string describe(eng::Action action);

    static std::string storeKey(eng::Action action);
    static std::string padStoreKey(eng::Action action);
    static std::string text(const eng::KeyBinding& binding);
    static bool parse(const std::string& text, eng::KeyBinding& out);

  private:
    static void save(eng::Action action);
    static void savePad(eng::Action action);
};

}  // namespace tr
