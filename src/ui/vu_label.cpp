/*
 * Start records the label and its resting scale. scaleEffect tweens to a multiple of that scale
 * and then hands over to scaleActual, which tweens back. Both aim from ActualScale and not from
 * the current scale, so overlapping pops do not make the label creep in size. Derived classes
 * write through show, whose result tells them whether the text changed.
 */
#include "ui/vu_label.h"

#include <cstdlib>

#include "platform/tween.h"

namespace tr {

namespace {

constexpr int FOUR_DIGITS = 4;
constexpr int SIX_DIGITS = 6;

// Digits of n without its sign (INT_MIN included).
int digitCount(int n) {
    // The value is widened first because the positive of INT_MIN does not fit an int.
    long long v = std::llabs(static_cast<long long>(n));
    int digits = 1;
    while (v >= 10) {
        v /= 10;
        ++digits;
    }
    return digits;
}

// Zeros before n so it fills `width` digits; the sign, if any, follows the zeros.
std::string zeroFilled(int n, int width) {
    const int zeros = width - digitCount(n);
    return std::string(zeros > 0 ? static_cast<size_t>(zeros) : 0, '0') + std::to_string(n);
}

}  // namespace

void VuLabel::Start() {
    textComponent = getComponent<eng::Label>();
    ActualScale = transform().localScale;
}

void VuLabel::scaleEffect(float scale) {
    // The completion callback may run after this label is gone, so it holds a reference it can
    // test.
    eng::Ref<VuLabel> self(this);
    eng::Tweens::scale(gameObject(), ActualScale * scale, POP_SECONDS)
        .setEase(eng::Ease::InSine)
        .setOnComplete([self] {
            if (self) self->scaleActual();
        });
}

void VuLabel::scaleActual() {
    eng::Tweens::stop(gameObject());
    eng::Tweens::scale(gameObject(), ActualScale, POP_SECONDS).setEase(eng::Ease::OutBack);
}

std::string VuLabel::stringIn00xFormat(int n) {
    return zeroFilled(n, FOUR_DIGITS);
}

std::string VuLabel::stringIn00xxxFormat(int n) {
    return zeroFilled(n, SIX_DIGITS);
}

bool VuLabel::show(const std::string& text) {
    if (!textComponent || textComponent->text == text) return false;
    textComponent->text = text;
    return true;
}

}  // namespace tr
