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
constexpr eng::Vec2 TOP_LEFT{0, 1};
constexpr eng::Vec2 BADGE_SIZE{170, 50};
constexpr eng::Vec2 BADGE_AT{BADGE_SIZE.x / 2 + 60, -BADGE_SIZE.y / 2 - 40};
constexpr int BADGE_FONT = 32;
constexpr eng::Vec2 BACK_SIZE{170, 46};
constexpr eng::Vec2 BACK_AT{BADGE_AT.x, BADGE_AT.y - BADGE_SIZE.y / 2 - 12 - BACK_SIZE.y / 2};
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
    eng::Image& badge = uiImage(layer, "ReplayBadge", BADGE_RED, TOP_LEFT, BADGE_AT, BADGE_SIZE);
    badge.rounded = true;
    uiLabel(badge.gameObject(), "ReplayText", "REPLAY", BADGE_FONT, scenes::MIDDLE, eng::Vec2(0),
            BADGE_SIZE)
        .bold = true;
    // Not a button of the race's own: the race hears the recording only, so the player's
    // press on it is read from the devices between frames.
    eng::Image& back = uiImage(layer, "ReplayBack", BACK_PLATE, TOP_LEFT, BACK_AT, BACK_SIZE);
    back.rounded = true;
    uiLabel(back.gameObject(), "ReplayBackText", "Back", BACK_FONT, scenes::MIDDLE, eng::Vec2(0),
            BACK_SIZE);
    ReplayPlayback::backButton = &back.gameObject();
}

}  // namespace tr::race_scene
