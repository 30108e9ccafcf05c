#pragma once
// Timed calls and delayed sequences, each owned by a component and ended with it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <deque>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"

namespace offroad {

class Component;

class Scheduler {
 public:
  enum class Phase { AfterFixedStep, AfterUpdate, EndOfFrame };

  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Timed calls in game time. A rate above 0 repeats the call every `rate` seconds.
  void add_timed_call(Component* owner, std::string name, std::function<void()> call, double due_time,
                      float rate = 0);
  // Cancel the owner's calls with that name (all of its calls when the name is empty).
  void cancel_timed_calls(const Component* owner, std::string_view name = {});
  bool has_timed_call(const Component* owner, std::string_view name = {}) const;
  void run_due_timed_calls(const Time& time);
  size_t timed_call_count() const { return calls_.size(); }

  // Starts a sequence: it runs at once up to its first wait.
  SequenceId start(Component* owner, Sequence sequence, const Time& time);
  void stop(SequenceId id);
  void stop_all(const Component* owner);
  bool is_running(SequenceId id) const;
  void resume(Phase phase, const Time& time);
  size_t sequence_count() const;

 private:
  struct TimedCall {
    double due;
    uint64_t order;
    Handle<Component> owner;
    const Component* owner_key;
    std::string name;
    std::function<void()> call;
    float rate;
  };
  struct Running {
    SequenceId id;
    Handle<Component> owner;
    const Component* owner_key;
    Sequence::Handle coroutine;
    WaitKind wait = WaitKind::None;
    double wake = 0;
    int64_t frame = 0;  // the frame it last suspended in
    SequenceId child = 0;
    bool stopped = false;
  };

  SequenceId launch(Component* owner, Sequence::Handle coroutine, const Time& time);
  // Resumes once; false when the sequence has ended (and was cleaned up by the caller).
  bool step(Running& entry, const Time& time);
  bool ready(const Running& entry, Phase phase, const Time& time) const;
  void collect();

  std::vector<TimedCall> calls_;  // a min-heap on (due, order)
  uint64_t next_order_ = 0;
  const Component* running_call_owner_ = nullptr;
  std::string running_call_name_;
  bool running_call_cancelled_ = false;

  std::deque<Running> sequences_;  // a deque: starting a sequence from a running one keeps references valid
  SequenceId next_id_ = 1;
  int resuming_depth_ = 0;
};

}  // namespace offroad
