#include "scenes/race/world.h"

#include "content/library.h"
#include "race/board_fade.h"
#include "race/game_play.h"
#include "scenes/scene_kit.h"

namespace tr::race_scene {
namespace {

using scenes::addMesh;
using scenes::meshChild;

constexpr eng::Vec3 SUN_EULER{50, -30, 0};
constexpr float SUN_INTENSITY = 1.1f;
constexpr eng::Vec3 SKY_AT{0, 120, 1300};
constexpr eng::Vec3 SKY_SIZE{3200, 1100, 1};
constexpr int RACE_SKY_THEME = 0;
constexpr eng::Vec3 LAP_ARCH_AT{0, 0, 45};
// On the gantry's left post, so the light leaves with the gantry.
constexpr eng::Vec3 START_LIGHT_ON_ARCH{-17, 11, -1};
// The arrow's tip hangs this far over the point the race sets the pointer at (just over a
// rider's helmet), so it points at the rival from above without touching it, under its label.
constexpr float POINTER_TIP_ABOVE = 0.3f;

eng::GameObject& banner(eng::GameObject& arch, const char* name, const char* text, eng::Color c) {
    eng::GameObject& b =
        meshChild(arch, name, content::board(),
                  eng::makeMaterial(name, c, content::archBanner(text), eng::Shading::Unlit),
                  eng::Vec3(0, 10.5f, -0.2f), eng::Vec3(16, 3, 0.3f));
    b.addComponent<BoardFade>();
    // Flags on the posts make the line read from far away.
    for (float side : {-1.0f, 1.0f})
        meshChild(b, "Flag", content::box(), eng::makeMaterial("flag", c),
                  eng::Vec3(side * 1.3f, -2.5f, 0), eng::Vec3(0.05f, 1.2f, 1));
    return b;
}

// Both banners take the same place and size on the arch, so they overlap if both are visible.
void buildLapArch(GamePlay& gp) {
    eng::GameObject& arch = eng::createObject("LapArch");
    arch.transform.localPosition = LAP_ARCH_AT;
    // The mesh is on the arch object itself, so moving or hiding that object takes the banners and
    // the start light with it.
    addMesh(arch, content::arch(), eng::makeMaterial("lapArch", eng::Color(0.85f, 0.85f, 0.9f)));
    gp.startArch = &banner(arch, "StartArch", "START", eng::Color(0.1f, 0.7f, 0.2f));
    gp.finishArch = &banner(arch, "FinishArch", "FINISH", eng::Color(0.95f, 0.95f, 0.95f));
    gp.lapArch = &arch;
}

// The colour's alpha of 0.5 needs the transparent shading given here to show as half see-through.
void buildStartLight(eng::GameObject& arch) {
    eng::GameObject& signal = scenes::child(arch, "StartLight", START_LIGHT_ON_ARCH);
    addMesh(signal, content::startLight(),
            eng::makeMaterial("startLight", eng::Color(1, 0, 0, 0.5f), nullptr,
                              eng::Shading::Transparent));
}

// An arrow over the rival just ahead, red like its dot on the route map.
eng::GameObject& buildPointer() {
    eng::GameObject& pointer = eng::createObject("Pointer");
    meshChild(pointer, "Arrow", content::pointerArrow(),
              eng::makeMaterial("pointer", eng::Color(1, 0.2f, 0.2f), nullptr, eng::Shading::Unlit),
              eng::Vec3(0, POINTER_TIP_ABOVE, 0));
    // Hidden until the race hangs it over a rival.
    pointer.setActive(false);
    return pointer;
}

}  // namespace

eng::GameObject& buildSunLight() {
    eng::GameObject& light = eng::createObject("Directional Light");
    light.transform.setEulerAngles(SUN_EULER);
    light.addComponent<eng::Light>().intensity = SUN_INTENSITY;
    return light;
}

// The returned material is the one on the sky mesh, so a caller can change the sky later through
// it.
eng::MaterialPtr buildSky(eng::GameObject& camera, int theme) {
    auto sky = eng::makeMaterial("sky", eng::Color::white(), content::skyTexture(theme),
                                 eng::Shading::Sky);
    sky->bends = false;
    meshChild(camera, "Sky", content::quad(), sky, SKY_AT, SKY_SIZE);
    return sky;
}

void buildWorld(GamePlay& gp, eng::GameObject& camera) {
    gp.directionalLight = &buildSunLight();
    gp.skyMaterial = buildSky(camera, RACE_SKY_THEME);
    buildLapArch(gp);
    // Needs gp.lapArch, which buildLapArch has just set; swapping the two calls would dereference
    // a pointer that isn't set yet.
    buildStartLight(*gp.lapArch);
    gp.pointer = &buildPointer();
}

}  // namespace tr::race_scene
