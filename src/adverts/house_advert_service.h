#pragma once
// The advertising service that ships: offline, no account, nothing sent anywhere. Its adverts
// are the game's own cards (see HouseCards): a banner strip, an interstitial card that closes
// by itself within a few seconds or at once when asked, and a rewarded video that counts down
// on its card and then grants its reward. Loads take a moment, like any service's. The
// advertising controller owns it and ticks it every frame.
#include <memory>
#include <string>
#include <vector>

#include "adverts/house_card_view.h"
#include "bridges/advert_service.h"

namespace tr {

class HouseAdvertService : public AdvertService {
  public:
    static constexpr float LOAD_SECONDS = 0.5f;
    // The longest an interstitial covers the screen.
    static constexpr float INTERSTITIAL_SECONDS = 4;
    // How long the rewarded video's card counts down before the reward is earned, and how
    // long it then shows what was earned.
    static constexpr float REWARD_SECONDS = 5;
    static constexpr float REWARD_EARNED_SECONDS = 1.5f;
    static constexpr double REWARD_AMOUNT = 1;
    // At most one interstitial in this much play, as advert services cap them.
    static constexpr float INTERSTITIAL_GAP_SECONDS = 180;
    static constexpr char REWARD_TYPE[] = "unlock";

    HouseAdvertService();
    ~HouseAdvertService() override;

    void initialize(const std::string& appId) override;
    RewardedVideo& rewardedVideo() override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::unique_ptr<BannerView> createBanner(const std::string& unitId, BannerPos pos) override;
    void tick(float deltaTime) override;
    void describeReward(const std::string& reward) override { reward_ = reward; }

    // The drawing, once initialised (for tests and screenshots); null before.
    HouseCardView* view() const { return view_.get(); }

    // Every advert this service made, while it lives; they call these.
    class Advert;
    void track(Advert& advert);
    void forget(Advert& advert);
    HouseCardView& ensureView();
    HouseCard nextCard();
    const std::string& reward() const { return reward_; }
    // Puts the advert's card up; it runs until the advert closes it.
    void openCard(Advert& advert);
    bool cardBusy() const { return onCard_ != nullptr; }
    // Why an interstitial asked for now is not shown (empty: it may be), as the log says it.
    std::string interstitialRefusal() const;
    void closeCard();

  private:
    std::unique_ptr<HouseCardView> view_;
    std::vector<Advert*> adverts_;
    std::unique_ptr<RewardedVideo> rewarded_;
    Advert* onCard_ = nullptr;
    std::string reward_;
    int turn_ = 0;
};

}  // namespace tr
