/*
 * Routes a press by button number to the vehicle screen or the video handler, and logs instead
 * when the one it needs is absent or the number is unknown.
 */
#include "menus/button_responder_vehicle.h"

#include <string>

#include "bridges/jc_bridge.h"
#include "menus/vehicle_reward_vido_handler.h"
#include "menus/vehicle_selection.h"
#include "platform/log.h"
#include "race/sound_base.h"

namespace tr {
namespace {

void askForVideo(int bike) {
    VehicleRewardVidoHandler* videos = VehicleRewardVidoHandler::agent;
    if (!videos) {
        eng::log("ButtonResponderVehicle: no video handler on this screen");
        return;
    }
    // Set before the request, because WatchVideoAd takes no argument that says which bike is
    // meant.
    CSJSDelegate::vehicleNum = bike;
    videos->WatchVideoAd();
}

}  // namespace

void ButtonResponderVehicle::OnButtonClicked() {
    VehicleSelection* screen = VehicleSelection::agent;
    if (!screen) {
        eng::log("ButtonResponderVehicle: no vehicle screen to act on");
        return;
    }
    // Plays before the number is looked at, so even an unknown number clicks.
    if (SoundBase* bank = SoundBase::Instance) bank->play(bank->click);
    if (isBikeNumber(buttonNumber)) {
        screen->show(buttonNumber);
    } else if (buttonNumber == PAINT) {
        screen->pressLivery();
    } else if (buttonNumber == ACTION) {
        screen->pressAction();
    } else if (buttonNumber == WATCH_VIDEO) {
        askForVideo(screen->shownBike());
    } else {
        eng::log("ButtonResponderVehicle: unknown button number " + std::to_string(buttonNumber));
    }
}

}  // namespace tr
