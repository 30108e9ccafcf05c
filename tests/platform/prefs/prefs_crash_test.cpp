// A write that has returned survives the game being killed at any moment: a child process
// writes a long run of keys, tells the parent after each write returns, and is killed with
// SIGKILL at a random moment; the parent then opens the store and looks for every reported
// write. Repeated many times over the same folder, so later runs also start from files that
// an earlier kill left behind (a write-ahead log to replay, a half-written frame).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "temp_dir.h"

namespace offroad {
namespace {

using test::prefs::TempDir;

std::string key_for(int run, int i) { return fmt::format("run{}/key{}", run, i); }
std::int32_t int_for(int run, int i) { return run * 1'000'000 + i; }
std::string string_for(int run, int i) { return fmt::format("value '{}' of run {}", i, run); }

// The child: writes until it is killed, reporting each finished step on the pipe.
[[noreturn]] void write_until_killed(const std::filesystem::path& dir, int run, int report_fd) {
  set_console_log_enabled(false);
  PrefsStore prefs(dir);
  if (!prefs.is_persistent()) ::_exit(3);
  for (int i = 0; i < 1'000'000; ++i) {
    if (i % 2 == 0)
      prefs.set_int(key_for(run, i), int_for(run, i));
    else
      prefs.set_string(key_for(run, i), string_for(run, i));
    prefs.set_int("last step", int_for(run, i));  // one key overwritten on every step
    if (i % 97 == 0) prefs.flush();               // kills also land inside checkpoints
    if (::write(report_fd, &i, sizeof i) != sizeof i) ::_exit(4);
  }
  ::_exit(0);
}

TEST(PrefsCrash, EveryReturnedWriteSurvivesAKill) {
  TempDir dir;
  std::mt19937 random(20261223);
  // The kill comes after the child has reported a random number of writes, then a random
  // delay more, so it lands in the middle of real work however busy the machine is.
  std::uniform_int_distribution<int> steps_before(40, 100);
  std::uniform_int_distribution<int> delay_us(0, 3'000);
  constexpr int kills = 30;
  long total_reported = 0;

  for (int run = 0; run < kills; ++run) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      write_until_killed(dir.path(), run, fds[1]);
    }
    ::close(fds[1]);
    int reported = -1, step = 0;
    for (const int target = steps_before(random); reported + 1 < target;) {
      if (::read(fds[0], &step, sizeof step) != sizeof step) break;
      reported = step;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own with " << status;

    // Everything in the pipe was reported before the kill, so it had returned.
    while (::read(fds[0], &step, sizeof step) == sizeof step) reported = step;
    ::close(fds[0]);
    total_reported += reported + 1;

    LogCapture log;
    log.set_forward(false);
    PrefsStore prefs(dir.path());
    ASSERT_TRUE(prefs.is_persistent());
    EXPECT_TRUE(log.lines().empty()) << "run " << run << ": " << log.lines().front();
    for (int i = 0; i <= reported; ++i) {
      if (i % 2 == 0)
        ASSERT_EQ(prefs.get_int(key_for(run, i), -1), int_for(run, i)) << "run " << run;
      else
        ASSERT_EQ(prefs.get_string(key_for(run, i)), string_for(run, i)) << "run " << run;
    }
    if (reported >= 0) {
      // The step after the last reported one may have finished before the report went out.
      const std::int32_t last = prefs.get_int("last step");
      EXPECT_TRUE(last == int_for(run, reported) || last == int_for(run, reported + 1))
          << "run " << run << ": " << last;
    }
  }
  // The kills must have landed in the middle of real work, not only before the first write.
  EXPECT_GT(total_reported, 1000);
  RecordProperty("reported_writes", static_cast<int>(total_reported));
}

}  // namespace
}  // namespace offroad
