#pragma once
// The vehicle screen "VehicleSelection": the chosen bike turning on a stand, the row of the
// eight bikes, the coin balance, the bike's figures and the buttons home, to the levels, for
// the paint and to ride or buy.
namespace tr {
void registerVehicleSelectionScene();
}  // namespace tr
