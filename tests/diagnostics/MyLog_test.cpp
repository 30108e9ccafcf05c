// The exception log file: what goes to the file and what only passes through, the earlier
// run's text left after a shorter one, one handler per process and writes from threads.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "diagnostics/MyLog.h"
#include "platform/core/core.h"
#include "support/temp_dir.h"

namespace offroad {
namespace {

// The handler that was in place before MyLog: records what it is forwarded (from any thread).
struct RecordingHandler : LogHandler {
  // Both overrides take this lock before they append, so reports arriving at once cannot corrupt
  // the vectors. The tests read the lists without it, after the logging is done.
  std::mutex mutex;
  std::vector<std::string> messages, exceptions;
  void log_format(LogType, const Object*, std::string_view message) override {
    std::lock_guard lock(mutex);
    messages.emplace_back(message);
  }
  void log_exception(const std::exception& e, const Object*) override {
    std::lock_guard lock(mutex);
    exceptions.emplace_back(e.what());
  }
};

struct Named : Object {
  std::string n;
  explicit Named(std::string name) : n(std::move(name)) {}
  const std::string& name() const override { return n; }
};

class ExceptionLog : public ::testing::Test {
 protected:
  // The recorder goes in before a test creates MyLog, so MyLog finds it as the current handler and
  // forwards to it. The handler it replaces is kept for the destructor.
  ExceptionLog() { previous = set_log_handler(&recorder); }
  ~ExceptionLog() override {
    // This body runs before the members are destroyed, so the recorder still exists while MyLog is
    // reset and the earlier handler is put back.
    MyLog::reset();
    set_log_handler(previous == &console_log_handler() ? nullptr : previous);
  }
  // Opens the file anew on each call and reads it in binary, so line ends count as they are
  // stored. A file that cannot be opened gives an empty string.
  std::string file_text() {
    std::ifstream in(dir / "CurrentSessionException.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A scene object carrying MyLog, woken in an engine whose data folder is `dir`.
  MyLog& wake_component(Engine& engine) {
    // The path has to be set before the component is added, because the component opens its file
    // while waking.
    engine.app().persistent_data_path = dir.path();
    GameObject& o = engine.create_object("MyLog");
    return *o.add_component<MyLog>();
  }

  test::TempDir dir{"offroad-mylog"};
  RecordingHandler recorder;
  LogHandler* previous = nullptr;
};

TEST_F(ExceptionLog, ExceptionsGoToTheFileAndEverythingStillReachesTheEarlierHandler) {
  Engine engine;
  MyLog& component = wake_component(engine);
  ASSERT_NE(MyLog::Instance(), nullptr);
  EXPECT_EQ(component.instance, MyLog::Instance());
  EXPECT_EQ(&log_handler(), MyLog::Instance());

  Named car("V8(Clone)");
  log("an ordinary line");
  // The three messages cover the formatting: {0} takes the object's name with its "(Clone)"
  // ending, text without braces stays as it is, and doubled braces shrink to single ones.
  log_exception(std::runtime_error("{0} fell off the map"), &car);
  log_exception(std::runtime_error("plain failure"), &car);
  log_exception(std::runtime_error("braces {{kept}} for {0}"), &car);
  EXPECT_EQ(file_text(), "V8(Clone) fell off the map\nplain failure\nbraces {kept} for V8(Clone)\n");
  EXPECT_EQ(recorder.exceptions.size(), 3u);
  EXPECT_NE(std::find(recorder.messages.begin(), recorder.messages.end(), "an ordinary line"), recorder.messages.end());
}

TEST_F(ExceptionLog, OtherBracesOrNoReportingObjectWriteTheMessageAsItReads) {
  Engine engine;
  wake_component(engine);
  Named car("Jeep");
  for (const char* message : {"lone { brace", "index {1} out of range", "closing } alone", "{0} without an object"}) {
    // Only the last message contains "without", so it alone is reported with a null object.
    const Object* context = std::string(message).find("without") != std::string::npos ? nullptr : &car;
    log_exception(std::runtime_error(message), context);
  }
  EXPECT_EQ(file_text(), "lone { brace\nindex {1} out of range\nclosing } alone\n{0} without an object\n");
  EXPECT_EQ(recorder.exceptions.size(), 4u);  // every one still reaches the earlier handler
}

TEST_F(ExceptionLog, AShorterRunLeavesTheEndOfTheEarlierTextAfterItsLines) {
  {
    // The scope ends the first handler before the second opens the same path.
    MyLog first(dir / "CurrentSessionException.txt");
    log_exception(std::runtime_error("a long first line of the earlier run"));
  }
  MyLog second(dir / "CurrentSessionException.txt");
  log_exception(std::runtime_error("short"));
  // Opening does not truncate: "short" and its line end are 6 bytes and cover just "a long", so
  // the rest of the earlier line follows.
  EXPECT_EQ(file_text(), "short\n first line of the earlier run\n");
}

TEST_F(ExceptionLog, ASecondWakeUsesTheSameHandlerAndFile) {
  Engine engine;
  MyLog& a = wake_component(engine);
  MyLog& b = wake_component(engine);
  EXPECT_EQ(a.instance, b.instance);
  log_exception(std::runtime_error("once"));
  EXPECT_EQ(file_text(), "once\n");  // one handler in the chain: one line
}

TEST_F(ExceptionLog, LinesFromSeveralThreadsStayWhole) {
  MyLog handler(dir / "CurrentSessionException.txt");
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([t] {
      // 6 threads with 200 messages each give the 1200 lines expected below. A line torn by
      // another thread would lose its "thread " start or change the count.
      for (int i = 0; i < 200; ++i) log_exception(std::runtime_error(fmt::format("thread {} failure {}", t, i)));
    });
  for (auto& th : threads) th.join();
  std::istringstream lines(file_text());
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
  EXPECT_EQ(count, 1200);
}

TEST_F(ExceptionLog, AFileThatCannotBeOpenedLeavesTheChainAsItWas) {
  Engine engine;
  // None of these folders exists, so the open fails. The component is still added, but with a null
  // instance, and the recorder stays the current handler.
  engine.app().persistent_data_path = dir / "no" / "such" / "folder";
  GameObject& o = engine.create_object("MyLog");
  MyLog* component = o.add_component<MyLog>();
  EXPECT_EQ(MyLog::Instance(), nullptr);
  EXPECT_EQ(component->instance, nullptr);
  EXPECT_EQ(&log_handler(), &recorder);
}

}  // namespace
}  // namespace offroad
