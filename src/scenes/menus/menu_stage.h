#pragma once
// The 3D backdrop of the menus: camera, light and the bike turning on its stand.
#include <string>

#include "platform/math.h"
#include "platform/render.h"

namespace tr::menu_scene {

// How the bike behind a screen moves. A screen whose panel covers the stage holds it still:
// behind the panel its turning is barely seen, and a still screen is not drawn again.
enum class StageMotion { Turning, Still };

void buildMenuStage(StageMotion motion = StageMotion::Turning);
// The menus' camera ("MenuCamera", with the listener) at `at` looking along `euler`, over the
// menus' backdrop colour, and the light.
void buildMenuCamera(eng::Vec3 at, eng::Vec3 euler);
// A material of the stand: not curved by the world bend, which menus do not have.
eng::MaterialPtr standMaterial(const std::string& name, eng::Color color,
                               eng::TexturePtr texture = nullptr);

}  // namespace tr::menu_scene
