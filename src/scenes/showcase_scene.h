#pragma once
// The scene "Showcase": a curved road scrolling under the player's bike with a rival, traffic,
// pick-ups, the sky, a small interface and the engine sound. The renderer's visual test.
namespace tr {

void registerShowcaseScene();

}  // namespace tr
