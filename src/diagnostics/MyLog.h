#pragma once
// The exception log file. MyLog puts itself in front of the engine's log handler chain so
// that the message of every reported exception is also written, one line each, to
// "CurrentSessionException.txt" in the player's data folder, while every message still
// reaches the handler that was in place before. Ordinary messages do not go to the file.
//
// The file is opened for reading and writing without being cut short: each run writes from
// its start, so when a run writes less than an earlier one, the end of the earlier text
// stays after the new lines.
//
// A line is the exception's message with every {0} replaced by the name of the object that
// reported it and {{ / }} read as single braces. A message that uses braces any other way,
// or one reported without an object, is written as it reads.
//
// One handler per process: the first MyLog to wake creates it (MyLog::Instance); later
// wakes (a scene visited again, a second engine) use the same one. Writes take a lock, as
// the ad SDK's threads may report exceptions too.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/core.h"

namespace offroad {

class MyLog : public Component, public LogHandler {
 public:
  // The scene component.
  MyLog() = default;
  // The handler object: opens the file and puts itself in front of the chain. Throws
  // std::runtime_error when the file cannot be opened (the chain is then left as it was).
  explicit MyLog(const std::filesystem::path& filePath);
  ~MyLog() override;

  static constexpr std::string_view kFileName = "CurrentSessionException.txt";

  // The handler object of the process (null until a MyLog woke).
  static MyLog* Instance() { return instance_.get(); }
  // On the scene component: the handler object it uses.
  MyLog* instance = nullptr;

  void awake() override;

  void log_format(LogType type, const Object* context, std::string_view message) override;
  void log_exception(const std::exception& exception, const Object* context) override;

  // The line written for a message and the reporting object's name.
  static std::string format_line(std::string_view message, const Object* context);
  const std::filesystem::path& path() const { return path_; }

  // Takes the handler out of the chain and closes its file (tests, shutdown).
  static void reset();

 private:
  static inline std::unique_ptr<MyLog> instance_;

  std::filesystem::path path_;
  std::FILE* m_FileStream = nullptr;  // open for reading and writing, never truncated
  LogHandler* m_DefaultLogHandler = nullptr;
  std::mutex mutex_;
};

}  // namespace offroad
