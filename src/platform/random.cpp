#include "platform/random.h"

namespace eng {
namespace {
std::uint64_t g_seed = Random::DEFAULT_SEED;
}

std::mt19937_64& Random::generator() {
    static std::mt19937_64 gen(DEFAULT_SEED);
    return gen;
}

void Random::seed(std::uint64_t s) {
    g_seed = s;
    generator().seed(s);
}

std::uint64_t Random::currentSeed() {
    return g_seed;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Own mapping instead of std::uniform_int_distribution so draws match on every standard
    // library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(minInclusive));
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(generator()() % span));
}

float Random::value() {
    // 24 random bits over [0, 2^24 - 1] gives both ends inclusive.
    const std::uint64_t bits = generator()() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace eng
