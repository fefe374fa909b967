#pragma once
// A tiny deterministic generator for the content: the same seed gives the same trees, stars
// and noise on every machine (unlike the standard distributions, whose output may differ).
#include <cstdint>

namespace content {

class Rng {
  public:
    explicit Rng(std::uint64_t seed)
        : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint64_t next() {
        // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    int below(int n) {
        return n > 0 ? static_cast<int>(next() % static_cast<std::uint64_t>(n)) : 0;
    }

  private:
    std::uint64_t state_;
};

// Smooth value noise on a lattice that wraps every `period` cells (seamless tiling).
float valueNoise(float x, float y, int period, std::uint32_t seed);
// Sum of octaves of `valueNoise`, 0 … 1.
float fractalNoise(float x, float y, int period, int octaves, std::uint32_t seed);

}  // namespace content
