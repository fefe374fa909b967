#include "bridges/ads_handler.h"

#include <sstream>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace tr {

const char* rewardVideoStatusName(RewardVideoStatus status) {
    switch (status) {
        case RewardVideoStatus::none:
            return "none";
        case RewardVideoStatus::completeWatched:
            return "completeWatched";
        case RewardVideoStatus::inCompleteWatched:
            return "inCompleteWatched";
        case RewardVideoStatus::giveReward:
            return "giveReward";
        case RewardVideoStatus::dontGiveReward:
            return "dontGiveReward";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "none";
}

namespace {

// A case-sensitive substring match, so a name like "GamePlay2" counts as a race too.
bool isRaceScene(const std::string& name) {
    return name.find(AdsHandler::RACE_SCENE) != std::string::npos;
}

// Stream formatting drops trailing zeros: 10.0 gives "10", where std::to_string would give
// "10.000000".
std::string amountText(double amount) {
    std::ostringstream out;
    out << amount;
    return out.str();
}

}  // namespace

void AdsHandler::Awake() {
    sceneName = eng::Scenes::current();
    if (instance) {
        eng::log("AdsHandler: one is running already; this copy goes");
        gameObject().destroy();
        return;
    }
    instance = this;
    gameObject().dontDestroyOnLoad();
    // Set up here rather than in Start, so that request lines logged between the two can reach the
    // watcher.
    watcher_ = std::make_shared<RewardRequestWatcher>();
    eng::Log::addSink(watcher_);
}

void AdsHandler::OnDestroy() {
    // A discarded copy must leave the running instance's subscriptions and the shared flags alone.
    if (instance != this) return;
    instance = nullptr;
    eng::Log::removeSink(watcher_);
    // These handlers capture this, so they have to go before the object does. If Start never ran,
    // the ids are still NO_SUBSCRIPTION and unsubscribe just returns false.
    JCBridge::OnLaunchAdInterstitial.unsubscribe(interstitialRequest_);
    JCBridge::OnLaunchRewardVideoAd.unsubscribe(videoRequest_);
    if (sceneListener_ != 0) eng::Scenes::removeOnLoaded(sceneListener_);
    CSJSDelegate::RewardVideoHandler_Instance = 0;
    CSJSDelegate::rewardBasedVideoIsLoaded = false;
}

void AdsHandler::Start() {
    if (instance != this) return;
    // A controller made before the first scene has missed that scene's load.
    sceneName = eng::Scenes::current();
    // Subscribed before the service check, so that interstitial requests are still answered when
    // adverts are off.
    interstitialRequest_ =
        JCBridge::OnLaunchAdInterstitial.subscribe([this] { ShowInstertialAd(); });
    videoRequest_ = JCBridge::OnLaunchRewardVideoAd.subscribe([this] { ShowRewardVideoAd(); });
    sceneListener_ =
        eng::Scenes::onLoaded([this](const std::string& name) { OnSceneLoaded(name); });
    if (!service_) {
        eng::log("AdsHandler: adverts are off; every interstitial request closes at once");
        return;
    }
    service_->initialize(adId);
    // Borrowed from the service, and needed before LoadRewardVideoAd, which does nothing while the
    // pointer is null.
    rewardBasedVideo = &service_->rewardedVideo();
    CSJSDelegate::RewardVideoHandler_Instance = 1;
    LaodInstertialAd();
    CreateBannerAd();
    LoadRewardVideoAd();
    subscribeRewardedVideo();
}

void AdsHandler::Update() {
    if (instance != this) return;
    _time += eng::Time::deltaTime;
    // The test is strict and the remainder is dropped: with one-second frames and the default of
    // 5, the retry comes on the sixth frame. The three calls return early when there is nothing to
    // replace.
    if (_time > static_cast<float>(INVOKE_REWARD_AD_TIME)) {
        _time = 0;
        LoadRewardVideoAd();
        LaodInstertialAd();
        CreateBannerAd();
    }
    // The tick comes first, so a video that finishes loading in it can serve a request in the same
    // frame. The shared flag is set last and so reflects both steps.
    if (service_) service_->tick(eng::Time::deltaTime);
    takeRewardRequest();
    CSJSDelegate::rewardBasedVideoIsLoaded = rewardBasedVideo && rewardBasedVideo->isLoaded();
}

// A loading or failed interstitial is destroyed before its replacement is made: left alive it
// would load or close later beside the new one and close the caller's wait twice.
void AdsHandler::LaodInstertialAd() {
    // Without the showing check, the periodic retry would destroy an interstitial while it is on
    // the screen.
    if (!service_ || interstitialShowing_) return;
    if (interstitial && interstitial->isLoaded()) return;
    if (interstitial) {
        interstitial->destroy();
        interstitial.reset();
    }
    interstitial = service_->createInterstitial(instertialAdId);
    if (!interstitial) return;
    SubscribeToInterstitalAd();
    interstitial->load();
}

void AdsHandler::SubscribeToInterstitalAd() {
    interstitial->events.loaded = [] {};
    interstitial->events.failedToLoad = [](const std::string&) {};
    interstitial->events.opening = [] {};
    interstitial->events.leavingApplication = [] {};
    interstitial->events.closed = [this] {
        interstitialShowing_ = false;
        OnInterstatialAdClosed.raise();
        // One declined without being shown is still loaded: it waits for the next break.
        if (!interstitial || interstitial->isLoaded()) return;
        interstitial->destroy();
        interstitial.reset();
    };
}

// Safe to call from any scene, as it acts only in a race that has no banner yet. Entering a race
// restarts the retry clock, so with the default interval a new banner appears just over five
// seconds in.
void AdsHandler::CreateBannerAd() {
    if (!service_ || bannerView || bannerPos == BannerPos::none || !isRaceScene(sceneName)) return;
    bannerView = service_->createBanner(bannerAdId, bannerPos);
    if (!bannerView) return;
    bannerView->events.loaded = [] {};
    bannerView->events.failedToLoad = [](const std::string&) {};
    bannerView->events.opening = [] {};
    bannerView->events.closed = [] {};
    bannerView->events.leavingApplication = [] {};
    bannerView->load();
}

void AdsHandler::LoadRewardVideoAd() {
    if (!rewardBasedVideo || rewardBasedVideo->isLoaded()) return;
    rewardBasedVideo->load(rewardVideoId);
}

void AdsHandler::OnSceneLoaded(const std::string& name) {
    sceneName = name;
    if (!isRaceScene(name)) {
        DestroyBannerAd();
        return;
    }
    startRaceAfresh();
}

// Every race meets its adverts in the same state, however the run came to it: a recorded race
// then plays again to the bit, whatever was shown before it. A card still up from the last
// screen goes (its close raised), and the interstitial and the retry clock start over.
void AdsHandler::startRaceAfresh() {
    if (!service_) return;
    _time = 0;
    const bool wasShowing = interstitialShowing_;
    interstitialShowing_ = false;
    if (interstitial) {
        interstitial->destroy();
        interstitial.reset();
    }
    // destroy() raises no event, so the waiting caller is told here, once the advert is gone.
    if (wasShowing) OnInterstatialAdClosed.raise();
    LaodInstertialAd();
}

// An interstitial that has not loaded cannot be shown: the caller hears it closed at once
// rather than wait for a close that would never come.
void AdsHandler::ShowInstertialAd() {
    if (interstitial && interstitial->isLoaded()) {
        interstitialShowing_ = true;
        interstitial->show();
        return;
    }
    eng::log("AdsHandler: no interstitial ready; closed at once");
    OnInterstatialAdClosed.raise();
}

// Unlike an interstitial request, one that finds nothing ready raises no close event, so a caller
// must not wait for OnRewardVideoClosed.
void AdsHandler::ShowRewardVideoAd() {
    if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) {
        eng::log("AdsHandler: no rewarded video ready; the request is ignored");
        return;
    }
    rewardBasedVideo->show();
}

void AdsHandler::DestroyBannerAd() {
    if (!bannerView) return;
    bannerView->destroy();
    bannerView.reset();
}

void AdsHandler::subscribeRewardedVideo() {
    RewardedVideoEvents& e = rewardBasedVideo->events;
    e.loaded = [] { eng::log("HandleRewardBasedVideoLoaded event received"); };
    e.failedToLoad = [](const std::string& message) {
        eng::log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    };
    // Each showing starts from none. Watched through, the status goes none, completeWatched,
    // giveReward; closed early, it goes from none straight to dontGiveReward.
    e.opening = [] {
        JCBridge::rewardVideoStatus = RewardVideoStatus::none;
        eng::log("HandleRewardBasedVideoOpened event received");
    };
    e.started = [] { eng::log("HandleRewardBasedVideoStarted event received"); };
    e.rewarded = [](double amount, const std::string& type) {
        JCBridge::rewardVideoStatus = RewardVideoStatus::completeWatched;
        eng::log("HandleRewardBasedVideoRewarded event received for " + amountText(amount) + " " +
                 type);
    };
    e.closed = [this] { HandleRewardBasedVideoClosed(); };
    e.leavingApplication = [] {};
}

void AdsHandler::HandleRewardBasedVideoClosed() {
    JCBridge::rewardVideoStatus = JCBridge::rewardVideoStatus == RewardVideoStatus::completeWatched
                                      ? RewardVideoStatus::giveReward
                                      : RewardVideoStatus::dontGiveReward;
    // The verdict is stored before listeners run, so they can read it, and the grant afterwards
    // relies on the same value.
    OnRewardVideoClosed.raise();
    eng::log(std::string("HandleRewardBasedVideoClosed event received ") +
             rewardVideoStatusName(JCBridge::rewardVideoStatus));
    grantWatchedReward();
}

// A request line from a screen: the video plays now, or, with none ready, the request is
// answered at once with nothing, so no screen waits.
void AdsHandler::takeRewardRequest() {
    if (rewardRequest_) return;
    std::optional<RewardRequest> request = watcher_ ? watcher_->take() : std::nullopt;
    if (!request) return;
    if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) {
        eng::log("AdsHandler: no rewarded video ready for " + request->line +
                 "; nothing is granted");
        return;
    }
    rewardRequest_ = std::move(request);
    requestScene_ = sceneName;
    const bool vehicle = rewardRequest_->kind == RewardRequest::Kind::Vehicle;
    // The end screen asks with the level just ridden; its video opens the one after it.
    const bool nextLevel = !vehicle && RewardGrants::operationFor(*rewardRequest_, sceneName) ==
                                           RewardGrants::RACE_COMPLETE;
    service_->describeReward((vehicle ? "Bike " : "Level ") +
                             std::to_string(rewardRequest_->number + (nextLevel ? 1 : 0)));
    JCBridge::LaunchRewardVideoAd();
    if (!rewardBasedVideo->isLoaded()) return;
    // Nothing took the hub's request: the video did not start.
    rewardRequest_.reset();
}

void AdsHandler::grantWatchedReward() {
    // Videos launched straight through the hub carry no request and grant nothing here.
    if (!rewardRequest_) return;
    const RewardRequest request = std::move(*rewardRequest_);
    // Cleared before the verdict is tested, so a video closed early also frees the slot; otherwise
    // takeRewardRequest would refuse every later request.
    rewardRequest_.reset();
    if (JCBridge::rewardVideoStatus != RewardVideoStatus::giveReward) return;
    RewardGrants::grant(RewardGrants::operationFor(request, requestScene_), request.number);
}

}  // namespace tr
