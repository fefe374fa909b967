/*
 * Takes each press on the options screen to the saved state and back to the labels. The stepped
 * settings go through change(), which edits a copy, saves and applies it, and ends in refresh();
 * the level flow and the adverts switch are stored elsewhere but end in the same refresh.
 * Rebinding has two halves: a wait call notes the action and arms the capture, then the callback
 * wired in Start binds what was pressed to the noted action. open() finds the new screen through
 * `latest`, which Awake sets, and OnDestroy reports the closing.
 */
#include "menus/options_screen.h"

#include <algorithm>
#include <utility>

#include "adverts/adverts_mode.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "progress/key_bindings.h"
#include "progress/level_flow.h"
#include "race/sound_base.h"
#include "ui/text_fit.h"

namespace tr {
namespace {

constexpr char OPTIONS_SCENE[] = "Options";
constexpr char CLOSED_ALONE_GOES_TO[] = "MainMenu";
constexpr const char* ACTION_LABELS[] = {"Steer left", "Steer right", "Throttle", "Brake",
                                         "Jump",       "Nitro",       "Livery",   "Pause"};
// The labels are looked up by the action's number, so their order must follow eng::Action. This
// check catches a missing or extra label, but not two in the wrong order.
static_assert(std::size(ACTION_LABELS) == OptionsScreen::ACTION_COUNT);
constexpr const char* SLOT_NAMES[] = {"first", "second"};

// Key names are short and mostly lower case: the average bold letter is this share of the font
// size, not the widest one.
constexpr float KEY_LETTER_PER_FONT_SIZE = 0.62f;

// Picks the font size at which the text's estimated width fills the button, between the smallest
// size and `maxFont`. Ten letters in a width of 100 give 100 / (10 × 0.62) = 16; five give 32,
// which a `maxFont` of 24 cuts to 24. An empty text counts as one letter, so nothing is divided by
// zero. `maxFont` must not be below SMALLEST_FONT_SIZE, as std::clamp needs ordered bounds.
int keyFontFor(const std::string& text, float width, int maxFont) {
    const float letters = static_cast<float>(std::max(1, letterCount(text)));
    const int fits = static_cast<int>(width / (letters * KEY_LETTER_PER_FONT_SIZE));
    return std::clamp(fits, SMALLEST_FONT_SIZE, maxFont);
}

std::string percent(int value) {
    return std::to_string(value) + " %";
}

std::string frameCapText(int cap) {
    return cap == 0 ? "Uncapped" : std::to_string(cap);
}

// The narrow key buttons say "L Shift" for the layout's "Left Shift", "R Ctrl" for "Right Ctrl".
std::string keyText(eng::Key key) {
    if (key == eng::Key::Count) return "-";
    std::string label = eng::keyLabel(key);
    for (const auto& [side, letter] : {std::pair{"Left ", "L "}, std::pair{"Right ", "R "}}) {
        const std::string prefix = side;
        // Only a prefix at the very start counts, with its space and something after it, so a
        // plain "Left" keeps its whole name.
        if (label.rfind(prefix, 0) == 0 && label.size() > prefix.size())
            return letter + label.substr(prefix.size());
    }
    return label;
}

void click() {
    if (SoundBase* bank = SoundBase::Instance) bank->play(bank->click);
}

}  // namespace

void OptionsScreen::open(std::function<void()> onClosed) {
    eng::Scenes::add(OPTIONS_SCENE);
    // This relies on the scene's Awake having run inside add(). Without a screen there is no
    // OnDestroy to run the callback, so it runs here and the caller still hears that the options
    // are over.
    if (!latest) {
        eng::log("OptionsScreen: the options scene did not build; nothing opened");
        if (onClosed) onClosed();
        return;
    }
    latest->onClosed = std::move(onClosed);
}

const char* OptionsScreen::actionLabel(eng::Action action) {
    const int i = static_cast<int>(action);
    // Action::Count, the mark for no action, falls outside the table and gives a dash.
    return i >= 0 && i < ACTION_COUNT ? ACTION_LABELS[i] : "-";
}

bool OptionsScreen::keptForMenus(eng::Key key) {
    using K = eng::Key;
    return key == K::Return || key == K::Tab || key == K::F3 || key == K::F11 || key == K::F12;
}

void OptionsScreen::Awake() {
    latest = this;
}

void OptionsScreen::Start() {
    if (capture) capture->onKey = [this](eng::Key key) { keyPressed(key); };
    if (capture) capture->onPadButton = [this](eng::PadButton button) { padPressed(button); };
    if (prompt) prompt->setActive(false);
    refresh();
}

void OptionsScreen::OnDestroy() {
    // A screen built later may already have taken `latest`; clearing it unasked would lose that
    // one.
    if (latest == this) latest = nullptr;
    // Called here rather than in close(), so it also runs when something else destroys the screen.
    if (onClosed) onClosed();
}

// The common path of the settings rows. The refresh comes last because it reads
// Settings::current() and the window's state again, so the labels show what the save and the apply
// left, not what the edit asked for.
void OptionsScreen::change(const std::function<void(Settings&)>& edit) {
    Settings s = Settings::current();
    edit(s);
    s.save();
    s.apply(eng::Engine::current().backend());
    click();
    refresh();
}

void OptionsScreen::describeRow(const std::string& row, const eng::Ref<eng::Label>& value,
                                const std::string& statusBefore) {
    // The caller takes `statusBefore` ahead of the change. A different text now means the change
    // wrote its own note, as toggleAdverts does, and that note stays.
    if (!status || status->text != statusBefore) return;
    status->text = value ? row + ": " + value->text : row;
}

// `direction` is the number of steps, negative for quieter. At either end the clamp holds the
// value, yet the press still saves and clicks.
void OptionsScreen::stepMusic(int direction) {
    change([direction](Settings& s) {
        s.musicVolume =
            std::clamp(s.musicVolume + direction * Settings::VOLUME_STEP, 0, Settings::MAX_VOLUME);
    });
}

void OptionsScreen::stepEffects(int direction) {
    change([direction](Settings& s) {
        s.effectsVolume = std::clamp(s.effectsVolume + direction * Settings::VOLUME_STEP, 0,
                                     Settings::MAX_VOLUME);
    });
}

// F11 may have changed the screen since: the toggle starts from what the window is now.
void OptionsScreen::toggleFullScreen() {
    const bool now = eng::Engine::current().backend().fullscreen();
    change([now](Settings& s) { s.fullScreen = !now; });
}

void OptionsScreen::cycleFrameCap() {
    change([](Settings& s) { s.frameCap = Settings::nextFrameCap(s.frameCap); });
}

// Unlike the volumes, the tilt stops at MIN_TILT and not at zero.
void OptionsScreen::stepTilt(int direction) {
    change([direction](Settings& s) {
        s.tiltSensitivity = std::clamp(s.tiltSensitivity + direction * Settings::TILT_STEP,
                                       Settings::MIN_TILT, Settings::MAX_TILT);
    });
}

void OptionsScreen::toggleAutoThrottle() {
    change([](Settings& s) { s.autoThrottle = !s.autoThrottle; });
}

// The flow is not a field of Settings, so this does its own click and refresh instead of going
// through change().
void OptionsScreen::toggleLevelFlow() {
    const LevelFlow next =
        levelFlow() == LevelFlow::Board ? LevelFlow::Selection : LevelFlow::Board;
    chooseLevelFlow(next);
    click();
    refresh();
}

void OptionsScreen::toggleAdverts() {
    // The key holds the opposite of what the row shows: 1 means no adverts. `off` is the state
    // before the press, so a stored 1 becomes 0 and the note says the adverts come on.
    const bool off = eng::SavedStore::getInt(ADVERTS_OFF_KEY) == 1;
    eng::SavedStore::setInt(ADVERTS_OFF_KEY, off ? 0 : 1);
    if (status)
        status->text = off ? "Adverts on from the next start" : "Adverts off from the next start";
    click();
    refresh();
}

// The capture's callback passes only the key, so the action and slot are kept here for keyPressed.
// `slot` also indexes SLOT_NAMES and must be 0 or 1.
void OptionsScreen::waitForKey(eng::Action action, int slot) {
    if (!prompt || !capture) return;
    waitingAction_ = action;
    waitingSlot_ = slot;
    if (promptText)
        promptText->text = std::string("Press the ") + SLOT_NAMES[slot] + " key for " +
                           actionLabel(action) + "\n(Esc cancels)";
    prompt->setActive(true);
    capture->arm();
}

std::string OptionsScreen::padText(eng::Action action) {
    // Steering, throttle and brake have fixed texts; the other actions read the present binding,
    // so their label follows a rebind.
    switch (action) {
        case eng::Action::SteerLeft:
        case eng::Action::SteerRight:
            return "Stick";
        case eng::Action::Throttle:
            return "RT";
        case eng::Action::Brake:
            return "LT";
        default:
            return eng::padButtonLabel(eng::Input::padBinding(action));
    }
}

void OptionsScreen::waitForPadButton(eng::Action action) {
    // A default of Count marks an action without a pad button to change; a press on it opens no
    // prompt.
    if (!prompt || !capture || eng::Input::defaultPadBinding(action) == eng::PadButton::Count)
        return;
    waitingAction_ = action;
    if (promptText)
        promptText->text = std::string("Press the gamepad button for ") + actionLabel(action) +
                           "\n(B or Esc cancels)";
    prompt->setActive(true);
    capture->armPad();
}

void OptionsScreen::padPressed(eng::PadButton button) {
    prompt->setActive(false);
    // choosePad returns the action that lost the button, or Count when none did. Taking Jump's
    // button for Nitro therefore reports the move from Jump to Nitro instead of the plain new
    // binding.
    const eng::Action lost = KeyBindings::choosePad(waitingAction_, button);
    std::string text =
        std::string(actionLabel(waitingAction_)) + ": " + eng::padButtonLabel(button);
    if (lost != eng::Action::Count)
        text = std::string(eng::padButtonLabel(button)) + " moved from " + actionLabel(lost) +
               " to " + actionLabel(waitingAction_);
    if (status) status->text = text;
    click();
    refreshKeys();
}

void OptionsScreen::cancelKey() {
    // Hiding the prompt does not end the wait by itself; the capture has to be disarmed too, or a
    // later key could still be bound.
    if (capture) capture->disarm();
    if (prompt) prompt->setActive(false);
    if (status) status->text = "No key changed";
}

void OptionsScreen::keyPressed(eng::Key key) {
    // A kept key binds nothing: the prompt stays up with a new text, the action and slot stay
    // noted, and the capture is armed again for another try.
    if (keptForMenus(key)) {
        if (promptText)
            promptText->text = eng::keyLabel(key) + " is kept for the menus.\nPress another key";
        capture->arm();
        return;
    }
    prompt->setActive(false);
    const eng::Action lost = KeyBindings::choose(waitingAction_, waitingSlot_, key);
    std::string text = std::string(actionLabel(waitingAction_)) + ": " + eng::keyLabel(key);
    if (lost != eng::Action::Count)
        text = eng::keyLabel(key) + " moved from " + actionLabel(lost) + " to " +
               actionLabel(waitingAction_);
    if (status) status->text = text;
    click();
    // All the key rows are redrawn, since the action that lost the key shows a change as well.
    refreshKeys();
}

void OptionsScreen::resetKeys() {
    KeyBindings::resetAll();
    if (status) status->text = "Every key and button back to its default";
    click();
    refreshKeys();
}

void OptionsScreen::close() {
    // A second press while the screen is going must not click, destroy or load again.
    if (closing_) return;
    closing_ = true;
    click();
    // Over another scene only the overlay goes and the scene below carries on; alone, there is
    // nothing below, so the main menu is loaded.
    if (overlayRoot) {
        eng::destroy(overlayRoot);
        return;
    }
    eng::Scenes::load(CLOSED_ALONE_GOES_TO);
}

void OptionsScreen::refresh() {
    const Settings& s = Settings::current();
    if (musicValue) musicValue->text = percent(s.musicVolume);
    if (effectsValue) effectsValue->text = percent(s.effectsVolume);
    // Read from the window and not from `s.fullScreen`, to match the state toggleFullScreen starts
    // from.
    if (screenValue)
        screenValue->text =
            eng::Engine::current().backend().fullscreen() ? "Full screen" : "Window";
    if (frameCapValue) frameCapValue->text = frameCapText(s.frameCap);
    if (tiltValue) tiltValue->text = percent(s.tiltSensitivity);
    if (autoThrottleValue) autoThrottleValue->text = s.autoThrottle ? "On" : "Off";
    if (levelFlowValue)
        levelFlowValue->text = levelFlow() == LevelFlow::Board ? "Level board" : "Level selection";
    if (advertsValue)
        advertsValue->text = eng::SavedStore::getInt(ADVERTS_OFF_KEY) == 1 ? "Off" : "On";
    refreshKeys();
}

void OptionsScreen::refreshKeys() {
    for (int i = 0; i < ACTION_COUNT; ++i) {
        const eng::KeyBinding b = eng::Input::binding(static_cast<eng::Action>(i));
        // Slot 0 is the primary key and slot 1 the secondary, the same order as SLOT_NAMES.
        const eng::Key keys[SLOTS] = {b.primary, b.secondary};
        for (int slot = 0; slot < SLOTS; ++slot) {
            eng::Label* label = keyLabels[i][slot].get();
            if (!label) continue;
            label->text = keyText(keys[slot]);
            // Worked out from `keyFont` each time, not from the label's present size, so a label
            // shrunk for a long name grows back for a short one. A `keyFont` of 0 leaves the size
            // alone.
            if (keyFont > 0) label->fontSize = keyFontFor(label->text, keyLabelWidth, keyFont);
        }
        if (eng::Label* pad = padLabels[i].get()) pad->text = padText(static_cast<eng::Action>(i));
    }
}

}  // namespace tr
