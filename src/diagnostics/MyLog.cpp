/*
 * Writes exceptions to a file and passes all logging on to the handler that was installed before.
 * The scene component's awake() creates one shared MyLog, which installs itself as the log handler
 * when constructed and steps back when destroyed. The component itself has no open stream, and the
 * destructor tells the two apart by that.
 */
#include "diagnostics/MyLog.h"

#include <optional>
#include <stdexcept>

namespace offroad {

namespace {

// The message with {0} as the name and {{ }} as braces; nothing when it uses braces any
// other way.
std::optional<std::string> substitute(std::string_view message, std::string_view name) {
  std::string out;
  out.reserve(message.size() + name.size());
  for (size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (c == '{') {
      if (message.substr(i, 2) == "{{") {
        out += '{';
        ++i;
      } else if (message.substr(i, 3) == "{0}") {
        out += name;
        i += 2;
      } else {
        return std::nullopt;
      }
    } else if (c == '}') {
      if (message.substr(i, 2) != "}}") return std::nullopt;
      out += '}';
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

MyLog::MyLog(const std::filesystem::path& filePath) : path_(filePath) {
  // Open or create, read and write, not truncated: "r+" opens an existing file, "w+"
  // would cut it short, so a missing file is created first.
  m_FileStream = std::fopen(path_.c_str(), "r+b");
  if (!m_FileStream) {
    if (std::FILE* created = std::fopen(path_.c_str(), "ab")) std::fclose(created);
    m_FileStream = std::fopen(path_.c_str(), "r+b");
  }
  if (!m_FileStream) throw std::runtime_error("cannot open the exception log " + path_.string());
  // Comes last, so a failed open throws with the old handler still in place.
  m_DefaultLogHandler = set_log_handler(this);
}

MyLog::~MyLog() {
  if (!m_FileStream) return;  // the scene component
  // Steps back only if still installed, so a handler set later is kept, and does so before the
  // stream closes.
  if (&log_handler() == this) set_log_handler(m_DefaultLogHandler == &console_log_handler() ? nullptr : m_DefaultLogHandler);
  std::fclose(m_FileStream);
}

void MyLog::awake() {
  const std::filesystem::path path = engine().app().persistent_data_path / kFileName;
  log(engine().app().persistent_data_path.string());
  // A later component reuses the shared instance. If the file cannot be opened, the error is
  // logged and the next awake() tries again.
  if (!instance_) {
    try {
      instance_ = std::make_unique<MyLog>(path);
    } catch (const std::exception& e) {
      log_error(fmt::format("ex-{}", e.what()));
    }
  }
  instance = instance_.get();
}

void MyLog::log_format(LogType type, const Object* context, std::string_view message) {
  m_DefaultLogHandler->log_format(type, context, message);
}

// Text with other braces, such as "{1}", is kept as it stands. Without a context nothing is
// substituted, so "{{" stays doubled.
std::string MyLog::format_line(std::string_view message, const Object* context) {
  if (!context) return std::string(message);
  return substitute(message, context->name()).value_or(std::string(message));
}

void MyLog::log_exception(const std::exception& exception, const Object* context) {
  {
    // The lock keeps lines from different threads whole and is released before the next handler
    // runs. The flush hands the line to the system at once, so it survives a crash that follows.
    std::lock_guard lock(mutex_);
    const std::string line = format_line(exception.what(), context) + "\n";
    std::fwrite(line.data(), 1, line.size(), m_FileStream);
    std::fflush(m_FileStream);
  }
  m_DefaultLogHandler->log_exception(exception, context);
}

void MyLog::reset() { instance_.reset(); }

}  // namespace offroad
