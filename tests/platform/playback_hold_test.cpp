// Holding the playback, as a paused game does: a held clip's time stands still and goes on
// from where it stood; a held particle effect is drawn as it stands while it goes on out of
// sight, so the random draws and the particles after the release are those of an effect
// never held; what is added while held plays, and sounds are not held.
#include <gtest/gtest.h>

#include <vector>

#include "../case_names.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace {

constexpr std::uint64_t SEED = 42;
constexpr float FRAME = 1.0f / 60;
constexpr int WARM_UP_FRAMES = 20;
constexpr int AFTER_RELEASE_FRAMES = 15;

eng::EngineConfig seeded() {
    return eng::EngineConfig{SEED, FRAME, true};
}

// A clip that leans its object by its time, so the pose shows where the clip stands.
eng::AnimationClipPtr leanClip() {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = "lean";
    c->length = 10;
    c->sample = [](eng::GameObject& root, float t, float) { root.transform.localPosition.x = t; };
    return c;
}

eng::ParticleEffect& flame(eng::Engine& engine, const char* name) {
    auto& fx = engine.world().create(name).addComponent<eng::ParticleEffect>();
    fx.emissionRate = 90;
    fx.startLifetime = 0.3f;
    fx.gravity = eng::Vec3(0, -2, 0);
    return fx;
}

bool sameParticles(const std::vector<eng::ParticleEffect::Particle>& a,
                   const std::vector<eng::ParticleEffect::Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].age != b[i].age || a[i].size != b[i].size)
            return false;
    return true;
}

TEST(PlaybackHoldTest, AHeldClipStandsAndGoesOnFromWhereItStood) {
    eng::Engine engine(seeded());
    eng::GameObject& rider = engine.world().create("Rider");
    auto& anim = rider.addComponent<eng::Animation>();
    anim.addClip(leanClip());
    anim.defaultClip = "lean";
    engine.runFrames(WARM_UP_FRAMES);
    const float stood = rider.transform.localPosition.x;
    ASSERT_GT(stood, 0) << "the clip plays before the hold";

    engine.world().holdPlayback(true);
    engine.runFrames(30);
    EXPECT_EQ(rider.transform.localPosition.x, stood);

    engine.world().holdPlayback(false);
    engine.runFrames(1);
    EXPECT_NEAR(rider.transform.localPosition.x, stood + FRAME, 1e-5f);
}

// However long the hold, the effect shows what it showed when held, and once let go it is
// where an effect never held would be, having drawn the same numbers.
struct HeldFlameCase {
    const char* name;
    int heldFrames;
};
using case_names::caseName;
using case_names::PrintTo;

class HeldFlameTest : public ::testing::TestWithParam<HeldFlameCase> {
  protected:
    struct Run {
        std::vector<eng::ParticleEffect::Particle> particles;
        std::uint64_t draws = 0;
    };
    // A flame run for the warm-up, the held frames (held or not) and the frames after.
    static Run run(bool hold, int heldFrames) {
        eng::Engine engine(seeded());
        eng::ParticleEffect& fx = flame(engine, "Flame");
        engine.runFrames(WARM_UP_FRAMES);
        if (hold) engine.world().holdPlayback(true);
        const std::vector<eng::ParticleEffect::Particle> shown = fx.particles;
        for (int i = 0; i < heldFrames; ++i) {
            engine.runFrames(1);
            if (hold && !sameParticles(fx.particles, shown)) {
                ADD_FAILURE() << "a held flame moved in held frame " << i + 1;
                break;
            }
        }
        if (hold) engine.world().holdPlayback(false);
        engine.runFrames(AFTER_RELEASE_FRAMES);
        return {fx.particles, eng::Random::draws()};
    }
};

TEST_P(HeldFlameTest, IsDrawnAsItStoodAndLetGoIsWhereItWouldHaveBeen) {
    const Run held = run(true, GetParam().heldFrames);
    const Run free = run(false, GetParam().heldFrames);
    ASSERT_FALSE(free.particles.empty());
    EXPECT_TRUE(sameParticles(held.particles, free.particles));
    EXPECT_EQ(held.draws, free.draws);
}

INSTANTIATE_TEST_SUITE_P(Playback, HeldFlameTest,
                         ::testing::Values(HeldFlameCase{"ForAFrame", 1},
                                           HeldFlameCase{"ForLessThanAParticlesLife", 10},
                                           HeldFlameCase{"ForManyLives", 200}),
                         case_names::ByCaseName{});

TEST(PlaybackHoldTest, WhatIsAddedWhileHeldPlaysAndSoundsAreNotHeld) {
    eng::Engine engine(seeded());
    flame(engine, "Before");
    auto& sound = engine.world().create("Click").addComponent<eng::AudioSource>();
    auto clip = std::make_shared<eng::AudioClip>();
    clip->sampleRate = 100;
    clip->frames = 100;
    sound.clip = clip;
    engine.runFrames(1);
    engine.world().holdPlayback(true);
    eng::ParticleEffect& later = flame(engine, "Later");
    sound.play();
    engine.runFrames(WARM_UP_FRAMES);
    EXPECT_FALSE(later.particles.empty()) << "an effect added while held emits";
    EXPECT_GT(sound.time(), 0) << "a sound plays on";
}

}  // namespace
