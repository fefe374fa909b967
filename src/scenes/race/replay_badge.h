#pragma once
// Builder of what a race played again shows over itself: a "REPLAY" badge and a Back button
// at the top right, with the race's own buttons and controls kept off the screen (they still
// take the recorded presses, so the race plays as it was ridden).
namespace tr::race_scene {

// Built last, after every other part of the race scene.
void buildReplayBadge();

}  // namespace tr::race_scene
