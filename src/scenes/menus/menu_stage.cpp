/*
 * Sets up the camera and light and places a bike with its rider on a floor behind the menu. The
 * floor and the bike have separate parents at the same point, so that only the bike's parent
 * turns. The motion argument decides whether that parent gets the turning components at all; the
 * models are the same either way.
 */
#include "scenes/menus/menu_stage.h"

#include "content/library.h"
#include "menus/turntable.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "scenes/scene_kit.h"

namespace tr::menu_scene {

namespace {
// From 6.5 behind the bike and 1.9 up, a tilt of 8 degrees drops the view by about 0.9 on the way,
// so it meets the bike roughly 1 above the floor.
constexpr eng::Vec3 CAMERA_AT{0, 1.9f, -6.5f};
constexpr eng::Vec3 CAMERA_EULER{8, 0, 0};
constexpr float CAMERA_FOV = 40;
constexpr eng::Vec3 SUN_EULER{45, -30, 0};
constexpr eng::Vec3 BIKE_AT{0, 0, 0};
constexpr eng::Vec3 WHEEL_FRONT{0, 0.35f, 0.8f};
constexpr eng::Vec3 WHEEL_REAR{0, 0.35f, -0.8f};
const eng::Color BACKDROP = eng::Color::rgba8(24, 36, 64);
const eng::Color FLOOR = eng::Color::rgba8(60, 70, 96);
const eng::Color TYRES = eng::Color::rgba8(40, 40, 44);
}  // namespace

eng::MaterialPtr standMaterial(const std::string& name, eng::Color color, eng::TexturePtr texture) {
    auto material = eng::makeMaterial(name, color, std::move(texture));
    material->bends = false;
    return material;
}

// Field of view, backdrop and sun angle are fixed; only the camera's place and direction vary with
// the caller.
void buildMenuCamera(eng::Vec3 at, eng::Vec3 euler) {
    eng::GameObject& cam = eng::createObject("MenuCamera");
    cam.transform.localPosition = at;
    cam.transform.setLocalEulerAngles(euler);
    auto& camera = cam.addComponent<eng::Camera>();
    camera.fieldOfView = CAMERA_FOV;
    camera.background = BACKDROP;
    cam.addComponent<eng::AudioListener>();

    eng::GameObject& sun = eng::createObject("Light");
    sun.transform.setLocalEulerAngles(SUN_EULER);
    sun.addComponent<eng::Light>();
}

void buildMenuStage(StageMotion motion) {
    buildMenuCamera(CAMERA_AT, CAMERA_EULER);

    // The floor stands still under the turning bike: the window then draws again only the
    // box the bike turns in, not the floor's whole sweep.
    eng::GameObject& stand = eng::createObject("Stand");
    stand.transform.localPosition = BIKE_AT;
    // The centre lies half the 0.1 thickness down, so with a unit box the floor's top is at height
    // 0, where the bike stands.
    scenes::meshChild(stand, "Floor", content::box(), standMaterial("Floor", FLOOR), {0, -0.05f, 0},
                      {5, 0.1f, 5});
    eng::GameObject& stage = eng::createObject("Turntable");
    stage.transform.localPosition = BIKE_AT;
    if (motion == StageMotion::Turning) {
        stage.addComponent<Turntable>();
        stage.addComponent<eng::DecorativeMotion>();
    }
    // The rider and wheels share the bike's parent, so one rotation carries them all. Livery and
    // outfit are always number 0, whatever the player has chosen elsewhere.
    scenes::meshChild(stage, "Bike", content::motorbike(),
                      standMaterial("Bike", eng::Color::white(), content::bikeLivery(0)));
    scenes::meshChild(stage, "Rider", content::rider(),
                      standMaterial("Rider", eng::Color::white(), content::riderOutfit(0)));
    // Both wheels use this one material, so a change to it shows on both.
    auto tyres = standMaterial("Tyres", TYRES);
    scenes::meshChild(stage, "FrontWheel", content::wheel(), tyres, WHEEL_FRONT);
    scenes::meshChild(stage, "RearWheel", content::wheel(), tyres, WHEEL_REAR);
}

}  // namespace tr::menu_scene
