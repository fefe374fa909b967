// Audio clips as 16-bit samples: the rounding and clamping of the float signal, and clips
// whose length is known before (or without) their samples.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../case_names.h"
#include "platform/resources.h"

namespace {

using eng::AudioClip;

// One row of the conversion table. gtest finds PrintTo by argument type, so a failure report shows
// the row's name instead of its raw bytes.
struct PcmCase {
    const char* name;
    float value;
    std::int16_t expected;
    friend void PrintTo(const PcmCase& c, std::ostream* os) { *os << c.name; }
};

std::string caseName(const PcmCase& c) {
    return c.name;
}

class AudioClipPcm : public ::testing::TestWithParam<PcmCase> {};

TEST_P(AudioClipPcm, AFloatSampleBecomesTheNearest16BitValue) {
    EXPECT_EQ(AudioClip::toPcm(GetParam().value), GetParam().expected);
}

// Both ends of the scale use 32767, so -1.0 gives -32767 and the clamp stops there too, not at
// -32768. Half scale is 0.5 * 32767 = 16383.5, which rounds to 16384.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioClipPcm,
    ::testing::Values(PcmCase{"silence", 0.0f, 0}, PcmCase{"full_scale", 1.0f, 32767},
                      PcmCase{"negative_full_scale", -1.0f, -32767},
                      PcmCase{"above_full_scale_is_clamped", 1.7f, 32767},
                      PcmCase{"below_negative_full_scale_is_clamped", -3.0f, -32767},
                      PcmCase{"half_rounds_to_nearest", 0.5f, 16384},
                      PcmCase{"below_half_a_step_is_silence", 0.4f / 32767.0f, 0},
                      PcmCase{"above_half_a_step_is_one_step", 0.6f / 32767.0f, 1}),
    case_names::ByCaseName());

TEST(AudioClip, FloatSamplesComeBackWithinHalfAStep) {
    std::vector<float> wave;
    // The wave climbs from -1.0 to 0.99 in steps of 0.01 and repeats every 200 samples, five times
    // in all. At rate 1000 its 1000 samples last one second.
    for (int i = 0; i < 1000; ++i) wave.push_back(static_cast<float>(i % 200) / 100.0f - 1.0f);
    const auto clip = AudioClip::fromFloats("saw", 1000, wave);
    ASSERT_EQ(clip->frames, wave.size());
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    for (size_t i = 0; i < wave.size(); ++i)
        ASSERT_NEAR(clip->at(i), wave[i], 0.5f / AudioClip::PCM_SCALE) << "sample " << i;
}

TEST(AudioClip, ASilentClipHasItsLengthAndNoSamples) {
    // 44100 frames at rate 22050 make 2 seconds. A silent clip is ready yet not audible, so
    // readiness alone does not mean there are samples to read.
    const auto clip = AudioClip::silent("quiet", 22050, 44100);
    EXPECT_TRUE(clip->ready());
    EXPECT_FALSE(clip->audible());
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    EXPECT_TRUE(clip->samples.empty());
}

TEST(AudioClip, APendingClipIsReadyOnlyOnceItsSamplesArePublished) {
    // Length comes from the announced numbers alone: 3 frames / rate 100 = 0.03 seconds. The
    // publish call below then brings exactly those 3 samples.
    const auto clip = AudioClip::pending("later", 100, 3);
    EXPECT_FALSE(clip->ready());
    EXPECT_FALSE(clip->audible());
    EXPECT_FLOAT_EQ(clip->length(), 0.03f) << "the length is known before the samples";
    clip->publish({1, 2, 3});
    EXPECT_TRUE(clip->audible());
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{1, 2, 3}));
}

}  // namespace
