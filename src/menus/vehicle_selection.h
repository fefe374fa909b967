#pragma once
// The vehicle screen "VehicleSelection": shows one of the eight bikes on the turntable with
// its name, its speed, handling and brake bars and whether it is owned or what it costs;
// buys it with coins, chooses it ("SelectedCar") and its livery ("PlayerTexture"), and rides
// it into the race. Driven by its buttons (ButtonResponderVehicle); one per scene, as `agent`.
#include <array>
#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "progress/bike_catalog.h"
#include "ui/menu_focus.h"
#include "ui/menu_scene_state.h"

namespace tr {

class VehicleSelection : public eng::Component {
  public:
    // A bar is full at this rating, a little above the best bike's figures.
    static constexpr int BAR_FULL_RATING = 60;
    static constexpr int STAT_COUNT = 3;
    static inline const eng::Color STATUS_OWNED = eng::Color::rgba8(140, 230, 120);
    static inline const eng::Color STATUS_LOCKED = eng::Color::rgba8(255, 200, 120);
    static inline const eng::Color STATUS_REFUSED = eng::Color::rgba8(255, 110, 90);

    eng::Ref<eng::Label> nameLabel;
    eng::Ref<eng::Label> lineLabel;
    eng::Ref<eng::Label> statusLabel;
    eng::Ref<eng::Label> actionLabel;
    eng::Ref<eng::Label> liveryLabel;
    // Speed, handling, brake.
    std::array<eng::Ref<eng::Image>, STAT_COUNT> statBars;
    std::array<eng::Ref<eng::Label>, STAT_COUNT> statValues;
    // The choice buttons of bikes 1 … 8, and the lock shown on each while it is locked.
    std::array<eng::Ref<eng::Image>, BIKE_COUNT> chips;
    std::array<eng::Ref<eng::GameObject>, BIKE_COUNT> chipLocks;
    // The plate colours of a bike's button, and of the one on show.
    eng::Color chipColor = eng::Color::white();
    eng::Color chipShownColor = eng::Color::white();
    // The bike on the turntable: its body, its painted material and its trim.
    eng::Ref<eng::MeshRenderer> bodyRenderer;
    eng::MaterialPtr bodyMaterial;
    eng::MaterialPtr trimMaterial;
    // The screen's keyboard and gamepad focus: a bike's button reached with the arrows or the
    // d-pad shows that bike at once.
    eng::Ref<MenuFocus> focus;

    static inline VehicleSelection*& agent = MenuSceneState::current.vehicleSelection;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int shownBike() const { return shown_; }
    // Puts bike `number` on the turntable; an owned one becomes the saved choice.
    void show(int number);
    // Rides an owned bike into the race; buys a locked one when the coins are there.
    void pressAction();
    // The next livery, saved at once.
    void pressLivery();
    // Moves the keyboard focus to the button of the bike on show (from a control that goes).
    void focusShownBike();
    // A line of news in the status place (a purchase, a gift), in the owned colour.
    void say(const std::string& text);

    // "Locked: 150 coins" and the other lines the status shows.
    static std::string lockedText(int price);
    static std::string tooFewText(int missing);

  private:
    void showStats(int number);
    void showStatus(int number);
    void showChips();
    void showLivery();
    void buy();

    int shown_ = 1;
    eng::Ref<ButtonListener> lastFocused_;
};

}  // namespace tr
