/*
 * Turns a BikeLook into a template that assembles a complete player bike when it is built. A
 * Player component goes on the root first, and the helpers then store their parts, materials and
 * effects in its fields. Later steps read what earlier ones stored, so their order matters: the
 * rider step provides the body that the wheels, handlebar and siren hang from, and the tyre
 * material too. The rider and wheel builders take plain meshes and materials and know nothing of
 * Player, so they can be used without one.
 */
#include "scenes/race/bike.h"

#include "content/library.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "progress/bike_catalog.h"
#include "progress/garage.h"
#include "progress/progress_keys.h"
#include "scenes/race/effects.h"
#include "scenes/race/read_outs.h"
#include "scenes/scene_kit.h"
#include "vehicles/animation_handling.h"
#include "vehicles/blades.h"
#include "vehicles/camera_mount.h"
#include "vehicles/player.h"
#include "vehicles/rider_lean.h"
#include "vehicles/siren.h"
#include "vehicles/vehicle_texture.h"

namespace tr::race_scene {
namespace {

using scenes::addCollider;
using scenes::child;
using scenes::meshChild;
using scenes::particles;

constexpr float NITRO_FLAME_SIZE = 0.3f;
constexpr float NITRO_FLAME_SPEED = 10;
// At a steady speed of 10 a spark covers 10 × 0.22 = 2.2 units, which is the flame's length. With
// 80 sparks a second, about 18 are alive at once.
constexpr float NITRO_FLAME_LIFE = 0.22f;
constexpr float NITRO_FLAME_SPREAD = 0.12f;
// Effects draw from the race's one random generator: the rate keeps a seeded race's draws.
constexpr float NITRO_FLAME_RATE = 80;
// Fittings in the bike's frame, so they lean, pitch and fall with it. The grips end just
// past the rider's gloves; the gloves cover the rider's hands; the light bar stands on its
// mast over the tail, behind the rider.
constexpr eng::Vec3 HANDLEBAR_AT{0, 1.25f, 0.7f};
constexpr eng::Vec3 HANDLEBAR_SIZE{0.76f, 0.05f, 0.05f};
// Distance of a glove from the centre line, mirrored for the left hand. A glove 0.13 wide ends at
// 0.305 + 0.065 = 0.37, and the bar at 0.38, so 0.01 of the grip shows.
constexpr float GLOVE_X = 0.305f;
constexpr eng::Vec3 GLOVE_AT{GLOVE_X, 1.255f, 0.66f};
constexpr eng::Vec3 GLOVE_SIZE{0.13f, 0.13f, 0.16f};
constexpr eng::Vec3 SIREN_AT{0, 1.52f, -0.85f};

// The garage's choices are the selectable liveries: every one but the police livery.
static_assert(Garage::LIVERY_COUNT == content::BIKE_LIVERIES - 1);
// A model's style picks its mesh, so the build stops if a bike is added to one side without the
// other.
static_assert(content::PLAYER_BIKE_STYLES == BIKE_COUNT);

void buildBikeEffects(eng::GameObject& root, Player& bike) {
    eng::GameObject& flame = child(root, "NitroEffect", eng::Vec3(0, 0.6f, -1.3f));
    // A flame: many small, fast, short-lived sparks from the exhaust, white-blue to orange.
    auto& fp = flame.addComponent<eng::ParticleEffect>();
    fp.startColor = eng::Color(0.7f, 0.85f, 1, 0.9f);
    // The end colour has zero alpha, so sparks fade away instead of vanishing at full strength.
    fp.endColor = eng::Color(1, 0.35f, 0.05f, 0);
    fp.direction = eng::Vec3(0, 0, -1);
    fp.texture = content::particle();
    fp.startSize = NITRO_FLAME_SIZE;
    fp.startSpeed = NITRO_FLAME_SPEED;
    fp.startLifetime = NITRO_FLAME_LIFE;
    fp.spread = NITRO_FLAME_SPREAD;
    fp.emissionRate = NITRO_FLAME_RATE;
    bike.nitroEffect = &flame;
    // Starts 12 units ahead and streams backwards, past the rider.
    bike.speedLineEffect = &particles(root, "SpeedLines", eng::Vec3(0, 2, 12),
                                      eng::Color(1, 1, 1, 0.5f), eng::Vec3(0, 0, -1), false);
    const eng::Color leaf(0.35f, 0.6f, 0.2f, 1);
    const eng::Color dust(0.7f, 0.65f, 0.55f, 0.8f);
    // Leaves fly up as steeply as they fly back (1 against -1), while the dust below stays
    // flatter, at 0.4.
    bike.leavesRight = &particles(root, "LeavesRight", eng::Vec3(0.5f, 0.1f, -0.8f), leaf,
                                  eng::Vec3(0.5f, 1, -1), false);
    bike.leavesLeft = &particles(root, "LeavesLeft", eng::Vec3(-0.5f, 0.1f, -0.8f), leaf,
                                 eng::Vec3(-0.5f, 1, -1), false);
    bike.dustRight = &particles(root, "DustRight", eng::Vec3(0.3f, 0.05f, -1), dust,
                                eng::Vec3(0.3f, 0.4f, -1), false);
    bike.dustLeft = &particles(root, "DustLeft", eng::Vec3(-0.3f, 0.05f, -1), dust,
                               eng::Vec3(-0.3f, 0.4f, -1), false);
    // The effects above are children of the bike and move with it. These are kept as templates,
    // apart from the bike's own tree.
    bike.coinEffectTemplate = burstTemplate("CoinEffect", eng::Color(1, 0.85f, 0.2f), 12);
    bike.fuelEffectTemplate = burstTemplate("FuelEffect", eng::Color(0.3f, 1, 0.3f), 12);
    // Shares its name with the flame built above but is a separate thing: the flame is
    // `nitroEffect`, this burst is `nitroEffectTemplate`.
    bike.nitroEffectTemplate = burstTemplate("NitroEffect", eng::Color(0.3f, 0.6f, 1), 12);
    bike.dashEffectTemplate = burstTemplate("DashEffect", eng::Color(1, 1, 1), 8);
    bike.crashEffect = burstTemplate("CrashEffect", eng::Color(1, 0.5f, 0.1f), 24);
}

void loadLiveries(Player& bike) {
    // Pushed in ascending order so that a livery's number is its index in both lists. The lists
    // are appended to, not cleared, so this runs once for a Player.
    for (int i = 0; i < content::BIKE_LIVERIES; ++i) {
        bike.textures.push_back(content::bikeLivery(i));
        bike.handleTextures.push_back(content::bikeLivery(i));
    }
    for (int i = 0; i < content::RIDER_OUTFITS; ++i)
        bike.plrBodyTexture.push_back(content::riderOutfit(i));
}

void buildRiderOnBike(eng::GameObject& inner, Player& bike, const BikeLook& look) {
    // Livery 0 and outfit 0 are the starting textures; the renderers are kept on the Player so
    // that the paint can be changed later.
    const RiderParts parts =
        buildRider(inner, content::playerBike(look.style),
                   eng::makeMaterial("bikeBody", eng::Color::white(), content::bikeLivery(0)),
                   eng::makeMaterial("riderSuit", eng::Color::white(), content::riderOutfit(0)));
    parts.root->addComponent<AnimationHandling>().leftRightAnimation = true;
    bike.body = parts.body;
    bike.plrRenderer = parts.rider->getComponent<eng::MeshRenderer>();
    bike.plrCarRenderer = parts.body->getComponent<eng::MeshRenderer>();
    // Gloves and handlebar start in the same trim colour but have separate materials, so one can
    // be recoloured without the other.
    bike.glovesMat = eng::makeMaterial("gloves", look.trim);
    bike.tyresMat = eng::makeMaterial("tyres", eng::Color(0.12f, 0.12f, 0.12f));
    bike.handleBorderMat = eng::makeMaterial("handleBorder", look.trim);
    // The side is the sign of x: -1 puts the left glove at -0.305. Both hang from the rider's mesh
    // object and move along with it.
    for (float side : {-1.0f, 1.0f})
        meshChild(*parts.rider, side < 0 ? "LeftGlove" : "RightGlove", content::box(),
                  bike.glovesMat, eng::Vec3(side * GLOVE_AT.x, GLOVE_AT.y, GLOVE_AT.z), GLOVE_SIZE);
}

void buildBlades(eng::GameObject& inner, Player& bike) {
    // Hung from the inner object, not from the body, so the blades stay level when the rider clips
    // lean the bike.
    eng::GameObject& blades = meshChild(inner, "Blades", content::blades(),
                                        eng::makeMaterial("blades", eng::Color(0.8f, 0.8f, 0.85f)),
                                        eng::Vec3(0, 0, 0.4f));
    // Reaches 1.5 to either side, well beyond the bike's own box, which ends at 0.4.
    addCollider(blades, eng::Vec3(3, 1, 0.6f), eng::Vec3(0, 0.5f, 0), true);
    blades.addComponent<Blades>();
    bike.blades = &blades;
    // A child of the blades, so hiding the blades hides the sparks as well.
    eng::GameObject& sparks = child(blades, "BladeSparks", eng::Vec3(0, 0.5f, 0));
    auto& sp = sparks.addComponent<eng::ParticleEffect>();
    sp.startColor = eng::Color(1, 0.9f, 0.4f);
    sp.texture = content::particle();
    bike.bladeParticleEffect = &sparks;
}

void buildBike(eng::GameObject& root, const BikeLook& look) {
    auto& bike = root.addComponent<Player>();
    bike.number = look.number;
    // The box is 1.6 high and centred at 0.8, so its bottom lies at the root's own height.
    addCollider(root, eng::Vec3(0.8f, 1.6f, 2.2f), eng::Vec3(0, 0.8f, 0), true);
    loadLiveries(bike);
    bike.carEffect = content::sound("engine");
    bike.sirenEffect = content::sound("siren");

    eng::GameObject& inner = child(root, "InnerCar");
    bike.innerCar = &inner;
    // Must come before the frame is taken below: it sets the body and creates the tyre and
    // handlebar materials.
    buildRiderOnBike(inner, bike, look);
    // The rider clips lean and pitch the body: whatever belongs to the bike hangs from it.
    eng::GameObject& frame = *bike.body;
    bike.wheelsParent = &buildWheels(frame, bike.tyresMat, BIKE_HALF_WHEELBASE);

    eng::GameObject& handlebar = child(frame, "Handlebar", HANDLEBAR_AT);
    meshChild(handlebar, "Bar", content::box(), bike.handleBorderMat, eng::Vec3(0), HANDLEBAR_SIZE);
    buildReadOuts(root, bike);
    // Given the root and not the frame; under the body, the shadow would tilt with each lean.
    groundShadow(root, BIKE_SHADOW_WIDTH, BIKE_SHADOW_LENGTH);

    bike.siren = &meshChild(frame, "Siren", content::sirenBar(),
                            eng::makeMaterial("siren", eng::Color(0.2f, 0.4f, 1)), SIREN_AT);
    bike.siren->addComponent<Siren>();
    buildBlades(inner, bike);
    // The game type decides which fittings show; the paint is the saved livery's.
    auto& fittings = root.addComponent<VehicleTexture>();
    // Both pointers are filled by the steps above, so this has to follow the siren and the blades.
    fittings.siren = bike.siren;
    fittings.blades = bike.blades;

    buildBikeEffects(root, bike);
    child(root, "CameraParent").addComponent<CameraMount>();
}

}  // namespace

RiderParts buildRider(eng::GameObject& parent, eng::MeshPtr bodyMesh, eng::MaterialPtr bodyMaterial,
                      eng::MaterialPtr riderMaterial) {
    eng::GameObject& root = child(parent, "RiderRoot");
    auto& anim = root.addComponent<eng::Animation>();
    for (const char* clip :
         {rider::RIDING, rider::LEFT, rider::RIGHT, rider::STANDING, rider::JUMP})
        anim.addClip(content::riderClip(clip));
    // Has to be one of the clips added above.
    anim.defaultClip = rider::RIDING;
    // The pause screen holds the pose clips still; under the crash alert and a help card they
    // play on, decorative there, so those are redrawn at the low rate in the riders' boxes only.
    root.addComponent<eng::DecorativeMotion>();
    eng::GameObject& body = meshChild(root, "Body", std::move(bodyMesh), std::move(bodyMaterial));
    eng::GameObject& rider = meshChild(root, "Rider", content::rider(), std::move(riderMaterial));
    // The pointers refer to objects that belong to the parent's tree; the caller does not own
    // them.
    return {&root, &body, &rider};
}

eng::GameObject& buildWheels(eng::GameObject& parent, eng::MaterialPtr tyre, float halfWheelbase) {
    eng::GameObject& wheels = child(parent, "Wheels");
    // Raised by its radius, the wheel touches the parent's zero height. The axles lie at plus and
    // minus half the wheelbase, and both wheels share one material.
    meshChild(wheels, "FrontWheel", content::wheel(), tyre,
              eng::Vec3(0, WHEEL_RADIUS, halfWheelbase));
    meshChild(wheels, "RearWheel", content::wheel(), tyre,
              eng::Vec3(0, WHEEL_RADIUS, -halfWheelbase));
    return wheels;
}

BikeLook catalogLook(int number, bool police) {
    const BikeModel* model = bikeModel(number);
    // A number without a model takes the name, trim and style of the default one, while the look
    // keeps the number it was given. The default has to be in the catalogue, as its result is used
    // directly.
    if (!model) model = bikeModel(DEFAULT_SELECTED_CAR);
    const std::string name = std::string(police ? "Police" : "") + model->name;
    return {name, number, model->trim, police, model->style};
}

eng::Template bikeTemplate(const BikeLook& look) {
    // The look is captured by value because the builder may run long after the caller's own object
    // is gone.
    return eng::Template(look.name, [look](eng::GameObject& root) { buildBike(root, look); });
}

}  // namespace tr::race_scene
