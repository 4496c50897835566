// Stepwise routines as C++20 coroutines. A routine is a function returning Routine that
// co_awaits the waits below; it runs on a host component (Component::StartRoutine), its first
// step inside the start call, and the world resumes it once its wait is over (step 4 of the
// frame, never earlier than the next frame). It ends when its body returns, when stopped by
// its handle, or when the host's object is deactivated or destroyed; an exception ends it
// and is logged.
//
// Take coroutine parameters by value: a reference parameter to a temporary dangles after the
// first suspension. Member-function routines may use `this` freely (the host outlives them).
//
//   Routine Blink() {
//       while (true) {
//           co_await WaitForSeconds(0.5f);
//           renderer->enabled = !renderer->enabled;
//       }
//   }
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Identifies a running routine; an empty handle (id 0) identifies none.
struct RoutineHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

enum class WaitKind : std::uint8_t { None, Frame, GameTime, RealTime, Until, While, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;                  // GameTime / RealTime
        std::function<bool()> predicate;    // Until / While
        std::uint32_t child = 0;             // Child: the routine being awaited
        std::uint32_t entry = 0;             // the scheduler's id for this routine
        std::int64_t suspendedAtFrame = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

    // Awaiting a routine runs it as a child on the same host; the awaiting routine goes on
    // when the child ends (at once if the child finishes in its first step).
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

namespace detail {
// Records the wait in the promise; the scheduler decides when it is over.
void SetWait(Routine::Handle h, WaitKind kind, double until = 0.0, std::function<bool()> predicate = {});
double GameTimeNow();
double RealTimeNow();

struct WaitAwaiter {
    WaitKind kind;
    double until = 0.0;
    std::function<bool()> predicate;

    explicit WaitAwaiter(WaitKind k, double u = 0.0, std::function<bool()> p = {})
        : kind(k), until(u), predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { SetWait(h, kind, until, std::move(predicate)); }
    void await_resume() const noexcept {}
};
} // namespace detail

// Resume in the next frame.
inline detail::WaitAwaiter NextFrame() { return detail::WaitAwaiter(WaitKind::Frame); }
// Resume once `seconds` of game time (scaled) have passed.
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return detail::WaitAwaiter(WaitKind::GameTime, detail::GameTimeNow() + double(seconds));
}
// Resume once `seconds` of real time have passed, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return detail::WaitAwaiter(WaitKind::RealTime, detail::RealTimeNow() + double(seconds));
}
// Resume in the first frame (from the next one on) in which the predicate holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return detail::WaitAwaiter(WaitKind::Until, 0.0, std::move(predicate));
}
// Resume in the first frame (from the next one on) in which the predicate fails.
inline detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return detail::WaitAwaiter(WaitKind::While, 0.0, std::move(predicate));
}

} // namespace engine
