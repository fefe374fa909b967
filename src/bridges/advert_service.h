#pragma once
// The advertising service as the advertising controller sees it: banners, interstitials and
// one shared rewarded video, each reporting back through its events. The controller owns the
// service and every advert it creates; the service raises the events from its own tick.
#include <functional>
#include <memory>
#include <string>

namespace tr {

// Where the banner goes; `none` shows no banner at all.
enum class BannerPos {
    LowerCenter,
    LowerLeft,
    LowerRight,
    UpperCenter,
    UpperLeft,
    UpperRight,
    none
};

// The events every advert raises. Empty handlers are skipped.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

struct RewardedVideoEvents : AdEvents {
    std::function<void()> started;
    std::function<void(double amount, const std::string& type)> rewarded;
};

// A full-screen advert, shown once; a used or failed one is destroyed and a new one created.
class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    // Takes it off the screen and cancels a load; it raises no event afterwards.
    virtual void destroy() = 0;
    AdEvents events;
};

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void load() = 0;
    virtual void destroy() = 0;
    AdEvents events;
};

// The service's one rewarded video, loaded again after each showing.
class RewardedVideo {
  public:
    virtual ~RewardedVideo() = default;
    virtual void load(const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    RewardedVideoEvents events;
};

class AdvertService {
  public:
    virtual ~AdvertService() = default;
    // Called once, before any load.
    virtual void initialize(const std::string& appId) = 0;
    virtual RewardedVideo& rewardedVideo() = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<BannerView> createBanner(const std::string& unitId, BannerPos pos) = 0;
    // Runs loads and shown adverts on; called once a frame with the frame time.
    virtual void tick(float deltaTime) = 0;
    // What the next rewarded video earns, in words, for a service that can say so.
    virtual void describeReward(const std::string& /*reward*/) {}
};

}  // namespace tr
