#include "vehicles/animation_handling.h"

namespace tr {

void AnimationHandling::Awake() {
    agent = this;
}

void AnimationHandling::Start() {
    agent = this;
    anim = getComponent<eng::Animation>();
}

void AnimationHandling::OnDestroy() {
    if (agent == this) agent = nullptr;
}

void AnimationHandling::playJump() {
    if (!anim) anim = getComponent<eng::Animation>();
    if (!anim) return;
    anim->play(JUMP_CLIP);
}

}  // namespace tr
