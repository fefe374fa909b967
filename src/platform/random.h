#pragma once
// The one seeded random generator of a run: every draw of the game comes from here,
// so a seed and a frame time reproduce a run exactly.
#include <cstdint>
#include <random>

namespace eng {

class Random {
  public:
    static constexpr std::uint64_t DEFAULT_SEED = 20261223;

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is
    // empty.
    static int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float value();
    static void seed(std::uint64_t s);
    static std::uint64_t currentSeed();

  private:
    static std::mt19937_64& generator();
};

}  // namespace eng
