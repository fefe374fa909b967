#pragma once
// Small builders the scene files share: child objects, meshes, colliders, canvases and
// interface elements, so each scene reads as a list of what it holds.
#include <string>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace scenes {

// Size of the screen every interface is laid out for, and the middle of a parent.
constexpr eng::Vec2 LAYOUT_SCREEN{1280, 720};
constexpr eng::Vec2 MIDDLE{0.5f, 0.5f};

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

// A root object with a canvas drawn in `order` (higher on top).
eng::GameObject& canvas(const std::string& name, int order);
eng::GameObject& uiElement(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                           eng::Vec2 position, eng::Vec2 size);
// An empty element stretched over the whole of its parent.
eng::GameObject& uiFill(eng::GameObject& parent, const std::string& name);
// A bold label with a soft dark outline, the look of every label of the game.
eng::Label& uiLabel(eng::GameObject& parent, const std::string& name, const std::string& text,
                    int fontSize, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size);
eng::Image& uiImage(eng::GameObject& parent, const std::string& name, eng::Color color,
                    eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size,
                    eng::TexturePtr sprite = nullptr);
eng::ParticleEffect& particles(eng::GameObject& parent, const std::string& name, eng::Vec3 at,
                               eng::Color color, eng::Vec3 direction, bool playing);

}  // namespace scenes
