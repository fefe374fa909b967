#include "ui/save_notice.h"

#include "platform/saved_store.h"
#include "platform/time.h"
#include "ui/orientation_layout.h"
#include "ui/ui_kit.h"

namespace tr {
namespace {

constexpr eng::Vec2 TOP_MIDDLE{0.5f, 1};
constexpr eng::Vec2 AT{0, -2};
// One line above the screens' headings, narrow enough to clear the advert banner at the right;
// on a tall screen, where the interface is drawn smaller, two lines of larger text.
constexpr eng::Vec2 SIZE{720, 26};
constexpr eng::Vec2 TALL_SIZE{720, 76};
constexpr int TALL_FONT_SIZE = 26;
constexpr eng::Vec2 TALL_AT{0, -96};  // under the heading, which a tall screen draws larger
const eng::Color BACKING = eng::Color(0.35f, 0.05f, 0.05f, 0.85f);
const eng::Color TEXT = eng::Color::rgba8(255, 220, 150);

}  // namespace

SaveNotice& SaveNotice::build(eng::GameObject& parent) {
    // The notice's own object stays active (its component keeps trying); the strip comes and goes.
    eng::GameObject& holder = kit::uiElement(parent, "SaveNotice", TOP_MIDDLE, AT, SIZE);
    eng::rectOf(holder).pivot = TOP_MIDDLE;
    eng::Image& strip = kit::uiImage(holder, "Strip", BACKING, kit::MIDDLE, eng::Vec2(0), SIZE);
    eng::Label& text =
        kit::uiLabel(strip.gameObject(), "Text", "", FONT_SIZE, kit::MIDDLE, eng::Vec2(0), SIZE);
    text.color = TEXT;
    text.bold = false;
    strip.gameObject().setActive(false);
    auto& notice = holder.addComponent<SaveNotice>();
    notice.label = &text;
    notice.strip = &strip.gameObject();
    return notice;
}

void SaveNotice::Start() {
    // The screen opens on a fresh try: the results just written may have found room.
    eng::SavedStore::retryPending();
    triedAt_ = eng::Time::realtimeSinceStartup;
    show();
}

void SaveNotice::Update() {
    const double now = eng::Time::realtimeSinceStartup;
    if (!eng::SavedStore::savingNotice().empty() && now - triedAt_ >= RETRY_SECONDS) {
        triedAt_ = now;
        eng::SavedStore::retryPending();
    }
    show();
}

void SaveNotice::show() {
    const std::string text = eng::SavedStore::savingNotice();
    if (label && label->text != text) label->text = text;
    if (label && strip) {
        const bool tall = OrientationLayout::tall();
        const eng::Vec2 size = tall ? TALL_SIZE : SIZE;
        const int font = tall ? TALL_FONT_SIZE : FONT_SIZE;
        // Set only on a change: the interface lays out again whatever is written.
        if (label->fontSize != font) label->fontSize = font;
        eng::RectTransform& holder = eng::rectOf(gameObject());
        const eng::Vec2 at = tall ? TALL_AT : AT;
        if (holder.anchoredPosition != at) holder.anchoredPosition = at;
        for (eng::RectTransform* rt :
             {&holder, &eng::rectOf(*strip), &eng::rectOf(label->gameObject())})
            if (rt->sizeDelta != size) rt->sizeDelta = size;
    }
    if (strip && strip->activeSelf() == text.empty()) strip->setActive(!text.empty());
}

}  // namespace tr
