#include "progress/key_bindings.h"

#include "platform/log.h"
#include "platform/saved_store.h"

namespace tr {
namespace {

constexpr int ACTION_COUNT = static_cast<int>(eng::Action::Count);
constexpr char NO_KEY[] = "-";

eng::Action actionAt(int i) {
    return static_cast<eng::Action>(i);
}

std::string nameOf(eng::Key k) {
    return k == eng::Key::Count ? NO_KEY : eng::keyName(k);
}

// What the player's keyboard prints on the key.
std::string labelOf(eng::Key k) {
    return k == eng::Key::Count ? NO_KEY : eng::keyLabel(k);
}

bool keyOf(const std::string& name, eng::Key& out) {
    if (name == NO_KEY) {
        out = eng::Key::Count;
        return true;
    }
    return eng::keyFromName(name, out);
}

}  // namespace

std::string KeyBindings::storeKey(eng::Action action) {
    return std::string(keys::KEY_BINDING_PREFIX) + eng::actionName(action);
}

std::string KeyBindings::padStoreKey(eng::Action action) {
    return std::string(keys::PAD_BINDING_PREFIX) + eng::actionName(action);
}

std::string KeyBindings::text(const eng::KeyBinding& b) {
    return nameOf(b.primary) + "," + nameOf(b.secondary);
}

// Splits at the first comma: "Left,-" gives Left as primary and an empty secondary. `out` is
// written only on success, so a failed parse leaves the caller's binding untouched.
bool KeyBindings::parse(const std::string& text, eng::KeyBinding& out) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    eng::KeyBinding b;
    if (!keyOf(text.substr(0, comma), b.primary) || !keyOf(text.substr(comma + 1), b.secondary))
        return false;
    // "A,A" is read as "A,-". Two empty slots are also equal, but need no change.
    if (b.primary == b.secondary && b.primary != eng::Key::Count) b.secondary = eng::Key::Count;
    out = b;
    return true;
}

void KeyBindings::load() {
    eng::Input::resetBindings();
    for (int i = 0; i < ACTION_COUNT; ++i) {
        const std::string key = storeKey(actionAt(i));
        if (!eng::SavedStore::hasKey(key)) continue;
        const std::string saved = eng::SavedStore::getString(key);
        eng::KeyBinding b;
        if (!parse(saved, b)) {
            eng::log("KeyBindings: \"" + key + "\" holds \"" + saved +
                     "\", which names no keys; keeping the default keys");
            continue;
        }
        eng::Input::bind(actionAt(i), b);
    }
    for (int i = 0; i < ACTION_COUNT; ++i) {
        const std::string key = padStoreKey(actionAt(i));
        if (!eng::SavedStore::hasKey(key) ||
            eng::Input::defaultPadBinding(actionAt(i)) == eng::PadButton::Count)
            continue;
        const std::string saved = eng::SavedStore::getString(key);
        eng::PadButton button = eng::PadButton::Count;
        if (saved != NO_KEY && !eng::padButtonFromName(saved, button)) {
            eng::log("KeyBindings: \"" + key + "\" holds \"" + saved +
                     "\", which names no pad button; keeping the default button");
            continue;
        }
        eng::Input::bindPad(actionAt(i), button);
    }
}

eng::Action KeyBindings::choosePad(eng::Action action, eng::PadButton button) {
    if (action == eng::Action::Count ||
        eng::Input::defaultPadBinding(action) == eng::PadButton::Count)
        return eng::Action::Count;
    eng::Action taken = eng::Action::Count;
    for (int i = 0; i < ACTION_COUNT; ++i) {
        if (actionAt(i) == action || eng::Input::padBinding(actionAt(i)) != button) continue;
        taken = actionAt(i);
        eng::Input::bindPad(taken, eng::PadButton::Count);
        savePad(taken);
    }
    eng::Input::bindPad(action, button);
    savePad(action);
    return taken;
}

eng::Action KeyBindings::choose(eng::Action action, int slot, eng::Key key) {
    if (action == eng::Action::Count || slot < 0 || slot > 1) return eng::Action::Count;
    eng::Action taken = eng::Action::Count;
    // The loop does not stop at the first match, so the key is removed from every other action
    // holding it; the last one found is returned.
    for (int i = 0; i < ACTION_COUNT; ++i) {
        eng::KeyBinding other = eng::Input::binding(actionAt(i));
        if (actionAt(i) == action || !other.has(key)) continue;
        taken = actionAt(i);
        // The remaining key moves up: "A,B" losing A becomes "B,-".
        if (other.primary == key)
            other.primary = other.secondary, other.secondary = eng::Key::Count;
        if (other.secondary == key) other.secondary = eng::Key::Count;
        eng::Input::bind(taken, other);
        save(taken);
    }
    eng::KeyBinding mine = eng::Input::binding(action);
    // The same key in both slots of one action is one key.
    if (slot == 0 && mine.secondary == key) mine.secondary = eng::Key::Count;
    if (slot == 1 && mine.primary == key) mine.primary = eng::Key::Count;
    (slot == 0 ? mine.primary : mine.secondary) = key;
    eng::Input::bind(action, mine);
    save(action);
    return taken;
}

void KeyBindings::resetAll() {
    eng::Input::resetBindings();
    for (int i = 0; i < ACTION_COUNT; ++i) {
        save(actionAt(i));
        if (eng::Input::defaultPadBinding(actionAt(i)) != eng::PadButton::Count)
            savePad(actionAt(i));
    }
}

std::string KeyBindings::describe(eng::Action action) {
    const eng::KeyBinding b = eng::Input::binding(action);
    if (b.primary == eng::Key::Count && b.secondary == eng::Key::Count) return NO_KEY;
    if (b.secondary == eng::Key::Count) return labelOf(b.primary);
    if (b.primary == eng::Key::Count) return labelOf(b.secondary);
    return labelOf(b.primary) + " / " + labelOf(b.secondary);
}

void KeyBindings::savePad(eng::Action action) {
    eng::SavedStore::setString(padStoreKey(action),
                               eng::padButtonName(eng::Input::padBinding(action)));
}

// Reads the binding back from the input layer, so the bind must come before this call.
void KeyBindings::save(eng::Action action) {
    eng::SavedStore::setString(storeKey(action), text(eng::Input::binding(action)));
}

}  // namespace tr
