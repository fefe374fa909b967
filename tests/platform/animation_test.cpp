// The clip animation's sampling: clips that gather into one pose are placed once after the
// last of a row, a plain clip still sees the parts placed by the clips before it, and a
// looping clip wraps its time as the library remainder does.
#include "platform/animation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../case_names.h"
#include "platform/engine.h"

namespace {

struct SamplingCase {
    const char* name;
    std::string kinds;  // one letter a clip, layer by layer: 'g' gathers, 'p' samples plainly
    std::vector<std::string> calls;
};
using case_names::caseName;
using case_names::PrintTo;

class AnimationSamplingTest : public ::testing::TestWithParam<SamplingCase> {
  protected:
    eng::Engine engine;
    std::vector<std::string> calls;

    eng::AnimationClipPtr clip(const std::string& name, char kind) {
        auto c = std::make_shared<eng::AnimationClip>();
        c->name = name;
        c->sample = [this, name](eng::GameObject&, float, float) { calls.push_back(name); };
        if (kind == 'g') {
            c->accumulate = [this, name](eng::GameObject&, float, float) {
                calls.push_back(name + "+");
            };
            c->pose = [this](eng::GameObject&) { calls.push_back("place"); };
        }
        return c;
    }
};

TEST_P(AnimationSamplingTest, PlacesGatheredClipsOnceARowAndBeforeAPlainClip) {
    const SamplingCase& c = GetParam();
    auto& anim = engine.world().create("Rider").addComponent<eng::Animation>();
    anim.playAutomatically = false;
    for (size_t i = 0; i < c.kinds.size(); ++i) {
        const std::string name(1, static_cast<char>('a' + i));
        anim.addClip(clip(name, c.kinds[i]));
        anim.state(name)->layer = static_cast<int>(i);
        anim.play(name);
    }
    engine.step();
    EXPECT_EQ(calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Animation, AnimationSamplingTest,
    ::testing::Values(
        SamplingCase{"AllGathered", "ggg", {"a+", "b+", "c+", "place"}},
        SamplingCase{"AllPlain", "pp", {"a", "b"}},
        SamplingCase{"PlainBetweenGathered", "ggpg", {"a+", "b+", "place", "c", "d+", "place"}},
        SamplingCase{"PlainFirst", "pg", {"a", "b+", "place"}}),
    case_names::ByCaseName{});

// A looping clip's time wraps into [0, length) as fmod(fmod(t, len) + len, len) does, to the bit.
struct LoopCase {
    const char* name;
    float length;
    float time;
};

class AnimationLoopTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(AnimationLoopTest, WrapsATimeAsTheLibraryRemainderDoes) {
    const LoopCase& c = GetParam();
    eng::Engine engine;
    auto& anim = engine.world().create("Spinner").addComponent<eng::Animation>();
    auto clip = std::make_shared<eng::AnimationClip>();
    clip->name = "spin";
    clip->length = c.length;
    clip->sample = [](eng::GameObject&, float, float) {};
    anim.addClip(clip);
    anim.play("spin");
    eng::AnimationState& state = *anim.state("spin");
    state.time = c.time;
    anim.sampleFrame(0);
    const float stepped = c.time + 0.0f;
    const float expected = std::fmod(std::fmod(stepped, c.length) + c.length, c.length);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(state.time), std::bit_cast<std::uint32_t>(expected))
        << state.time << " against " << expected;
}

INSTANTIATE_TEST_SUITE_P(
    Animation, AnimationLoopTest,
    ::testing::Values(LoopCase{"Inside", 1, 0.25f}, LoopCase{"AtTheStart", 1, 0},
                      LoopCase{"AtMinusZero", 1, -0.0f},
                      LoopCase{"JustBelowTheLength", 1, std::nextafter(1.0f, 0.0f)},
                      LoopCase{"AtTheLength", 1, 1}, LoopCase{"PastTheLength", 1, 1.75f},
                      LoopCase{"ManyLoopsOn", 0.7f, 1234.567f}, LoopCase{"Negative", 2, -0.5f},
                      LoopCase{"NegativeManyLoops", 0.3f, -98.76f},
                      LoopCase{"TinyTimeOnALongClip", 1000, 1e-30f},
                      LoopCase{"TimeThatDoesNotTurnExactly", 0.1f, 0.3f},
                      LoopCase{"NotANumber", 1, std::nanf("")}),
    case_names::ByCaseName{});

}  // namespace
