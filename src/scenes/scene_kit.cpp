/*
 * Wraps the engine's object and component calls so that a scene can create and configure an item
 * in one call. Each builder returns a reference to what it made, so the caller can go on setting
 * fields. Mesh objects all pass through meshObject and addMesh, while particles starts from child.
 */
#include "scenes/scene_kit.h"

#include "content/library.h"

namespace scenes {

eng::GameObject& child(eng::GameObject& parent, const std::string& name, eng::Vec3 position) {
    eng::GameObject& obj = eng::createObject(name, &parent);
    obj.transform.localPosition = position;
    return obj;
}

eng::MeshRenderer& addMesh(eng::GameObject& obj, eng::MeshPtr mesh, eng::MaterialPtr material) {
    auto& r = obj.addComponent<eng::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(material);
    return r;
}

eng::GameObject& meshObject(eng::GameObject* parent, const std::string& name, eng::MeshPtr mesh,
                            eng::MaterialPtr material, eng::Vec3 position, eng::Vec3 scale) {
    // With a null parent the object is a root, so its local position and scale are also its world
    // ones.
    eng::GameObject& obj = eng::createObject(name, parent);
    obj.transform.localPosition = position;
    obj.transform.localScale = scale;
    addMesh(obj, std::move(mesh), std::move(material));
    return obj;
}

eng::GameObject& meshChild(eng::GameObject& parent, const std::string& name, eng::MeshPtr mesh,
                           eng::MaterialPtr material, eng::Vec3 position, eng::Vec3 scale) {
    // Taking the parent by reference means this variant, unlike meshObject, cannot make a root.
    return meshObject(&parent, name, std::move(mesh), std::move(material), position, scale);
}

eng::BoxCollider& addCollider(eng::GameObject& obj, eng::Vec3 size, eng::Vec3 center,
                              bool trigger) {
    auto& c = obj.addComponent<eng::BoxCollider>();
    c.size = size;
    c.center = center;
    c.isTrigger = trigger;
    return c;
}

eng::ParticleEffect& particles(eng::GameObject& parent, const std::string& name, eng::Vec3 at,
                               eng::Color color, eng::Vec3 direction, bool playing) {
    eng::GameObject& obj = child(parent, name, at);
    auto& p = obj.addComponent<eng::ParticleEffect>();
    p.startColor = color;
    // The end colour is the start colour with alpha 0, so particles fade without changing hue: (1,
    // 0.5, 0, 1) ends as (1, 0.5, 0, 0).
    p.endColor = eng::Color(color.r, color.g, color.b, 0);
    p.direction = direction;
    p.texture = content::particle();
    p.playOnAwake = playing;
    return p;
}

}  // namespace scenes
