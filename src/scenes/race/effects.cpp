#include "scenes/race/effects.h"

#include "content/library.h"
#include "platform/tween.h"
#include "race/road_units.h"

namespace tr::race_scene {
namespace {

constexpr float BURST_SECONDS = 2;
constexpr float BURST_SPEED = 4;

}  // namespace

eng::Template burstTemplate(const std::string& name, eng::Color color, int count) {
    return eng::Template(name, [color, count](eng::GameObject& root) {
        auto& p = root.addComponent<eng::ParticleEffect>();
        p.startColor = color;
        p.endColor = eng::Color(color.r, color.g, color.b, 0);
        p.direction = eng::Vec3(0, 1, 0);
        p.spread = 1.0f;
        p.startSpeed = BURST_SPEED;
        p.loop = false;
        p.emissionRate = static_cast<float>(count) * FRAMES_PER_SECOND;  // `count` in one frame
        p.texture = content::particle();
        eng::Ref<eng::GameObject> self(root);
        eng::Tweens::value(&root, 0, 1, BURST_SECONDS, [](float) {}).setOnComplete([self] {
            eng::destroy(self);
        });
    });
}

}  // namespace tr::race_scene
