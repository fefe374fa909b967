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
    // Draws since the last seed: with the seed, the generator's whole state (every draw
    // takes exactly one number from it), so a run can be resumed where another stood.
    static std::uint64_t draws();
    static void restore(std::uint64_t seed, std::uint64_t draws);

  private:
    static std::uint64_t next();
    static std::mt19937_64& generator();
};

}  // namespace eng
