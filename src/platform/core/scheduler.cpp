/*
 * Runs delayed calls and coroutine sequences for components. Timed calls sit in a heap ordered by
 * due time, and run_due_timed_calls takes them off as game time passes them. A sequence runs at
 * once up to its first wait; after that, resume checks it in each phase and steps it when its wait
 * is over. Stopping only marks a sequence, and collect frees it once resuming_depth_ is back at 0,
 * so no coroutine is destroyed while it or a caller is still running.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"

namespace offroad {
namespace {
// std heap algorithms build a max-heap; invert for the earliest due call first.
struct Later {
  // Calls due at the same time run in the order they were added, since the lower order number
  // comes first.
  template <class T>
  bool operator()(const T& a, const T& b) const { return a.due != b.due ? a.due > b.due : a.order > b.order; }
};
}  // namespace

Scheduler::~Scheduler() {
  for (auto& s : sequences_)
    if (s.coroutine) s.coroutine.destroy();
}

void Scheduler::add_timed_call(Component* owner, std::string name, std::function<void()> call, double due,
                               float rate) {
  // The owner is stored twice: the handle tells whether it still exists, while the plain pointer
  // is a key for comparison and isn't dereferenced.
  calls_.push_back({due, next_order_++, Handle<Component>(owner), owner, std::move(name), std::move(call), rate});
  std::push_heap(calls_.begin(), calls_.end(), Later{});
}

void Scheduler::cancel_timed_calls(const Component* owner, std::string_view name) {
  auto matches = [&](const TimedCall& c) { return c.owner_key == owner && (name.empty() || c.name == name); };
  size_t before = calls_.size();
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), matches), calls_.end());
  // Removing entries from the middle breaks the heap order, so it is rebuilt.
  if (calls_.size() != before) std::make_heap(calls_.begin(), calls_.end(), Later{});
  // The call now running has already left the heap, so a flag tells run_due_timed_calls not to
  // queue it again. This lets a repeating call cancel itself.
  if (running_call_owner_ == owner && (name.empty() || running_call_name_ == name)) running_call_cancelled_ = true;
}

bool Scheduler::has_timed_call(const Component* owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const TimedCall& c) {
    return c.owner_key == owner && c.owner.get() && (name.empty() || c.name == name);
  });
}

void Scheduler::run_due_timed_calls(const Time& time) {
  while (!calls_.empty() && calls_.front().due <= time.time) {
    std::pop_heap(calls_.begin(), calls_.end(), Later{});
    // The call is moved out before it runs, because it may add or cancel calls and so shift the
    // vector's contents.
    TimedCall call = std::move(calls_.back());
    calls_.pop_back();
    if (call.owner_key && !call.owner.get()) continue;  // the owner is gone: the call dies with it
    running_call_owner_ = call.owner_key;
    running_call_name_ = call.name;
    running_call_cancelled_ = false;
    try {
      call.call();
    } catch (const std::exception& e) {
      log_exception(e, call.owner.get());
    }
    running_call_owner_ = nullptr;
    if (call.rate > 0 && !running_call_cancelled_ && call.owner.get()) {
      // A repeat keeps its rhythm: due at 1.0 with rate 0.5 and run at 1.2, it is next due at 1.5.
      // After a long gap it doesn't make up every missed run: at 5.0 it becomes due at 5.0, runs
      // once more in this loop and then waits until 5.5.
      call.due = std::max(call.due + call.rate, time.time);
      call.order = next_order_++;
      calls_.push_back(std::move(call));
      std::push_heap(calls_.begin(), calls_.end(), Later{});
    }
  }
}

// Takes the coroutine over from the sequence object; an empty one gives 0 and starts nothing.
SequenceId Scheduler::start(Component* owner, Sequence sequence, const Time& time) {
  Sequence::Handle coroutine = sequence.release();
  if (!coroutine) return 0;
  return launch(owner, coroutine, time);
}

SequenceId Scheduler::launch(Component* owner, Sequence::Handle coroutine, const Time& time) {
  SequenceId id = next_id_++;
  sequences_.push_back({id, Handle<Component>(owner), owner, coroutine});
  Running& entry = sequences_.back();
  // The raised depth holds collect back while entry is in use, even if the sequence stops itself
  // or others. The returned id may belong to a sequence that has already finished.
  ++resuming_depth_;
  step(entry, time);
  --resuming_depth_;
  if (resuming_depth_ == 0) collect();
  return id;
}

// Runs the coroutine to its next wait and records what it waits for. Returns false when it has
// ended, with an escaped exception logged and not passed on.
bool Scheduler::step(Running& entry, const Time& time) {
  entry.coroutine.resume();
  auto& promise = entry.coroutine.promise();
  if (entry.coroutine.done()) {
    if (promise.error) {
      try {
        std::rethrow_exception(promise.error);
      } catch (const std::exception& e) {
        log_exception(e, entry.owner.get());
      } catch (...) {
        log_error("A sequence ended with an unknown exception");
      }
    }
    entry.stopped = true;
    return false;
  }
  entry.wait = promise.wait;
  entry.frame = time.frame_count;
  switch (entry.wait) {
    // Seconds follows game time, while SecondsRealtime follows the clock since start-up.
    case WaitKind::Seconds: entry.wake = time.time + promise.seconds; break;
    case WaitKind::SecondsRealtime: entry.wake = time.realtime_since_startup + promise.seconds; break;
    case WaitKind::Child: {
      // The exchange empties the promise's handle, so from here the child's entry in the list owns
      // the coroutine.
      Sequence::Handle child = std::exchange(promise.child, {});
      Component* owner = entry.owner.get();
      // `entry` stays valid: the deque keeps element references on push_back.
      entry.child = launch(owner, child, time);
      break;
    }
    default: break;
  }
  return true;
}

// An id that was already collected counts as not running, which is how a parent sees that its
// child is done.
bool Scheduler::is_running(SequenceId id) const {
  return std::any_of(sequences_.begin(), sequences_.end(),
                     [&](const Running& s) { return s.id == id && !s.stopped; });
}

bool Scheduler::ready(const Running& s, Phase phase, const Time& time) const {
  switch (s.wait) {
    // These two waits skip the frame check below, so a sequence can resume at the end of the same
    // frame in which it began to wait.
    case WaitKind::EndOfFrame: return phase == Phase::EndOfFrame;
    case WaitKind::FixedUpdate: return phase == Phase::AfterFixedStep && time.fixed_time > 0;
    default: break;
  }
  // Other waits end in a later frame at the earliest: even a wait of 0 seconds begun in frame 10
  // resumes in frame 11 or after.
  if (phase != Phase::AfterUpdate || time.frame_count <= s.frame) return false;
  switch (s.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return time.time >= s.wake;
    case WaitKind::SecondsRealtime: return time.realtime_since_startup >= s.wake;
    case WaitKind::Until: {
      auto& until = s.coroutine.promise().until;
      return !until || until();
    }
    // A parent stands before its child in the list, so when the child ends during the update pass,
    // the parent resumes a frame later.
    case WaitKind::Child: return !is_running(s.child);
    default: return false;
  }
}

void Scheduler::resume(Phase phase, const Time& time) {
  ++resuming_depth_;
  // Only sequences that existed when the phase began; ones started now already ran.
  size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    // This reference survives sequences started by the step, since a deque keeps references valid
    // on push_back and collect is held back.
    Running& s = sequences_[i];
    if (s.stopped) continue;
    if (!s.owner.get()) {
      s.stopped = true;
      continue;
    }
    bool is_ready = false;
    try {
      // An Until condition is the sequence's own code and may throw; that ends this sequence and
      // leaves the others running.
      is_ready = ready(s, phase, time);
    } catch (const std::exception& e) {
      log_exception(e, s.owner.get());
      s.stopped = true;
      continue;
    }
    if (is_ready) step(s, time);
  }
  --resuming_depth_;
  if (resuming_depth_ == 0) collect();
}

// Only this id is marked: a child it was waiting for keeps running. A sequence that stops itself
// runs on to its next wait and isn't resumed again.
void Scheduler::stop(SequenceId id) {
  for (auto& s : sequences_)
    if (s.id == id) s.stopped = true;
  if (resuming_depth_ == 0) collect();
}

void Scheduler::stop_all(const Component* owner) {
  // Comparing the stored pointer works even when the owner's handle no longer resolves.
  for (auto& s : sequences_)
    if (s.owner_key == owner) s.stopped = true;
  if (resuming_depth_ == 0) collect();
}

size_t Scheduler::sequence_count() const {
  return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                           [](const Running& s) { return !s.stopped; }));
}

void Scheduler::collect() {
  // A stopped sequence's frame is freed only here, never while it is running.
  auto it = std::remove_if(sequences_.begin(), sequences_.end(), [](Running& s) {
    if (!s.stopped) return false;
    if (s.coroutine) s.coroutine.destroy();
    s.coroutine = {};
    return true;
  });
  sequences_.erase(it, sequences_.end());
}

}  // namespace offroad
