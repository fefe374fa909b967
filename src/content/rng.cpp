/*
 * Makes repeatable smooth noise from coordinates and a seed alone, with no stored state. Each
 * whole-number grid point is hashed to a value from 0 to 1, valueNoise blends the four points
 * around a position, and fractalNoise adds up octaves of that at doubling frequency and halving
 * strength.
 */
#include "content/rng.h"

#include <cmath>

namespace content {
namespace {

float lattice(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float smooth(float t) {
    return t * t * (3 - 2 * t);
}

int wrap(int v, int period) {
    // A period of zero or less turns wrapping off.
    if (period <= 0) return v;
    // The remainder keeps the sign of v, so with period 4, -1 gives -1 and is lifted to 3.
    const int r = v % period;
    return r < 0 ? r + period : r;
}

}  // namespace

float valueNoise(float x, float y, int period, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float a = lattice(wrap(x0, period), wrap(y0, period), seed);
    const float b = lattice(wrap(x0 + 1, period), wrap(y0, period), seed);
    const float c = lattice(wrap(x0, period), wrap(y0 + 1, period), seed);
    const float d = lattice(wrap(x0 + 1, period), wrap(y0 + 1, period), seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fractalNoise(float x, float y, int period, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, period, seed + static_cast<std::uint32_t>(i) * 101u) * amp;
        norm += amp;
        amp *= 0.5f;
        x *= 2;
        y *= 2;
        // The period grows with the coordinates, so every octave still repeats over the same
        // original span.
        period *= 2;
    }
    return norm > 0 ? sum / norm : 0;
}

}  // namespace content
