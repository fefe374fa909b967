#include "scenes/race/replay_badge.h"

#include "platform/engine.h"
#include "race/replay_playback.h"
#include "scenes/scene_kit.h"
#include "ui/button_listener.h"

namespace tr::race_scene {
namespace {

using scenes::uiImage;
using scenes::uiLabel;

// Above the race's layers and its end screens, below the adverts and the desktop read-outs.
constexpr int REPLAY_ORDER = 30;
// Top right, above the route map and the end screens' panels, clear of the read-outs in the
// middle: the Back button, then the badge in the corner.
constexpr eng::Vec2 TOP_RIGHT{1, 1};
constexpr float EDGE = 40;
constexpr float TOP_GAP = 20;
constexpr float GAP = 10;
constexpr eng::Vec2 BADGE_SIZE{150, 50};
constexpr eng::Vec2 BADGE_AT{-EDGE - BADGE_SIZE.x / 2, -TOP_GAP - BADGE_SIZE.y / 2};
constexpr int BADGE_FONT = 30;
constexpr eng::Vec2 BACK_SIZE{100, 50};
constexpr eng::Vec2 BACK_AT{BADGE_AT.x - BADGE_SIZE.x / 2 - GAP - BACK_SIZE.x / 2, BADGE_AT.y};
constexpr int BACK_FONT = 26;
const eng::Color BADGE_RED{0.85f, 0.1f, 0.12f, 0.95f};
const eng::Color BACK_PLATE{0.95f, 0.6f, 0.1f, 0.95f};

void hideButtons(eng::GameObject& obj) {
    if (obj.getComponent<ButtonListener>() && !obj.getComponent<eng::Unseen>())
        obj.addComponent<eng::Unseen>();
    for (eng::GameObject* child : obj.children()) hideButtons(*child);
}

}  // namespace

void buildReplayBadge() {
    for (const auto& root : eng::Engine::current().world().roots())
        if (!root->survivesSceneLoad()) hideButtons(*root);
    eng::GameObject& layer = scenes::canvas("ReplayCanvas", REPLAY_ORDER);
    eng::Image& badge = uiImage(layer, "ReplayBadge", BADGE_RED, TOP_RIGHT, BADGE_AT, BADGE_SIZE);
    badge.rounded = true;
    uiLabel(badge.gameObject(), "ReplayText", "REPLAY", BADGE_FONT, scenes::MIDDLE, eng::Vec2(0),
            BADGE_SIZE)
        .bold = true;
    // Not a button of the race's own: the race hears the recording only, so the player's
    // press on it is read from the devices between frames.
    eng::Image& back = uiImage(layer, "ReplayBack", BACK_PLATE, TOP_RIGHT, BACK_AT, BACK_SIZE);
    back.rounded = true;
    uiLabel(back.gameObject(), "ReplayBackText", "Back", BACK_FONT, scenes::MIDDLE, eng::Vec2(0),
            BACK_SIZE);
    ReplayPlayback::backButton = &back.gameObject();
}

}  // namespace tr::race_scene
