/*
 * A raise calls handlers from an immutable list that subscribe and unsubscribe replace with an
 * altered copy, so a handler may change the subscriptions while it is being called. The launch
 * operations either raise such an event or leave a value in the run state for the platform side to
 * poll, where it stays until resetRequests clears it.
 */
#include "bridges/jc_bridge.h"

#include <algorithm>

#include "platform/log.h"

namespace tr {
namespace {

// One counter serves all events, and incrementing before returning makes the first id 1, so
// NO_SUBSCRIPTION (0) is not handed out.
BridgeEvent::SubscriptionId nextSubscriptionId() {
    static BridgeEvent::SubscriptionId last = BridgeEvent::NO_SUBSCRIPTION;
    return ++last;
}

}  // namespace

BridgeEvent::BridgeEvent()
    : handlers_(std::make_shared<const List>(List{{nextSubscriptionId(), [] {}}})) {}

BridgeEvent::SubscriptionId BridgeEvent::subscribe(Handler handler) {
    if (!handler) {
        eng::log("JCBridge: ignoring a subscription without a handler");
        return NO_SUBSCRIPTION;
    }
    const SubscriptionId id = nextSubscriptionId();
    auto next = std::make_shared<List>(*handlers_);
    next->push_back({id, std::move(handler)});
    handlers_ = std::move(next);
    return id;
}

bool BridgeEvent::unsubscribe(SubscriptionId id) {
    const auto matches = [id](const Slot& slot) { return slot.id == id; };
    // An id from another event, or one already removed, ends here without copying the list.
    if (id == NO_SUBSCRIPTION || std::none_of(handlers_->begin(), handlers_->end(), matches)) {
        return false;
    }
    auto next = std::make_shared<List>(*handlers_);
    std::erase_if(*next, matches);
    handlers_ = std::move(next);
    return true;
}

void BridgeEvent::raise() const {
    // Holding the snapshot keeps it alive even if a handler replaces the list.
    const std::shared_ptr<const List> snapshot = handlers_;
    for (const Slot& slot : *snapshot) slot.handler();
}

void JCBridge::LaunchAdInterstitial(AdMoment moment) {
    // Stored before the raise, because handlers run inside it and may read the moment.
    interstitialMoment = moment;
    eng::log("LaunchAdInterstitial ");
    OnLaunchAdInterstitial.raise();
}

void JCBridge::LaunchRewardVideoAd() {
    OnLaunchRewardVideoAd.raise();
}

void JCBridge::SubmitScore(int leaderboardNumber, int score) {
    lbNumber = leaderboardNumber;
    lbScore = score;
}

void JCBridge::LaunchLeaderboards() {
    lbLaunch = true;
}

void JCBridge::LaunchAchievements() {
    achLaunch = true;
}

void JCBridge::resetRequests() {
    lbNumber = 0;
    lbScore = 0;
    lbLaunch = false;
    achLaunch = false;
    interstitialLaunch = false;
    rewardFlag = 0;
}

}  // namespace tr
