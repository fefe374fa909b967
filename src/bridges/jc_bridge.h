#pragma once
// The static hub between game code and platform services (adverts, leaderboards, achievements).
// Game code calls its operations; the advertising controller subscribes, the platform side polls.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/object.h"
#include "progress/run_state.h"

namespace tr {

// A no-argument event. Its handler list is replaced, never edited in place, so a raise walks a
// snapshot: handlers added or removed during a raise take effect from the next raise. Main thread.
class BridgeEvent {
  public:
    using Handler = std::function<void()>;
    using SubscriptionId = std::uint64_t;
    static constexpr SubscriptionId NO_SUBSCRIPTION = 0;

    // Starts with one do-nothing handler, so raising before anyone subscribed is harmless.
    BridgeEvent();
    // Returns an id unique across all events, or NO_SUBSCRIPTION for an empty handler.
    SubscriptionId subscribe(Handler handler);
    // False when the id is not subscribed to this event.
    bool unsubscribe(SubscriptionId id);
    void raise() const;
    std::size_t handlerCount() const { return handlers_->size(); }

  private:
    struct Slot {
        SubscriptionId id;
        Handler handler;
    };
    using List = std::vector<Slot>;
    std::shared_ptr<const List> handlers_;
};

using ContinueAdRewarded = BridgeEvent;

class JCBridge {
  public:
    static inline int& lbNumber = RunState::current.lbNumber;
    static inline int& lbScore = RunState::current.lbScore;
    static inline bool& lbLaunch = RunState::current.lbLaunch;
    static inline bool& achLaunch = RunState::current.achLaunch;
    static inline bool& interstitialLaunch = RunState::current.interstitialLaunch;
    static inline bool& rewardvideoAdLaunched = RunState::current.rewardvideoAdLaunched;
    static inline int& isVideoWatched = RunState::current.isVideoWatched;
    static inline int& rewardFlag = RunState::current.rewardFlag;
    static inline RewardVideoStatus& rewardVideoStatus = RunState::current.rewardVideoStatus;

    // Nothing in the game raises this one; a provider may, to grant a continue.
    static inline ContinueAdRewarded OnContinueAdRewarded;
    static inline BridgeEvent OnLaunchAdInterstitial;
    static inline BridgeEvent OnLaunchRewardVideoAd;

    static void LaunchAdInterstitial(AdMoment moment = AdMoment::Break);
    // The moment of the last interstitial asked for, and the seconds of play since one was
    // shown; the advert service reads and keeps them.
    static inline AdMoment& interstitialMoment = RunState::current.interstitialMoment;
    static inline double& secondsSinceInterstitial = RunState::current.secondsSinceInterstitial;
    static void LaunchRewardVideoAd();
    static void SubmitScore(int leaderboardNumber, int score);
    static void LaunchLeaderboards();
    static void LaunchAchievements();
    // The hub component's creation step: clears the requests left from earlier scenes.
    static void resetRequests();
};

// The hub's scene component: a scene that carries it starts with no stale platform requests.
class JCBridgeComponent : public eng::Component {
  public:
    void Awake() override { JCBridge::resetRequests(); }
};

// Values the rewarded-video exchange shares with the platform side.
class CSJSDelegate {
  public:
    static inline int& vehicleNum = RunState::current.vehicleNum;
    static inline int& RewardVideoHandler_Instance = RunState::current.rewardVideoHandlerInstance;
    static inline bool& rewardBasedVideoIsLoaded = RunState::current.rewardBasedVideoIsLoaded;
};

}  // namespace tr
