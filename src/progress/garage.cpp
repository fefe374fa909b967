#include "progress/garage.h"

#include <string>

#include "platform/log.h"
#include "platform/saved_store.h"
#include "progress/bike_catalog.h"
#include "progress/progress_keys.h"

namespace tr {
namespace {

std::string statusKey(int bike) {
    return keys::VEHICLE_STATUS + std::to_string(bike);
}

}  // namespace

int Garage::coins() {
    const int saved = eng::SavedStore::getInt(keys::TOTAL_COINS);
    if (saved >= 0) return saved;
    eng::log("Saved TotalCoins is " + std::to_string(saved) + "; the balance counts as 0");
    return 0;
}

bool Garage::owned(int bike) {
    // Tested first, so a number that is no bike is not used to build a status key.
    if (!isBikeNumber(bike)) return false;
    // The first bikes are owned without any saved status.
    if (bike <= OPEN_BIKES) return true;
    const int status = eng::SavedStore::getInt(statusKey(bike));
    if (status == VEHICLE_OWNED) return true;
    if (status != 0)
        eng::log("Saved " + statusKey(bike) + " is " + std::to_string(status) +
                 ", neither 0 nor 1; bike " + std::to_string(bike) + " stays locked");
    return false;
}

int Garage::shortfall(int bike) {
    const BikeModel* model = bikeModel(bike);
    // 0 also comes back for an unknown or owned bike, so it does not by itself mean that a
    // purchase would succeed. With a price of 500 and 320 coins the answer is 180.
    if (!model || owned(bike)) return 0;
    const int missing = model->price - coins();
    return missing > 0 ? missing : 0;
}

Garage::Purchase Garage::buy(int bike) {
    const BikeModel* model = bikeModel(bike);
    if (!model) {
        eng::log("Garage: no bike " + std::to_string(bike) + " to buy");
        return Purchase::NotABike;
    }
    // Every refusal comes before the first write, so a failed purchase leaves both coins and
    // status as they were. A balance equal to the price is enough.
    if (owned(bike)) return Purchase::AlreadyOwned;
    const int balance = coins();
    if (balance < model->price) return Purchase::TooFewCoins;
    eng::SavedStore::setInt(keys::TOTAL_COINS, balance - model->price);
    eng::SavedStore::setInt(statusKey(bike), VEHICLE_OWNED);
    eng::log("Bought bike " + std::to_string(bike) + " for " + std::to_string(model->price) +
             " coins");
    return Purchase::Bought;
}

// Unlocks without touching the coins. False means that nothing was written.
bool Garage::give(int bike) {
    if (!bikeModel(bike)) {
        eng::log("Garage: no bike " + std::to_string(bike) + " to give");
        return false;
    }
    if (owned(bike)) {
        eng::log("Garage: bike " + std::to_string(bike) + " is owned already; nothing to give");
        return false;
    }
    eng::SavedStore::setInt(statusKey(bike), VEHICLE_OWNED);
    eng::log("Bike " + std::to_string(bike) + " given for a watched video");
    return true;
}

int Garage::selectedBike() {
    const int saved = eng::SavedStore::getInt(keys::SELECTED_CAR);
    // Nothing saved yet reads 0: the first bike, without a word.
    if (saved == 0) return DEFAULT_SELECTED_CAR;
    if (!isBikeNumber(saved)) {
        eng::log("Saved SelectedCar " + std::to_string(saved) + " is not one of the " +
                 std::to_string(BIKE_COUNT) + " bikes; using bike " +
                 std::to_string(DEFAULT_SELECTED_CAR));
        return DEFAULT_SELECTED_CAR;
    }
    // Ownership is tested again on reading, because the saved number need not have come through
    // select.
    if (!owned(saved)) {
        eng::log("Saved SelectedCar " + std::to_string(saved) +
                 " is a bike not bought; using bike " + std::to_string(DEFAULT_SELECTED_CAR));
        return DEFAULT_SELECTED_CAR;
    }
    return saved;
}

bool Garage::select(int bike) {
    // owned also rejects numbers that are no bike, so no separate range check is needed.
    if (!owned(bike)) return false;
    eng::SavedStore::setInt(keys::SELECTED_CAR, bike);
    return true;
}

int Garage::livery() {
    const int saved = eng::SavedStore::getInt(keys::PLAYER_TEXTURE);
    if (saved >= DEFAULT_PLAYER_TEXTURE && saved <= LIVERY_COUNT) return saved;
    // 0 is what an unsaved choice reads as, so it gets the default without a log line.
    if (saved != 0)
        eng::log("Saved PlayerTexture " + std::to_string(saved) + " is not one of the " +
                 std::to_string(LIVERY_COUNT) + " liveries; using " +
                 std::to_string(DEFAULT_PLAYER_TEXTURE));
    return DEFAULT_PLAYER_TEXTURE;
}

int Garage::nextLivery() {
    // Liveries count from 1, and the remainder wraps the last to the first: with 5 of them, 5 % 5
    // + 1 is 1 and 2 % 5 + 1 is 3. Going through livery() keeps an unusable saved number out of
    // the sum.
    const int next = livery() % LIVERY_COUNT + 1;
    eng::SavedStore::setInt(keys::PLAYER_TEXTURE, next);
    return next;
}

}  // namespace tr
