#include "progress/bike_catalog.h"

#include <array>

#include "platform/log.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"

namespace tr {
namespace {

// The first bike keeps the store's own defaults (top speed 2.0, handling 1.75, brakes 1.5);
// each later one is faster or handier for its price, so coins buy a real step up.
constexpr std::array<BikeModel, BIKE_COUNT> MODELS = {{
    {"Comet", "An honest all-rounder", 0, eng::Color(0.9f, 0.3f, 0.1f), DEFAULT_SPEED_PERCENT,
     DEFAULT_HANDLING_PERCENT, DEFAULT_BRAKE_PERCENT, 0},
    {"Badger", "Slower, but turns and stops sharply", 1, eng::Color(0.1f, 0.5f, 0.9f), 32, 44, 26,
     0},
    {"Kestrel", "Light and nimble, for twisty roads", 2, eng::Color(0.95f, 0.8f, 0.1f), 37, 48, 26,
     450},
    {"Bison", "Heavy and fast, with big brakes", 3, eng::Color(0.55f, 0.3f, 0.15f), 38, 30, 32,
     1000},
    {"Viper", "A sharp sports bike", 4, eng::Color(0.2f, 0.8f, 0.3f), 39, 40, 28, 1600},
    {"Mamba", "Strong everywhere", 5, eng::Color(0.6f, 0.2f, 0.8f), 40, 46, 30, 2300},
    {"Hurricane", "Rams cars from behind without a bust", 6, eng::Color(0.9f, 0.9f, 0.95f), 41, 50,
     34, 3000},
    {"Phantom", "The fastest bike; rams cars from behind too", 7, eng::Color(0.15f, 0.15f, 0.2f),
     42, 52, 38, 4000},
}};

const char* statPrefix(BikeStat stat) {
    switch (stat) {
        case BikeStat::Handling:
            return keys::HANDLING_PERCENT;
        case BikeStat::Brake:
            return keys::BRAKE_PERCENT;
        case BikeStat::Speed:
            break;
    }
    return keys::SPEED_PERCENT;
}

int modelFigure(const BikeModel& m, BikeStat stat) {
    switch (stat) {
        case BikeStat::Handling:
            return m.handling;
        case BikeStat::Brake:
            return m.brake;
        case BikeStat::Speed:
            break;
    }
    return m.speed;
}

}  // namespace

bool isBikeNumber(int number) {
    return number >= 1 && number <= BIKE_COUNT;
}

const BikeModel* bikeModel(int number) {
    if (!isBikeNumber(number)) return nullptr;
    return &MODELS[static_cast<size_t>(number - 1)];
}

std::string bikeStatKey(int number, BikeStat stat) {
    return statPrefix(stat) + std::to_string(number);
}

int bikeRating(int number, BikeStat stat) {
    const BikeModel* model = bikeModel(number);
    const int def = modelFigure(model ? *model : MODELS[0], stat);
    const std::string key = bikeStatKey(number, stat);
    // At or below 0 a bike never moves or never brakes; above the top it leaves the road in a
    // frame.
    const int value = eng::SavedStore::getInt(key, def);
    if (value <= 0) {
        eng::log("Saved " + key + " is " + std::to_string(value) + ", using " +
                 std::to_string(def));
        return def;
    }
    if (value > MAX_STAT_RATING) {
        eng::log("Saved " + key + " is " + std::to_string(value) +
                 ", above the top rating; using " + std::to_string(MAX_STAT_RATING));
        return MAX_STAT_RATING;
    }
    return value;
}

}  // namespace tr
