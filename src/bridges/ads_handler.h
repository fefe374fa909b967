#pragma once
// The advertising controller: one instance for the whole run answers the hub's interstitial and
// rewarded-video requests through the advertising service, keeps a banner up during races,
// retries whatever failed or was used every few seconds, and turns watched rewarded videos into
// calls of the requesting screen's grant operation. Without a service (adverts off) it answers
// as a service with nothing loaded does: an interstitial request closes at once.
#include <memory>
#include <optional>
#include <string>

#include "bridges/advert_service.h"
#include "bridges/jc_bridge.h"
#include "bridges/platform_links.h"
#include "bridges/reward_grants.h"
#include "platform/object.h"
#include "progress/run_state.h"

namespace tr {

class AdsHandler : public eng::Component {
  private:
    // First, so that it outlives the adverts it made.
    std::unique_ptr<AdvertService> service_;

  public:
    // The scene whose name puts a banner up.
    static constexpr char RACE_SCENE[] = "GamePlay";

    std::string adId = links::AD_APP_ID;
    std::string bannerAdId = links::BANNER_AD_ID;
    std::string instertialAdId = links::INTERSTITIAL_AD_ID;
    std::string rewardVideoId = links::REWARD_VIDEO_ID;
    static inline BridgeEvent OnRewardVideoClosed;
    static inline BridgeEvent OnInterstatialAdClosed;
    static inline AdsHandler*& instance = RunObjects::current.adsHandler;
    // The race's read-outs fill the top centre; the top left is clear at every window shape.
    // Top right, above the route map: clear of the standings, the read-outs and the meter.
    BannerPos bannerPos = BannerPos::UpperRight;
    int INVOKE_REWARD_AD_TIME = 5;
    std::unique_ptr<InterstitialAd> interstitial;
    RewardedVideo* rewardBasedVideo = nullptr;
    std::unique_ptr<BannerView> bannerView;
    float _time = 0;
    std::string sceneName;

    // Given before the object wakes; none (the default) is adverts off.
    void useService(std::unique_ptr<AdvertService> service) { service_ = std::move(service); }
    bool hasService() const { return service_ != nullptr; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LaodInstertialAd();
    void CreateBannerAd();
    void LoadRewardVideoAd();
    void ShowInstertialAd();
    void ShowRewardVideoAd();
    void DestroyBannerAd();
    void SubscribeToInterstitalAd();
    void OnSceneLoaded(const std::string& name);

  private:
    void subscribeRewardedVideo();
    void startRaceAfresh();
    void HandleRewardBasedVideoClosed();
    void takeRewardRequest();
    void grantWatchedReward();

    std::shared_ptr<RewardRequestWatcher> watcher_;
    // The interstitial is on the screen: not loaded any more, but not to be replaced either.
    bool interstitialShowing_ = false;
    // The request the video on screen answers.
    std::optional<RewardRequest> rewardRequest_;
    std::string requestScene_;
    BridgeEvent::SubscriptionId interstitialRequest_ = BridgeEvent::NO_SUBSCRIPTION;
    BridgeEvent::SubscriptionId videoRequest_ = BridgeEvent::NO_SUBSCRIPTION;
    int sceneListener_ = 0;
};

// The rewarded-video status by its name, as the log writes it.
const char* rewardVideoStatusName(RewardVideoStatus status);

}  // namespace tr
