// The house adverts as a player meets them: the cards, how long they cover the screen, every
// way to close them at once, the input they keep from the game, and a rewarded video that
// counts down and grants.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../case_names.h"
#include "../support/log_lines.h"
#include "../support/scripted_pointer.h"
#include "adverts/house_advert_service.h"
#include "adverts/house_cards.h"
#include "bridges/ads_handler.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "progress/progress_keys.h"

namespace tr {
namespace {

// Reads input after the controller, as every game component does.
struct InputProbe : eng::Component {
    void Update() override {
        pauses += eng::Input::getButtonDown("Pause") ? 1 : 0;
        // The || is taken before the ?:, so a press and a release in the same frame add one.
        // Releases count too, since a card that closes on the press could still let the release
        // through.
        clicks += eng::Input::getButtonDown("Fire1") || eng::Input::getButtonUp("Fire1") ? 1 : 0;
        // Adds one per finger per frame, so a held touch keeps raising the count; the tests ask
        // just for zero.
        clicks += eng::Input::touchCount();
    }
    int pauses = 0;
    int clicks = 0;
};

// Shared ground for the tests that need a running engine. The saved store, the scene registry, the
// close event and the reward status outlive a single test, so they are reset around each one. A
// test calls start(), or sets service itself, before it uses view().
class HouseAdvertsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::SavedStore::deleteAll();
        eng::Scenes::clearRegistry();
        eng::Scenes::registerScene("GamePlay", [] {});
        eng::Scenes::registerScene("LevelSelection", [] {});
        // Counts close events, which come for a declined request as well as for a card that was on
        // the screen.
        closed = AdsHandler::OnInterstatialAdClosed.subscribe([this] { ++closes; });
        JCBridge::rewardVideoStatus = RewardVideoStatus::none;
    }
    void TearDown() override {
        // The subscriber holds this, so it must go before the fixture does, or a later close event
        // would call into a destroyed object.
        AdsHandler::OnInterstatialAdClosed.unsubscribe(closed);
        eng::Scenes::clearRegistry();
        eng::SavedStore::deleteAll();
    }

    // The controller with the house service in `scene`, its adverts loaded, a probe after it.
    void start(const std::string& scene) {
        auto& ads = eng::createObject("AdsHandler").addComponent<AdsHandler>();
        auto house = std::make_unique<HouseAdvertService>();
        // The raw pointer is taken before the move, which leaves house empty; from then on the
        // handler owns the service and the fixture just looks at it.
        service = house.get();
        ads.useService(std::move(house));
        engine.loadNow(scene);
        // Created after the handler and after the scene load, so that its Update runs later in the
        // frame and sees the input the handler has left.
        probe = &eng::createObject("Probe").addComponent<InputProbe>();
        // The extra 0.05 s carries the run past the end of loading, so a request made after
        // start() finds an advert ready.
        engine.runSeconds(HouseAdvertService::LOAD_SECONDS + 0.05f);
    }
    HouseCardView& view() { return *service->view(); }
    void play(const std::string& relative) { test_support::playFromNextFrame(engine, relative); }
    // Gives the centre as "x y", the form a pointer line of the script takes: a button at x 100
    // that is 40 wide gives 120 for x.
    std::string closeButtonAt() {
        const eng::Rect r = view().closeButtonRect();
        return std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2);
    }
    int lineIndex(const std::string& text) const {
        return test_support::lineIndex(log.lines(), text);
    }

    // Declared before the engine, so it is built first and destroyed last, and also captures what
    // the engine logs while it is built and torn down.
    eng::ScopedLogCapture log;
    eng::Engine engine;
    HouseAdvertService* service = nullptr;
    InputProbe* probe = nullptr;
    int closes = 0;
    BridgeEvent::SubscriptionId closed = BridgeEvent::NO_SUBSCRIPTION;
};

TEST_F(HouseAdvertsTest, AnInterstitialCoversTheScreenForAFewSecondsAtMostThenCloses) {
    start("GamePlay");
    JCBridge::LaunchAdInterstitial();
    ASSERT_TRUE(view().cardShown());
    engine.runSeconds(HouseAdvertService::INTERSTITIAL_SECONDS - 0.5f);
    EXPECT_TRUE(view().cardShown());
    EXPECT_EQ(closes, 0);
    // 0.5 s short of the limit plus 0.6 s is 0.1 s past it, so the two checks hold the closing
    // time to a narrow window.
    engine.runSeconds(0.6f);
    EXPECT_FALSE(view().cardShown());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(log.contains("House adverts: interstitial closed by itself"));
}

// As advert services pace them: none as play is interrupted (a crash, a pause), and at most
// one in three minutes of play; every request declined says why, and closes at once.
TEST_F(HouseAdvertsTest, InterstitialsWaitForABreakAndThreeMinutesOfPlay) {
    start("GamePlay");
    // The declined request still raises the close event, so a caller that waits for it before
    // going on is not left hanging.
    JCBridge::LaunchAdInterstitial(AdMoment::Interruption);
    EXPECT_FALSE(view().cardShown());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(
        log.contains("House adverts: interstitial skipped (play was interrupted, not at a break)"));
    // Shown straight after a declined request, which proves that a request that put up no card
    // does not start the three-minute gap.
    JCBridge::LaunchAdInterstitial();
    ASSERT_TRUE(view().cardShown()) << "the first break shows one";
    // The gap runs from the moment a card appears, not from its closing: the skip below reports 64
    // s, the card's own time plus these 60, where counting from the close would give 60.
    engine.runSeconds(HouseAdvertService::INTERSTITIAL_SECONDS + 60);
    EXPECT_EQ(closes, 2);
    JCBridge::LaunchAdInterstitial();
    EXPECT_FALSE(view().cardShown());
    EXPECT_EQ(closes, 3);
    EXPECT_TRUE(log.contains("House adverts: interstitial skipped (shown 64 s ago)"));
    // Takes off the 64 s already gone and one more: with a gap of 180 s this runs 115 s and stops
    // at 179.
    engine.runSeconds(HouseAdvertService::INTERSTITIAL_GAP_SECONDS - 64 - 1);
    JCBridge::LaunchAdInterstitial();
    EXPECT_FALSE(view().cardShown()) << "a second short of three minutes";
    engine.runSeconds(1.1f);
    // 179 + 1.1 s is just past the gap. The request declined a moment ago did not restart the
    // wait, or this one would be declined too.
    JCBridge::LaunchAdInterstitial();
    EXPECT_TRUE(view().cardShown());
}

// Sets the service up by hand, because start() runs until loading is over and this request has to
// come before that.
TEST_F(HouseAdvertsTest, ARequestWhileItIsStillLoadingClosesAtOnceAndNothingShowsLater) {
    auto& ads = eng::createObject("AdsHandler").addComponent<AdsHandler>();
    auto house = std::make_unique<HouseAdvertService>();
    service = house.get();
    ads.useService(std::move(house));
    engine.loadNow("GamePlay");
    engine.step();
    JCBridge::LaunchAdInterstitial();
    EXPECT_EQ(closes, 1);
    // Twice the loading time leaves no doubt that the advert is ready. A request kept in a queue
    // would put up a card here, or raise a second close event.
    engine.runSeconds(HouseAdvertService::LOAD_SECONDS * 2);
    EXPECT_TRUE(log.contains("House adverts: interstitial loaded"));
    EXPECT_FALSE(view().cardShown());
    EXPECT_EQ(closes, 1);
}

struct CloseCase {
    const char* name;
    // Script lines from the next frame; CLOSE stands for the close button's centre.
    const char* script;
};
std::string caseName(const CloseCase& c) {
    return c.name;
}
// GoogleTest finds this overload through the parameter's namespace and prints the case name on a
// failure; without it the struct would be shown as raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << caseName(c);
}

// The base is already a GoogleTest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class InterstitialCloseTest : public HouseAdvertsTest,
                              public ::testing::WithParamInterface<CloseCase> {};

// Each way closes it on the frame it comes, and nothing under the card hears it.
TEST_P(InterstitialCloseTest, ClosesAtOnceAndTheGameUnderItHearsNothing) {
    start("GamePlay");
    JCBridge::LaunchAdInterstitial();
    ASSERT_TRUE(view().cardShown());
    std::string script = GetParam().script;
    // The button's place is read from the view once the card is up, so the marker is replaced here
    // and not in the table. The 5 is the length of "CLOSE"; scripts without it pass unchanged.
    if (const auto at = script.find("CLOSE"); at != std::string::npos)
        script.replace(at, 5, closeButtonAt());
    play(script);
    // One step plays the script's frame 1, so the card has to close on the very frame of the
    // press.
    engine.step();
    EXPECT_FALSE(view().cardShown());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(log.contains("House adverts: interstitial closed by the player"));
    // Runs on to frame 4 of the script, past the releases at frames 2 and 3. The card is gone by
    // then, and a release that reached the game would show in the probe.
    engine.runFrames(3);
    EXPECT_EQ(probe->pauses, 0) << "Escape paused the race under the card";
    EXPECT_EQ(probe->clicks, 0) << "the click reached a button under the card";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, InterstitialCloseTest,
    ::testing::Values(CloseCase{"Escape", "1 press Escape\n3 release Escape\n"},
                      CloseCase{"PadEastButton", "1 cancel\n"},
                      CloseCase{"ClickAnywhere", "1 pointer down 100 100\n2 pointer up\n"},
                      CloseCase{"CloseButton", "1 pointer down CLOSE\n2 pointer up\n"},
                      CloseCase{"Tap", "1 mobile 1\n1 touch begin 1 640 360\n2 touch end 1\n"}),
    case_names::ByCaseName());

TEST_F(HouseAdvertsTest, ARewardedVideoCountsDownThenGrantsTheRequestedLevel) {
    start("LevelSelection");
    int grants = 0;
    // The offer is declared after grants and so destroyed before it, which keeps the callback's
    // reference valid for as long as the offer stands.
    RewardGrantOffer offer(RewardGrants::LEVEL_BUTTON, 4, [&] { ++grants; });
    EXPECT_TRUE(CSJSDelegate::rewardBasedVideoIsLoaded);
    // The request is this log line itself: no call is made, and the card is up after the next
    // step.
    eng::log("WV_UN_4");
    engine.step();
    ASSERT_TRUE(view().cardShown());
    EXPECT_FALSE(CSJSDelegate::rewardBasedVideoIsLoaded) << "on the screen, not ready";
    engine.runSeconds(HouseAdvertService::REWARD_SECONDS - 0.5f);
    EXPECT_EQ(grants, 0) << "granted before the countdown ended";
    // Together with the run above this ends 0.1 s after the countdown and the earned time that
    // follows it, when the card must have closed without any input.
    engine.runSeconds(HouseAdvertService::REWARD_EARNED_SECONDS + 0.6f);
    EXPECT_FALSE(view().cardShown());
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(JCBridge::rewardVideoStatus, RewardVideoStatus::giveReward);
    const int opened = lineIndex("HandleRewardBasedVideoOpened event received");
    const int started = lineIndex("HandleRewardBasedVideoStarted event received");
    const int rewarded = lineIndex("HandleRewardBasedVideoRewarded event received for 1 unlock");
    const int closedLine = lineIndex("HandleRewardBasedVideoClosed event received giveReward");
    // One check for a missing line is enough: lineIndex gives -1 for it, and with opened found,
    // the rising order below rules out -1 for the other three.
    ASSERT_NE(opened, -1);
    EXPECT_LT(opened, started);
    EXPECT_LT(started, rewarded);
    EXPECT_LT(rewarded, closedLine);
    EXPECT_NE(lineIndex("RewardGrants: reward given through " +
                        std::string(RewardGrants::LEVEL_BUTTON) + " for 4"),
              -1);
}

// The card names what the video gives, never a house card's own promise (a level to win).
struct RewardCase {
    const char* name;
    const char* request;
    const char* reward;
};
std::string caseName(const RewardCase& c) {
    return c.name;
}
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << caseName(c);
}

class RewardCardTest : public HouseAdvertsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardCardTest, TheCardTellsWhatWatchingTheVideoGives) {
    const RewardCase& c = GetParam();
    // Lap race level 2 locked behind level 1: the house's next card is "one podium away".
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    // Rank 0 marks a level that is open but has no placing yet, and -1 a locked one. Both are
    // saved before start(), so the service sees this progress from its first frame.
    eng::SavedStore::setInt(rankKey(GameType::Rally, RankEncoding::LevelSelection, 1), 0);
    eng::SavedStore::setInt(rankKey(GameType::Rally, RankEncoding::LevelSelection, 2), -1);
    start("LevelSelection");
    eng::log(c.request);
    engine.step();
    ASSERT_TRUE(view().cardShown());
    const HouseCard shown = view().shownCard();
    EXPECT_EQ(shown.title, std::string("Your reward: ") + c.reward);
    EXPECT_NE(shown.body.find(c.reward), std::string::npos) << shown.body;
    EXPECT_EQ(shown.body.find("podium"), std::string::npos) << shown.body;
}

// The number in the request is the one on the card: 4 gives "Level 4" and 5 gives "Bike 5".
INSTANTIATE_TEST_SUITE_P(HouseAdverts, RewardCardTest,
                         ::testing::Values(RewardCase{"ALevel", "WV_UN_4", "Level 4"},
                                           RewardCase{"ABike", "req to unlock veh 5", "Bike 5"}),
                         case_names::ByCaseName());

// A stray click does not throw the reward away; Escape skips the video and the reward.
TEST_F(HouseAdvertsTest, ARewardedVideoSkippedBeforeTheEndGrantsNothing) {
    start("LevelSelection");
    int grants = 0;
    RewardGrantOffer offer(RewardGrants::LEVEL_BUTTON, 4, [&] { ++grants; });
    eng::log("WV_UN_4");
    engine.step();
    // The same click closes an interstitial, as the ClickAnywhere case shows; on a rewarded video
    // it must do nothing.
    play("1 pointer down 100 100\n2 pointer up\n");
    engine.runFrames(3);
    ASSERT_TRUE(view().cardShown()) << "a click beside the close button closed the video";
    // Frame numbers count from the call, so 1 is again the next frame although an earlier script
    // has already run.
    play("1 press Escape\n2 release Escape\n");
    engine.runFrames(2);
    EXPECT_FALSE(view().cardShown());
    EXPECT_EQ(grants, 0);
    // The status was none after SetUp, so this value comes from the skip and is not left over from
    // another test.
    EXPECT_EQ(JCBridge::rewardVideoStatus, RewardVideoStatus::dontGiveReward);
    EXPECT_EQ(probe->pauses, 0);
}

TEST_F(HouseAdvertsTest, TheRaceBannerSitsInsideTheScreenAndGoesWithTheRace) {
    start("GamePlay");
    ASSERT_TRUE(view().bannerShown());
    const eng::Rect r = view().bannerRect();
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, eng::Input::screenWidth());
    EXPECT_LE(r.y + r.h, eng::Input::screenHeight());
    engine.loadNow("LevelSelection");
    // The banner is checked after one step in the new scene, which gives the service a frame to
    // notice that the race is gone.
    engine.step();
    EXPECT_FALSE(view().bannerShown());
}

// Saved values use the literal store keys, so a renamed key fails here. Titles in neither list are
// left unchecked, which lets a row name just the cards it is about.
struct CardsCase {
    const char* name;
    std::vector<std::pair<const char*, int>> saved;
    std::vector<std::string> offered;
    std::vector<std::string> notOffered;
};
std::string caseName(const CardsCase& c) {
    return c.name;
}
void PrintTo(const CardsCase& c, std::ostream* os) {
    *os << caseName(c);
}

// Needs no engine or scene: the cards are worked out from the saved store alone, so clearing it is
// all the cleaning up there is.
class HouseCardsTest : public ::testing::TestWithParam<CardsCase> {
  protected:
    void TearDown() override { eng::SavedStore::deleteAll(); }
};

TEST_P(HouseCardsTest, TheCardsFollowThePlayersProgress) {
    const CardsCase& c = GetParam();
    eng::SavedStore::deleteAll();
    for (const auto& [key, value] : c.saved) eng::SavedStore::setInt(key, value);
    std::vector<std::string> titles;
    std::string all;
    for (const HouseCard& card : HouseCards::candidates()) {
        titles.push_back(card.title);
        all += card.title + "; ";
    }
    EXPECT_EQ(titles.back(), "Throttle Rush") << "the default card comes last";
    for (const auto& title : c.offered)
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end())
            << title << " in " << all;
    for (const auto& title : c.notOffered)
        EXPECT_EQ(std::find(titles.begin(), titles.end(), title), titles.end())
            << title << " in " << all;
}

// FreshStore and AnUntriedLapRaceWhilePlayingKnockOuts differ only in GameType, so a missing type
// counts as the lap race, and the mode being played is not offered as one to try. In FirstRun
// levels 2 and 3 are both locked, and the card names level 2, the nearer one. EveryLevelOpen has
// empty lists and rests on the check that the default card comes last.
INSTANTIATE_TEST_SUITE_P(
    Progress, HouseCardsTest,
    ::testing::Values(
        CardsCase{"FreshStore",
                  {},
                  {"Try Knock-Out"},
                  {"Try Lap Race", "Try Police Chase", "Try Smash Mode"}},
        CardsCase{"FirstRun",
                  {{"LevelRank_1", 0}, {"LevelRank_2", -1}, {"LevelRank_3", -1}},
                  {"Lap Race level 2"},
                  {"Lap Race level 3"}},
        CardsCase{"APodiumInTheLapRaceWhilePlayingKnockOuts",
                  {{"GameType", 2}, {"LevelRank_1", 2}, {"LevelRank_2", 0}},
                  {},
                  {"Try Lap Race", "Try Knock-Out"}},
        CardsCase{"AnUntriedLapRaceWhilePlayingKnockOuts",
                  {{"GameType", 2}},
                  {"Try Lap Race"},
                  {"Try Knock-Out"}},
        CardsCase{"PoliceChaseOpenAndUntried",
                  {{"PlayPoliceCrash", 1}},
                  {"Try Police Chase"},
                  {"Try Smash Mode"}},
        CardsCase{
            "PlayingPoliceChase",
            {{"PlayPoliceCrash", 1}, {"GameType", 3}, {"HPLevelRank1", 0}, {"HPLevelRank2", -1}},
            {"Police Chase level 2"},
            {"Try Police Chase", "Lap Race level 2"}},
        CardsCase{"EveryLevelOpen", {{"LevelRank_1", 1}, {"LevelRank_30", 0}}, {}, {}}),
    case_names::ByCaseName());

// With n cards, pick(0) and pick(1) give the first two and pick(n) comes back to the first. There
// is no fixture, so the test clears the store itself.
TEST(HouseCardsPick, TurnsGoRoundTheCandidates) {
    eng::SavedStore::deleteAll();
    const auto cards = HouseCards::candidates();
    // Stops the test here if there are fewer than two cards, as cards[1] is read below.
    ASSERT_GE(cards.size(), 2u);
    EXPECT_EQ(HouseCards::pick(0).title, cards[0].title);
    EXPECT_EQ(HouseCards::pick(1).title, cards[1].title);
    EXPECT_EQ(HouseCards::pick(static_cast<int>(cards.size())).title, cards[0].title);
}

}  // namespace
}  // namespace tr
