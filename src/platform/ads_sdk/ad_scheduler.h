#pragma once
// One thread of the ad network: runs tasks when they fall due, in the order of their due
// times (tasks due together run in the order they were posted).
//
// The clock is either the game's own (lockstep: the main thread moves it on each frame
// with advance_to and then waits, briefly, until every task due by then has run, so a run
// of the game sees the same events in the same frames every time) or the wall clock
// (free running: tasks run when their time comes, whatever the main thread is doing).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace offroad {

class AdScheduler {
 public:
  AdScheduler(std::string name, bool lockstep);
  ~AdScheduler();  // stop()
  AdScheduler(const AdScheduler&) = delete;
  AdScheduler& operator=(const AdScheduler&) = delete;

  // The clock now, in seconds.
  double now() const;
  // Runs `task` on this scheduler's thread once the clock reaches now() + delay.
  void post(double delay_seconds, std::function<void()> task);

  // Lockstep only (main thread): moves the clock to `seconds` and waits until every task
  // due by then has run, or `max_wait` has passed. Returns false on a timeout.
  bool advance_to(double seconds, std::chrono::milliseconds max_wait);
  // Waits until no task is due or running (tests); false on a timeout.
  bool wait_idle(std::chrono::milliseconds max_wait);

  // Ends the thread; tasks not yet run are dropped. Later posts are ignored.
  void stop();
  size_t pending() const;

 private:
  struct Task {
    double due;
    uint64_t order;
    std::function<void()> run;
    bool operator>(const Task& other) const { return due != other.due ? due > other.due : order > other.order; }
  };
  double clock_locked() const;
  bool settled_locked() const;
  void loop();

  const bool lockstep_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  mutable std::mutex mutex_;
  std::condition_variable wake_;     // the thread: a task came or the clock moved
  std::condition_variable settled_;  // the main thread: nothing due is left
  std::priority_queue<Task, std::vector<Task>, std::greater<>> tasks_;
  double lockstep_now_ = 0;
  uint64_t next_order_ = 0;
  bool running_task_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace offroad
