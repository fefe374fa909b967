#include "scenes/main_menu_scene.h"

#include "content/library.h"
#include "menus/start_menu.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "race/sound_base.h"
#include "scenes/scene_kit.h"

namespace tr {
namespace {

using scenes::canvas;
using scenes::child;
using scenes::meshChild;
using scenes::uiImage;
using scenes::uiLabel;

constexpr eng::Vec3 CAMERA_AT{0, 1.9f, -6.5f};
constexpr eng::Vec3 CAMERA_EULER{8, 0, 0};
constexpr float CAMERA_FOV = 40;
constexpr eng::Vec3 BIKE_AT{0, 0, 0};
const eng::Color BACKDROP = eng::Color::rgba8(24, 36, 64);
const eng::Color TITLE_TOP = eng::Color::rgba8(255, 214, 64);
const eng::Color TITLE_BOTTOM = eng::Color::rgba8(255, 112, 24);
const eng::Color PANEL = eng::Color(0, 0, 0, 0.45f);
const eng::Color NOTICE = eng::Color::rgba8(255, 200, 120);

void buildStage() {
    eng::GameObject& cam = eng::createObject("MenuCamera");
    cam.transform.localPosition = CAMERA_AT;
    cam.transform.setLocalEulerAngles(CAMERA_EULER);
    auto& camera = cam.addComponent<eng::Camera>();
    camera.fieldOfView = CAMERA_FOV;
    camera.background = BACKDROP;
    cam.addComponent<eng::AudioListener>();

    eng::GameObject& sun = eng::createObject("Light");
    sun.transform.setLocalEulerAngles({45, -30, 0});
    sun.addComponent<eng::Light>();

    eng::GameObject& stage = eng::createObject("Turntable");
    stage.transform.localPosition = BIKE_AT;
    stage.addComponent<Turntable>();
    stage.addComponent<eng::DecorativeMotion>();
    auto floorMat =
        eng::makeMaterial("Floor", eng::Color::rgba8(60, 70, 96), nullptr, eng::Shading::Lit);
    floorMat->bends = false;
    meshChild(stage, "Floor", content::box(), floorMat, {0, -0.05f, 0}, {5, 0.1f, 5});
    auto bikeMat = eng::makeMaterial("Bike", eng::Color::white(), content::bikeLivery(0));
    bikeMat->bends = false;
    meshChild(stage, "Bike", content::motorbike(), bikeMat);
    auto riderMat = eng::makeMaterial("Rider", eng::Color::white(), content::riderOutfit(0));
    riderMat->bends = false;
    meshChild(stage, "Rider", content::rider(), riderMat);
    auto tyreMat = eng::makeMaterial("Tyres", eng::Color::rgba8(40, 40, 44));
    tyreMat->bends = false;
    meshChild(stage, "FrontWheel", content::wheel(), tyreMat, {0, 0.35f, 0.8f});
    meshChild(stage, "RearWheel", content::wheel(), tyreMat, {0, 0.35f, -0.8f});
}

void buildInterface(StartMenu& menu) {
    eng::GameObject& ui = canvas("MenuCanvas", 10);
    eng::Label& title = uiLabel(ui, "Title", "THROTTLE RUSH", 84, {0.5f, 1}, {0, -90}, {1100, 120});
    auto& gradient = title.gameObject().addComponent<eng::Gradient>();
    gradient.topColor = TITLE_TOP;
    gradient.bottomColor = TITLE_BOTTOM;

    uiImage(ui, "ChoicePanel", PANEL, {0.5f, 0}, {0, 150}, {560, 190});
    menu.gameTypeLabel = &uiLabel(ui, "GameType", "", 40, {0.5f, 0}, {0, 200}, {560, 60});
    menu.levelLabel = &uiLabel(ui, "Level", "", 34, {0.5f, 0}, {0, 140}, {560, 50});
    eng::Label& hint =
        uiLabel(ui, "Hint", "Up/Down: game type   Left/Right: level   Enter: ride   Esc: quit", 20,
                {0.5f, 0}, {0, 80}, {1000, 40});
    hint.bold = false;
    eng::Label& notice = uiLabel(ui, "StoreNotice", "", 18, {0.5f, 1}, {0, -170}, {1200, 60});
    notice.color = NOTICE;
    notice.bold = false;
    menu.noticeLabel = &notice;
}

void buildMainMenu() {
    createSoundBase();
    buildStage();
    auto& menu = eng::createObject("StartMenu").addComponent<StartMenu>();
    buildInterface(menu);
}

}  // namespace

void registerMainMenuScene() {
    eng::Scenes::registerScene("MainMenu", buildMainMenu);
}

}  // namespace tr
