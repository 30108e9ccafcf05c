#pragma once
// Delayed sequences: C++20 coroutines that wait in game time, real time, a frame, the end
// of the frame, a physics step or a condition.
//
//   Sequence GameManager::ResumeAfterLoading() {
//     co_await wait_seconds_realtime(3);
//     ...
//   }
//   start_sequence(ResumeAfterLoading());
//
// With g++ 12, a temporary with a destructor inside a co_await expression may be destroyed
// twice (a compiler fault). Bind a wait that carries a capturing lambda to a local first:
//   auto arrived = wait_until([request] { return request->is_done(); });
//   co_await arrived;
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace offroad {

using SequenceId = uint64_t;

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, FixedUpdate, Until, Child };

class Sequence {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0;
    std::function<bool()> until;
    std::coroutine_handle<promise_type> child;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // `co_await other_sequence()` inside a sequence runs the other one and waits for its end.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle parent) {
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = release();
  }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

namespace detail {
struct Wait {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.seconds = seconds;
    p.until = std::move(until);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Game time: holds while the time scale is 0.
inline detail::Wait wait_seconds(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
// Real time: runs on while the game is paused.
inline detail::Wait wait_seconds_realtime(double seconds) { return {WaitKind::SecondsRealtime, seconds, {}}; }
inline detail::Wait next_frame() { return {WaitKind::NextFrame, 0, {}}; }
inline detail::Wait end_of_frame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline detail::Wait wait_fixed_update() { return {WaitKind::FixedUpdate, 0, {}}; }
// Checked once a frame after the updates, from the next frame on.
inline detail::Wait wait_until(std::function<bool()> condition) {
  return {WaitKind::Until, 0, std::move(condition)};
}
inline detail::Wait wait_while(std::function<bool()> condition) {
  return {WaitKind::Until, 0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace offroad
