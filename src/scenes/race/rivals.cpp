#include "scenes/race/rivals.h"

#include <string>

#include "content/library.h"
#include "platform/ui.h"
#include "scenes/race/bike.h"
#include "scenes/scene_kit.h"
#include "vehicles/opp_texture_manager.h"
#include "vehicles/opponent.h"

namespace tr::race_scene {
namespace {

using scenes::addCollider;
using scenes::meshChild;

constexpr int RIVAL_LIVERIES = 16;
// Wheels sit this share of the vehicle's length ahead of and behind its middle.
constexpr float WHEELBASE_SHARE = 0.36f;
constexpr eng::Vec3 BIKE_SIZE{0.8f, 1.6f, 2.2f};
constexpr eng::Vec3 CAR_SIZE{2.0f, 1.4f, 4.2f};
constexpr eng::Vec3 TRUCK_SIZE{2.6f, 3.4f, 9.0f};
// Name label: letters 0.2 units high at rest scale on a dark plate the rival scales by name
// length (a plate scale of 1 is PLATE_WIDTH wide).
constexpr float LABEL_CHARACTER_SIZE = 0.02f;
constexpr float PLATE_WIDTH = 2.6f;
constexpr eng::Vec3 PLATE_SIZE{PLATE_WIDTH, 0.34f, 0.02f};
constexpr float PLATE_BEHIND_TEXT = 0.02f;

struct RivalShape {
    eng::MeshPtr mesh;
    eng::Vec3 size;
    bool bike;  // racing bike meshes come without rider and wheels; cars and the truck have wheels
};

void buildNameLabel(eng::GameObject& root, Opponent& opp) {
    eng::GameObject& label =
        scenes::child(root, "NameLabel", eng::Vec3(0, Opponent::LABEL_HEIGHT, 0));
    auto& text = label.addComponent<eng::Text3D>();
    text.characterSize = LABEL_CHARACTER_SIZE;
    opp.positionLabel = &text;
    eng::GameObject& plate = scenes::child(label, "Plate", eng::Vec3(0, 0, PLATE_BEHIND_TEXT));
    meshChild(plate, "PlateMesh", content::box(),
              eng::makeMaterial("namePlate", eng::Color(0.05f, 0.06f, 0.1f, 1), nullptr,
                                eng::Shading::Unlit),
              eng::Vec3(0), PLATE_SIZE);
    opp.positionLabelBg = &plate;
}

void buildOpponent(eng::GameObject& root, const RivalShape& shape) {
    auto& opp = root.addComponent<Opponent>();
    addCollider(root, shape.size, eng::Vec3(0, shape.size.y * 0.5f, 0), false);
    eng::GameObject& body =
        meshChild(root, "Body", shape.mesh, eng::makeMaterial("rivalBody", eng::Color::white()));
    opp.body = &body;
    opp.center = &body;
    buildNameLabel(root, opp);
    auto& livery = root.addComponent<OppTextureManager>();
    livery.body = body.getComponent<eng::MeshRenderer>();
    livery.textures = rivalLiveries();
    if (!shape.bike) return;
    opp.wheelsParent = &buildWheels(root, eng::makeMaterial("tyre", eng::Color(0.1f, 0.1f, 0.1f)),
                                    shape.size.z * WHEELBASE_SHARE);
    eng::GameObject& rider =
        meshChild(body, "Rider", content::rider(),
                  eng::makeMaterial("rivalRider", eng::Color::white(), content::riderOutfit(1)));
    opp.plrRenderer = rider.getComponent<eng::MeshRenderer>();
    for (int i = 0; i < content::RIDER_OUTFITS; ++i)
        opp.plrBodyTexture.push_back(content::riderOutfit(i));
}

}  // namespace

// Every car livery but the police one, then the bike liveries but the police one, repeated
// to the 16 entries the set-up indexes by roster flag.
std::vector<eng::TexturePtr> rivalLiveries() {
    std::vector<eng::TexturePtr> distinct;
    for (int i = 0; i < content::CAR_LIVERIES - 1; ++i) distinct.push_back(content::carLivery(i));
    for (int i = 0; i < content::BIKE_LIVERIES - 1; ++i) distinct.push_back(content::bikeLivery(i));
    std::vector<eng::TexturePtr> out;
    for (int i = 0; i < RIVAL_LIVERIES; ++i) out.push_back(distinct[i % distinct.size()]);
    return out;
}

std::vector<eng::Template> opponentTemplates() {
    std::vector<eng::Template> out;
    for (int v = 0; v < content::RACING_BIKE_VARIANTS; ++v)
        out.emplace_back("RacingBike_" + std::to_string(v + 1), [v](eng::GameObject& root) {
            buildOpponent(root, {content::racingBike(v), BIKE_SIZE, true});
        });
    for (int v = 0; v < content::CAR_VARIANTS; ++v)
        out.emplace_back("Car_" + std::to_string(v + 1), [v](eng::GameObject& root) {
            buildOpponent(root, {content::car(v), CAR_SIZE, false});
        });
    out.emplace_back("Truck", [](eng::GameObject& root) {
        buildOpponent(root, {content::truck(), TRUCK_SIZE, false});
    });
    return out;
}

}  // namespace tr::race_scene
