#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace offroad {
namespace {

class ConsoleLogHandler final : public LogHandler {
 public:
  void log_format(LogType type, const Object*, std::string_view message) override {
    if (!enabled.load(std::memory_order_relaxed)) return;
    std::FILE* out = type == LogType::Log ? stdout : stderr;
    std::lock_guard lock(mutex_);  // SDK threads may log too
    std::fwrite(message.data(), 1, message.size(), out);
    std::fputc('\n', out);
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
  static ConsoleLogHandler handler;
  return handler;
}

// The one process-wide chain head: the engine logger is a single facility of the process
// (the exception log file replaces it for the whole run).
std::atomic<LogHandler*> current_handler{nullptr};

}  // namespace

LogHandler& console_log_handler() { return console(); }

LogHandler& log_handler() {
  LogHandler* handler = current_handler.load(std::memory_order_acquire);
  return handler ? *handler : console();
}

LogHandler* set_log_handler(LogHandler* handler) {
  LogHandler* previous = &log_handler();
  current_handler.store(handler, std::memory_order_release);
  return previous;
}

void set_console_log_enabled(bool enabled) { console().enabled = enabled; }

void log(std::string_view message, const Object* context) {
  log_handler().log_format(LogType::Log, context, message);
}
void log_warning(std::string_view message, const Object* context) {
  log_handler().log_format(LogType::Warning, context, message);
}
void log_error(std::string_view message, const Object* context) {
  log_handler().log_format(LogType::Error, context, message);
}
void log_exception(const std::exception& exception, const Object* context) {
  log_handler().log_exception(exception, context);
}

LogCapture::LogCapture() { previous_ = set_log_handler(this); }

LogCapture::~LogCapture() {
  // Restore the previous handler only when this capture is still the chain head.
  if (&log_handler() == this) set_log_handler(previous_ == &console() ? nullptr : previous_);
}

void LogCapture::log_format(LogType type, const Object* context, std::string_view message) {
  lines_.emplace_back(message);
  if (forward_) previous_->log_format(type, context, message);
}

void LogCapture::log_exception(const std::exception& exception, const Object* context) {
  lines_.emplace_back(exception.what());
  if (forward_) previous_->log_exception(exception, context);
}

bool LogCapture::contains(std::string_view text) const {
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace offroad
