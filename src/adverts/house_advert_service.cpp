/*
 * Runs the offline adverts as small state machines driven by one frame tick. Making an advert
 * registers it with the service; load() only starts a timer, which tick() runs down before the
 * loaded event is raised. Showing an interstitial or rewarded video claims the single card slot,
 * and tick() then passes that advert the frame time and any close request until it gives the slot
 * back. Banners stay outside that slot. An event may run caller code that destroys adverts, so
 * state is settled before it is raised.
 */
#include "adverts/house_advert_service.h"

#include <algorithm>
#include <cmath>

#include "bridges/jc_bridge.h"
#include "platform/log.h"

namespace tr {
namespace {

// A copy runs, so a handler that destroys the advert raising it does not destroy itself.
void fire(const std::function<void()>& event) {
    if (!event) return;
    const std::function<void()> call = event;
    call();
}

void houseLog(const std::string& line) {
    eng::log("House adverts: " + line);
}

// Rounds up, so a countdown reads 1 until it really ends: 3.2 gives "4", and anything below zero
// gives "0".
std::string wholeSeconds(float seconds) {
    return std::to_string(static_cast<int>(std::ceil(std::max(seconds, 0.0f))));
}

const char* bannerPlace(BannerPos pos) {
    switch (pos) {
        case BannerPos::LowerCenter:
            return "bottom centre";
        case BannerPos::LowerLeft:
            return "bottom left";
        case BannerPos::LowerRight:
            return "bottom right";
        case BannerPos::UpperCenter:
            return "top centre";
        case BannerPos::UpperLeft:
            return "top left";
        case BannerPos::UpperRight:
            return "top right";
        case BannerPos::none:
            break;
    }
    return "nowhere";
}

}  // namespace

// What every house advert shares: a load that takes a moment, and a place on the card.
class HouseAdvertService::Advert {
  public:
    // An interstitial ends in Gone after one showing, while the rewarded video goes back to Idle
    // to be loaded again. A banner never enters Showing: it stays Loaded while its strip is up.
    enum class State { Idle, Loading, Loaded, Showing, Gone };

    Advert(HouseAdvertService& service, std::string kind)
        : service_(service), kind_(std::move(kind)) {
        service_.track(*this);
    }
    virtual ~Advert() { service_.forget(*this); }
    Advert(const Advert&) = delete;
    Advert& operator=(const Advert&) = delete;

    bool loaded() const { return state_ == State::Loaded; }
    void startLoad() {
        // Gone is final. A repeated load while Loading or Loaded starts the wait over, and the
        // advert does not count as loaded until it ends.
        if (state_ == State::Gone || state_ == State::Showing) return;
        state_ = State::Loading;
        loadLeft_ = LOAD_SECONDS;
    }
    void tickLoad(float deltaTime) {
        if (state_ != State::Loading) return;
        loadLeft_ -= deltaTime;
        if (loadLeft_ > 0) return;
        // Set before loadedNow(), so a loaded handler can call show() at once. That call comes
        // last because the handler may destroy this advert.
        state_ = State::Loaded;
        houseLog(kind_ + " loaded");
        loadedNow();
    }
    // One frame of the card while this advert is on it.
    virtual void tickCard(float deltaTime, bool closeAsked) = 0;
    // Off the card and out of service; raises nothing more.
    void retire() {
        // Only the advert that is showing may clear the slot; otherwise retiring one that is still
        // waiting would take down another's card.
        if (state_ == State::Showing) service_.closeCard();
        state_ = State::Gone;
    }

  protected:
    virtual void loadedNow() = 0;
    HouseAdvertService& service_;
    std::string kind_;
    State state_ = State::Idle;
    float loadLeft_ = 0;
    // Seconds left in the current stage of the card. The rewarded video uses it twice: for the
    // countdown, then for the time the earned reward stays up.
    float cardLeft_ = 0;
};

namespace {

class HouseInterstitial final : public InterstitialAd, public HouseAdvertService::Advert {
  public:
    explicit HouseInterstitial(HouseAdvertService& service) : Advert(service, "interstitial") {}
    ~HouseInterstitial() override { retire(); }

    void load() override { startLoad(); }
    bool isLoaded() const override { return loaded(); }
    void show() override {
        // No event is raised here, unlike the two refusals below. Those leave the advert Loaded,
        // so show() can be tried again later.
        if (!loaded()) {
            houseLog("interstitial not loaded; nothing shown");
            return;
        }
        // Declined as a real service declines: the caller hears it closed at once.
        if (const std::string why = service_.interstitialRefusal(); !why.empty()) {
            houseLog("interstitial skipped (" + why + ")");
            fire(events.closed);
            return;
        }
        // One advert on the screen at a time; the caller hears this one closed at once.
        if (service_.cardBusy()) {
            houseLog("interstitial not shown: another advert is on the screen");
            fire(events.closed);
            return;
        }
        // Taken only after the refusals, so an advert that is not shown does not use up a turn.
        const HouseCard card = service_.nextCard();
        state_ = State::Showing;
        cardLeft_ = HouseAdvertService::INTERSTITIAL_SECONDS;
        service_.openCard(*this);
        // The gap is counted from the opening of the card, not from its closing.
        JCBridge::secondsSinceInterstitial = 0;
        service_.ensureView().showCard(card, true);
        houseLog("interstitial shown: " + card.title);
        fire(events.opening);
    }
    void destroy() override { retire(); }

    void tickCard(float deltaTime, bool closeAsked) override {
        cardLeft_ -= deltaTime;
        if (!closeAsked && cardLeft_ > 0) {
            service_.ensureView().setFooter("Closes in " + wholeSeconds(cardLeft_) +
                                            "  ·  Esc, click or tap to close");
            return;
        }
        houseLog(std::string("interstitial closed ") +
                 (closeAsked ? "by the player" : "by itself"));
        // Gone, then the slot freed, then the event: the closed handler may show another advert
        // and destroy this one, and retire() will then leave the new card alone.
        state_ = State::Gone;
        service_.closeCard();
        fire(events.closed);
    }

  private:
    void loadedNow() override { fire(events.loaded); }
};

class HouseBanner final : public BannerView, public HouseAdvertService::Advert {
  public:
    HouseBanner(HouseAdvertService& service, BannerPos pos)
        : Advert(service, "banner"), pos_(pos) {}
    ~HouseBanner() override { takeDown(); }

    void load() override { startLoad(); }
    void destroy() override {
        takeDown();
        retire();
    }
    void tickCard(float, bool) override {}

  private:
    // Loading again while the strip is up comes back here and calls showBanner() with the next
    // card's title.
    void loadedNow() override {
        const HouseCard card = service_.nextCard();
        service_.ensureView().showBanner(pos_, card.title);
        up_ = true;
        houseLog(std::string("banner shown at the ") + bannerPlace(pos_) + ": " + card.title);
        fire(events.loaded);
    }
    // Runs from both destroy() and the destructor; up_ makes the second call do nothing.
    void takeDown() {
        if (!up_) return;
        up_ = false;
        if (HouseCardView* view = service_.view()) view->hideBanner();
        houseLog("banner taken down");
    }
    BannerPos pos_;
    bool up_ = false;
};

class HouseRewardedVideo final : public RewardedVideo, public HouseAdvertService::Advert {
  public:
    explicit HouseRewardedVideo(HouseAdvertService& service) : Advert(service, "rewarded video") {}
    ~HouseRewardedVideo() override { retire(); }

    void load(const std::string& /*unitId*/) override { startLoad(); }
    bool isLoaded() const override { return loaded(); }
    void show() override {
        if (!loaded() || service_.cardBusy()) {
            houseLog("rewarded video not ready; nothing shown");
            return;
        }
        HouseCard card = service_.nextCard();
        // The card's own text would promise something else (a level to win): it names the reward.
        if (const std::string& reward = service_.reward(); !reward.empty())
            card = {"Your reward: " + reward, "Watch it to the end and " + reward + " is yours."};
        state_ = State::Showing;
        // Cleared here and not in finish(), because the same object is shown again and again.
        earned_ = false;
        cardLeft_ = HouseAdvertService::REWARD_SECONDS;
        service_.openCard(*this);
        service_.ensureView().showCard(card, false);
        houseLog("rewarded video shown: " + card.title);
        fire(events.opening);
        fire(events.started);
    }

    void tickCard(float deltaTime, bool closeAsked) override {
        cardLeft_ -= deltaTime;
        // Tested before earn(), so a close asked for in the very frame the countdown ends still
        // closes without the reward. Left alone, the card counts down 5 s, grants the reward,
        // stays 1.5 s more and closes.
        if (closeAsked || (earned_ && cardLeft_ <= 0)) {
            finish(closeAsked);
            return;
        }
        if (earned_) return;
        if (cardLeft_ > 0) {
            HouseCardView& view = service_.ensureView();
            view.setFooter("Your reward in " + wholeSeconds(cardLeft_) + "  ·  X or Esc skips it");
            // The bar fills as time runs out: with 2 s of 5 left it stands at 1 - 2/5 = 0.6.
            view.setProgress(1 - cardLeft_ / HouseAdvertService::REWARD_SECONDS);
            return;
        }
        earn();
    }

  private:
    void loadedNow() override { fire(events.loaded); }
    // The reward is granted here, not at closing, so a player who closes the card during the last
    // 1.5 s keeps it.
    void earn() {
        earned_ = true;
        cardLeft_ = HouseAdvertService::REWARD_EARNED_SECONDS;
        HouseCardView& view = service_.ensureView();
        view.setProgress(1);
        view.setFooter(service_.reward().empty() ? "Reward earned!"
                                                 : "Reward earned: " + service_.reward());
        const auto& rewarded = events.rewarded;
        if (rewarded) {
            // Copied for the same reason as in fire(), which cannot be used because this event
            // takes arguments.
            const auto call = rewarded;
            call(HouseAdvertService::REWARD_AMOUNT, HouseAdvertService::REWARD_TYPE);
        }
    }
    void finish(bool byPlayer) {
        houseLog(std::string("rewarded video closed ") +
                 (byPlayer ? "by the player" : "by itself") +
                 (earned_ ? ", reward earned" : ", before the reward"));
        // Shown once: the controller loads it again at its next retry.
        state_ = State::Idle;
        service_.closeCard();
        // Cleared before the event, so a reward that the closed handler describes for the next
        // video is kept.
        service_.describeReward("");
        fire(events.closed);
    }
    bool earned_ = false;
};

}  // namespace

// A run starts with no interstitial shown yet (a replay then brings its race's own gap).
HouseAdvertService::HouseAdvertService() {
    JCBridge::secondsSinceInterstitial = -1;
}

HouseAdvertService::~HouseAdvertService() {
    // The video goes before the view: if it is still showing, its destructor closes the card
    // through the view.
    rewarded_.reset();
    view_.reset();
}

void HouseAdvertService::initialize(const std::string& appId) {
    houseLog("ready for " + appId + " (offline: the game's own cards)");
    ensureView();
}

// Built on first use, so an advert can draw even if initialize() has not run.
HouseCardView& HouseAdvertService::ensureView() {
    if (!view_) view_ = std::make_unique<HouseCardView>();
    return *view_;
}

RewardedVideo& HouseAdvertService::rewardedVideo() {
    if (!rewarded_) rewarded_ = std::make_unique<HouseRewardedVideo>(*this);
    return *rewarded_;
}

// The caller owns the advert but must destroy it before the service, since its destructor calls
// forget(). The same holds for banners.
std::unique_ptr<InterstitialAd> HouseAdvertService::createInterstitial(const std::string&) {
    return std::make_unique<HouseInterstitial>(*this);
}

std::unique_ptr<BannerView> HouseAdvertService::createBanner(const std::string&, BannerPos pos) {
    return std::make_unique<HouseBanner>(*this, pos);
}

void HouseAdvertService::track(Advert& advert) {
    adverts_.push_back(&advert);
}

// Called from the base destructor, when the derived part is already gone, so the advert is only
// compared by address.
void HouseAdvertService::forget(Advert& advert) {
    std::erase(adverts_, &advert);
    if (onCard_ == &advert) closeCard();
}

// All kinds of advert share this one counter, so each card taken moves the rotation on for the
// others too.
HouseCard HouseAdvertService::nextCard() {
    return HouseCards::pick(turn_++);
}

// Only records who gets tickCard(); the advert draws the card itself. Check cardBusy() first, or
// the advert already there would stay Showing with no more ticks.
void HouseAdvertService::openCard(Advert& advert) {
    onCard_ = &advert;
}

void HouseAdvertService::closeCard() {
    onCard_ = nullptr;
    if (view_) view_->hideCard();
}

std::string HouseAdvertService::interstitialRefusal() const {
    if (JCBridge::interstitialMoment == AdMoment::Interruption)
        return "play was interrupted, not at a break";
    const double since = JCBridge::secondsSinceInterstitial;
    // Negative means none shown yet. With the 180 s gap, 42.7 is refused as "shown 42 s ago" and
    // exactly 180 is allowed.
    if (since < 0 || since >= INTERSTITIAL_GAP_SECONDS) return "";
    return "shown " + std::to_string(static_cast<int>(since)) + " s ago";
}

void HouseAdvertService::tick(float deltaTime) {
    if (JCBridge::secondsSinceInterstitial >= 0) JCBridge::secondsSinceInterstitial += deltaTime;
    // A snapshot: an event may create or destroy adverts.
    const std::vector<Advert*> snapshot = adverts_;
    for (Advert* advert : snapshot) {
        // Skips adverts destroyed by an earlier event in this loop, without touching the dead
        // pointer. Those created during the loop start loading on the next tick.
        if (std::find(adverts_.begin(), adverts_.end(), advert) == adverts_.end()) continue;
        advert->tickLoad(deltaTime);
    }
    if (view_) view_->swallowClosingGesture();
    // Read after the loads, so an advert shown from its loaded handler gets its first card tick in
    // this same frame.
    if (!onCard_ || !view_) return;
    const bool closeAsked = view_->takeCloseRequest();
    onCard_->tickCard(deltaTime, closeAsked);
}

}  // namespace tr
