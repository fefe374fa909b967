#include "scenes/race/rivals.h"

#include <string>

#include "content/library.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "scenes/race/bike.h"
#include "scenes/race/effects.h"
#include "scenes/scene_kit.h"
#include "vehicles/opp_texture_manager.h"
#include "vehicles/opponent.h"
#include "vehicles/opponent_animation_handling.h"
#include "vehicles/rider_lean.h"
#include "vehicles/roll_on.h"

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
// Police-chase target: a turning arrow high over the vehicle and a health bar below it.
constexpr float MARKER_ABOVE = 1.9f;
constexpr float BAR_ABOVE = 0.7f;
constexpr float BAR_WIDTH = 2.0f;
constexpr eng::Vec3 BAR_FRAME_SIZE{BAR_WIDTH + 0.1f, 0.3f, 0.05f};
constexpr eng::Vec3 BAR_FILL_SIZE{BAR_WIDTH, 0.2f, 0.06f};
// Wreck smoke keeps rising until the wreck is put away; explosions and dashes are bursts.
constexpr float SMOKE_RATE = 14;
constexpr float SMOKE_LIFE = 1.6f;
constexpr float SMOKE_SIZE = 1.2f;
constexpr float SMOKE_RISE = 2.5f;
constexpr int EXPLOSION_PARTICLES = 40;
constexpr int DASH_PARTICLES = 8;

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

eng::Template smokeTemplate() {
    return eng::Template("WreckSmoke", [](eng::GameObject& root) {
        auto& p = root.addComponent<eng::ParticleEffect>();
        p.startColor = eng::Color(0.25f, 0.25f, 0.25f, 0.8f);
        p.endColor = eng::Color(0.5f, 0.5f, 0.5f, 0);
        p.direction = eng::Vec3(0, 1, 0);
        p.startSpeed = SMOKE_RISE;
        p.startSize = SMOKE_SIZE;
        p.startLifetime = SMOKE_LIFE;
        p.emissionRate = SMOKE_RATE;
        p.texture = content::particle();
    });
}

// The marker and the health bar; the opponent hides both outside the police chase.
void buildTargetSigns(eng::GameObject& root, Opponent& opp, float height) {
    const auto red =
        eng::makeMaterial("targetMarker", eng::Color::red(), nullptr, eng::Shading::Unlit);
    // The arrow that marks the rival ahead in a lap race, its tip over the target; it grows
    // upward with the distance, so it never sinks into the vehicle.
    eng::GameObject& marker = meshChild(root, "TargetMarker", content::pointerArrow(), red,
                                        eng::Vec3(0, height + MARKER_ABOVE, 0));
    opp.pointer = &marker;
    eng::GameObject& frame = scenes::child(root, "HealthBar", eng::Vec3(0, height + BAR_ABOVE, 0));
    meshChild(frame, "Frame", content::box(),
              eng::makeMaterial("healthFrame", eng::Color(0.05f, 0.05f, 0.05f), nullptr,
                                eng::Shading::Unlit),
              eng::Vec3(0), BAR_FRAME_SIZE);
    // The fill hangs from the bar's left end, so scaling the bar shortens it from the right.
    eng::GameObject& bar = scenes::child(frame, "Bar", eng::Vec3(-BAR_WIDTH * 0.5f, 0, 0));
    meshChild(
        bar, "Fill", content::box(),
        eng::makeMaterial("healthFill", eng::Color(0.2f, 0.9f, 0.2f), nullptr, eng::Shading::Unlit),
        eng::Vec3(BAR_WIDTH * 0.5f, 0, 0), BAR_FILL_SIZE);
    opp.healthBar = &bar;
}

void buildThrow(eng::GameObject& root, Opponent& opp) {
    auto& audio = root.addComponent<eng::AudioSource>();
    audio.playOnAwake = false;
    auto& roll = root.addComponent<RollOn>();
    roll.blast = content::sound("blast");
    roll.body = opp.body;
    roll.explosion = burstTemplate("Explosion", eng::Color(1, 0.45f, 0.1f), EXPLOSION_PARTICLES);
}

eng::GameObject& riderMount(eng::GameObject& root) {
    eng::GameObject& mount = scenes::child(root, "RiderMount");
    auto& anim = mount.addComponent<eng::Animation>();
    for (const char* clip :
         {rider::RIDING, rider::LEFT, rider::RIGHT, rider::STANDING, rider::JUMP})
        anim.addClip(content::riderClip(clip));
    anim.defaultClip = rider::RIDING;
    // Decorative under the crash alert and a help card, where the pose clips play on (see
    // buildRider).
    mount.addComponent<eng::DecorativeMotion>();
    mount.addComponent<OpponentAnimationHandling>().leftRightAnimation = true;
    return mount;
}

void buildOpponent(eng::GameObject& root, const RivalShape& shape) {
    auto& opp = root.addComponent<Opponent>();
    // Its own trigger volume, so that rivals run into each other and take checkpoints.
    addCollider(root, shape.size, eng::Vec3(0, shape.size.y * 0.5f, 0), true);
    const auto bodyMaterial = eng::makeMaterial("rivalBody", eng::Color::white());
    // A rider's bike hangs from a mount that the rider clips lean as a whole (the clips pose
    // a child named "Body" themselves, so the bike is named otherwise); a throw still rolls
    // the body on its own.
    eng::GameObject& mount = shape.bike ? riderMount(root) : root;
    eng::GameObject& body =
        meshChild(mount, shape.bike ? "Bike" : "Body", shape.mesh, bodyMaterial);
    opp.body = &body;
    opp.center = &body;
    opp.actualMaterial = bodyMaterial;
    // The player's kind of shadow: it keeps to the road under a jump or a throw, shrinking
    // and fading with the height.
    opp.shadow = shape.bike ? &groundShadow(root, BIKE_SHADOW_WIDTH, BIKE_SHADOW_LENGTH)
                            : &groundShadow(root, shape.size.x, shape.size.z);
    opp.dashEffectTemplate = burstTemplate("DashEffect", eng::Color(1, 1, 1), DASH_PARTICLES);
    opp.crashEffect = smokeTemplate();
    buildTargetSigns(root, opp, shape.size.y);
    buildThrow(root, opp);
    buildNameLabel(root, opp);
    auto& livery = root.addComponent<OppTextureManager>();
    livery.body = body.getComponent<eng::MeshRenderer>();
    livery.textures = rivalLiveries();
    if (!shape.bike) return;
    // On the bike, so they lean with it and roll with it in a throw.
    opp.wheelsParent = &buildWheels(body, eng::makeMaterial("tyre", eng::Color(0.1f, 0.1f, 0.1f)),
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
