/*
 * Checks a static event hub for ad requests, together with the static fields that hold score,
 * leaderboard and achievement requests. A launch call raises an event, which runs the handlers
 * subscribed to it; the other requests just set fields that stay set until resetRequests() clears
 * them. Both outlive a single case, so the fixture notes every subscription made through track()
 * and undoes it in TearDown. Handlers have to be added through track(), or one that refers to a
 * finished case's locals would stay in the hub.
 */
#include "bridges/jc_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/log.h"

namespace {

using tr::BridgeEvent;
using tr::JCBridge;

// Removes every subscription a case made, so the hub's statics stay clean between cases.
class JCBridgeTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // An id that the case has already removed does no harm here: unsubscribe returns false for
        // it.
        for (auto [event, id] : subscriptions) event->unsubscribe(id);
        JCBridge::resetRequests();
    }

    BridgeEvent::SubscriptionId track(BridgeEvent& event, BridgeEvent::Handler handler) {
        const auto id = event.subscribe(std::move(handler));
        subscriptions.push_back({&event, id});
        return id;
    }

    std::vector<std::pair<BridgeEvent*, BridgeEvent::SubscriptionId>> subscriptions;
};

TEST_F(JCBridgeTest, RequestsWithoutAProviderAreHarmless) {
    eng::ScopedLogCapture log;
    // The interstitial event has one handler before the case subscribes any. Of the three requests
    // below, only the first leaves a log line.
    EXPECT_EQ(JCBridge::OnLaunchAdInterstitial.handlerCount(), 1u);
    JCBridge::LaunchAdInterstitial();
    JCBridge::LaunchRewardVideoAd();
    JCBridge::OnContinueAdRewarded.raise();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "LaunchAdInterstitial ");
}

TEST_F(JCBridgeTest, EachLaunchRaisesOnlyItsOwnEvent) {
    int interstitials = 0;
    int videos = 0;
    track(JCBridge::OnLaunchAdInterstitial, [&] { ++interstitials; });
    track(JCBridge::OnLaunchRewardVideoAd, [&] { ++videos; });
    JCBridge::LaunchAdInterstitial();
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(videos, 0);
    JCBridge::LaunchRewardVideoAd();
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(videos, 1);
}

TEST_F(JCBridgeTest, UnsubscribeRemovesOnlyThatHandler) {
    std::vector<char> calls;
    const auto a = track(JCBridge::OnContinueAdRewarded, [&] { calls.push_back('a'); });
    track(JCBridge::OnContinueAdRewarded, [&] { calls.push_back('b'); });
    EXPECT_NE(a, BridgeEvent::NO_SUBSCRIPTION);

    EXPECT_FALSE(JCBridge::OnLaunchRewardVideoAd.unsubscribe(a)) << "id of another event";
    EXPECT_TRUE(JCBridge::OnContinueAdRewarded.unsubscribe(a));
    EXPECT_FALSE(JCBridge::OnContinueAdRewarded.unsubscribe(a)) << "already removed";
    EXPECT_FALSE(JCBridge::OnContinueAdRewarded.unsubscribe(BridgeEvent::NO_SUBSCRIPTION));

    JCBridge::OnContinueAdRewarded.raise();
    EXPECT_EQ(calls, std::vector<char>{'b'});
    EXPECT_EQ(JCBridge::OnContinueAdRewarded.subscribe(nullptr), BridgeEvent::NO_SUBSCRIPTION);
}

// A handler that subscribes or unsubscribes while the event is being raised sees the change
// from the next raise on; the running raise finishes over the list it started with.
TEST_F(JCBridgeTest, ChangingSubscriptionsWhileRaisingIsSafe) {
    BridgeEvent& event = JCBridge::OnLaunchAdInterstitial;
    std::vector<char> calls;
    BridgeEvent::SubscriptionId self = BridgeEvent::NO_SUBSCRIPTION;
    // The lambda takes self by reference because the id exists only after track() has returned, by
    // which time the handler is already made.
    self = track(event, [&] {
        calls.push_back('s');
        for (int i = 0; i < 50; ++i) track(event, [&] { calls.push_back('n'); });
        event.unsubscribe(self);
    });
    track(event, [&] { calls.push_back('t'); });

    JCBridge::LaunchAdInterstitial();
    // The first raise runs s, which adds fifty n handlers and removes itself, then t. None of the
    // fifty runs yet; they show up in the second raise, where s is gone.
    EXPECT_EQ(calls, (std::vector<char>{'s', 't'}));

    calls.clear();
    JCBridge::LaunchAdInterstitial();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 'n'), 50);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 's'), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 't'), 1);
}

TEST_F(JCBridgeTest, PolledRequestsAreSetAndResetByTheHubsCreation) {
    JCBridge::SubmitScore(2, 4500);
    JCBridge::LaunchLeaderboards();
    JCBridge::LaunchAchievements();
    JCBridge::interstitialLaunch = true;
    JCBridge::rewardFlag = 1;
    JCBridge::isVideoWatched = 1;
    EXPECT_EQ(JCBridge::lbNumber, 2);
    EXPECT_EQ(JCBridge::lbScore, 4500);
    EXPECT_TRUE(JCBridge::lbLaunch);
    EXPECT_TRUE(JCBridge::achLaunch);

    JCBridge::resetRequests();
    EXPECT_EQ(JCBridge::lbNumber, 0);
    EXPECT_EQ(JCBridge::lbScore, 0);
    EXPECT_FALSE(JCBridge::lbLaunch);
    EXPECT_FALSE(JCBridge::achLaunch);
    EXPECT_FALSE(JCBridge::interstitialLaunch);
    EXPECT_EQ(JCBridge::rewardFlag, 0);
    EXPECT_EQ(JCBridge::isVideoWatched, 1) << "not one of the reset requests";
    // Put back by hand, since the resetRequests() call in TearDown leaves this field alone.
    JCBridge::isVideoWatched = 0;
}

}  // namespace
