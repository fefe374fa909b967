/*
 * Offers a video for the locked bike on show and hands that bike over when the grant comes. Update
 * repeats showControl, so the button follows the shown bike, its ownership and the advertising
 * service without being told of changes. WatchVideoAd takes the bike from
 * CSJSDelegate::vehicleNum, sets up the grant and then logs the request; the grant ends in
 * OnRewardUnlockVehicle.
 */
#include "menus/vehicle_reward_vido_handler.h"

#include <string>

#include "bridges/jc_bridge.h"
#include "menus/vehicle_selection.h"
#include "platform/log.h"
#include "progress/bike_catalog.h"
#include "progress/garage.h"
#include "ui/button_listener.h"
#include "ui/menu_focus.h"

namespace tr {

void VehicleRewardVidoHandler::Awake() {
    agent = this;
}

void VehicleRewardVidoHandler::OnDestroy() {
    if (agent == this) agent = nullptr;
}

void VehicleRewardVidoHandler::Start() {
    CSJSDelegate::vehicleNum = 0;
    showControl();
}

void VehicleRewardVidoHandler::Update() {
    showControl();
}

// Without an advertising service (adverts off) no video can come, so the control stays away.
void VehicleRewardVidoHandler::showControl() {
    VehicleSelection* screen = VehicleSelection::agent;
    const bool locked = screen && !Garage::owned(screen->shownBike());
    const bool offered = locked && CSJSDelegate::RewardVideoHandler_Instance != 0;
    if (watchVideoButton && watchVideoButton->activeSelf() != offered) {
        // The focus would fall back to the first bike, and the turntable with it.
        const ButtonListener* button = watchVideoButton->getComponent<ButtonListener>();
        // The focus has to move while the button is still active, so this comes before setActive.
        if (!offered && screen && screen->focus && screen->focus->focused() == button)
            screen->focusShownBike();
        watchVideoButton->setActive(offered);
    }
    if (offered && watchVideoLabel)
        watchVideoLabel->text = CSJSDelegate::rewardBasedVideoIsLoaded ? WATCH_TEXT : NO_VIDEO_TEXT;
}

void VehicleRewardVidoHandler::WatchVideoAd() {
    const int bike = CSJSDelegate::vehicleNum;
    if (!isBikeNumber(bike) || Garage::owned(bike)) {
        eng::log("VehicleRewardVidoHandler: bike " + std::to_string(bike) +
                 " is not one a video can give; no video asked for");
        return;
    }
    const eng::Ref<VehicleRewardVidoHandler> self = this;
    // The offer must stand before the request line is logged, as that line starts the video. It
    // keeps its own copy of the bike: if 3 was asked for and `vehicleNum` is 5 by the time of the
    // grant, 3 is written back and given.
    grant_.reset();
    grant_.emplace(RewardGrants::VEHICLE, bike, [self, bike] {
        if (!self) return;
        CSJSDelegate::vehicleNum = bike;
        self->OnRewardUnlockVehicle();
    });
    // The request line: the advertising controller plays the video and grants through
    // OnRewardUnlockVehicle.
    eng::log(REQUEST_PREFIX + std::to_string(bike));
}

void VehicleRewardVidoHandler::OnRewardUnlockVehicle() {
    const int bike = CSJSDelegate::vehicleNum;
    // A refused gift brings no news. Without a vehicle screen the bike is still given, just not
    // shown.
    if (!Garage::give(bike)) return;
    VehicleSelection* screen = VehicleSelection::agent;
    if (!screen) return;
    screen->show(bike);
    screen->say(UNLOCKED_TEXT);
}

}  // namespace tr
