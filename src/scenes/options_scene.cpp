/*
 * Builds the options screen as a tree of widgets around one OptionsScreen component. The Builder
 * lays the settings down the left half and the keys down the right, stores the value labels in the
 * screen's fields, and lists its buttons in the order they are made, which becomes the focus
 * order. Clicks return to the screen through references that are tested before use. When the race
 * is the current scene, some settings are left out and the key slots become plain plates. The
 * prompt that waits for a new key is added last, in the same full-screen area.
 */
#include "scenes/options_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "menus/options_screen.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "race/replay.h"
#include "race/sound_base.h"
#include "scenes/menu_kit.h"
#include "scenes/menus/menu_look.h"
#include "scenes/menus/menu_stage.h"
#include "scenes/scene_kit.h"
#include "ui/menu_focus.h"

namespace tr {
namespace {

using namespace menu_scene;

// The registered name is also what buildOptions compares with the current scene to learn whether
// it runs alone or over another one.
constexpr char SCENE_NAME[] = "Options";
// Over every layer of every scene, the race's pop-ups included.
constexpr int OPTIONS_ORDER = 900;
// 710 on a side, which leaves 5 free at each edge of the safe square.
constexpr eng::Vec2 PANEL_SIZE{SAFE_SIDE - 10, SAFE_SIDE - 10};

constexpr int HEADER_FONT = 22;
constexpr float HEADER_Y = 268;
constexpr eng::Vec2 HEADER_SIZE{330, 34};
const eng::Color HEADER = eng::Color::rgba8(255, 214, 64);
constexpr int ROW_FONT = 20;
constexpr int VALUE_FONT = 20;

// The settings, in the left half of the panel.
constexpr float LEFT_X = -178;
// Rows go down from here by the step. The longest list has eight rows, so the last is centred at
// 218 - 7 × 56 = -174 and still clears the status line at -240.
constexpr float SETTING_FIRST_Y = 218;
constexpr float SETTING_STEP = 56;
constexpr eng::Vec2 SETTING_LABEL_SIZE{124, 48};
constexpr float SETTING_LABEL_X = -282;
constexpr eng::Vec2 STEP_SIZE{46, 46};
constexpr float MINUS_X = -182;
constexpr float VALUE_X = -107;
constexpr eng::Vec2 VALUE_SIZE{96, 46};
constexpr float PLUS_X = -32;
// As wide as a whole stepper: from -107 it reaches from -205, the left edge of the minus button,
// to -9, the right edge of the plus button.
constexpr eng::Vec2 CHOICE_SIZE{196, 46};
constexpr float CHOICE_X = -107;
constexpr int CHOICE_FONT = 18;

// The keys, in the right half: the action's name, then its two keys.
constexpr float RIGHT_X = 178;
// Eight actions fit above the reset button: the eighth row is at 222 - 7 × 50 = -128, while a
// ninth at -178 would lie on the button at -182.
constexpr float KEY_FIRST_Y = 222;
constexpr float KEY_STEP = 50;
constexpr eng::Vec2 ACTION_LABEL_SIZE{112, 42};
constexpr float ACTION_LABEL_X = 62;
constexpr int ACTION_FONT = 18;
constexpr eng::Vec2 KEY_SIZE{74, 42};
// The columns are 78 apart for plates 74 wide, a gap of 4. The pad column keeps the same spacing
// and ends at 314 + 37 = 351, just inside the panel's edge at 355.
constexpr float KEY_X[OptionsScreen::SLOTS] = {158, 236};
// The gamepad's column, right of the keys.
constexpr float PAD_X = 314;
constexpr int KEY_FONT = 18;
constexpr float KEY_TEXT_MARGIN = 8;
constexpr eng::Vec2 RESET_AT{RIGHT_X + 60, -182};
constexpr eng::Vec2 RESET_SIZE{220, 46};

constexpr eng::Vec2 STATUS_AT{0, -240};
constexpr eng::Vec2 STATUS_SIZE{680, 36};
constexpr int STATUS_FONT = 16;
constexpr char RACE_LOCK_NOTE[] = "Keys and levels change from the main menu, between races";
constexpr eng::Vec2 BACK_AT{0, -300};
constexpr eng::Vec2 BACK_SIZE{200, 54};

constexpr eng::Vec2 PROMPT_SIZE{480, 220};
constexpr eng::Vec2 PROMPT_TEXT_AT{0, 20};
constexpr eng::Vec2 PROMPT_TEXT_SIZE{440, 100};
constexpr int PROMPT_FONT = 22;
constexpr eng::Vec2 PROMPT_CANCEL_AT{0, -66};
constexpr eng::Vec2 PROMPT_CANCEL_SIZE{180, 50};
const eng::Color PROMPT_DIM{0, 0, 0, 0.6f};

// Lives only while buildOptions runs. Handlers must therefore capture copies and references to the
// screen, never `this` or the Builder's fields.
struct Builder {
    eng::GameObject& panel;
    OptionsScreen& screen;
    std::vector<ButtonListener*> order;
    // Over a race under way, what shapes the race (keys, tilt, level flow, adverts) waits for the
    // menus: the race's replay starts from the settings the race began with.
    bool overRace = false;
    // The next free settings row. Steppers and choices advance it once their y has been read; key
    // rows take their place from the action's number instead.
    int row = 0;

    float settingY() const { return SETTING_FIRST_Y - SETTING_STEP * static_cast<float>(row); }

    BoundButton& button(const std::string& name, const std::string& text, eng::Vec2 at,
                        eng::Vec2 size, std::function<void()> onClick, int font = VALUE_FONT) {
        BoundButton& b =
            menuButton(panel, name, text, at, size, std::move(onClick), BUTTON_PLATE, font);
        // The call order is the navigation order, so moving a call that makes a button also moves
        // that button in the focus list.
        order.push_back(&b);
        return b;
    }

    // A button's look in the quiet colour, without the button: a value shown, not changed.
    eng::Label& lockedPlate(const std::string& name, eng::Vec2 at, eng::Vec2 size, int font) {
        // Nothing is added to `order`, so the focus list does not hold this plate. The label
        // starts empty, and the caller stores it in the screen just as it would a real button's
        // label.
        eng::GameObject& plate = buttonPlate(panel, name, at, size, QUIET_PLATE);
        return scenes::uiLabel(plate, name + "Label", "", font, scenes::MIDDLE, eng::Vec2(0), size);
    }

    // The names are the screen's own and fit their boxes at `font`.
    void rowLabel(const std::string& name, const std::string& text, float x, eng::Vec2 size,
                  float y, int font = ROW_FONT) {
        eng::Label& l =
            scenes::uiLabel(panel, name, text, font, scenes::MIDDLE, eng::Vec2(x, y), size);
        // The box is centred on x, but the text starts at its left edge: a setting label at -282,
        // 124 wide, begins at -344. Names of different length thus line up.
        l.alignment = eng::TextAlign::MiddleLeft;
    }

    // "Music   [-] 80 % [+]"
    eng::Ref<eng::Label> stepper(const std::string& name, const std::string& text,
                                 void (OptionsScreen::*step)(int)) {
        const float y = settingY();
        rowLabel(name + "Label", text, SETTING_LABEL_X, SETTING_LABEL_SIZE, y);
        eng::Ref<OptionsScreen> s = &screen;
        eng::Label& value = scenes::uiLabel(panel, name + "Value", "", VALUE_FONT, scenes::MIDDLE,
                                            eng::Vec2(VALUE_X, y), VALUE_SIZE);
        eng::Ref<eng::Label> shown = &value;
        // Minus comes first so that it precedes plus in the focus order. For "Music", -1 makes
        // "MusicDown" at x -182 and 1 makes "MusicUp" at x -32.
        for (const int direction : {-1, 1}) {
            const bool up = direction > 0;
            button(name + (up ? "Up" : "Down"), up ? "+" : "-", eng::Vec2(up ? PLUS_X : MINUS_X, y),
                   STEP_SIZE, [s, step, direction, text, shown] {
                       if (!s) return;
                       // Copied before the step runs, because describeRow needs the status as it
                       // stood before; read afterwards, it would include whatever the step wrote
                       // there.
                       const std::string before = s->status ? s->status->text : "";
                       (s.get()->*step)(direction);
                       s->describeRow(text, shown, before);
                   });
        }
        ++row;
        return &value;
    }

    // "Screen   [Window]": the button shows the value and moves it on.
    eng::Ref<eng::Label> choice(const std::string& name, const std::string& text,
                                void (OptionsScreen::*next)()) {
        const float y = settingY();
        rowLabel(name + "Label", text, SETTING_LABEL_X, SETTING_LABEL_SIZE, y);
        eng::Ref<OptionsScreen> s = &screen;
        // The handler needs the button's label, which does not exist until the button has been
        // made with that handler. Both sides share this holder, and it is filled just after the
        // button is built.
        auto shown = std::make_shared<eng::Ref<eng::Label>>();
        // The text is empty here, but bindPlate makes a label even for empty text, and that label
        // is the one looked up below.
        BoundButton& b = button(
            name, "", eng::Vec2(CHOICE_X, y), CHOICE_SIZE,
            [s, next, text, shown] {
                if (!s) return;
                const std::string before = s->status ? s->status->text : "";
                (s.get()->*next)();
                s->describeRow(text, *shown, before);
            },
            CHOICE_FONT);
        ++row;
        *shown = b.gameObject().getComponentInChildren<eng::Label>();
        return *shown;
    }

    // The action's number picks the row, so action 0 is at 222 and action 3 at 222 - 150 = 72. The
    // order of the actions is the order on screen.
    void keyRow(int action) {
        const auto a = static_cast<eng::Action>(action);
        const float y = KEY_FIRST_Y - KEY_STEP * static_cast<float>(action);
        const std::string name = std::string("Key") + eng::actionName(a);
        rowLabel(name + "Label", OptionsScreen::actionLabel(a), ACTION_LABEL_X, ACTION_LABEL_SIZE,
                 y, ACTION_FONT);
        eng::Ref<OptionsScreen> s = &screen;
        for (int slot = 0; slot < OptionsScreen::SLOTS; ++slot) {
            // Slots are numbered from 0 in the code and from 1 in object names.
            const std::string keyName = name + std::to_string(slot + 1);
            // The label is stored in either case, so the screen finds one for each slot whether
            // the slot can be clicked or not.
            if (overRace) {
                screen.keyLabels[action][slot] =
                    &lockedPlate(keyName, eng::Vec2(KEY_X[slot], y), KEY_SIZE, KEY_FONT);
                continue;
            }
            BoundButton& b = button(
                keyName, "", eng::Vec2(KEY_X[slot], y), KEY_SIZE,
                [s, a, slot] {
                    if (s) s->waitForKey(a, slot);
                },
                KEY_FONT);
            screen.keyLabels[action][slot] = b.gameObject().getComponentInChildren<eng::Label>();
        }
        // Made after the two key slots, so the focus list runs along a row from left to right.
        padSlot(a, name + "Pad", y);
    }

    // The pad's button for Jump … Pause; the stick and triggers for the others, shown only.
    void padSlot(eng::Action a, const std::string& name, float y) {
        const int i = static_cast<int>(a);
        // Count stands for "no pad button by default". Such an action gets a plain plate even in
        // the menus; over a race the others do too.
        if (overRace || eng::Input::defaultPadBinding(a) == eng::PadButton::Count) {
            screen.padLabels[i] = &lockedPlate(name, eng::Vec2(PAD_X, y), KEY_SIZE, KEY_FONT);
            return;
        }
        eng::Ref<OptionsScreen> s = &screen;
        BoundButton& b = button(
            name, "", eng::Vec2(PAD_X, y), KEY_SIZE,
            [s, a] {
                if (s) s->waitForPadButton(a);
            },
            KEY_FONT);
        screen.padLabels[i] = b.gameObject().getComponentInChildren<eng::Label>();
    }
};

void buildSettings(Builder& b) {
    scenes::uiLabel(b.panel, "SettingsHeader", "Sound and screen", HEADER_FONT, scenes::MIDDLE,
                    eng::Vec2(LEFT_X, HEADER_Y), HEADER_SIZE)
        .color = HEADER;
    b.screen.musicValue = b.stepper("Music", "Music", &OptionsScreen::stepMusic);
    b.screen.effectsValue = b.stepper("Effects", "Effects", &OptionsScreen::stepEffects);
    b.screen.screenValue = b.choice("Screen", "Screen", &OptionsScreen::toggleFullScreen);
    b.screen.frameCapValue = b.choice("FrameCap", "Frame cap", &OptionsScreen::cycleFrameCap);
    // Over a race the list ends after four rows, and the value fields for the remaining settings
    // are not set here.
    if (b.overRace) return;
    // Without this row the later ones move up: auto throttle is then row 4, at 218 - 224 = -6,
    // instead of row 5, at -62.
    if (eng::Input::isMobilePlatform())
        b.screen.tiltValue = b.stepper("Tilt", "Tilt", &OptionsScreen::stepTilt);
    b.screen.autoThrottleValue =
        b.choice("AutoThrottle", "Auto throttle", &OptionsScreen::toggleAutoThrottle);
    b.screen.levelFlowValue = b.choice("LevelFlow", "Levels", &OptionsScreen::toggleLevelFlow);
    b.screen.advertsValue = b.choice("Adverts", "Adverts", &OptionsScreen::toggleAdverts);
}

void buildKeys(Builder& b) {
    scenes::uiLabel(b.panel, "KeysHeader", "Keys and gamepad", HEADER_FONT, scenes::MIDDLE,
                    eng::Vec2(RIGHT_X, HEADER_Y), HEADER_SIZE)
        .color = HEADER;
    // Leaves 74 - 8 = 66 for the text of a key, so that long key names keep clear of the plate's
    // rounded edge.
    b.screen.keyLabelWidth = KEY_SIZE.x - KEY_TEXT_MARGIN;
    b.screen.keyFont = KEY_FONT;
    for (int a = 0; a < OptionsScreen::ACTION_COUNT; ++a) b.keyRow(a);
    eng::Ref<OptionsScreen> s = &b.screen;
    if (b.overRace) return;
    b.button("ResetKeys", "Default keys", RESET_AT, RESET_SIZE, [s] {
        if (s) s->resetKeys();
    });
}

// A pop-up of its own layer: it takes the keys while it waits, and Escape cancels.
void buildKeyPrompt(eng::GameObject& area, OptionsScreen& screen) {
    eng::GameObject& dim = scenes::uiFill(area, "KeyPrompt");
    dim.addComponent<eng::Image>().color = PROMPT_DIM;
    // With an empty title menuPanel adds no title label, which leaves the panel to the prompt's
    // own text and the Cancel button.
    eng::GameObject& panel = menuPanel(dim, "KeyPromptPanel", "", PROMPT_SIZE, eng::Vec2(0));
    eng::Label& text = scenes::uiLabel(panel, "KeyPromptText", "", PROMPT_FONT, scenes::MIDDLE,
                                       PROMPT_TEXT_AT, PROMPT_TEXT_SIZE);
    // Steady, not blinking: the one line that says which action waits and how to cancel
    // must be there whenever the player looks.
    eng::Ref<OptionsScreen> s = &screen;
    // Only the pointer reaches Cancel: Enter and Space are keys a player may want to choose.
    menuButton(
        panel, "KeyPromptCancel", "Cancel", PROMPT_CANCEL_AT, PROMPT_CANCEL_SIZE,
        [s] {
            if (s) s->cancelKey();
        },
        QUIET_PLATE);
    // This focus is given no buttons. Cancel is made with menuButton directly, not through the
    // Builder, so it stays out of the main list as well.
    MenuFocus& focus = dim.addComponent<MenuFocus>();
    focus.modal = true;
    focus.onBack = [s] {
        if (s) s->cancelKey();
    };
    screen.prompt = &dim;
    screen.promptText = &text;
    screen.capture = &dim.addComponent<KeyCapture>();
}

void buildOptions() {
    // Alone, the screen needs the menu's backdrop and sound; over another scene it has them.
    const bool alone = eng::Scenes::current() == SCENE_NAME;
    if (alone) {
        scenes::freshMenuScene();
        createSoundBase();
        buildMenuStage(StageMotion::Still);
    }
    eng::GameObject& area = modalLayer("OptionsCanvas", OPTIONS_ORDER);
    eng::GameObject& panel = menuPanel(area, "OptionsPanel", "Options", PANEL_SIZE, eng::Vec2(0));
    OptionsScreen& screen = panel.addComponent<OptionsScreen>();
    // The area's parent is the canvas, so the screen holds the root of everything built here, the
    // dimming and the key prompt included. Alone, the field is left as it was.
    if (!alone) screen.overlayRoot = area.parent();
    Builder b{panel, screen, {}};
    // Has to be set before the two build calls below, since both choose by it what to make.
    b.overRace = eng::Scenes::current() == RaceRecorder::RACE_SCENE;
    buildSettings(b);
    buildKeys(b);
    eng::Label& status = scenes::uiLabel(panel, "OptionsStatus", "", STATUS_FONT, scenes::MIDDLE,
                                         STATUS_AT, STATUS_SIZE);
    status.bold = false;
    // Set after the rows are built, which works because their handlers read the field when clicked
    // and test it first.
    screen.status = &status;
    if (b.overRace) status.text = RACE_LOCK_NOTE;
    eng::Ref<OptionsScreen> s = &screen;
    BoundButton& back = b.button("OptionsBack", "Back", BACK_AT, BACK_SIZE, [s] {
        if (s) s->close();
    });
    MenuFocus& focus = area.addComponent<MenuFocus>();
    // Copies the finished list, so a button made through the Builder after this loop would be
    // missing from the focus.
    for (ButtonListener* button : b.order) focus.add(*button);
    focus.modal = true;
    focus.autopilotChoice = &back;
    focus.onBack = [s] {
        if (s) s->close();
    };
    buildKeyPrompt(area, screen);
}

}  // namespace

void registerOptionsScene() {
    eng::Scenes::registerScene(SCENE_NAME, buildOptions);
}

}  // namespace tr
