// The vehicle screen and the garage behind it: buying bikes with coins, the balance shown,
// the choice and livery handed to the race, and saved values out of their range.
#include "menus/vehicle_selection.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "../case_names.h"
#include "adverts/adverts_mode.h"
#include "adverts/house_advert_service.h"
#include "bridges/jc_bridge.h"
#include "menu_scene_fixture.h"
#include "menus/button_responder_vehicle.h"
#include "menus/vehicle_reward_vido_handler.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progress/garage.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "scenes/registry.h"
#include "scenes/run_objects.h"
#include "ui/menu_focus.h"
#include "vehicles/player.h"

namespace tr {
namespace {

// Tests the garage's rules on the saved store first, then the vehicle scene that works on top of
// them. The purchase and saved choice tests call Garage without a scene and compare its answers
// with the stored numbers. The screen tests fill the store, open the scene, click or press keys,
// and then check both the labels and the store. Coins, the chosen bike, the livery and one status
// number per bike, kept under a prefix plus the bike's number, are the shared state. The video
// tests also build the run's advertising objects, which has to happen before the scene opens.
std::string statusKey(int bike) {
    return keys::VEHICLE_STATUS + std::to_string(bike);
}

// Finds the text anywhere within a captured line, so callers can look for the start of a message
// and ignore the rest.
bool logged(const eng::ScopedLogCapture& log, const std::string& text) {
    for (const auto& line : log.lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// ---- the purchase ----

struct PurchaseCase {
    const char* name;
    int coins;
    int bike;
    // The saved status, where 1 means bought. With 0 the test writes no status at all.
    int statusBefore;
    Garage::Purchase want;
    // Differs from coins only in the cases that expect Bought. For example, 1000 coins less the
    // 450 for bike 3 leave 550.
    int coinsAfter;
    bool ownedAfter;
};

std::string caseName(const PurchaseCase& c) {
    return c.name;
}
// GoogleTest finds this overload through the type's namespace and prints the case's name in a
// failure message instead of its raw bytes.
void PrintTo(const PurchaseCase& c, std::ostream* os) {
    *os << c.name;
}

class Purchase : public ::testing::TestWithParam<PurchaseCase> {
  protected:
    // The store is static and outlives a test, so a bike bought in one case would be owned in the
    // next without this.
    void SetUp() override { eng::SavedStore::deleteAll(); }
    eng::ScopedLogCapture log;
};

TEST_P(Purchase, TakesThePriceOnlyWhenTheCoinsAreThereAndTheBikeIsNotOwned) {
    const PurchaseCase c = GetParam();
    eng::SavedStore::setInt(keys::TOTAL_COINS, c.coins);
    // A zero is left unwritten, so those cases run against a store that has no entry for the bike.
    if (c.statusBefore != 0) eng::SavedStore::setInt(statusKey(c.bike), c.statusBefore);
    EXPECT_EQ(Garage::buy(c.bike), c.want);
    EXPECT_EQ(eng::SavedStore::getInt(keys::TOTAL_COINS), c.coinsAfter);
    // Asks Garage rather than the status key, because bike 2 counts as owned while its status is
    // still 0.
    EXPECT_EQ(Garage::owned(c.bike), c.ownedAfter);
}

// Bike 3 costs 450, bike 4 1000, bike 8 4000.
INSTANTIATE_TEST_SUITE_P(
    Cases, Purchase,
    ::testing::Values(
        PurchaseCase{"EnoughCoins", 1000, 3, 0, Garage::Purchase::Bought, 550, true},
        PurchaseCase{"ExactlyThePrice", 450, 3, 0, Garage::Purchase::Bought, 0, true},
        PurchaseCase{"OneCoinShort", 449, 3, 0, Garage::Purchase::TooFewCoins, 449, false},
        PurchaseCase{"DearestBikeTooFew", 3999, 8, 0, Garage::Purchase::TooFewCoins, 3999, false},
        PurchaseCase{"DearestBikeBought", 4200, 8, 0, Garage::Purchase::Bought, 200, true},
        PurchaseCase{"AlreadyBoughtCostsNothing", 500, 5, 1, Garage::Purchase::AlreadyOwned, 500,
                     true},
        PurchaseCase{"OpenFromTheStartCostsNothing", 40, 2, 0, Garage::Purchase::AlreadyOwned, 40,
                     true},
        PurchaseCase{"NotABike", 9999, 9, 0, Garage::Purchase::NotABike, 9999, false},
        // A negative balance buys nothing, and the saved value is left as it was.
        PurchaseCase{"NegativeBalance", -50, 3, 0, Garage::Purchase::TooFewCoins, -50, false},
        // A status that is neither 0 nor 1 is not taken as bought.
        PurchaseCase{"StrangeStatusIsLocked", 1000, 4, 7, Garage::Purchase::Bought, 0, true}),
    case_names::ByCaseName());

// ---- saved values out of range ----

struct ClampCase {
    const char* name;
    // Also decides which reader is tested: the livery key goes to Garage::livery, the car key to
    // Garage::selectedBike.
    const char* key;
    int saved;
    int boughtBike;  // a bike marked bought first, 0 for none
    int want;
    // False demands that no such line is logged, so a valid or unset choice must be read silently.
    bool logs;
};

std::string caseName(const ClampCase& c) {
    return c.name;
}
void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedChoice : public ::testing::TestWithParam<ClampCase> {
  protected:
    void SetUp() override { eng::SavedStore::deleteAll(); }
    eng::ScopedLogCapture log;
};

TEST_P(SavedChoice, OutOfRangeFallsBackToTheFirstWithALogLineAndIsKept) {
    const ClampCase c = GetParam();
    // Written even when it is 0, so the rows named NothingSaved store an explicit 0, which has to
    // read as the first choice without a log line.
    eng::SavedStore::setInt(c.key, c.saved);
    // Marks the bike as bought before the choice is read, since a saved bike counts only if it is
    // owned.
    if (c.boughtBike != 0) eng::SavedStore::setInt(statusKey(c.boughtBike), 1);
    // Wrapping the key in a string makes this compare characters, not pointers.
    const bool liveries = std::string(c.key) == keys::PLAYER_TEXTURE;
    EXPECT_EQ(liveries ? Garage::livery() : Garage::selectedBike(), c.want);
    EXPECT_EQ(logged(log, std::string("Saved ") + c.key), c.logs);
    EXPECT_EQ(eng::SavedStore::getInt(c.key), c.saved) << "reading never rewrites it";
}

// The two rows with bike 7 differ in ownership alone: bought, it is returned as 7; not bought, it
// falls back to 1 and is logged, although 7 is a valid bike number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedChoice,
    ::testing::Values(ClampCase{"CarNothingSaved", keys::SELECTED_CAR, 0, 0, 1, false},
                      ClampCase{"CarOpenBike", keys::SELECTED_CAR, 2, 0, 2, false},
                      ClampCase{"CarBoughtBike", keys::SELECTED_CAR, 7, 7, 7, false},
                      ClampCase{"CarNotBought", keys::SELECTED_CAR, 7, 0, 1, true},
                      ClampCase{"CarPastTheEight", keys::SELECTED_CAR, 9, 0, 1, true},
                      ClampCase{"CarNegative", keys::SELECTED_CAR, -3, 0, 1, true},
                      ClampCase{"CarIntMin", keys::SELECTED_CAR, INT_MIN, 0, 1, true},
                      ClampCase{"LiveryNothingSaved", keys::PLAYER_TEXTURE, 0, 0, 1, false},
                      ClampCase{"LiveryLast", keys::PLAYER_TEXTURE, 4, 0, 4, false},
                      // 5 is the police livery, never chosen
                      ClampCase{"LiveryPolice", keys::PLAYER_TEXTURE, 5, 0, 1, true},
                      ClampCase{"LiveryNegative", keys::PLAYER_TEXTURE, -1, 0, 1, true}),
    case_names::ByCaseName());

TEST(Liveries, NextLiveryWrapsAfterTheLastSelectable) {
    eng::SavedStore::deleteAll();
    eng::SavedStore::setInt(keys::PLAYER_TEXTURE, Garage::LIVERY_COUNT);
    // From the last livery, 4, the step goes to 1 and not to the police livery, 5. The result is
    // saved as well, which is why the second call goes on to 2.
    EXPECT_EQ(Garage::nextLivery(), 1);
    EXPECT_EQ(Garage::nextLivery(), 2);
    EXPECT_EQ(eng::SavedStore::getInt(keys::PLAYER_TEXTURE), 2);
}

// ---- the screen ----

// The screen itself, worked with real clicks and keys.
class VehicleScreen : public test::MenuScene {
  protected:
    // Save what the screen should start from before calling this. The frame after the load lets
    // the screen run once before its labels are read.
    void open() {
        load("VehicleSelection");
        frames(1);
    }
    std::string text(const std::string& name) {
        const auto* label = object(name).getComponent<eng::Label>();
        // A missing label gives a text that names the object, so the comparison fails with a
        // useful message instead of reading through a null pointer.
        return label ? label->text : "<no label " + name + ">";
    }
    // Valid once open has loaded the scene, which is what sets the agent.
    VehicleSelection& screen() { return *VehicleSelection::agent; }
};

TEST_F(VehicleScreen, FreshStoreShowsNoCoinsAndTheFirstBikeOwned) {
    open();
    EXPECT_EQ(text("TotalCoins"), "0");
    EXPECT_EQ(screen().shownBike(), 1);
    EXPECT_EQ(text("BikeName"), "Comet");
    EXPECT_EQ(text("BikeStatus"), "Owned");
    EXPECT_EQ(text("RideLabel"), "Ride");
    // The lock is taken to be the last child of a bike's button, so a child added after it would
    // break both checks.
    EXPECT_EQ(object("Bike1").children().back()->activeSelf(), false) << "no lock";
    EXPECT_EQ(object("Bike3").children().back()->activeSelf(), true) << "locked";
}

TEST_F(VehicleScreen, ShowsTheSavedBalance) {
    eng::SavedStore::setInt(keys::TOTAL_COINS, 420);
    open();
    EXPECT_EQ(text("TotalCoins"), "420");
}

TEST_F(VehicleScreen, LockedBikeSaysWhatItCostsAndKeepsTheChoice) {
    eng::SavedStore::setInt(keys::SELECTED_CAR, 2);
    open();
    click("Bike3");
    // The wording comes from the screen's own function, so it can be reworded freely, while the
    // price of 450 is fixed here.
    EXPECT_EQ(text("BikeStatus"), VehicleSelection::lockedText(450));
    EXPECT_EQ(text("RideLabel"), "Buy 450");
    // Showing a bike and choosing it are separate: bike 3 is on show, yet the saved choice stays
    // at 2 because bike 3 is locked.
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_CAR), 2);
}

TEST_F(VehicleScreen, BuyingWithEnoughCoinsOwnsChoosesAndUpdatesTheBalance) {
    eng::SavedStore::setInt(keys::TOTAL_COINS, 500);
    open();
    click("Bike3");
    // The Ride button buys while a locked bike is on show. This press takes 450 from 500 and
    // leaves the screen open, so riding needs another press.
    click("Ride");
    EXPECT_EQ(eng::SavedStore::getInt(keys::TOTAL_COINS), 50);
    EXPECT_EQ(eng::SavedStore::getInt(statusKey(3)), 1);
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_CAR), 3);
    EXPECT_EQ(text("TotalCoins"), "50");
    EXPECT_EQ(text("BikeStatus"), "Bought! It is yours");
    EXPECT_EQ(text("RideLabel"), "Ride");
    EXPECT_EQ(eng::Scenes::current(), "VehicleSelection") << "buying is not riding yet";
}

TEST_F(VehicleScreen, TooFewCoinsSaysHowManyAreMissingAndChargesNothing) {
    eng::SavedStore::setInt(keys::TOTAL_COINS, 400);
    open();
    click("Bike3");
    click("Ride");
    // The number is the shortfall, not the price: 450 less the 400 saved is 50.
    EXPECT_EQ(text("BikeStatus"), VehicleSelection::tooFewText(50));
    EXPECT_EQ(eng::SavedStore::getInt(keys::TOTAL_COINS), 400);
    EXPECT_EQ(eng::SavedStore::getInt(statusKey(3)), 0);
    // No choice was saved above, so 1 means that the first bike stays chosen and the refused one
    // has not replaced it.
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_CAR), 1);
    EXPECT_EQ(eng::Scenes::current(), "VehicleSelection");
}

TEST_F(VehicleScreen, BarsShowTheBikesFigures) {
    eng::SavedStore::setInt(statusKey(8), 1);
    open();
    click("Bike8");
    // The expected figures come from the bike's own data, so retuning the bike does not break the
    // test.
    const BikeModel& m = *bikeModel(8);
    EXPECT_EQ(text("SpeedValue"), std::to_string(m.speed));
    EXPECT_EQ(text("HandlingValue"), std::to_string(m.handling));
    EXPECT_EQ(text("BrakesValue"), std::to_string(m.brake));
    // The first bar is the speed. Its fill is the rating divided by the full rating, and the float
    // comparison tolerates tiny rounding differences.
    EXPECT_FLOAT_EQ(screen().statBars[0]->fillAmount,
                    static_cast<float>(m.speed) / VehicleSelection::BAR_FULL_RATING);
}

TEST_F(VehicleScreen, ChoosingAnOwnedBikeAndRidingWritesTheChoiceAndLoadsTheRace) {
    open();
    click("Bike2");
    // An owned bike is saved as the choice at the click, before Ride is pressed.
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_CAR), 2);
    click("Paint");
    // Paint steps from livery 1 to 2 and saves it straight away.
    EXPECT_EQ(eng::SavedStore::getInt(keys::PLAYER_TEXTURE), 2);
    EXPECT_EQ(text("PaintLabel"), "Paint 2/4");
    click("Ride");
    EXPECT_EQ(eng::Scenes::current(), "GamePlay");
    // Read again after the race has loaded, to check that the change of scene leaves the livery
    // alone.
    EXPECT_EQ(eng::SavedStore::getInt(keys::PLAYER_TEXTURE), 2);
}

TEST_F(VehicleScreen, AutopilotRidesTheChosenBikeIntoTheRace) {
    MenuFocus::autopilot = true;
    // The race that the autopilot enters takes its game type and level from the store, so both are
    // set before the screen opens.
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    eng::SavedStore::setInt(keys::SELECTED_LEVEL, 2);
    eng::SavedStore::setInt(keys::SELECTED_CAR, 2);
    open();
    frames(MenuFocus::AUTOPILOT_FRAMES + 5);
    ASSERT_EQ(eng::Scenes::current(), "GamePlay");
    // Stops the test here, because the next line reads through this pointer.
    ASSERT_NE(GamePlay::player, nullptr);
    EXPECT_EQ(GamePlay::player->number, 2);
}

// Up from Ride reaches the last bike's button, Left the one before: each shows at once.
TEST_F(VehicleScreen, ArrowsThroughTheBikesShowEachOneWithoutChoosingALockedOne) {
    open();
    key("Up");
    EXPECT_EQ(screen().shownBike(), 8);
    key("Left");
    EXPECT_EQ(screen().shownBike(), 7);
    EXPECT_EQ(text("BikeStatus"), VehicleSelection::lockedText(bikeModel(7)->price));
    // Bikes 8 and 7 were both shown by the arrows, but both are locked, so the first bike is still
    // the saved choice.
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_CAR), 1);
}

// ---- the rewarded video ----

// The vehicle screen with the run's advertising controller, as the game builds it.
class VehicleVideo : public VehicleScreen {
  protected:
    // The order matters: the advertising objects must exist before the scene opens, as they do in
    // the game.
    void openWith(AdvertsMode adverts) {
        scenes::buildRunObjects(adverts);
        open();
    }
    // The house video counts down and shows what it earned, then closes.
    void watchToTheEnd() {
        // Covers the countdown and the time the reward stays on show, with half a second to spare
        // for the closing.
        seconds(HouseAdvertService::REWARD_SECONDS + HouseAdvertService::REWARD_EARNED_SECONDS +
                0.5f);
    }
};

struct OfferCase {
    const char* name;
    AdvertsMode adverts;
    int bike;
    bool offered;
};
std::string caseName(const OfferCase& c) {
    return c.name;
}
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter is added through WithParamInterface because VehicleVideo is a test fixture
// already.
class VideoOffer : public VehicleVideo, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(VideoOffer, ShowsOnlyOnALockedBikeWithTheAdvertsOn) {
    const OfferCase& c = GetParam();
    openWith(c.adverts);
    click("Bike" + std::to_string(c.bike));
    EXPECT_EQ(shown("WatchVideo"), c.offered);
}

// The two refusals each change one thing from the first row: the bike is owned, or the adverts are
// off.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoOffer,
    ::testing::Values(OfferCase{"LockedBikeWithAdverts", AdvertsMode::House, 5, true},
                      OfferCase{"OwnedBikeWithAdverts", AdvertsMode::House, 2, false},
                      OfferCase{"LockedBikeWithAdvertsOff", AdvertsMode::Off, 5, false}),
    case_names::ByCaseName());

TEST_F(VehicleVideo, AWatchedVideoGivesTheBikeForNothingAndSavesIt) {
    // Bike 4 costs 1000, so 40 coins could not buy it. Owning it with 40 still saved shows that
    // the video paid for it.
    eng::SavedStore::setInt(keys::TOTAL_COINS, 40);
    openWith(AdvertsMode::House);
    // Waits until the house service has loaded a video. Without this the button would carry the
    // text for no video, as in the test that asks too early.
    seconds(HouseAdvertService::LOAD_SECONDS + 0.1f);
    click("Bike4");
    EXPECT_EQ(text("WatchVideoLabel"), VehicleRewardVidoHandler::WATCH_TEXT);
    click("WatchVideo");
    EXPECT_TRUE(log.contains("req to unlock veh 4")) << "the request line the controller reads";
    watchToTheEnd();
    EXPECT_EQ(eng::SavedStore::getInt(statusKey(4)), 1);
    EXPECT_EQ(eng::SavedStore::getInt(keys::TOTAL_COINS), 40);
    EXPECT_EQ(text("BikeStatus"), VehicleRewardVidoHandler::UNLOCKED_TEXT);
    EXPECT_EQ(text("RideLabel"), "Ride");
    EXPECT_FALSE(shown("WatchVideo"));
    EXPECT_EQ(eng::SavedStore::getInt(statusKey(5)), 0) << "only the bike asked for";
}

TEST_F(VehicleVideo, AVideoClosedBeforeItsEndGivesNothing) {
    openWith(AdvertsMode::House);
    seconds(HouseAdvertService::LOAD_SECONDS + 0.1f);
    click("Bike4");
    click("WatchVideo");
    // One second into the video, Escape closes it before the reward is due.
    seconds(1);
    key("Escape");
    // Runs on for a whole video's length after the closing, so a reward that still arrived late
    // would be caught by the status check.
    watchToTheEnd();
    EXPECT_TRUE(log.contains("HandleRewardBasedVideoClosed event received dontGiveReward"));
    EXPECT_EQ(eng::SavedStore::getInt(statusKey(4)), 0);
    EXPECT_EQ(eng::Scenes::current(), "VehicleSelection") << "the Escape was the video's";
    EXPECT_TRUE(shown("WatchVideo"));
}

TEST_F(VehicleVideo, AskedBeforeAnyVideoIsReadyItSaysSoAndGivesNothing) {
    openWith(AdvertsMode::House);
    // No time is given for loading, so the offer is already on show while there is nothing to
    // play.
    click("Bike4");
    EXPECT_EQ(text("WatchVideoLabel"), VehicleRewardVidoHandler::NO_VIDEO_TEXT);
    click("WatchVideo");
    // Waits as long as a real video would take, so that a grant without a video would show up in
    // the store.
    watchToTheEnd();
    EXPECT_TRUE(log.contains("no rewarded video ready for req to unlock veh 4"));
    EXPECT_EQ(eng::SavedStore::getInt(statusKey(4)), 0);
}

TEST_F(VehicleVideo, AGrantForAnOwnedBikeChangesNothing) {
    openWith(AdvertsMode::Off);
    // The handler learns from this static which bike to give. Bike 2 is open from the start, so it
    // is owned without a purchase.
    CSJSDelegate::vehicleNum = 2;
    // Calls the grant directly, since with the adverts off no video could lead to it.
    VehicleRewardVidoHandler::agent->OnRewardUnlockVehicle();
    EXPECT_TRUE(log.contains("Garage: bike 2 is owned already; nothing to give"));
    EXPECT_EQ(text("BikeStatus"), "Owned");
}

}  // namespace
}  // namespace tr
