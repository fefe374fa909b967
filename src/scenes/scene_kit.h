#pragma once
// Small builders the scene files share: child objects, meshes, colliders, particles and (from
// the interface kit) canvases and interface elements, so each scene reads as a list of what
// it holds.
#include <string>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace scenes {

// The interface builders live beside the interface components, so the low folders build
// with them too; the scene files reach them under this namespace as well.
using tr::kit::canvas;
using tr::kit::LAYOUT_SCREEN;
using tr::kit::MIDDLE;
using tr::kit::uiElement;
using tr::kit::uiFill;
using tr::kit::uiImage;
using tr::kit::uiLabel;

eng::GameObject& child(eng::GameObject& parent, const std::string& name,
                       eng::Vec3 position = eng::Vec3(0));
eng::MeshRenderer& addMesh(eng::GameObject& obj, eng::MeshPtr mesh, eng::MaterialPtr material);
// A mesh object under `parent`, or a root when there is none.
eng::GameObject& meshObject(eng::GameObject* parent, const std::string& name, eng::MeshPtr mesh,
                            eng::MaterialPtr material, eng::Vec3 position = eng::Vec3(0),
                            eng::Vec3 scale = eng::Vec3(1));
eng::GameObject& meshChild(eng::GameObject& parent, const std::string& name, eng::MeshPtr mesh,
                           eng::MaterialPtr material, eng::Vec3 position = eng::Vec3(0),
                           eng::Vec3 scale = eng::Vec3(1));
eng::BoxCollider& addCollider(eng::GameObject& obj, eng::Vec3 size, eng::Vec3 center, bool trigger);

eng::ParticleEffect& particles(eng::GameObject& parent, const std::string& name, eng::Vec3 at,
                               eng::Color color, eng::Vec3 direction, bool playing);

}  // namespace scenes
