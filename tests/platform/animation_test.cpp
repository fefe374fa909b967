// The clip animation's sampling: clips that gather into one pose are placed once after the
// last of a row, and a plain clip still sees the parts placed by the clips before it.
#include "platform/animation.h"

#include <gtest/gtest.h>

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

}  // namespace
