#pragma once
// Shared colours of the low-poly art, picked for the game's light (a warm sun from behind
// the camera, tops about 1.3 times brighter than the camera-facing sides).
#include "content/mesh_builder.h"

namespace content::palette {

constexpr Paint CHROME = plain(0.78f, 0.8f, 0.84f);
constexpr Paint DARK_METAL = plain(0.22f, 0.23f, 0.26f);
constexpr Paint BLACK = plain(0.09f, 0.09f, 0.11f);
constexpr Paint SEAT = plain(0.13f, 0.12f, 0.13f);
constexpr Paint GLASS = plain(0.16f, 0.22f, 0.33f);
constexpr Paint VISOR = plain(0.1f, 0.14f, 0.24f);
constexpr Paint HEADLIGHT = plain(1.0f, 0.97f, 0.82f);
constexpr Paint TAILLIGHT = plain(0.92f, 0.08f, 0.08f);
constexpr Paint INDICATOR = plain(1.0f, 0.6f, 0.1f);
constexpr Paint TYRE = plain(0.13f, 0.13f, 0.14f);
constexpr Paint HUB = plain(0.72f, 0.74f, 0.78f);
constexpr Paint WHITE = plain(0.95f, 0.95f, 0.95f);

}  // namespace content::palette
