/*
 * Passes each message first to the listening captures and then to the current handler, which is
 * the console unless another was set. Captures register themselves for as long as they live and
 * can silence the console, but not a handler that replaced it. The capture list and the console
 * output have separate locks, so threads may log at the same time.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace offroad {
namespace {

// Captures listening now, and how many of them keep the console quiet.
std::mutex captures_mutex;
// The captures are not owned: the constructor adds the pointer and the destructor removes it.
// captures_mutex guards this list, the count below and the captured lines.
std::vector<LogCapture*> captures;
// A count and not a flag, so the console stays quiet until the last silencing capture is gone.
int quiet_captures = 0;

bool console_quiet() {
  std::lock_guard lock(captures_mutex);
  return quiet_captures > 0;
}

class ConsoleLogHandler final : public LogHandler {
 public:
  void log_format(LogType type, const Object*, std::string_view message) override {
    // console_quiet releases captures_mutex before mutex_ is taken, so the two are not held
    // together here.
    if (!enabled.load(std::memory_order_relaxed) || console_quiet()) return;
    std::FILE* out = type == LogType::Log ? stdout : stderr;
    std::lock_guard lock(mutex_);  // SDK threads may log too
    std::fwrite(message.data(), 1, message.size(), out);
    std::fputc('\n', out);
    // Warnings, errors and exceptions are flushed at once, so they are not lost in a buffer if the
    // process dies.
    if (out == stderr) std::fflush(out);
  }
  void log_exception(const std::exception& exception, const Object* context) override {
    log_format(LogType::Exception, context, exception.what());
  }
  std::atomic<bool> enabled{true};

 private:
  std::mutex mutex_;
};

ConsoleLogHandler& console() {
  // Built on first use, so logging works even during static initialisation.
  static ConsoleLogHandler handler;
  return handler;
}

// The one process-wide chain head: the engine logger is a single facility of the process
// (the exception log file replaces it for the whole run).
std::atomic<LogHandler*> current_handler{nullptr};

}  // namespace

LogHandler& console_log_handler() { return console(); }

LogHandler& log_handler() {
  // Pairs with the release store in set_log_handler, so a thread that sees the new handler also
  // sees it fully built.
  LogHandler* handler = current_handler.load(std::memory_order_acquire);
  return handler ? *handler : console();
}

LogHandler* set_log_handler(LogHandler* handler) {
  // Never null: with no handler set it is the console. Passing the result back later restores it,
  // and passing null selects the console. The handler is not owned and must outlive its use.
  LogHandler* previous = &log_handler();
  current_handler.store(handler, std::memory_order_release);
  return previous;
}

void set_console_log_enabled(bool enabled) { console().enabled = enabled; }

void detail_capture(std::string_view message) {
  // The lock is held while lines are added, so add must not take it again.
  std::lock_guard lock(captures_mutex);
  for (LogCapture* c : captures) c->add(message);
}

void log(std::string_view message, const Object* context) {
  detail_capture(message);
  log_handler().log_format(LogType::Log, context, message);
}
void log_warning(std::string_view message, const Object* context) {
  detail_capture(message);
  log_handler().log_format(LogType::Warning, context, message);
}
void log_error(std::string_view message, const Object* context) {
  detail_capture(message);
  log_handler().log_format(LogType::Error, context, message);
}
void log_exception(const std::exception& exception, const Object* context) {
  detail_capture(exception.what());
  log_handler().log_exception(exception, context);
}

LogCapture::LogCapture() {
  std::lock_guard lock(captures_mutex);
  captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(captures_mutex);
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
  // A capture destroyed while silencing gives its count back, or the console would stay quiet for
  // good.
  if (!forward_) --quiet_captures;
}

void LogCapture::set_forward(bool forward) {
  std::lock_guard lock(captures_mutex);
  // Without this, repeating set_forward(false) would count one capture twice.
  if (forward == forward_) return;
  forward_ = forward;
  quiet_captures += forward ? -1 : 1;
}

void LogCapture::add(std::string_view message) { lines_.emplace_back(message); }  // under captures_mutex

void LogCapture::clear() {
  std::lock_guard lock(captures_mutex);
  lines_.clear();
}

bool LogCapture::contains(std::string_view text) const {
  std::lock_guard lock(captures_mutex);
  // Each message is searched alone, so text spread over two messages is not found.
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace offroad
