#pragma once
// The engine log: every message of the game passes through one replaceable chain of
// handlers. The default handler writes to the console; a handler such as the exception
// log file can put itself in front and forward to the one it replaced.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace offroad {

class Object;

enum class LogType { Log, Warning, Error, Assert, Exception };

class LogHandler {
 public:
  virtual ~LogHandler() = default;
  // An ordinary message, already formatted.
  virtual void log_format(LogType type, const Object* context, std::string_view message) = 0;
  // A reported exception, with the object that reported it (may be null).
  virtual void log_exception(const std::exception& exception, const Object* context) = 0;
};

// The handler messages go to now. Never null: the console handler when nothing replaced it.
LogHandler& log_handler();
// Put a handler in place and return the one it replaced (so it can forward to it).
// The handler must outlive its time in the chain; pass nullptr to restore the console.
LogHandler* set_log_handler(LogHandler* handler);
// The built-in console handler (stdout for messages, stderr for warnings and errors).
LogHandler& console_log_handler();
// Silence or restore the console handler's output (benchmarks, noisy tests).
void set_console_log_enabled(bool enabled);

void log(std::string_view message, const Object* context = nullptr);
void log_warning(std::string_view message, const Object* context = nullptr);
void log_error(std::string_view message, const Object* context = nullptr);
void log_exception(const std::exception& exception, const Object* context = nullptr);

template <class... Args>
void logf(fmt::format_string<Args...> format, Args&&... args) {
  log(fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void log_errorf(fmt::format_string<Args...> format, Args&&... args) {
  log_error(fmt::format(format, std::forward<Args>(args)...));
}

// Collects every message while alive, in any number and any order of creation and
// destruction: a capture listens beside the handler chain rather than in it, so the chain
// is never left pointing at a capture that is gone. Used by automation ("expect-log") and
// by tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool contains(std::string_view text) const;
  // Read while no other thread is logging.
  const std::vector<std::string>& lines() const { return lines_; }
  void clear();
  // With false the console stays quiet while this capture lives (keeps test output short);
  // handlers in the chain still see every message.
  void set_forward(bool forward);

 private:
  friend void detail_capture(std::string_view message);
  void add(std::string_view message);
  std::vector<std::string> lines_;
  bool forward_ = true;
};

}  // namespace offroad
