#include "scenes/race/help_card.h"

#include "content/library.h"
#include "hud/button_responder_help.h"
#include "race/game_play.h"
#include "scenes/race/alert_panel.h"
#include "scenes/race/race_controls.h"
#include "scenes/scene_kit.h"

namespace tr::race_scene {
namespace {

// Above the race interface and the route map, below the game-over layer.
constexpr int HELP_ORDER = 12;

// The card fits between the standings and the route map at 16:9 and at 4:3.
constexpr eng::Vec2 CARD_SIZE{720, 430};
const eng::Color CARD{0.05f, 0.06f, 0.09f, 0.94f};
constexpr float TITLE_Y = 180;
constexpr int TITLE_FONT = 36;
constexpr eng::Vec2 PICTURE_POSITION{0, 100};
constexpr eng::Vec2 PICTURE_SIZE{96, 96};
constexpr eng::Vec2 TEXT_POSITION{0, -5};
constexpr eng::Vec2 TEXT_SIZE{680, 110};
constexpr int TEXT_FONT = 23;
constexpr eng::Vec2 HINT_POSITION{0, -95};
constexpr eng::Vec2 HINT_SIZE{680, 56};
constexpr int HINT_FONT = 19;
const eng::Color HINT{0.75f, 0.8f, 0.9f};
constexpr float BUTTON_Y = -168;
constexpr float BUTTON_X = 165;

// The "?" sits left of the livery button: clear of the jump and nitro buttons below, the
// pause button to its right and the route map above; on a tall screen, beside the pause
// button on top of the column of controls.
constexpr eng::Vec2 BOTTOM_RIGHT{1, 0};
constexpr eng::Vec2 OPEN_POSITION{-215, 275};
constexpr eng::Vec2 TALL_OPEN_POSITION{-215, 610};
constexpr float OPEN_SIZE = 56;
const eng::Color OPEN_PLATE{0, 0, 0, 0.3f};
const eng::Color OPEN_MARK{1, 1, 1, 0.85f};
constexpr int OPEN_FONT = 36;

void addButton(eng::GameObject& plate, ButtonResponderHelp::Role role) {
    auto& button = plate.addComponent<ButtonResponderHelp>();
    button.buttonNumber = role;
    // Woken once the card first stands at full size (the race manager's card routine).
    button.enabled = false;
}

eng::GameObject& buildCardButtons(eng::GameObject& card) {
    eng::GameObject& resume = alertButtonPlate(card, "HelpResume", "Resume", 0);
    eng::rectOf(resume).anchoredPosition = eng::Vec2(-BUTTON_X, BUTTON_Y);
    addButton(resume, ButtonResponderHelp::RESUME);
    eng::GameObject& hide = alertButtonPlate(card, "HelpDontShowAgain", "Don't show again", 0);
    eng::rectOf(hide).anchoredPosition = eng::Vec2(BUTTON_X, BUTTON_Y);
    addButton(hide, ButtonResponderHelp::DONT_SHOW_AGAIN);
    return resume;
}

eng::GameObject& buildCard(GamePlay& gp, eng::GameObject& layer) {
    eng::Image& card =
        scenes::uiImage(layer, "HelpAlert", CARD, scenes::MIDDLE, eng::Vec2(0), CARD_SIZE);
    card.rounded = true;
    eng::GameObject& c = card.gameObject();
    scenes::uiLabel(c, "HelpTitle", "How to play", TITLE_FONT, scenes::MIDDLE,
                    eng::Vec2(0, TITLE_Y), eng::Vec2(CARD_SIZE.x, TITLE_FONT * 1.5f));
    scenes::uiElement(c, "HelpPicture", scenes::MIDDLE, PICTURE_POSITION, PICTURE_SIZE)
        .addComponent<eng::Picture>();
    scenes::uiLabel(c, "HelpText", "", TEXT_FONT, scenes::MIDDLE, TEXT_POSITION, TEXT_SIZE);
    eng::Label& hint = scenes::uiLabel(
        c, "HelpHint",
        "Resume (or Enter) to ride on. Don't show again: no card in this game until you quit.",
        HINT_FONT, scenes::MIDDLE, HINT_POSITION, HINT_SIZE);
    hint.color = HINT;
    hint.bold = false;
    gp.helpResume = &buildCardButtons(c);
    return c;
}

void buildOpenButton(eng::GameObject& hud) {
    eng::Image& plate = scenes::uiImage(hud, "HelpButton", OPEN_PLATE, BOTTOM_RIGHT, OPEN_POSITION,
                                        eng::Vec2(OPEN_SIZE));
    plate.rounded = true;
    hudLayout(hud).place(eng::rectOf(plate.gameObject()), BOTTOM_RIGHT, OPEN_POSITION, BOTTOM_RIGHT,
                         TALL_OPEN_POSITION);
    scenes::uiLabel(plate.gameObject(), "HelpButtonMark", "?", OPEN_FONT, scenes::MIDDLE,
                    eng::Vec2(0), eng::Vec2(OPEN_SIZE))
        .color = OPEN_MARK;
    auto& button = plate.gameObject().addComponent<ButtonResponderHelp>();
    button.buttonNumber = ButtonResponderHelp::OPEN;
    button.heldColor = CONTROL_HELD;
}

}  // namespace

void buildHelp(GamePlay& gp, eng::GameObject& hud) {
    eng::GameObject& layer = scenes::canvas("HelpCanvas", HELP_ORDER);
    gp.gamePlayCanvases.push_back(&layer);
    gp.helpAlert = &buildCard(gp, layer);
    gp.instructions = {content::icon("jump"), content::icon("nitro")};
    buildOpenButton(hud);
}

}  // namespace tr::race_scene
