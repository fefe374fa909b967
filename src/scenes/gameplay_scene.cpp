#include "scenes/gameplay_scene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/library.h"
#include "hud/rank_pallets_manager.h"
#include "menus/start_menu.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "race/car_selector.h"
#include "race/count_down.h"
#include "race/game_play.h"
#include "race/level_data.h"
#include "race/map_manager.h"
#include "race/map_selecter.h"
#include "race/sign_board.h"
#include "race/sound_base.h"
#include "results/race_complete.h"
#include "scenes/scene_kit.h"
#include "scenes/theme_scenes.h"
#include "vehicles/animation_handling.h"
#include "vehicles/checkpoint.h"
#include "vehicles/opp_texture_manager.h"
#include "vehicles/opponent.h"
#include "vehicles/pick_up_item.h"
#include "vehicles/player.h"

namespace tr {
namespace {

using scenes::addCollider;
using scenes::addMesh;
using scenes::canvas;
using scenes::child;
using scenes::meshChild;
using scenes::particles;
using scenes::uiElement;
using scenes::uiImage;
using scenes::uiLabel;

// ---- scene values of the race ----
constexpr int LAP_RACE_RIVALS = 11;
constexpr int LAP_RACE_TRAFFIC = 4;
constexpr int KNOCK_OUT_CHECKPOINTS = 3;
constexpr int LEVEL_COINS = 30;
constexpr float ROAD_MIN_X = -19;
constexpr float ROAD_MAX_X = 19;
constexpr int COUNTDOWN_FROM = 3;
constexpr float COUNTDOWN_STEP = 0.5f;
constexpr eng::Vec3 CAMERA_POSITION{0, 3.6f, -8.5f};
constexpr eng::Vec3 CAMERA_EULER{9, 0, 0};
constexpr eng::Vec3 START_LIGHT_POSITION{-17, 11, 44};
constexpr int RIVAL_LIVERIES = 16;
constexpr eng::Vec3 DASHBOARD_AT{0, 1.05f, -1.2f};
constexpr float DASHBOARD_SCALE = 3.2f;
const eng::Color DASH_FACE_RACE = eng::Color::rgba8(22, 28, 44);
const eng::Color DASH_FACE_TARGET = eng::Color::rgba8(60, 16, 20);
constexpr float MAP_SIZE = 200;
constexpr int MAP_PICTURE_PIXELS = 160;
constexpr int MAP_LINE_RADIUS = 1;
constexpr float WIN_EFFECT_SECONDS = 2;

// An effect that plays once where it is made and removes itself.
eng::Template burstTemplate(const std::string& name, eng::Color color, int count) {
    return eng::Template(name, [color, count](eng::GameObject& root) {
        auto& p = root.addComponent<eng::ParticleEffect>();
        p.startColor = color;
        p.endColor = eng::Color(color.r, color.g, color.b, 0);
        p.direction = eng::Vec3(0, 1, 0);
        p.spread = 1.0f;
        p.startSpeed = 4;
        p.loop = false;
        p.emissionRate = static_cast<float>(count) * 60;
        p.texture = content::particle();
        eng::Ref<eng::GameObject> self(root);
        eng::Tweens::value(&root, 0, 1, WIN_EFFECT_SECONDS, [](float) {}).setOnComplete([self] {
            eng::destroy(self);
        });
    });
}

// ---- the player's bikes ----

struct BikeLook {
    std::string name;
    int number;
    eng::Color trim;
    bool police;
};

void buildDashboard(eng::GameObject& handlebar, Player& bike) {
    auto faceMat = eng::makeMaterial("dashFace", eng::Color::white(), nullptr, eng::Shading::Unlit);
    faceMat->bends = false;
    bike.handleMaterial = faceMat;
    // Dashboard faces: the lap race's and the target games'.
    bike.handleDetailsTextures = {eng::Texture::solid("dashFaceRace", DASH_FACE_RACE),
                                  eng::Texture::solid("dashFaceTarget", DASH_FACE_TARGET)};
    meshChild(handlebar, "Face", content::box(), faceMat, eng::Vec3(0, 0.05f, 0),
              eng::Vec3(0.5f, 0.18f, 0.02f));
    auto text3d = [&](const std::string& name, eng::Vec3 at, float size) -> eng::Text3D& {
        eng::GameObject& obj = child(handlebar, name, at);
        auto& t = obj.addComponent<eng::Text3D>();
        t.characterSize = size;
        t.bends = false;
        return t;
    };
    bike.positionLabel = &text3d("Position", eng::Vec3(0.004f, 0.06f, -0.02f), 0.016f);
    bike.superscriptLabel = &text3d("Superscript", eng::Vec3(0.06f, 0.09f, -0.02f), 0.007f);
    bike.lapLabel = &text3d("Lap", eng::Vec3(-0.16f, 0.06f, -0.02f), 0.009f);
    auto barMat = [](eng::Color c) {
        auto m = eng::makeMaterial("bar", c, nullptr, eng::Shading::Unlit);
        m->bends = false;
        return m;
    };
    bike.healthBar = &meshChild(handlebar, "HealthBar", content::box(), barMat(eng::Color::green()),
                                eng::Vec3(0.12f, 0.02f, -0.02f), eng::Vec3(0.16f, 0.015f, 0.01f));
    bike.fuelBar = &meshChild(handlebar, "FuelBar", content::box(), barMat(eng::Color::yellow()),
                              eng::Vec3(0.12f, -0.005f, -0.02f), eng::Vec3(0.16f, 0.015f, 0.01f));
    bike.speedPointer =
        &meshChild(handlebar, "Needle", content::box(), barMat(eng::Color::red()),
                   eng::Vec3(-0.12f, 0.0f, -0.02f), eng::Vec3(0.005f, 0.05f, 0.005f));
    eng::GameObject& target = child(handlebar, "TargetLabel", eng::Vec3(0.15f, 0.1f, -0.02f));
    auto& marker = target.addComponent<eng::Text3D>();
    marker.text = "TARGET";
    marker.bends = false;
    bike.target3dLabel = &target;
}

void buildBikeEffects(eng::GameObject& root, Player& bike) {
    eng::GameObject& flame = child(root, "NitroEffect", eng::Vec3(0, 0.6f, -1.3f));
    auto& fp = flame.addComponent<eng::ParticleEffect>();
    fp.startColor = eng::Color(0.3f, 0.6f, 1, 1);
    fp.endColor = eng::Color(1, 0.4f, 0.1f, 0);
    fp.direction = eng::Vec3(0, 0, -1);
    fp.texture = content::particle();
    fp.emissionRate = 80;
    bike.nitroEffect = &flame;
    bike.speedLineEffect = &particles(root, "SpeedLines", eng::Vec3(0, 2, 12),
                                      eng::Color(1, 1, 1, 0.5f), eng::Vec3(0, 0, -1), false);
    const eng::Color leaf(0.35f, 0.6f, 0.2f, 1);
    const eng::Color dust(0.7f, 0.65f, 0.55f, 0.8f);
    bike.leavesRight = &particles(root, "LeavesRight", eng::Vec3(0.5f, 0.1f, -0.8f), leaf,
                                  eng::Vec3(0.5f, 1, -1), false);
    bike.leavesLeft = &particles(root, "LeavesLeft", eng::Vec3(-0.5f, 0.1f, -0.8f), leaf,
                                 eng::Vec3(-0.5f, 1, -1), false);
    bike.dustRight = &particles(root, "DustRight", eng::Vec3(0.3f, 0.05f, -1), dust,
                                eng::Vec3(0.3f, 0.4f, -1), false);
    bike.dustLeft = &particles(root, "DustLeft", eng::Vec3(-0.3f, 0.05f, -1), dust,
                               eng::Vec3(-0.3f, 0.4f, -1), false);
    bike.coinEffectTemplate = burstTemplate("CoinEffect", eng::Color(1, 0.85f, 0.2f), 12);
    bike.fuelEffectTemplate = burstTemplate("FuelEffect", eng::Color(0.3f, 1, 0.3f), 12);
    bike.nitroEffectTemplate = burstTemplate("NitroEffect", eng::Color(0.3f, 0.6f, 1), 12);
    bike.dashEffectTemplate = burstTemplate("DashEffect", eng::Color(1, 1, 1), 8);
    bike.crashEffect = burstTemplate("CrashEffect", eng::Color(1, 0.5f, 0.1f), 24);
}

void buildBike(eng::GameObject& root, const BikeLook& look) {
    auto& bike = root.addComponent<Player>();
    bike.number = look.number;
    addCollider(root, eng::Vec3(0.8f, 1.6f, 2.2f), eng::Vec3(0, 0.8f, 0), true);
    for (int i = 0; i < content::BIKE_LIVERIES; ++i) {
        bike.textures.push_back(content::bikeLivery(i));
        bike.handleTextures.push_back(content::bikeLivery(i));
    }
    for (int i = 0; i < content::RIDER_OUTFITS; ++i)
        bike.plrBodyTexture.push_back(content::riderOutfit(i));
    bike.carEffect = content::sound("engine");
    bike.sirenEffect = content::sound("siren");

    eng::GameObject& inner = child(root, "InnerCar");
    bike.innerCar = &inner;
    eng::GameObject& riderRoot = child(inner, "RiderRoot");
    auto& anim = riderRoot.addComponent<eng::Animation>();
    for (const char* clip : {"ride", "leanLeft", "leanRight", "stand", "jump"})
        anim.addClip(content::riderClip(clip));
    anim.defaultClip = "ride";
    riderRoot.addComponent<AnimationHandling>();
    eng::GameObject& body =
        meshChild(riderRoot, "Body", content::motorbike(),
                  eng::makeMaterial("bikeBody", eng::Color::white(), content::bikeLivery(0)));
    bike.body = &body;
    eng::GameObject& rider =
        meshChild(riderRoot, "Rider", content::rider(),
                  eng::makeMaterial("riderSuit", eng::Color::white(), content::riderOutfit(0)));
    bike.plrRenderer = rider.getComponent<eng::MeshRenderer>();
    bike.plrCarRenderer = body.getComponent<eng::MeshRenderer>();
    bike.glovesMat = eng::makeMaterial("gloves", look.trim);
    bike.tyresMat = eng::makeMaterial("tyres", eng::Color(0.12f, 0.12f, 0.12f));
    bike.handleBorderMat = eng::makeMaterial("handleBorder", look.trim);
    meshChild(rider, "Gloves", content::box(), bike.glovesMat, eng::Vec3(0, 1.3f, 0.55f),
              eng::Vec3(0.7f, 0.12f, 0.12f));

    eng::GameObject& wheels = child(inner, "Wheels");
    bike.wheelsParent = &wheels;
    meshChild(wheels, "FrontWheel", content::wheel(), bike.tyresMat, eng::Vec3(0, 0.35f, 0.8f));
    meshChild(wheels, "RearWheel", content::wheel(), bike.tyresMat, eng::Vec3(0, 0.35f, -0.8f));

    eng::GameObject& handlebar = child(inner, "Handlebar", eng::Vec3(0, 1.25f, 0.75f));
    meshChild(handlebar, "Bar", content::box(), bike.handleBorderMat, eng::Vec3(0),
              eng::Vec3(0.9f, 0.05f, 0.05f));
    // The read-outs ride on a panel at the tail, where the chase camera can read them.
    eng::GameObject& dashboard = child(inner, "Dashboard", DASHBOARD_AT);
    dashboard.transform.localScale = eng::Vec3(DASHBOARD_SCALE);
    buildDashboard(dashboard, bike);

    eng::GameObject& siren =
        meshChild(inner, "Siren", content::sirenBar(),
                  eng::makeMaterial("siren", eng::Color(0.2f, 0.4f, 1)), eng::Vec3(0, 1.9f, -0.7f));
    bike.siren = &siren;
    eng::GameObject& blades = meshChild(inner, "Blades", content::blades(),
                                        eng::makeMaterial("blades", eng::Color(0.8f, 0.8f, 0.85f)),
                                        eng::Vec3(0, 0, 0.4f));
    addCollider(blades, eng::Vec3(3, 1, 0.6f), eng::Vec3(0, 0.5f, 0), true);
    bike.blades = &blades;
    eng::GameObject& sparks = child(blades, "BladeSparks", eng::Vec3(0, 0.5f, 0));
    auto& sp = sparks.addComponent<eng::ParticleEffect>();
    sp.startColor = eng::Color(1, 0.9f, 0.4f);
    sp.texture = content::particle();
    bike.bladeParticleEffect = &sparks;

    buildBikeEffects(root, bike);
    child(root, "CameraParent");
    (void)look.police;
}

eng::Template bikeTemplate(const BikeLook& look) {
    return eng::Template(look.name, [look](eng::GameObject& root) { buildBike(root, look); });
}

// ---- rivals and traffic ----

// Rival paintwork: every car livery but the police one, then the bike liveries but the police
// one, repeated to the 16 entries the set-up indexes by roster flag.
std::vector<eng::TexturePtr> rivalLiveries() {
    std::vector<eng::TexturePtr> distinct;
    for (int i = 0; i < content::CAR_LIVERIES - 1; ++i) distinct.push_back(content::carLivery(i));
    for (int i = 0; i < content::BIKE_LIVERIES - 1; ++i) distinct.push_back(content::bikeLivery(i));
    std::vector<eng::TexturePtr> out;
    for (int i = 0; i < RIVAL_LIVERIES; ++i) out.push_back(distinct[i % distinct.size()]);
    return out;
}

struct RivalShape {
    eng::MeshPtr mesh;
    eng::Vec3 size;
    bool bike;  // racing bikes come without rider and wheels; cars and the truck have wheels
};

void buildOpponent(eng::GameObject& root, const RivalShape& shape) {
    auto& opp = root.addComponent<Opponent>();
    addCollider(root, shape.size, eng::Vec3(0, shape.size.y * 0.5f, 0), false);
    eng::GameObject& body =
        meshChild(root, "Body", shape.mesh, eng::makeMaterial("rivalBody", eng::Color::white()));
    opp.body = &body;
    auto& livery = root.addComponent<OppTextureManager>();
    livery.body = body.getComponent<eng::MeshRenderer>();
    livery.textures = rivalLiveries();
    if (!shape.bike) return;
    eng::GameObject& wheels = child(root, "Wheels");
    opp.wheelsParent = &wheels;
    const auto tyre = eng::makeMaterial("tyre", eng::Color(0.1f, 0.1f, 0.1f));
    const float half = shape.size.z * 0.36f;
    meshChild(wheels, "FrontWheel", content::wheel(), tyre, eng::Vec3(0, 0.35f, half));
    meshChild(wheels, "RearWheel", content::wheel(), tyre, eng::Vec3(0, 0.35f, -half));
    meshChild(body, "Rider", content::rider(),
              eng::makeMaterial("rivalRider", eng::Color::white(), content::riderOutfit(1)));
}

std::vector<eng::Template> opponentTemplates() {
    std::vector<eng::Template> out;
    for (int v = 0; v < content::RACING_BIKE_VARIANTS; ++v)
        out.emplace_back("RacingBike_" + std::to_string(v + 1), [v](eng::GameObject& root) {
            buildOpponent(root, {content::racingBike(v), eng::Vec3(0.8f, 1.6f, 2.2f), true});
        });
    for (int v = 0; v < content::CAR_VARIANTS; ++v)
        out.emplace_back("Car_" + std::to_string(v + 1), [v](eng::GameObject& root) {
            buildOpponent(root, {content::car(v), eng::Vec3(2.0f, 1.4f, 4.2f), false});
        });
    out.emplace_back("Truck", [](eng::GameObject& root) {
        buildOpponent(root, {content::truck(), eng::Vec3(2.6f, 3.4f, 9.0f), false});
    });
    return out;
}

// ---- road items ----

struct PickUp {
    const char* tag;
    float x;
    float z;
};

eng::Template pickUpSet(const std::string& name, std::vector<PickUp> items) {
    return eng::Template(name, [items](eng::GameObject& root) {
        root.addComponent<PickUpItem>();
        for (const auto& item : items) {
            const std::string tag = item.tag;
            eng::MeshPtr mesh = tag == "Fuel"    ? content::fuelCan()
                                : tag == "Nitro" ? content::nitroBottle()
                                                 : content::coin();
            const eng::Color tint = tag == "Fuel"    ? eng::Color(0.2f, 0.85f, 0.3f)
                                    : tag == "Nitro" ? eng::Color(0.2f, 0.5f, 1)
                                                     : eng::Color(1, 0.82f, 0.15f);
            eng::GameObject& obj = meshChild(root, tag, mesh, eng::makeMaterial(tag, tint),
                                             eng::Vec3(item.x, 0, item.z));
            obj.tag = tag;
            addCollider(obj, eng::Vec3(1.4f, 2, 1.4f), eng::Vec3(0, 1, 0), true);
        }
    });
}

std::vector<PickUp> trailingCoins(float x, float fromZ, int count) {
    std::vector<PickUp> out;
    for (int i = 0; i < count; ++i)
        out.push_back({"Coin", x, fromZ + 6.0f * static_cast<float>(i)});
    return out;
}

std::vector<eng::Template> pickUpSetTemplates() {
    auto with = [](std::vector<PickUp> lead, std::vector<PickUp> tail) {
        lead.insert(lead.end(), tail.begin(), tail.end());
        return lead;
    };
    // Same order as pickUpSetNames(); every set is led by the pick-up it is named after.
    return {
        pickUpSet("fuelCan", with({{"Fuel", 0, 0}}, trailingCoins(0, 10, 4))),
        pickUpSet("fuelRow", with({{"Fuel", -6, 0}, {"Fuel", 0, 15}, {"Fuel", 6, 30}},
                                  trailingCoins(0, 45, 3))),
        pickUpSet("nitroBottle", with({{"Nitro", 4, 0}}, trailingCoins(-4, 10, 4))),
        pickUpSet("fuelAndNitro",
                  with({{"Fuel", -4, 0}, {"Nitro", 4, 20}}, trailingCoins(0, 35, 3))),
    };
}

eng::Template pickUpSetByName(const std::string& name) {
    const auto& names = pickUpSetNames();
    const auto sets = pickUpSetTemplates();
    for (size_t i = 0; i < names.size() && i < sets.size(); ++i)
        if (names[i] == name) return sets[i];
    return {};
}

eng::Template checkpointTemplate() {
    return eng::Template("Checkpoint", [](eng::GameObject& root) {
        auto& cp = root.addComponent<Checkpoint>();
        meshChild(root, "Arch", content::arch(),
                  eng::makeMaterial("arch", eng::Color(0.9f, 0.9f, 0.9f)), eng::Vec3(0, -2.5f, 0));
        eng::GameObject& board =
            meshChild(root, "Board", content::box(),
                      eng::makeMaterial("checkpointBoard", eng::Color::red(),
                                        content::archBanner("CHECKPOINT"), eng::Shading::Unlit),
                      eng::Vec3(0, 7.5f, 0), eng::Vec3(14, 2.5f, 0.4f));
        cp.checkpointBoard = board.getComponent<eng::MeshRenderer>();
        eng::GameObject& gate = child(root, "Gate");
        gate.tag = "Checkpoint";
        addCollider(gate, eng::Vec3(44, 10, 2), eng::Vec3(0, 2.5f, 0), true);
    });
}

eng::Template signBoardTemplate() {
    return eng::Template("SignBoard", [](eng::GameObject& root) {
        root.addComponent<SignBoard>();
        addMesh(root, content::signBoard(),
                eng::makeMaterial("signBoard", eng::Color::white(), content::signBoardTexture()));
    });
}

// ---- the lap arch, light, sky ----

void buildLapArch(GamePlay& gp) {
    eng::GameObject& arch = eng::createObject("LapArch");
    arch.transform.localPosition = eng::Vec3(0, 0, 45);
    addMesh(arch, content::arch(), eng::makeMaterial("lapArch", eng::Color(0.85f, 0.85f, 0.9f)));
    auto banner = [&](const char* name, const char* text, eng::Color c) -> eng::GameObject& {
        eng::GameObject& b =
            meshChild(arch, name, content::box(),
                      eng::makeMaterial(name, c, content::archBanner(text), eng::Shading::Unlit),
                      eng::Vec3(0, 10.5f, -0.2f), eng::Vec3(16, 3, 0.3f));
        // Flags on the posts make the line read from far away.
        for (float side : {-1.0f, 1.0f})
            meshChild(b, "Flag", content::box(), eng::makeMaterial("flag", c),
                      eng::Vec3(side * 1.3f, -2.5f, 0), eng::Vec3(0.05f, 1.2f, 1));
        return b;
    };
    gp.startArch = &banner("StartArch", "START", eng::Color(0.1f, 0.7f, 0.2f));
    gp.finishArch = &banner("FinishArch", "FINISH", eng::Color(0.95f, 0.95f, 0.95f));
    gp.lapArch = &arch;
}

void buildWorld(GamePlay& gp, eng::GameObject& camera) {
    eng::GameObject& light = eng::createObject("Directional Light");
    light.transform.setEulerAngles(eng::Vec3(50, -30, 0));
    light.addComponent<eng::Light>().intensity = 1.1f;
    gp.directionalLight = &light;

    gp.skyMaterial =
        eng::makeMaterial("sky", eng::Color::white(), content::skyTexture(0), eng::Shading::Sky);
    gp.skyMaterial->bends = false;
    meshChild(camera, "Sky", content::quad(), gp.skyMaterial, eng::Vec3(0, 120, 1300),
              eng::Vec3(3200, 1100, 1));

    buildLapArch(gp);

    eng::GameObject& signal = eng::createObject("StartLight");
    signal.transform.localPosition = START_LIGHT_POSITION;
    addMesh(signal, content::startLight(),
            eng::makeMaterial("startLight", eng::Color(1, 0, 0, 0.5f), nullptr,
                              eng::Shading::Transparent));
    eng::GameObject& pointer = eng::createObject("Pointer");
    addMesh(pointer, content::box(),
            eng::makeMaterial("pointer", eng::Color(1, 0.2f, 0.2f), nullptr, eng::Shading::Unlit))
        .gameObject()
        .transform.localScale = eng::Vec3(0.6f, 0.6f, 0.6f);
    gp.pointer = &pointer;
}

// ---- interface ----

eng::Label& addCountDown(eng::GameObject& hud) {
    eng::Label& label = uiLabel(hud, "CountDown", "", 120, eng::Vec2(0.5f, 0.6f), eng::Vec2(0),
                                eng::Vec2(400, 200));
    label.gameObject().addComponent<eng::Gradient>();
    auto& cd = label.gameObject().addComponent<CountDown>();
    cd.maxValue = COUNTDOWN_FROM;
    cd.interval = COUNTDOWN_STEP;
    cd.signal = eng::findObject("StartLight");
    return label;
}

void buildHud(GamePlay& gp, eng::GameObject& hud) {
    gp.popUpLabel = &uiLabel(hud, "PopUpLabel", "", 48, eng::Vec2(0.5f, 0.72f), eng::Vec2(0),
                             eng::Vec2(700, 90));
    gp.positionPopUpLabel = &uiLabel(hud, "PositionPopUp", "", 96, eng::Vec2(0.12f, 0.5f),
                                     eng::Vec2(0), eng::Vec2(200, 140));
    gp.lapPopUpLabel = &uiLabel(hud, "LapPopUp", "", 56, eng::Vec2(0.5f, 0.82f), eng::Vec2(0),
                                eng::Vec2(700, 120));
    gp.lapPopUpLabel->gameObject().addComponent<eng::Gradient>().topColor =
        eng::Color(1, 0.9f, 0.3f);
    gp.positionAlertBg = &uiImage(hud, "PositionAlertBg", eng::Color(0.8f, 0, 0, 0.5f),
                                  eng::Vec2(0.5f, 0.92f), eng::Vec2(0), eng::Vec2(520, 50));
    gp.positionAlert = &uiImage(hud, "PositionAlert", eng::Color::white(), eng::Vec2(0.5f, 0.92f),
                                eng::Vec2(0), eng::Vec2(40, 40), content::icon("star"));
    gp.positionAlert->gameObject().setActive(false);
    gp.positionAlertBg->gameObject().setActive(false);
    eng::Image& meter = uiImage(hud, "TargetIndicator", eng::Color(0.2f, 0.2f, 0.2f, 0.7f),
                                eng::Vec2(0.5f, 0.95f), eng::Vec2(0), eng::Vec2(300, 18));
    uiImage(meter.gameObject(), "Fill", eng::Color(1, 0.2f, 0.2f), eng::Vec2(0.5f, 0.5f),
            eng::Vec2(0), eng::Vec2(296, 14));
    gp.targetIndicator = &meter;
    gp.opponentBackPointer =
        &uiImage(hud, "OpponentBackPointer", eng::Color(1, 0.3f, 0.3f), eng::Vec2(0.5f, 0.1f),
                 eng::Vec2(0), eng::Vec2(40, 40), content::icon("left"))
             .gameObject();
    gp.whiteAlertBg = &uiImage(hud, "WhiteAlertBg", eng::Color(1, 1, 1, 0.6f),
                               eng::Vec2(0.5f, 0.5f), eng::Vec2(0), eng::Vec2(1280, 720));
    eng::GameObject& panel =
        uiElement(hud, "Standings", eng::Vec2(0.08f, 0.75f), eng::Vec2(0), eng::Vec2(160, 300));
    panel.addComponent<RankPalletsManager>();
    addCountDown(hud);

    eng::Image& card = uiImage(hud, "HelpAlert", eng::Color(0, 0, 0, 0.8f), eng::Vec2(0.5f, 0.5f),
                               eng::Vec2(0), eng::Vec2(760, 420));
    uiLabel(card.gameObject(), "HelpText", "", 26, eng::Vec2(0.5f, 0.3f), eng::Vec2(0),
            eng::Vec2(700, 160));
    uiElement(card.gameObject(), "HelpPicture", eng::Vec2(0.5f, 0.7f), eng::Vec2(0),
              eng::Vec2(320, 160))
        .addComponent<eng::Picture>();
    gp.helpAlert = &card.gameObject();
    gp.instructions = {content::icon("jump"), content::icon("nitro")};
}

// The drawn circuit of a route map: its waypoints joined into a closed line on a clear picture.
eng::TexturePtr circuitPicture(const std::vector<eng::Vec2>& w) {
    auto tex = std::make_shared<eng::Texture>();
    tex->name = "circuit";
    tex->width = tex->height = MAP_PICTURE_PIXELS;
    tex->rgba.assign(static_cast<size_t>(MAP_PICTURE_PIXELS * MAP_PICTURE_PIXELS * 4), 0);
    tex->repeat = false;
    const float toPixels = static_cast<float>(MAP_PICTURE_PIXELS) / MAP_SIZE;
    auto dot = [&](eng::Vec2 at) {
        const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y);
        for (int y = cy - MAP_LINE_RADIUS; y <= cy + MAP_LINE_RADIUS; ++y)
            for (int x = cx - MAP_LINE_RADIUS; x <= cx + MAP_LINE_RADIUS; ++x) {
                if (x < 0 || y < 0 || x >= MAP_PICTURE_PIXELS || y >= MAP_PICTURE_PIXELS) continue;
                const size_t i = static_cast<size_t>((y * MAP_PICTURE_PIXELS + x) * 4);
                tex->rgba[i] = tex->rgba[i + 1] = tex->rgba[i + 2] = 235;
                tex->rgba[i + 3] = 220;
            }
    };
    for (size_t i = 0; i < w.size(); ++i) {
        const eng::Vec2 a = (w[i] + eng::Vec2(MAP_SIZE * 0.5f)) * toPixels;
        const eng::Vec2 b = (w[(i + 1) % w.size()] + eng::Vec2(MAP_SIZE * 0.5f)) * toPixels;
        const int steps = std::max(1, static_cast<int>(glm::distance(a, b)));
        for (int k = 0; k <= steps; ++k)
            dot(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
    }
    return tex;
}

void buildRouteMap(eng::GameObject& mapLayer, const LevelInfo* info, int level) {
    eng::GameObject& map =
        uiElement(mapLayer, "Map_" + std::to_string(level), eng::Vec2(0.88f, 0.74f), eng::Vec2(0),
                  eng::Vec2(MAP_SIZE, MAP_SIZE));
    map.addComponent<eng::Image>().color = eng::Color(0, 0, 0, 0.25f);
    auto& mm = map.addComponent<MapManager>();
    eng::GameObject& waypoints = uiElement(map, "Waypoints", eng::Vec2(0.5f, 0.5f), eng::Vec2(0),
                                           eng::Vec2(MAP_SIZE, MAP_SIZE));
    mm.waypointsParent = &waypoints;
    if (info) {
        mm.trackLength = info->trackLength;
        mm.levelPlayerSpeed = info->levelPlayerSpeed;
        mm.laps = info->laps;
        mm.smashCount = info->smashCount;
        mm.policeModeTotalOpponents = info->policeModeTotalOpponents;
        for (size_t i = 0; i < info->waypoints.size(); ++i)
            uiImage(waypoints, "Waypoint_" + std::to_string(i), eng::Color(1, 1, 1, 0.8f),
                    eng::Vec2(0.5f, 0.5f), info->waypoints[i], eng::Vec2(6, 6))
                .rounded = true;
        for (const auto& name : info->coinSets) mm.coinSets.push_back(pickUpSetByName(name));
        // Only the map that will survive gets its picture drawn.
        if (level == GamePlay::raceLevel())
            uiElement(map, "Track", eng::Vec2(0.5f, 0.5f), eng::Vec2(0),
                      eng::Vec2(MAP_SIZE, MAP_SIZE))
                .addComponent<eng::Picture>()
                .texture = circuitPicture(info->waypoints);
    }
    mm.playerPoint = &uiImage(map, "PlayerPoint", eng::Color(1, 0.9f, 0.1f), eng::Vec2(0.5f, 0.5f),
                              eng::Vec2(0), eng::Vec2(14, 14), content::icon("right"))
                          .gameObject();
    eng::GameObject& dummy =
        uiElement(map, "PlayerPointDummy", eng::Vec2(0.5f, 0.5f), eng::Vec2(0), eng::Vec2(14, 14));
    mm.playerPointDummy = &dummy;
}

void buildMaps(eng::GameObject& mapLayer) {
    eng::GameObject& holder =
        uiElement(mapLayer, "Maps", eng::Vec2(0.5f, 0.5f), eng::Vec2(0), eng::Vec2(1280, 720));
    auto& selecter = holder.addComponent<MapSelecter>();
    const LevelData& data = LevelData::get();
    for (int level = FIRST_LEVEL; level <= LEVEL_COUNT; ++level) {
        buildRouteMap(holder, data.level(level), level);
        selecter.maps.emplace_back(holder.child(holder.childCount() - 1));
    }
}

void buildInterface(GamePlay& gp) {
    eng::GameObject& hud = canvas("GamePlayCanvas", 10);
    eng::GameObject& mapLayer = canvas("MapCanvas", 11);
    gp.gamePlayCanvases = {&hud, &mapLayer};
    buildHud(gp, hud);
    gp.rankLineParent = &uiImage(mapLayer, "RankLineParent", eng::Color(0, 0, 0, 0.4f),
                                 eng::Vec2(0.03f, 0.5f), eng::Vec2(0), eng::Vec2(10, 600));
    buildMaps(mapLayer);

    eng::GameObject& over = canvas("GameOverCanvas", 20);
    over.addComponent<RaceComplete>();
    uiLabel(over, "RaceOverLabel", "Race Complete", 64, eng::Vec2(0.5f, 0.6f), eng::Vec2(0),
            eng::Vec2(800, 120));
    eng::Label& next = uiLabel(over, "ContinueHint", "Press Enter or click to continue", 26,
                               eng::Vec2(0.5f, 0.6f), eng::Vec2(0, -80), eng::Vec2(800, 50));
    next.bold = false;
    gp.gameOverCanvas = &over;
}

void buildTemplates(GamePlay& gp) {
    gp.opponentTemplates = opponentTemplates();
    gp.signBoardTemplate = signBoardTemplate();
    gp.checkpointTemplate = checkpointTemplate();
    gp.koLabelTemplate = eng::Template("KOLabel", [](eng::GameObject& root) {
        auto& rt = eng::rectOf(root);
        rt.sizeDelta = eng::Vec2(600, 80);
        auto& l = root.addComponent<eng::Label>();
        l.fontSize = 44;
        l.bold = true;
    });
    gp.rankLine = eng::Template("RankLine", [](eng::GameObject& root) {
        eng::rectOf(root).sizeDelta = eng::Vec2(6, 12);
        root.addComponent<eng::Image>();
    });
    gp.rankDot = eng::Template("RankDot", [](eng::GameObject& root) {
        eng::rectOf(root).sizeDelta = eng::Vec2(10, 10);
        auto& img = root.addComponent<eng::Image>();
        img.color = eng::Color::grey();
        img.rounded = true;
    });
    gp.winEffect = burstTemplate("WinEffect", eng::Color(1, 0.85f, 0.2f), 40);
}

GamePlay& buildCamera() {
    eng::GameObject& camera = eng::createObject("RaceCamera");
    camera.transform.localPosition = CAMERA_POSITION;
    camera.transform.setEulerAngles(CAMERA_EULER);
    auto& cam = camera.addComponent<eng::Camera>();
    cam.fieldOfView = 40;
    camera.addComponent<eng::AudioListener>();
    camera.addComponent<eng::WorldBendController>();
    auto& gp = camera.addComponent<GamePlay>();
    gp.totalOpponents = LAP_RACE_RIVALS;
    gp.extraOpponents = LAP_RACE_TRAFFIC;
    gp.totalCheckpoints = KNOCK_OUT_CHECKPOINTS;
    gp.totalCoins = LEVEL_COINS;
    gp.minX = ROAD_MIN_X;
    gp.maxX = ROAD_MAX_X;
    return gp;
}

void buildCarSelector() {
    eng::GameObject& obj = eng::createObject("CarSelector");
    auto& sel = obj.addComponent<CarSelector>();
    sel.carTemplates = {bikeTemplate({"StreetBike", 1, eng::Color(0.9f, 0.3f, 0.1f), false}),
                        bikeTemplate({"SportBike", 2, eng::Color(0.1f, 0.5f, 0.9f), false})};
    sel.carTemplatesHP = {bikeTemplate({"PoliceBike", 3, eng::Color(0.1f, 0.2f, 0.8f), true})};
}

void buildGamePlayScene() {
    createSoundBase();
    // The selector's start step must come before the race manager's: it is created first.
    buildCarSelector();
    GamePlay& gp = buildCamera();
    buildWorld(gp, gp.gameObject());
    buildInterface(gp);
    buildTemplates(gp);
    eng::createObject("RaceExit").addComponent<RaceExit>();
}

}  // namespace

void registerGamePlayScene() {
    eng::Scenes::registerScene("GamePlay", buildGamePlayScene);
}

}  // namespace tr
