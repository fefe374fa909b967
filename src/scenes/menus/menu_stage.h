#pragma once
// The 3D backdrop of the menus: camera, light and the bike turning on its stand.
namespace tr::menu_scene {

void buildMenuStage();

}  // namespace tr::menu_scene
