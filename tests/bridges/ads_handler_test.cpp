// The advertising controller against a scripted service: what it loads, shows, retries and
// destroys, the events it raises, and its answers with the adverts off.
#include "bridges/ads_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../case_names.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace tr {
namespace {

// Every call the controller makes, in order, and the adverts it holds, driven by the test.
struct Script {
    // One line per call, in the order made. Interstitial lines end in the advert's number, so a
    // replacement can be told from the one before it; banner and video lines have none and are
    // told apart only by how often they occur.
    std::vector<std::string> calls;
};

// Nothing here happens by itself: load() only records the call, and a test sets `loaded` or fires
// `events` when it wants the service to have answered. An interstitial left alone is therefore one
// that is still loading.
struct FakeInterstitial : InterstitialAd {
    FakeInterstitial(Script& s, int n) : script(s), number(n) {}
    void load() override { script.calls.push_back("load interstitial " + std::to_string(number)); }
    // A destroyed advert never counts as loaded, even when a test had set its flag.
    bool isLoaded() const override { return loaded && !destroyed; }
    // Used up once shown, as a service's are.
    void show() override {
        script.calls.push_back("show interstitial " + std::to_string(number));
        loaded = false;
    }
    void destroy() override {
        destroyed = true;
        script.calls.push_back("destroy interstitial " + std::to_string(number));
    }
    Script& script;
    int number;
    bool loaded = false;
    bool destroyed = false;
};

struct FakeBanner : BannerView {
    explicit FakeBanner(Script& s) : script(s) {}
    void load() override { script.calls.push_back("load banner"); }
    void destroy() override { script.calls.push_back("destroy banner"); }
    Script& script;
};

// Like the interstitial, it stays unloaded until a test sets `loaded`, and show() clears the flag,
// so each further showing needs it set again.
struct FakeVideo : RewardedVideo {
    explicit FakeVideo(Script& s) : script(s) {}
    void load(const std::string&) override { script.calls.push_back("load video"); }
    bool isLoaded() const override { return loaded; }
    void show() override {
        script.calls.push_back("show video");
        loaded = false;
    }
    Script& script;
    bool loaded = false;
};

struct FakeService : AdvertService {
    explicit FakeService(Script& s) : script(s), video(s) {}
    void initialize(const std::string& appId) override {
        script.calls.push_back("initialize " + appId);
    }
    // The same object is handed out on every call, so a retried video is a second "load video" on
    // it and not a new advert.
    RewardedVideo& rewardedVideo() override { return video; }
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string&) override {
        // The count goes up before it is used, so the first advert is number 1 and its "create"
        // line comes before its "load" line.
        auto ad = std::make_unique<FakeInterstitial>(script, ++made);
        script.calls.push_back("create interstitial " + std::to_string(made));
        latest = ad.get();
        return ad;
    }
    std::unique_ptr<BannerView> createBanner(const std::string&, BannerPos) override {
        script.calls.push_back("create banner");
        return std::make_unique<FakeBanner>(script);
    }
    // Time alone brings no advert event; each one is fired by the test.
    void tick(float) override {}
    void describeReward(const std::string& what) override { reward = what; }
    std::string reward;  // what the last video's card says it gives
    Script& script;
    FakeVideo video;
    // Not owned: the controller holds the advert through the unique_ptr it was given. After a
    // retry this may point at a newer advert, so a test that needs the earlier one copies the
    // pointer first.
    FakeInterstitial* latest = nullptr;
    int made = 0;
};

class AdsHandlerTest : public ::testing::Test {
  protected:
    // The scene registry, the close event and the reward status are static and outlive a single
    // test, so each is put into a known state here; otherwise one test's leftovers could decide
    // the next one's result.
    void SetUp() override {
        eng::Scenes::clearRegistry();
        eng::Scenes::registerScene("GamePlay", [] {});
        eng::Scenes::registerScene("MainMenu", [] {});
        // The handler captures this fixture, so TearDown has to unsubscribe it, or a later test's
        // close would call into a fixture that is gone.
        closedSubscription = AdsHandler::OnInterstatialAdClosed.subscribe([this] { ++closes; });
        JCBridge::rewardVideoStatus = RewardVideoStatus::none;
    }
    void TearDown() override {
        AdsHandler::OnInterstatialAdClosed.unsubscribe(closedSubscription);
        eng::Scenes::clearRegistry();
    }

    // The controller, with the scripted service unless `adsOff`, in `scene`, started.
    AdsHandler& start(const std::string& scene, bool adsOff = false,
                      BannerPos pos = BannerPos::UpperCenter) {
        auto& ads = eng::createObject("AdsHandler").addComponent<AdsHandler>();
        // The banner position and the service are both handed over before the scene is loaded and
        // the engine stepped, so the adverts start with them in place.
        ads.bannerPos = pos;
        if (!adsOff) {
            auto fake = std::make_unique<FakeService>(script);
            // The pointer is taken before the move gives the service away. With `adsOff` it stays
            // null, so such a test must not use `service`.
            service = fake.get();
            ads.useService(std::move(fake));
        }
        engine.loadNow(scene);
        engine.step();
        return ads;
    }
    // Runs past the controller's retry interval.
    void waitForRetry() { engine.runSeconds(AdsHandler::instance->INVOKE_REWARD_AD_TIME + 0.1f); }
    int count(const std::string& call) const {
        int n = 0;
        // Only whole lines match: "load interstitial 1" does not count "load interstitial 10".
        for (const auto& c : script.calls) n += c == call ? 1 : 0;
        return n;
    }
    // Gives the first match, or -1 when the call was never made. Since -1 is less than every real
    // index, a test comparing order must first check that the earlier call is there.
    int indexOf(const std::string& call) const {
        for (std::size_t i = 0; i < script.calls.size(); ++i)
            if (script.calls[i] == call) return static_cast<int>(i);
        return -1;
    }

    // Declared before the engine, so it is built first and destroyed last, and what the engine
    // logs while starting and stopping is captured too.
    eng::ScopedLogCapture log;
    eng::Engine engine;
    Script script;
    FakeService* service = nullptr;
    int closes = 0;
    BridgeEvent::SubscriptionId closedSubscription = BridgeEvent::NO_SUBSCRIPTION;
};

TEST_F(AdsHandlerTest, StartLoadsEveryAdvertOnceAndPutsTheBannerUpOnlyInARace) {
    start("GamePlay");
    EXPECT_EQ(script.calls.front(), "initialize " + std::string(links::AD_APP_ID));
    EXPECT_EQ(count("create interstitial 1"), 1);
    EXPECT_EQ(count("load interstitial 1"), 1);
    EXPECT_EQ(count("create banner"), 1);
    EXPECT_EQ(count("load video"), 1);
    EXPECT_EQ(CSJSDelegate::RewardVideoHandler_Instance, 1);

    engine.loadNow("MainMenu");
    engine.step();
    EXPECT_EQ(count("destroy banner"), 1) << "a menu has no banner";
    // A whole retry passes in the menu and the count stays at 1: the retry must look at the scene
    // before it makes a banner.
    waitForRetry();
    EXPECT_EQ(count("create banner"), 1);
    engine.loadNow("GamePlay");
    waitForRetry();
    EXPECT_EQ(count("create banner"), 2) << "back in a race within one retry";
}

TEST_F(AdsHandlerTest, NoBannerPositionMeansNoBannerInAnyScene) {
    // GamePlay is the scene that otherwise gets a banner at the start, and the wait covers the
    // retry as well, so both ways of making one are tried.
    start("GamePlay", false, BannerPos::none);
    waitForRetry();
    EXPECT_EQ(count("create banner"), 0);
}

TEST_F(AdsHandlerTest, ALoadedInterstitialIsShownAndItsCloseIsRaisedOnceThenItIsMadeAgain) {
    start("GamePlay");
    service->latest->loaded = true;
    // Kept because the close is fired on this very advert. It is not touched after that, since the
    // controller lets go of it on the close.
    FakeInterstitial* first = service->latest;
    JCBridge::LaunchAdInterstitial();
    EXPECT_EQ(count("show interstitial 1"), 1);
    EXPECT_EQ(closes, 0) << "still on the screen";
    first->events.closed();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(AdsHandler::instance->interstitial, nullptr) << "a used one is destroyed";
    // No replacement is made at the close itself; the controller holds none until the retry makes
    // number 2.
    waitForRetry();
    EXPECT_EQ(count("create interstitial 2"), 1);
}

// The mended fault: showing one that is still loading (or failed) showed nothing and raised
// nothing, so a caller waiting for the close waited for ever.
TEST_F(AdsHandlerTest, AnInterstitialThatNeverLoadedClosesAtOnceAndShowsNothing) {
    start("GamePlay");
    // The fake was never marked loaded, so the request meets an advert that is still loading. The
    // close has to come within this call, as no step follows it.
    JCBridge::LaunchAdInterstitial();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(count("show interstitial 1"), 0);
    EXPECT_TRUE(log.contains("AdsHandler: no interstitial ready; closed at once"));
}

// The mended fault: a retry while loading made a new interstitial beside the old one, whose
// late close then closed the caller's wait a second time.
TEST_F(AdsHandlerTest, AnInterstitialReplacedWhileLoadingIsDestroyedBeforeTheNewOneIsMade) {
    start("GamePlay");
    waitForRetry();
    // Without this check a missing destroy would give -1 and pass the comparison below.
    ASSERT_NE(indexOf("destroy interstitial 1"), -1);
    EXPECT_LT(indexOf("destroy interstitial 1"), indexOf("create interstitial 2"));
    EXPECT_EQ(count("load interstitial 2"), 1);
}

TEST_F(AdsHandlerTest, AFailedLoadIsLoggedAndTriedAgainAtTheRetry) {
    start("GamePlay");
    service->latest->events.failedToLoad("no fill");
    service->video.events.failedToLoad("no fill");
    EXPECT_TRUE(
        log.contains("HandleRewardBasedVideoFailedToLoad event received with message: no fill"));
    // The two are retried differently: the interstitial as a new object, number 2, and the video
    // as a second load of the same object.
    waitForRetry();
    EXPECT_EQ(count("load interstitial 2"), 1);
    EXPECT_EQ(count("load video"), 2);
}

// Replacing the one on the screen would take it away without its close ever being raised.
TEST_F(AdsHandlerTest, AnInterstitialOnTheScreenIsNotReplacedAtTheRetry) {
    start("GamePlay");
    service->latest->loaded = true;
    FakeInterstitial* shown = service->latest;
    JCBridge::LaunchAdInterstitial();
    shown->loaded = false;  // as a service reports one it is showing
    // To isLoaded() an advert on the screen looks just like one still loading, false in both
    // cases, so the controller has to remember that it is showing one. Its close must still arrive
    // afterwards, once.
    waitForRetry();
    EXPECT_EQ(count("destroy interstitial 1"), 0);
    EXPECT_EQ(count("create interstitial 2"), 0);
    shown->events.closed();
    EXPECT_EQ(closes, 1);
}

// However the run came to a race, its adverts start in one state, so a recorded race plays
// again to the bit: a card left up goes with its close raised, the interstitial loads anew.
TEST_F(AdsHandlerTest, EveryRaceStartsItsAdvertsAfresh) {
    start("GamePlay");
    service->latest->loaded = true;
    JCBridge::LaunchAdInterstitial();
    // Lets some time run first, so that the zero expected of `_time` below shows a reset and not a
    // timer that never moved.
    engine.runSeconds(1.3f);
    // No step follows, so the close, the replacement and the reset are all expected from the load
    // itself. The test never fires closed(); the one close counted is raised by the controller.
    engine.loadNow("GamePlay");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(count("destroy interstitial 1"), 1);
    EXPECT_EQ(count("load interstitial 2"), 1);
    EXPECT_EQ(AdsHandler::instance->_time, 0);
}

TEST_F(AdsHandlerTest, ALoadedInterstitialIsKeptAtTheRetry) {
    start("GamePlay");
    service->latest->loaded = true;
    // The counterpart of the tests above: an advert that is ready and waiting is neither destroyed
    // nor replaced when the retry comes round.
    waitForRetry();
    EXPECT_EQ(count("create interstitial 2"), 0);
    EXPECT_EQ(count("destroy interstitial 1"), 0);
}

TEST_F(AdsHandlerTest, ASecondControllerDestroysItselfAndTheFirstKeepsItsAdverts) {
    AdsHandler& first = start("GamePlay");
    // A Ref and not a plain reference, because the component is expected to be gone after the
    // step; the Ref then tests false instead of dangling.
    const eng::Ref<AdsHandler> second =
        &eng::createObject("AdsHandler2").addComponent<AdsHandler>();
    engine.step();
    EXPECT_FALSE(second) << "the second copy lives on";
    EXPECT_EQ(AdsHandler::instance, &first);
    // The second controller's end must not take down what the first one holds.
    EXPECT_NE(first.interstitial, nullptr);
    EXPECT_NE(first.bannerView, nullptr);
}

// `rewardedBeforeClose` is what the test plays; `status` and `grants` are what it then expects.
struct RewardCase {
    const char* name;
    bool rewardedBeforeClose;
    RewardVideoStatus status;
    int grants;
};
// ByCaseName calls this unqualified, so it has to stay in the same namespace as RewardCase to be
// found through its argument.
std::string caseName(const RewardCase& c) {
    return c.name;
}
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << caseName(c);
}

class AdsHandlerRewardTest : public AdsHandlerTest,
                             public ::testing::WithParamInterface<RewardCase> {};

// A request line in the log plays the video; only a watched one reaches the grant operation.
TEST_P(AdsHandlerRewardTest, ARequestLinePlaysTheVideoAndOnlyAWatchedOneGrants) {
    const RewardCase& c = GetParam();
    start("LevelSelection");
    int grants = 0;
    RewardGrantOffer offer(RewardGrants::LEVEL_BUTTON, 5, [&] { ++grants; });
    // Adding 100 where the right offer adds 1 shows which offer ran: 1 is level 5 alone, 100 is
    // level 6 alone and 101 is both.
    RewardGrantOffer other(RewardGrants::LEVEL_BUTTON, 6, [&] { grants += 100; });
    service->video.loaded = true;
    eng::log("WV_UN_5");
    engine.step();
    ASSERT_EQ(count("show video"), 1);
    EXPECT_EQ(service->reward, "Level 5");
    service->video.events.opening();
    // The reward event comes before the close, and the outcome is read after the close. Watched
    // ends with giveReward and one grant; without this event the same close ends with
    // dontGiveReward and none.
    if (c.rewardedBeforeClose) service->video.events.rewarded(1, "unlock");
    service->video.events.closed();
    EXPECT_EQ(JCBridge::rewardVideoStatus, c.status);
    EXPECT_EQ(grants, c.grants);
    EXPECT_TRUE(log.contains(std::string("HandleRewardBasedVideoClosed event received ") +
                             rewardVideoStatusName(c.status)));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdsHandlerRewardTest,
                         ::testing::Values(RewardCase{"Watched", true,
                                                      RewardVideoStatus::giveReward, 1},
                                           RewardCase{"ClosedBeforeTheReward", false,
                                                      RewardVideoStatus::dontGiveReward, 0}),
                         case_names::ByCaseName());

TEST_F(AdsHandlerTest, ALevelRequestInTheRaceIsAnsweredByTheCompletionScreen) {
    start("GamePlay");
    int grants = 0;
    // Both offers carry the number 3, so only the scene can decide between them. In the race the
    // completion offer must answer, leaving 1; the button's would leave 100.
    RewardGrantOffer button(RewardGrants::LEVEL_BUTTON, 3, [&] { grants += 100; });
    RewardGrantOffer complete(RewardGrants::RACE_COMPLETE, 3, [&] { ++grants; });
    service->video.loaded = true;
    eng::log("WV_UN_3");
    engine.step();
    // The completion screen asks with the level ridden; its video opens the next one.
    EXPECT_EQ(service->reward, "Level 4");
    service->video.events.rewarded(1, "unlock");
    service->video.events.closed();
    EXPECT_EQ(grants, 1);
}

TEST_F(AdsHandlerTest, ARequestWithNoVideoReadyIsAnsweredAtOnceWithNothing) {
    start("LevelSelection");
    // The video is left unloaded, so the request has to be turned down in the log, with its own
    // text repeated there.
    eng::log("req to unlock veh 2");
    engine.step();
    EXPECT_EQ(count("show video"), 0);
    EXPECT_TRUE(log.contains("AdsHandler: no rewarded video ready for req to unlock veh 2"));
}

// Adverts off: the controller answers as a service with nothing loaded, so nobody waits.
TEST_F(AdsHandlerTest, WithAdvertsOffEveryRequestIsAnsweredAtOnceAndNothingIsMade) {
    // No service is handed over, so `service` is null and nothing can be recorded; the checks read
    // the controller and the static flags instead.
    start("GamePlay", true);
    JCBridge::LaunchAdInterstitial();
    EXPECT_EQ(closes, 1) << "closed within the request itself";
    JCBridge::LaunchRewardVideoAd();
    eng::log("WV_UN_2");
    waitForRetry();
    AdsHandler& ads = *AdsHandler::instance;
    EXPECT_EQ(ads.interstitial, nullptr);
    EXPECT_EQ(ads.bannerView, nullptr);
    // With a service running this is 1, as the first test checks.
    EXPECT_EQ(CSJSDelegate::RewardVideoHandler_Instance, 0);
    EXPECT_FALSE(CSJSDelegate::rewardBasedVideoIsLoaded);
    EXPECT_TRUE(
        log.contains("AdsHandler: no rewarded video ready for WV_UN_2; nothing is granted"));
}

// `kind` and `number` count only when `request` is true; in the refused rows they are fillers that
// are never compared.
struct RequestLineCase {
    const char* name;
    const char* line;
    bool request;
    RewardRequest::Kind kind;
    int number;
};
std::string caseName(const RequestLineCase& c) {
    return c.name;
}
void PrintTo(const RequestLineCase& c, std::ostream* os) {
    *os << caseName(c);
}

class RequestLineTest : public ::testing::TestWithParam<RequestLineCase> {};

TEST_P(RequestLineTest, OnlyAWholeRequestLineIsARequest) {
    const RequestLineCase& c = GetParam();
    const auto request = parseRewardRequest(c.line);
    ASSERT_EQ(request.has_value(), c.request);
    // A refused line has no value to look into, so the test ends before the optional is
    // dereferenced.
    if (!c.request) return;
    EXPECT_EQ(request->kind, c.kind);
    EXPECT_EQ(request->number, c.number);
}

// The refused rows each break one rule: a number must be there, nothing may follow it, nothing may
// stand before the request, and it must fit an int. 99999999999 is above 2147483647, the largest
// 32-bit int, and has to be refused, not cut down to some other level.
INSTANTIATE_TEST_SUITE_P(
    Lines, RequestLineTest,
    ::testing::Values(
        RequestLineCase{"Level", "WV_UN_12", true, RewardRequest::Kind::Level, 12},
        RequestLineCase{"Vehicle", "req to unlock veh 3", true, RewardRequest::Kind::Vehicle, 3},
        RequestLineCase{"NoNumber", "WV_UN_", false, RewardRequest::Kind::Level, 0},
        RequestLineCase{"TrailingText", "WV_UN_4 again", false, RewardRequest::Kind::Level, 0},
        RequestLineCase{"InsideAnotherLine", "note: WV_UN_4", false, RewardRequest::Kind::Level, 0},
        RequestLineCase{"TooBig", "WV_UN_99999999999", false, RewardRequest::Kind::Level, 0}),
    case_names::ByCaseName());

}  // namespace
}  // namespace tr
