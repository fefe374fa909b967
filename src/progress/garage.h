#pragma once
// The player's bikes in the saved store: which are owned ("VehicleStatus" + n), the coin
// balance that buys the others ("TotalCoins"), the chosen bike ("SelectedCar") and livery
// ("PlayerTexture"). Used by the vehicle screen and the race's vehicle selector; every read
// of a value out of its range logs and falls back to a safe choice.
namespace tr {

class Garage {
  public:
    // Selectable liveries: 1 … LIVERY_COUNT (the police livery after them is never chosen).
    static constexpr int LIVERY_COUNT = 4;
    static constexpr int VEHICLE_OWNED = 1;

    enum class Purchase { Bought, AlreadyOwned, TooFewCoins, NotABike };

    // The coin balance; a negative saved balance counts as none.
    static int coins();
    // Bikes 1 and 2 always; any other bike when its "VehicleStatus" holds 1. Any other value
    // leaves it locked (logged when it is neither 0 nor 1).
    static bool owned(int bike);
    // Coins still missing to buy `bike` (0 when it is affordable or owned).
    static int shortfall(int bike);
    // Buys `bike` with coins: the price is taken from "TotalCoins" and the bike is marked
    // owned. An owned bike costs nothing again; too few coins changes nothing.
    static Purchase buy(int bike);
    // Gives `bike` for nothing (a watched rewarded video): marked owned, no coin taken. False,
    // with a log line, for no such bike or one already owned.
    static bool give(int bike);
    // The saved choice when it names an owned bike, otherwise bike 1 (logged).
    static int selectedBike();
    // Writes "SelectedCar" when `bike` is owned; false (nothing written) otherwise.
    static bool select(int bike);
    // The saved livery when it is 1 … LIVERY_COUNT, otherwise 1 (logged).
    static int livery();
    // Steps to the next livery, wrapping to 1, writes it and returns it.
    static int nextLivery();
};

}  // namespace tr
