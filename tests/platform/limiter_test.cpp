// The soft limiter: what it leaves alone, how far it lets a loud signal go, and how it lets go.
#include "platform/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "../case_names.h"

namespace {

using eng::audio::Limiter;

constexpr int RATE = 44100;
constexpr float TONE_HZ = 220;
// Six release time constants: the follower is home to within a quarter of a percent.
constexpr float RECOVERY_SECONDS = 6 * Limiter::RELEASE_SECONDS;
constexpr float RECOVERED_SHARE = 0.0025f;

enum class Wave { Sine, Square };

// A loud stretch, then a quiet one long enough to recover in.
struct LimitCase {
    const char* name;
    Wave wave;
    float loudLevel;
    float loudSeconds;
    float quietLevel;
};

std::string caseName(const LimitCase& c) {
    return case_names::identifier(c.name);
}
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << caseName(c);
}

float wave(Wave w, float level, int i) {
    const float s =
        std::sin(2 * std::numbers::pi_v<float> * TONE_HZ * static_cast<float>(i) / RATE);
    if (w == Wave::Square) return s >= 0 ? level : -level;
    return level * s;
}

std::vector<float> signalOf(const LimitCase& c) {
    const int loud = static_cast<int>(c.loudSeconds * RATE);
    const int quiet = static_cast<int>(RECOVERY_SECONDS * RATE) + RATE / 2;
    std::vector<float> x;
    for (int i = 0; i < loud; ++i) x.push_back(wave(c.wave, c.loudLevel, i));
    for (int i = 0; i < quiet; ++i) x.push_back(wave(c.wave, c.quietLevel, loud + i));
    return x;
}

class LimiterCases : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimiterCases, StaysBelowTheCeilingLeavesQuietSoundAloneAndRecovers) {
    const LimitCase& c = GetParam();
    const std::vector<float> in = signalOf(c);
    Limiter limiter(RATE);
    std::vector<float> out(in.size());
    const int loud = static_cast<int>(c.loudSeconds * RATE);
    const int recovered = loud + static_cast<int>(RECOVERY_SECONDS * RATE);
    float loudPeak = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        out[i] = limiter.process(in[i]);
        ASSERT_LT(std::fabs(out[i]), Limiter::CEILING) << "sample " << i;
        if (static_cast<int>(i) < loud) loudPeak = std::max(loudPeak, std::fabs(out[i]));
    }
    if (c.loudLevel <= Limiter::THRESHOLD) {
        EXPECT_EQ(out, in) << "a signal under the threshold passes bit for bit";
        return;
    }
    // Limited, not squashed: the loud part still reaches the threshold's neighbourhood.
    EXPECT_GT(loudPeak, 0.9f * Limiter::THRESHOLD);
    for (size_t i = static_cast<size_t>(recovered); i < in.size(); ++i)
        ASSERT_NEAR(out[i], in[i], RECOVERED_SHARE * std::fabs(in[i]) + 1e-6f)
            << "the gain has come back by sample " << i;
    EXPECT_GT(limiter.gain(), 1 - RECOVERED_SHARE);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LimiterCases,
    ::testing::Values(LimitCase{"quiet sine", Wave::Sine, 0.5f, 1.0f, 0.3f},
                      LimitCase{"sine just under the threshold", Wave::Sine, 0.7f, 1.0f, 0.5f},
                      LimitCase{"loud sine", Wave::Sine, 1.4f, 1.0f, 0.5f},
                      LimitCase{"full scale square", Wave::Square, 1.0f, 0.5f, 0.4f},
                      LimitCase{"square far over full scale", Wave::Square, 8.0f, 0.2f, 0.4f},
                      LimitCase{"short burst", Wave::Square, 3.0f, 0.005f, 0.5f}),
    case_names::ByCaseName());

// Gain reduction is smooth: the follower never steps by more than its attack share of the
// way down, so there is no click where limiting starts.
TEST(Limiter, GainFallsAndRisesInSmallSteps) {
    Limiter limiter(RATE);
    const float maxStep = 1 - std::exp(-1.0f / (Limiter::ATTACK_SECONDS * RATE));
    float last = limiter.gain();
    for (int i = 0; i < RATE; ++i) {
        const float level = i < RATE / 2 ? 4.0f : 0.1f;
        limiter.process(wave(Wave::Square, level, i));
        EXPECT_LE(std::fabs(limiter.gain() - last), maxStep + 1e-6f) << "sample " << i;
        last = limiter.gain();
    }
}

TEST(Limiter, ANonFiniteSampleIsSilencedAndDoesNotStickTheGain) {
    Limiter limiter(RATE);
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()})
        EXPECT_EQ(limiter.process(bad), 0.0f);
    EXPECT_EQ(limiter.gain(), 1.0f);
    EXPECT_EQ(limiter.process(0.25f), 0.25f);
}

}  // namespace
