#pragma once
// The "LevelReview" scene: the preview of a lap race's level and field.
namespace tr {
void registerLevelReviewScene();
}  // namespace tr
