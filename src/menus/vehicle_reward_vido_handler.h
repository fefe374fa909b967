#pragma once
// The vehicle screen's rewarded video: its "Watch video" control on a locked bike asks the
// advertising controller for a video through the log's request line, and the watched video's
// grant gives that bike for nothing. One per "VehicleSelection" scene, as `agent`; driven by
// the control's button and by the controller's grant.
#include <optional>

#include "bridges/reward_grants.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "ui/menu_scene_state.h"

namespace tr {

class VehicleRewardVidoHandler : public eng::Component {
  public:
    static constexpr char REQUEST_PREFIX[] = "req to unlock veh ";
    static constexpr char WATCH_TEXT[] = "Watch a video for this bike";
    static constexpr char NO_VIDEO_TEXT[] = "No video available yet";
    static constexpr char UNLOCKED_TEXT[] = "Unlocked by the video! It is yours";

    static inline VehicleRewardVidoHandler*& agent = MenuSceneState::current.vehicleRewardVideos;

    // The control, shown on a locked bike while the adverts are on; its label says whether a
    // video is ready.
    eng::Ref<eng::GameObject> watchVideoButton;
    eng::Ref<eng::Label> watchVideoLabel;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Asks for a video for the bike in `CSJSDelegate::vehicleNum` (the control sets it).
    void WatchVideoAd();
    // The watched video's grant: the requested bike becomes the player's.
    void OnRewardUnlockVehicle();

  private:
    void showControl();

    // Offered for the requested bike from the request on, so only its video grants it.
    std::optional<RewardGrantOffer> grant_;
};

}  // namespace tr
