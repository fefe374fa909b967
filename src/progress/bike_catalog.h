#pragma once
// The eight bikes a player can own: each one's name, body style, trim colour, the stat ratings
// its race bike starts with and its price in coins. Read by the vehicle screen, the garage and
// the race scene's bike builder.
#include <string>

#include "platform/math.h"

namespace tr {

inline constexpr int BIKE_COUNT = 8;
// Bikes 1 … OPEN_BIKES are the player's from the first run; the others are bought.
inline constexpr int OPEN_BIKES = 2;
// Ratings are percentages: 100 gives a handling factor of 5 (10 in the smash game), about a
// unit a frame at full speed on a road 38 units wide.
inline constexpr int MAX_STAT_RATING = 100;

enum class BikeStat { Speed, Handling, Brake };

struct BikeModel {
    const char* name;
    // One line about how it rides, for the vehicle screen.
    const char* line;
    // Body mesh of content::playerBike, 0 … BIKE_COUNT − 1.
    int style;
    eng::Color trim;
    int speed;
    int handling;
    int brake;
    int price;
};

// The model of bike `number` (1 … BIKE_COUNT); nullptr for any other number.
const BikeModel* bikeModel(int number);
bool isBikeNumber(int number);
// The saved rating of one stat of bike `number` ("SpeedPercent" + number and the others),
// read with the model's own figure as the default (the first bike's figures for a number
// outside the catalogue). A saved value at or below 0, or above MAX_STAT_RATING, is logged and
// replaced by the default or the top rating; the saved value itself is kept.
int bikeRating(int number, BikeStat stat);
// The saved-store key of a stat of bike `number`.
std::string bikeStatKey(int number, BikeStat stat);

}  // namespace tr
