/*
 * Takes events from any thread into a queue, which one writer thread empties in rounds into the
 * in-memory history and, if there is one, the database. queue_mutex_ guards the queue, the round
 * counters and the stop flags; history_mutex_ guards history_ and unwritten_. No code here holds
 * both at once, so a slow write does not block record(). Queries call flush() first and then read
 * history_.
 */
#include "platform/analytics_sdk/analytics_event_store.h"

#include <chrono>
#include <ctime>
#include <random>

#include <fmt/format.h>

#include "platform/analytics_sdk/event_database.h"
#include "platform/analytics_sdk/event_uploader.h"
#include "platform/core/log.h"

namespace offroad {

namespace {

double now_seconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// "20240611-181502-3fa2c1d4": sorts by start, unique across runs.
std::string new_session_id() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::random_device random;
  return fmt::format("{}-{:08x}", stamp, static_cast<std::uint32_t>(random()));
}

}  // namespace

AnalyticsEventStore::AnalyticsEventStore(EventStoreSettings settings)
    : settings_(std::move(settings)), session_id_(new_session_id()) {
  // A batch size of 0 would make the writer's wait condition always true and keep it spinning. The
  // negated test below also replaces a NaN interval.
  if (settings_.write_batch <= 0) settings_.write_batch = 512;
  if (!(settings_.write_interval_seconds > 0)) settings_.write_interval_seconds = 0.25;
  if (!settings_.data_dir.empty()) {
    database_ = EventDatabase::open(settings_.data_dir, true, settings_.max_bytes);
    if (database_) {
      persistent_ = true;
      database_->add_session({session_id_, now_seconds(), settings_.app_version, 0});
      database_->prune_sessions(settings_.keep_sessions);
    }
  }
  if (!settings_.upload.collector_url.empty()) {
    if (persistent_)
      uploader_ = EventUploader::create(database_->path(), settings_.upload);
    else
      log_warning("Analytics: a collector URL is set but there is no event database; nothing is uploaded");
  }
  // Started last, because the writer uses database_ and uploader_, which the constructor sets
  // without a lock.
  writer_ = std::thread([this] { writer_loop(); });
}

std::unique_ptr<AnalyticsEventStore> AnalyticsEventStore::open(EventStoreSettings settings) {
  return std::make_unique<AnalyticsEventStore>(std::move(settings));
}

AnalyticsEventStore::~AnalyticsEventStore() { shutdown(); }

std::filesystem::path AnalyticsEventStore::database_path() const {
  // Built from the settings, since database_ is null after shutdown().
  return persistent_ ? settings_.data_dir / EventDatabase::file_name : std::filesystem::path();
}

std::uint64_t AnalyticsEventStore::record(std::string_view service, std::string_view kind, std::string name,
                                          EventFields fields) {
  if (!open_.load(std::memory_order_acquire)) return 0;
  std::unique_lock lock(queue_mutex_);
  // Checked again under the lock: shutdown() may have begun since the test of open_, and an event
  // queued after the last round would stay unwritten.
  if (stopping_) return 0;
  // Numbered under the same lock that queues the event, so queue order is sequence order even with
  // several recording threads.
  const std::uint64_t sequence = next_sequence_++;
  RecordedEvent& event = queue_.emplace_back();
  event.sequence = sequence;
  event.time = now_seconds();
  event.service = service;
  event.kind = kind;
  event.name = std::move(name);
  event.fields = std::move(fields);
  last_sequence_.store(sequence, std::memory_order_release);
  // Equality wakes the writer once, at the 512th waiting event for a batch of 512, and not again
  // for the 513th.
  const bool full = queue_.size() == static_cast<std::size_t>(settings_.write_batch);
  lock.unlock();
  if (full) queue_wake_.notify_one();
  return sequence;
}

void AnalyticsEventStore::writer_loop() {
  const auto interval = std::chrono::duration<double>(settings_.write_interval_seconds);
  const std::size_t batch_size = static_cast<std::size_t>(settings_.write_batch);
  std::vector<RecordedEvent> batch;
  std::unique_lock lock(queue_mutex_);
  for (;;) {
    // A timeout starts a round too, even with an empty queue, which is how events the disk refused
    // earlier get another try.
    queue_wake_.wait_for(lock, interval, [&] { return stopping_ || flush_requested_ || queue_.size() >= batch_size; });
    ++rounds_started_;
    flush_requested_ = false;
    // Swapping takes the whole queue without copying events and gives queue_ the emptied vector,
    // with its capacity, for reuse.
    batch.swap(queue_);
    const bool stop = stopping_;
    lock.unlock();
    const bool ok = write_pending(batch);
    batch.clear();
    lock.lock();
    // Set under the same lock as rounds_done_, so a flush() that sees the round finished also sees
    // its result.
    writer_failed_ = !ok;
    ++rounds_done_;
    if (stop && queue_.empty()) break;
    written_wake_.notify_all();
  }
  writer_exited_ = true;
  written_wake_.notify_all();
}

bool AnalyticsEventStore::write_pending(std::vector<RecordedEvent>& batch) {
  std::lock_guard history_lock(history_mutex_);
  // The events are moved out but the batch keeps its size, so the test before notify_written() can
  // still tell whether this round brought new events.
  for (RecordedEvent& event : batch) history_.push_back(std::move(event));

  bool ok = true;
  if (database_ && unwritten_ < history_.size()) {
    // Everything from unwritten_ on is sent, including what earlier rounds failed to write. On
    // failure the index stays, so the next round starts from the same event.
    ok = database_->insert(history_.data() + unwritten_, history_.size() - unwritten_, session_id_);
    if (!ok && database_->damaged()) {
      // The file went bad under us: start a fresh one and write this session's unwritten tail there.
      database_ = EventDatabase::open(settings_.data_dir, true, settings_.max_bytes);
      if (database_) {
        database_->add_session({session_id_, history_.empty() ? now_seconds() : history_.front().time,
                                settings_.app_version, 0});
        ok = database_->insert(history_.data() + unwritten_, history_.size() - unwritten_, session_id_);
      }
    }
    if (ok) unwritten_ = history_.size();
  } else if (!database_) {
    unwritten_ = history_.size();
  }

  // Keep memory bounded: drop the oldest quarter of what is already on disk.
  if (history_.size() > settings_.memory_limit) {
    // With a limit of 1000 and 1001 events, 1001 / 4 + 1 = 251 are dropped and 750 stay. The + 1
    // makes sure that even a history of fewer than four events shrinks.
    std::size_t drop = std::min(history_.size() / 4 + 1, history_.size());
    // If the disk has refused events for long, the drop reaches past the written part: with
    // unwritten_ at 100 and a drop of 251, 151 events are lost and logged, and unwritten_ ends at
    // 0.
    if (drop > unwritten_) {
      log_error(fmt::format("Analytics: {} events could not be written and are dropped", drop - unwritten_));
      unwritten_ = drop;
    }
    history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(drop));
    unwritten_ -= drop;
    dropped_from_memory_ += drop;
  }

  if (ok && uploader_ && !batch.empty()) uploader_->notify_written();
  return ok;
}

bool AnalyticsEventStore::flush() {
  std::unique_lock lock(queue_mutex_);
  // No further round will come once the writer has ended, so the last round's result is the
  // answer.
  if (writer_exited_) return !writer_failed_;
  // A round still running has already emptied the queue, so an empty queue alone does not mean its
  // events are written; the counters must match too.
  if (queue_.empty() && rounds_started_ == rounds_done_ && !writer_failed_) return true;
  // The next round to start takes everything recorded so far (and retries a refused write).
  const std::uint64_t round = rounds_started_ + 1;
  flush_requested_ = true;
  queue_wake_.notify_one();
  // If round 5 is running, rounds_started_ is 5 and this waits for round 6, since round 5 took the
  // queue before the latest events came.
  written_wake_.wait(lock, [&] { return rounds_done_ >= round || writer_exited_; });
  return !writer_failed_;
}

void AnalyticsEventStore::shutdown() {
  {
    std::lock_guard lock(queue_mutex_);
    // Makes a second call harmless, as when the destructor follows an explicit shutdown().
    if (stopping_) return;
    stopping_ = true;
    open_.store(false, std::memory_order_release);
  }
  queue_wake_.notify_one();
  // The writer finishes its last round before the uploader and the database go, because it uses
  // both.
  if (writer_.joinable()) writer_.join();
  uploader_.reset();  // stops its thread; what it did not send waits in analytics.db for the next run
  std::lock_guard history_lock(history_mutex_);
  if (database_) {
    if (unwritten_ < history_.size())
      log_error(fmt::format("Analytics: {} events could not be written to {}", history_.size() - unwritten_,
                            database_->path().string()));
    database_->checkpoint();
    database_.reset();
  }
}

bool AnalyticsEventStore::has_event(std::string_view service, std::string_view name) {
  // Must come before the history lock: the writer needs that mutex to finish the round flush()
  // waits for, so the other order would deadlock.
  flush();
  std::lock_guard lock(history_mutex_);
  for (const RecordedEvent& event : history_)
    if (event.name == name && (service.empty() || event.service == service)) return true;
  return false;
}

std::vector<RecordedEvent> AnalyticsEventStore::events(const EventQuery& query) {
  flush();
  EventQuery q = query;
  // Events in memory carry no session id; it is filled in on the copies below, after matching.
  q.session.clear();
  std::vector<RecordedEvent> out;
  std::lock_guard lock(history_mutex_);
  for (const RecordedEvent& event : history_)
    if (matches(q, event)) {
      out.push_back(event);
      out.back().session = session_id_;
    }
  // Zero means no limit. With last = 2 and 5 matches, the first 3 are erased and the newest 2 stay
  // in order.
  if (q.last && out.size() > q.last) out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(q.last));
  return out;
}

}  // namespace offroad
