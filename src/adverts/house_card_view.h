#pragma once
// What the house adverts look like: a full-screen card (backdrop, panel, title, text, a countdown
// line, a progress bar and a close button) over everything else, and a small banner strip. The
// house advertising service drives it every frame; while the card is up it takes all input.
#include <string>

#include "adverts/house_cards.h"
#include "bridges/advert_service.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class HouseCardView {
  public:
    // Drawn above every other interface.
    static constexpr int SORTING_ORDER = 1000;
    static constexpr char ROOT_NAME[] = "HouseAdverts";

    // Builds the hidden card and banner in the running world; they survive scene loads.
    HouseCardView();
    ~HouseCardView();
    HouseCardView(const HouseCardView&) = delete;
    HouseCardView& operator=(const HouseCardView&) = delete;

    // `clickCloses`: a click or tap anywhere closes it (an interstitial); otherwise only the
    // close button, Escape or the pad's east button do (a rewarded video, so a stray click
    // does not throw the reward away).
    void showCard(const HouseCard& card, bool clickCloses);
    void hideCard();
    bool cardShown() const;
    // The title and text on the card.
    HouseCard shownCard() const;
    void setFooter(const std::string& text);
    // Share of the bar filled, 0 … 1; below 0 hides the bar.
    void setProgress(float share);
    // Reads this frame's input for the card and keeps it from everyone after: true when the
    // player asked to close it.
    bool takeCloseRequest();
    // After the card has gone, keeps the rest of the gesture that closed it (the release of
    // the click, the end of the tap, the held key) from what was under the card.
    void swallowClosingGesture();
    // The close button on the screen, in screen pixels.
    eng::Rect closeButtonRect() const;

    void showBanner(BannerPos pos, const std::string& text);
    void hideBanner();
    bool bannerShown() const;
    // The banner's rectangle on the screen.
    eng::Rect bannerRect() const;

  private:
    void buildCard();
    void buildBanner();
    bool pointerPressed(bool& onCloseButton) const;

    eng::Ref<eng::GameObject> root_;
    eng::Ref<eng::GameObject> card_;
    eng::Ref<eng::Label> title_;
    eng::Ref<eng::Label> body_;
    eng::Ref<eng::Label> footer_;
    eng::Ref<eng::GameObject> barBack_;
    eng::Ref<eng::Image> bar_;
    eng::Ref<eng::GameObject> closeButton_;
    eng::Ref<eng::GameObject> banner_;
    eng::Ref<eng::Label> bannerText_;
    bool clickCloses_ = true;
    bool gestureOpen_ = false;
};

}  // namespace tr
