/*
 * A press copies the title and address to the clipboard, then reports success or failure in a
 * notice that a routine hides after NOTICE_SECONDS. The notice canvas is built on first use and
 * afterwards only relabelled, shown and hidden.
 */
#include "bridges/share_invoke.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "ui/ui_kit.h"

namespace tr {
namespace {

const eng::Color NOTICE_PLATE{0.05f, 0.06f, 0.09f, 0.9f};
constexpr eng::Vec2 NOTICE_SIZE{720, 56};
constexpr eng::Vec2 NOTICE_POSITION{0, 90};
constexpr int NOTICE_FONT = 24;

}  // namespace

std::string Share_Invoke::shareText() const {
    return GameName + ": " + rateus_url;
}

std::string Share_Invoke::noticeText() const {
    return notice_ && notice_->activeSelf() && noticeLabel_ ? noticeLabel_->text : "";
}

// A desktop has no share sheet: the clipboard carries the title and address instead.
void Share_Invoke::OpenNativeShare() {
    eng::log("OpenNativeShare Invoked");
    if (!eng::Engine::exists()) return;
    const bool copied = eng::Engine::current().backend().clipboard().setText(shareText());
    showNotice(copied ? "Copied \"" + GameName + "\" and its address to the clipboard"
                      : "Could not copy to the clipboard");
}

void Share_Invoke::showNotice(const std::string& text) {
    // The label is set together with the canvas, so the code below relies on both once this block
    // has been passed.
    if (!notice_) {
        eng::GameObject& canvas = kit::canvas("ShareNotice", NOTICE_SORTING_ORDER);
        eng::Image& plate =
            kit::uiImage(canvas, "Plate", NOTICE_PLATE, {0.5f, 0}, NOTICE_POSITION, NOTICE_SIZE);
        plate.rounded = true;
        noticeLabel_ = &kit::uiLabel(plate.gameObject(), "Text", "", NOTICE_FONT, kit::MIDDLE,
                                     eng::Vec2(0), NOTICE_SIZE);
        notice_ = &canvas;
    }
    noticeLabel_->text = text;
    notice_->setActive(true);
    // Drops the countdown of an earlier press; otherwise a second press at 2.0 s would lose its
    // notice 0.5 s later, when the first countdown ended.
    stopRoutine("hideNotice");
    startRoutine("hideNotice", hideNotice());
}

eng::Routine Share_Invoke::hideNotice() {
    co_await eng::WaitSeconds{NOTICE_SECONDS};
    // Checked again because the wait spans many frames, in which the canvas may have gone.
    if (notice_) notice_->setActive(false);
}

}  // namespace tr
