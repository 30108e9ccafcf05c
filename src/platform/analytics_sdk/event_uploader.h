#pragma once
// Sends the recorded events to a collector, when the settings name one.
//
// A thread of its own reads the events still waiting in analytics.db (oldest first, up to
// `batch` at a time) and POSTs them as one JSON document:
//
//   {"events": [{"session": "...", "seq": 1, "time": 1718120102.5, "service": "game",
//                "kind": "design", "name": "GA_Pause_Btn", "fields": {}}, ...]}
//
// A 2xx answer marks them sent. An answer that says the batch itself is bad (400, 413, 415,
// 422) marks it refused (kept in the database, not sent again) and logs it. Everything else
// (a transport failure, a timeout, 401, 403, 408, 429, 5xx, a redirect) is retried after a
// back-off that doubles from initial_backoff_seconds up to max_backoff_seconds.
// Events not yet sent when the game quits wait in analytics.db and go with the next run.
// Only http:// and https:// collectors are used; redirects are not followed.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics_sdk/analytics_settings.h"
#include "platform/analytics_sdk/event_database.h"

namespace offroad {

class EventUploader {
 public:
  // Null (logged) when the collector URL is not http(s) or the database cannot be opened.
  static std::unique_ptr<EventUploader> create(const std::filesystem::path& database_file, UploadSettings settings);
  ~EventUploader();  // stops the thread (an upload in flight is abandoned and retried next run)
  EventUploader(const EventUploader&) = delete;
  EventUploader& operator=(const EventUploader&) = delete;

  // The store wrote new events.
  void notify_written();

  std::uint64_t sent_count() const { return sent_.load(); }
  std::uint64_t refused_count() const { return refused_.load(); }
  std::uint64_t failed_attempts() const { return failed_attempts_.load(); }
  // Waits until the database has nothing left to send (tests); false on time-out.
  bool wait_until_idle(double seconds);

  // The JSON body of one POST.
  static std::string body_of(const std::vector<StoredEvent>& events);

 private:
  EventUploader(std::unique_ptr<EventDatabase> database, UploadSettings settings);
  enum class Outcome { Sent, Retry, Refused };
  void run();
  Outcome post(const std::string& body, std::string& detail);
  // Waits up to `seconds`; true when stopping. Written events wake it only when `wake_on_write`.
  bool wait(double seconds, bool wake_on_write);

  std::unique_ptr<EventDatabase> database_;
  UploadSettings settings_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool written_ = false;
  bool idle_ = false;
  std::condition_variable idle_wake_;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> sent_{0};
  std::atomic<std::uint64_t> refused_{0};
  std::atomic<std::uint64_t> failed_attempts_{0};
  std::thread thread_;
};

}  // namespace offroad
