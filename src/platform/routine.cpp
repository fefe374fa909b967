#include "platform/routine.h"

#include "platform/time.h"

namespace eng {

void Routine::destroy() {
    if (!handle_) return;
    // Children are owned by the Routine temporaries inside the parent's frame, which the
    // parent's destruction releases.
    handle_.destroy();
    handle_ = {};
}

void Routine::begin() {
    if (handle_ && !handle_.done()) handle_.resume();
}

bool Routine::await_suspend(Handle parent) noexcept {
    handle_.resume();
    if (handle_.done()) return false;  // finished without waiting: the parent goes straight on
    parent.promise().child = handle_;
    parent.promise().wait = WaitKind::None;
    handle_.promise().parent = parent;
    return true;
}

namespace {
bool waitOver(const Routine::promise_type& p) {
    switch (p.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::GameSeconds:
            return Time::preciseTime >= p.until - 1e-9;
        case WaitKind::RealSeconds:
            return Time::realtimeSinceStartup >= p.until - 1e-9;
        case WaitKind::Frame:
            return Time::frameCount > p.afterFrame;
    }
    return true;
}
}  // namespace

bool Routine::tick() {
    if (done()) return true;
    // Find the innermost running routine of the chain.
    Handle h = handle_;
    while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
    if (!waitOver(h.promise())) return false;
    h.promise().wait = WaitKind::None;
    h.resume();
    // A finished child hands control back to its parents in the same tick.
    while (h.done() && h.promise().parent) {
        Handle parent = h.promise().parent;
        parent.promise().child = {};
        h.promise().parent = {};
        parent.resume();
        h = parent;
        if (!h.done()) {
            // The parent may have started a new child that is waiting; nothing more now.
            break;
        }
    }
    return handle_.done();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::GameSeconds;
    h.promise().until = Time::preciseTime + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::RealSeconds;
    h.promise().until = Time::realtimeSinceStartup + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Frame;
    h.promise().afterFrame = Time::frameCount;
}

}  // namespace eng
