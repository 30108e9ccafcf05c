#pragma once
// Where both analytics services put the events they accept: the local event store.
//
// record() is cheap and safe from any thread: it stamps the event with the session's next
// sequence number and the time, and queues it. A writer thread of the store takes the
// queue in batches (every write_interval_seconds, or sooner once write_batch events wait)
// and writes each batch to analytics.db in one transaction, so the game thread never waits
// for the disk. flush() waits until everything recorded before it is written; the app
// calls it on application pause and shutdown() on quit, and the destructor does the same,
// so a normal quit loses no accepted event.
//
// With an "analytics.collector_url" setting an uploader sends the written events on
// (see event_uploader.h); without one nothing leaves the machine.
//
// The events of the current session are also kept in memory (up to memory_limit) for
// has_event()/events(): automation's expect-event and tests read them there. Reports of
// earlier sessions read analytics.db through EventDatabase.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/analytics_sdk/analytics_settings.h"
#include "platform/analytics_sdk/recorded_event.h"

namespace offroad {

class EventDatabase;
class EventUploader;

class AnalyticsEventStore {
 public:
  // The store of settings.data_dir (analytics.db there), or memory only when data_dir is
  // empty or cannot hold a database (logged).
  explicit AnalyticsEventStore(EventStoreSettings settings);
  static std::unique_ptr<AnalyticsEventStore> open(EventStoreSettings settings);
  ~AnalyticsEventStore();  // shutdown()
  AnalyticsEventStore(const AnalyticsEventStore&) = delete;
  AnalyticsEventStore& operator=(const AnalyticsEventStore&) = delete;

  // Any thread. Returns the event's sequence number, or 0 when the store is shut down
  // (the event is then not accepted).
  std::uint64_t record(std::string_view service, std::string_view kind, std::string name, EventFields fields = {});

  // Waits until every event recorded before the call is in the database (or, for a
  // memory-only store, in memory). False when the database refused some of them.
  bool flush();
  // flush(), then stops the writer and the uploader. Later record() calls are refused.
  void shutdown();
  bool is_open() const { return open_.load(std::memory_order_acquire); }

  // --- The current session ---
  const std::string& session_id() const { return session_id_; }
  // Both flush() first, so an event recorded just before is seen.
  bool has_event(std::string_view service, std::string_view name);
  // The matching events of this session in recording order (query.session is ignored).
  std::vector<RecordedEvent> events(const EventQuery& query = {});
  std::uint64_t recorded_count() const { return last_sequence_.load(std::memory_order_acquire); }

  bool is_persistent() const { return persistent_; }
  // data_dir/analytics.db, or empty for a memory-only store.
  std::filesystem::path database_path() const;
  const EventStoreSettings& settings() const { return settings_; }
  // The uploader, when a collector URL is set (null otherwise).
  EventUploader* uploader() const { return uploader_.get(); }

 private:
  void writer_loop();
  bool write_pending(std::vector<RecordedEvent>& batch);

  EventStoreSettings settings_;
  std::string session_id_;
  bool persistent_ = false;
  std::unique_ptr<EventDatabase> database_;  // the writer thread's connection
  std::unique_ptr<EventUploader> uploader_;

  // The queue between record() and the writer.
  mutable std::mutex queue_mutex_;
  std::condition_variable queue_wake_;    // the writer: work or a flush
  std::condition_variable written_wake_;  // flushers: a batch is done
  std::vector<RecordedEvent> queue_;
  std::uint64_t next_sequence_ = 1;
  std::uint64_t rounds_started_ = 0;  // writer rounds: each takes the whole queue
  std::uint64_t rounds_done_ = 0;
  bool flush_requested_ = false;
  bool writer_failed_ = false;  // the last round's write was refused
  bool stopping_ = false;
  bool writer_exited_ = false;
  std::atomic<bool> open_{true};
  std::atomic<std::uint64_t> last_sequence_{0};

  // This session's events, for queries; the tail from `unwritten_` on still has to reach
  // the database (it stays there while the disk refuses it).
  mutable std::mutex history_mutex_;
  std::vector<RecordedEvent> history_;
  std::size_t unwritten_ = 0;
  std::uint64_t dropped_from_memory_ = 0;

  std::thread writer_;
};

}  // namespace offroad
