/*
 * Redraws the vehicle screen from one shown bike number and the garage's saved state. Start, a
 * focus change seen in Update and the outcome of a purchase lead to show(), which checks the
 * number, keeps it, passes it to the garage and then refreshes the texts, mesh, bars, status and
 * chips. The livery is drawn separately because it does not depend on the bike. The action button
 * buys or rides depending on ownership, and a successful purchase also refreshes the shop.
 */
#include "menus/vehicle_selection.h"

#include <algorithm>
#include <array>

#include "content/library.h"
#include "menus/button_responder_vehicle.h"
#include "menus/shop.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "progress/garage.h"
#include "progress/progress_keys.h"

namespace tr {
namespace {

constexpr char RACE_SCENE[] = "GamePlay";
constexpr std::array<BikeStat, VehicleSelection::STAT_COUNT> STATS = {
    BikeStat::Speed, BikeStat::Handling, BikeStat::Brake};

}  // namespace

std::string VehicleSelection::lockedText(int price) {
    return "Locked: " + std::to_string(price) + " coins";
}

std::string VehicleSelection::tooFewText(int missing) {
    return "Not enough coins: " + std::to_string(missing) + " more needed";
}

void VehicleSelection::Awake() {
    agent = this;
}

void VehicleSelection::OnDestroy() {
    // Cleared only while it still points here, so destroying an old screen cannot wipe the pointer
    // of a newer one that has already run Awake.
    if (agent == this) agent = nullptr;
}

void VehicleSelection::Start() {
    show(Garage::selectedBike());
    showLivery();
}

void VehicleSelection::Update() {
    if (!focus || !focus->answering()) return;
    ButtonListener* focused = focus->focused();
    // Acts on a change of focus, not on the focus itself. If the focus rests on bike 3 and other
    // code calls show(5), bike 5 stays until the focus moves; without this test the next frame
    // would bring bike 3 back.
    if (focused == lastFocused_.get()) return;
    lastFocused_.reset(focused);
    const auto* chip = dynamic_cast<const ButtonResponderVehicle*>(focused);
    if (chip && isBikeNumber(chip->buttonNumber) && chip->buttonNumber != shown_)
        show(chip->buttonNumber);
}

void VehicleSelection::show(int number) {
    const BikeModel* model = bikeModel(number);
    if (!model) {
        eng::log("VehicleSelection: no bike " + std::to_string(number) + " to show");
        return;
    }
    // Has to be set before showChips(), which compares each chip with it. Since unknown numbers
    // have returned by now, it stays a catalogue number, and the price lookups and chip indexing
    // rely on that.
    shown_ = number;
    Garage::select(number);
    if (nameLabel) nameLabel->text = model->name;
    if (lineLabel) lineLabel->text = model->line;
    if (bodyRenderer) bodyRenderer->mesh = content::playerBike(model->style);
    if (trimMaterial) trimMaterial->color = model->trim;
    showStats(number);
    showStatus(number);
    showChips();
}

void VehicleSelection::showStats(int number) {
    for (size_t i = 0; i < STATS.size(); ++i) {
        // The bar is capped but the figure is not: a rating of 45 fills 45/60 = 0.75, while 66
        // gives a full bar and still reads 66.
        const int rating = bikeRating(number, STATS[i]);
        if (statBars[i])
            statBars[i]->fillAmount =
                std::min(1.0f, static_cast<float>(rating) / static_cast<float>(BAR_FULL_RATING));
        if (statValues[i]) statValues[i]->text = std::to_string(rating);
    }
}

// The number must be in the catalogue, as the model is dereferenced here without a test; show()
// has checked it.
void VehicleSelection::showStatus(int number) {
    const bool owned = Garage::owned(number);
    if (actionLabel)
        actionLabel->text = owned ? "Ride" : "Buy " + std::to_string(bikeModel(number)->price);
    if (!statusLabel) return;
    statusLabel->text = owned ? "Owned" : lockedText(bikeModel(number)->price);
    statusLabel->color = owned ? STATUS_OWNED : STATUS_LOCKED;
}

void VehicleSelection::showChips() {
    for (int n = 1; n <= BIKE_COUNT; ++n) {
        const auto i = static_cast<size_t>(n - 1);
        if (chips[i]) chips[i]->color = n == shown_ ? chipShownColor : chipColor;
        if (chipLocks[i]) chipLocks[i]->setActive(!Garage::owned(n));
    }
}

void VehicleSelection::showLivery() {
    const int livery = Garage::livery();
    // Liveries count from 1 and their textures from 0, so livery 1 takes texture 0 and reads
    // "Paint 1/…".
    if (bodyMaterial) bodyMaterial->mainTexture = content::bikeLivery(livery - 1);
    if (liveryLabel)
        liveryLabel->text =
            "Paint " + std::to_string(livery) + "/" + std::to_string(Garage::LIVERY_COUNT);
}

void VehicleSelection::pressAction() {
    if (!Garage::owned(shown_)) {
        buy();
        return;
    }
    Garage::select(shown_);
    // The race reads the livery as saved; the one on show is the one it gets.
    eng::SavedStore::setInt(keys::PLAYER_TEXTURE, Garage::livery());
    eng::Scenes::load(RACE_SCENE);
}

void VehicleSelection::buy() {
    const int missing = Garage::shortfall(shown_);
    switch (Garage::buy(shown_)) {
        case Garage::Purchase::Bought:
            // Redrawn before the news: showStatus() writes "Owned" into the same label and would
            // overwrite the purchase line if it came second.
            show(shown_);
            if (Shop::agent) Shop::agent->refresh();
            say("Bought! It is yours");
            break;
        case Garage::Purchase::TooFewCoins:
            if (statusLabel) {
                statusLabel->text = tooFewText(missing);
                statusLabel->color = STATUS_REFUSED;
            }
            break;
        case Garage::Purchase::AlreadyOwned:
        case Garage::Purchase::NotABike:
            show(shown_);
            break;
    }
}

void VehicleSelection::focusShownBike() {
    const auto& chip = chips[static_cast<size_t>(shown_ - 1)];
    auto* button = chip ? chip->gameObject().getComponent<ButtonListener>() : nullptr;
    if (!focus || !button) return;
    focus->focus(*button);
    // Recorded as already seen, so the next Update does not take this move for the player's own.
    lastFocused_.reset(button);
}

void VehicleSelection::say(const std::string& text) {
    if (!statusLabel) return;
    statusLabel->text = text;
    statusLabel->color = STATUS_OWNED;
}

void VehicleSelection::pressLivery() {
    Garage::nextLivery();
    showLivery();
}

}  // namespace tr
