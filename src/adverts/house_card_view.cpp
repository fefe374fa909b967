/*
 * Builds one root canvas with a hidden card and a hidden banner, then shows them by changing
 * texts, bar fill, anchors and active flags on references kept from the build. While the card is
 * up, takeCloseRequest is called each frame: it samples the input, withholds it from later readers
 * and reports a wish to close. It does not hide the card; the caller answers with hideCard. The
 * closing gesture is remembered in gestureOpen_, and swallowClosingGesture goes on withholding
 * input after the card has gone until that gesture ends.
 */
#include "adverts/house_card_view.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/input.h"
#include "ui/ui_kit.h"

namespace tr {
namespace {

const eng::Color BACKDROP{0, 0, 0, 0.72f};
const eng::Color PANEL{0.07f, 0.09f, 0.15f, 1};
const eng::Color ACCENT{0.95f, 0.6f, 0.1f, 1};
const eng::Color BAR_BACK{1, 1, 1, 0.15f};
const eng::Color CLOSE_PLATE{0.85f, 0.2f, 0.15f, 1};
const eng::Color QUIET_TEXT{0.8f, 0.84f, 0.9f, 1};
const eng::Color BANNER_PLATE{0.07f, 0.09f, 0.15f, 0.9f};

// Fits inside 800x600 and a portrait window's width at the layout's scale.
constexpr eng::Vec2 PANEL_SIZE{640, 360};
constexpr eng::Vec2 TAG_SIZE{200, 30};
constexpr eng::Vec2 TAG_POSITION{-200, 150};
constexpr int TAG_FONT = 18;
constexpr eng::Vec2 CLOSE_SIZE{52, 52};
// Measured from the panel's centre: the plate reaches 282 + 26 = 308 across and 142 + 26 = 168 up,
// 12 units inside the panel's half size of 320 by 180. Change it together with PANEL_SIZE.
constexpr eng::Vec2 CLOSE_POSITION{282, 142};
constexpr int CLOSE_FONT = 30;
constexpr eng::Vec2 TITLE_SIZE{560, 64};
constexpr eng::Vec2 TITLE_POSITION{0, 78};
constexpr int TITLE_FONT = 38;
constexpr eng::Vec2 BODY_SIZE{560, 100};
constexpr eng::Vec2 BODY_POSITION{0, -6};
constexpr int BODY_FONT = 26;
constexpr eng::Vec2 BAR_SIZE{520, 12};
constexpr eng::Vec2 BAR_POSITION{0, -88};
constexpr eng::Vec2 FOOTER_SIZE{600, 36};
constexpr eng::Vec2 FOOTER_POSITION{0, -134};
constexpr int FOOTER_FONT = 22;

// A small banner, a little in from the screen's edge: at 4:3 it stays clear of the
// target games' meter at the top middle, with room for "Police Chase level 30".
constexpr eng::Vec2 BANNER_SIZE{250, 44};
constexpr float BANNER_MARGIN = 6;
constexpr int BANNER_FONT = 16;
constexpr eng::Vec2 BANNER_TAG_SIZE{34, 20};
constexpr int BANNER_TAG_FONT = 14;

// Anchor (and pivot) of each banner position on the screen.
eng::Vec2 bannerAnchor(BannerPos pos) {
    switch (pos) {
        case BannerPos::LowerLeft:
            return {0, 0};
        case BannerPos::LowerRight:
            return {1, 0};
        case BannerPos::UpperCenter:
            return {0.5f, 1};
        case BannerPos::UpperLeft:
            return {0, 1};
        case BannerPos::UpperRight:
            return {1, 1};
        // No position of its own for none: it shares the bottom centre, and showBanner turns it
        // away before asking.
        case BannerPos::LowerCenter:
        case BannerPos::none:
            break;
    }
    return {0.5f, 0};
}

// An empty reference is passed over, so the hide methods need no check of their own.
void setShown(const eng::Ref<eng::GameObject>& obj, bool shown) {
    if (obj) obj->setActive(shown);
}

}  // namespace

HouseCardView::HouseCardView() {
    eng::GameObject& root = kit::canvas(ROOT_NAME, SORTING_ORDER);
    root.dontDestroyOnLoad();
    root_ = &root;
    buildCard();
    buildBanner();
}

HouseCardView::~HouseCardView() {
    // Once the engine is gone there is no world left to remove the root from.
    if (eng::Engine::exists()) eng::destroy(root_);
}

// Keeps references just to the parts that later calls change or measure; the tag and the close
// label stay as built. The card ends inactive, so nothing shows until showCard.
void HouseCardView::buildCard() {
    eng::GameObject& card = kit::uiFill(*root_, "Card");
    card.addComponent<eng::Image>().color = BACKDROP;
    card_ = &card;
    eng::Image& panel = kit::uiImage(card, "Panel", PANEL, kit::MIDDLE, eng::Vec2(0), PANEL_SIZE);
    panel.rounded = true;
    eng::GameObject& p = panel.gameObject();
    eng::Label& tag =
        kit::uiLabel(p, "Tag", "ADVERT", TAG_FONT, kit::MIDDLE, TAG_POSITION, TAG_SIZE);
    tag.alignment = eng::TextAlign::MiddleLeft;
    tag.color = ACCENT;
    title_ = &kit::uiLabel(p, "Title", "", TITLE_FONT, kit::MIDDLE, TITLE_POSITION, TITLE_SIZE);
    body_ = &kit::uiLabel(p, "Body", "", BODY_FONT, kit::MIDDLE, BODY_POSITION, BODY_SIZE);
    body_->bold = false;
    eng::Image& back = kit::uiImage(p, "BarBack", BAR_BACK, kit::MIDDLE, BAR_POSITION, BAR_SIZE);
    back.rounded = true;
    barBack_ = &back.gameObject();
    // A child of its back and the same size, so setProgress can hide the pair through barBack_ and
    // fill this one over it.
    eng::Image& bar =
        kit::uiImage(back.gameObject(), "Bar", ACCENT, kit::MIDDLE, eng::Vec2(0), BAR_SIZE);
    bar.rounded = true;
    bar_ = &bar;
    footer_ =
        &kit::uiLabel(p, "Footer", "", FOOTER_FONT, kit::MIDDLE, FOOTER_POSITION, FOOTER_SIZE);
    footer_->bold = false;
    footer_->color = QUIET_TEXT;
    eng::Image& close =
        kit::uiImage(p, "Close", CLOSE_PLATE, kit::MIDDLE, CLOSE_POSITION, CLOSE_SIZE);
    close.rounded = true;
    kit::uiLabel(close.gameObject(), "CloseLabel", "X", CLOSE_FONT, kit::MIDDLE, eng::Vec2(0),
                 CLOSE_SIZE);
    // Kept for its screen rectangle: pointerPressed compares the pointer with it, as no click
    // handler is attached here.
    closeButton_ = &close.gameObject();
    card.setActive(false);
}

void HouseCardView::buildBanner() {
    const BannerPos pos = BannerPos::LowerCenter;
    eng::Image& plate =
        kit::uiImage(*root_, "Banner", BANNER_PLATE, bannerAnchor(pos), eng::Vec2(0), BANNER_SIZE);
    plate.rounded = true;
    eng::GameObject& b = plate.gameObject();
    // Hung from the banner's top left corner: the centre lies at 34 / 2 + 4 = 21 across and 20 / 2
    // + 2 = 12 down, which leaves gaps of 4 and 2 units.
    eng::Label& tag =
        kit::uiLabel(b, "BannerTag", "AD", BANNER_TAG_FONT, {0, 1},
                     {BANNER_TAG_SIZE.x / 2 + 4, -BANNER_TAG_SIZE.y / 2 - 2}, BANNER_TAG_SIZE);
    tag.color = ACCENT;
    // The width is 250 - 34 - 8 = 208 and the centre is moved 17 to the right, so the text starts
    // where the tag ends, 38 units in, and stops 4 short of the right edge.
    bannerText_ = &kit::uiLabel(b, "BannerText", "", BANNER_FONT, kit::MIDDLE,
                                eng::Vec2(BANNER_TAG_SIZE.x / 2, 0),
                                eng::Vec2(BANNER_SIZE.x - BANNER_TAG_SIZE.x - 8, BANNER_SIZE.y));
    banner_ = &b;
    b.setActive(false);
}

// Clears the footer and hides the bar left by the card before, so setFooter and setProgress must
// be called after this, not before.
void HouseCardView::showCard(const HouseCard& card, bool clickCloses) {
    if (!card_) return;
    title_->text = card.title;
    body_->text = card.body;
    footer_->text.clear();
    setProgress(-1);
    clickCloses_ = clickCloses;
    card_->setActive(true);
}

void HouseCardView::hideCard() {
    setShown(card_, false);
}

bool HouseCardView::cardShown() const {
    return card_ && card_->activeSelf();
}

// Reads the labels back, so after hideCard it still gives the last card's texts.
HouseCard HouseCardView::shownCard() const {
    if (!title_ || !body_) return {};
    return {title_->text, body_->text};
}

void HouseCardView::setFooter(const std::string& text) {
    if (footer_) footer_->text = text;
}

// The sign decides whether the bar shows and the clamp how full it is: -1 hides it, 0 shows it
// empty and 1.2 shows it full.
void HouseCardView::setProgress(float share) {
    setShown(barBack_, share >= 0);
    if (bar_) bar_->fillAmount = std::clamp(share, 0.0f, 1.0f);
}

eng::Rect HouseCardView::closeButtonRect() const {
    return closeButton_ ? eng::rectOf(*closeButton_).screenRect() : eng::Rect{};
}

// True for a press that starts this frame, not for one being held. The mouse button is looked at
// first; without it, the first touch that began this frame decides.
bool HouseCardView::pointerPressed(bool& onCloseButton) const {
    const eng::Rect close = closeButtonRect();
    onCloseButton = false;
    if (eng::Input::getButtonDown("Fire1")) {
        onCloseButton = close.contains(eng::Input::mousePosition());
        return true;
    }
    for (const eng::Touch& t : eng::Input::touches()) {
        if (t.phase != eng::TouchPhase::Began) continue;
        onCloseButton = onCloseButton || close.contains(t.position);
        return true;
    }
    return false;
}

bool HouseCardView::takeCloseRequest() {
    if (!cardShown()) return false;
    bool onCloseButton = false;
    const bool pressed = pointerPressed(onCloseButton);
    const bool back = eng::Input::getButtonDown("Cancel");
    // Must follow the reads above, which need the input this takes away. It runs on every frame
    // the card is up, pressed or not.
    eng::Input::withhold();
    // With clickCloses_ false, a press beside the button gives false here, yet it has been
    // withheld all the same.
    const bool close = back || onCloseButton || (pressed && clickCloses_);
    // Stays set once a close was asked for; swallowClosingGesture clears it.
    gestureOpen_ = gestureOpen_ || close;
    return close;
}

void HouseCardView::swallowClosingGesture() {
    if (!gestureOpen_ || cardShown()) return;
    const eng::InputState& now = eng::Input::state();
    // On the frame of the release the pointer is no longer held, but the button-up could still act
    // on what lay under the card, so it counts as part of the gesture.
    const bool stillDown = now.pointerHeld || !now.touches.empty() || now.key(eng::Key::Escape) ||
                           eng::Input::getButtonUp("Fire1");
    if (!stillDown) {
        gestureOpen_ = false;
        return;
    }
    eng::Input::withhold();
}

void HouseCardView::showBanner(BannerPos pos, const std::string& text) {
    if (!banner_ || pos == BannerPos::none) return;
    eng::RectTransform& rt = eng::rectOf(*banner_);
    // Using the anchor as pivot too puts the banner's own corner or edge on the screen's, whatever
    // its size. The offset then points inwards: {1, 1} gives {-6, -6}, and {0.5, 0} gives {0, 6}.
    const eng::Vec2 anchor = bannerAnchor(pos);
    rt.setAnchor(anchor);
    rt.pivot = anchor;
    // In from the edges it is anchored to.
    rt.anchoredPosition = {(0.5f - anchor.x) * 2 * BANNER_MARGIN,
                           (0.5f - anchor.y) * 2 * BANNER_MARGIN};
    bannerText_->text = text;
    banner_->setActive(true);
}

void HouseCardView::hideBanner() {
    setShown(banner_, false);
}

bool HouseCardView::bannerShown() const {
    return banner_ && banner_->activeSelf();
}

eng::Rect HouseCardView::bannerRect() const {
    return banner_ ? eng::rectOf(*banner_).screenRect() : eng::Rect{};
}

}  // namespace tr
