/*
 * Draws random numbers from one 64-bit Mersenne Twister shared by the whole process. Both range()
 * forms and value() take theirs through next(), which counts them, so the seed and the count are
 * enough for restore() to rebuild the state.
 */
#include "platform/random.h"

namespace eng {
namespace {
std::uint64_t g_seed = Random::DEFAULT_SEED;
std::uint64_t g_draws = 0;
}  // namespace

std::mt19937_64& Random::generator() {
    static std::mt19937_64 gen(DEFAULT_SEED);
    return gen;
}

void Random::seed(std::uint64_t s) {
    g_seed = s;
    g_draws = 0;
    generator().seed(s);
}

std::uint64_t Random::draws() {
    return g_draws;
}

void Random::restore(std::uint64_t s, std::uint64_t drawCount) {
    seed(s);
    // discard() bypasses next(), and seed() has just zeroed the count, so the count is set by hand
    // afterwards.
    generator().discard(drawCount);
    g_draws = drawCount;
}

std::uint64_t Random::next() {
    ++g_draws;
    return generator()();
}

std::uint64_t Random::currentSeed() {
    return g_seed;
}

int Random::range(int minInclusive, int maxExclusive) {
    // An empty range takes no draw, so the count stays put.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Own mapping instead of std::uniform_int_distribution so draws match on every standard
    // library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(minInclusive));
    // With range(-2, 3) the span is 5, and a remainder of 4 gives 2.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(next() % span));
}

float Random::value() {
    // 24 random bits over [0, 2^24 - 1] gives both ends inclusive.
    const std::uint64_t bits = next() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace eng
