#pragma once
// Timed routines as C++20 coroutines. A routine is started by name on a component and
// suspends on one of the waits below; the engine resumes it in the routine phase of a frame.
//
//   Routine CountDown::startCountDown() {
//       co_await WaitSeconds{2};
//       co_await NextFrame{};
//       co_await fadeOut();          // runs another routine to its end
//   }
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's C++ library (libc++ 13) still has coroutines under experimental/.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <exception>
#include <utility>

namespace eng {

enum class WaitKind { None, GameSeconds, RealSeconds, Frame };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;    // game or real clock value to resume at
        int afterFrame = 0;  // frame count to pass before resuming
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Resumes the innermost running step if its wait is over; returns true when finished.
    bool tick();
    // Runs the routine up to its first wait.
    void begin();

    // Awaiting another routine runs it to its end inside this one.
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

  private:
    void destroy();
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace eng
