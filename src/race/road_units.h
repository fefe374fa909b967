#pragma once
// Units shared by the race and the road actors: speeds are road units per 1/60 s, road
// blocks overlap a little so no seam shows, and saved speed ratings turn into top speeds by
// one divisor for the player and the rivals alike.

namespace tr {

// Speeds are given per frame of this rate and scaled by frame time × FRAMES_PER_SECOND.
constexpr float FRAMES_PER_SECOND = 60;
constexpr int TARGET_FRAME_RATE = 60;
// Consecutive road blocks overlap by this much.
constexpr float ROAD_OVERLAP = 0.3f;
// A speed rating (the level's or a bike's) divided by this is a top speed in units per 1/60 s.
constexpr float SPEED_RATING_DIVISOR = 17.5f;
// x of every progress bar and rank dot on the rank line.
constexpr float RANK_LINE_X = 5;
// The rails along both road edges: their middles stand at ±ROAD_RAIL_X. They are what stops
// a bike leaving the road, so nothing of the roadside may stand inside them.
constexpr float ROAD_RAIL_X = 23;
constexpr float ROAD_RAIL_THICKNESS = 0.6f;
constexpr float ROAD_RAIL_HEIGHT = 1.2f;
// Bend warning boards stand just outside the rails (a board is 3.3 wide), so neither a bike
// nor the chase camera behind it can pass through one.
constexpr float SIGN_BOARD_X = 25.5f;

}  // namespace tr
