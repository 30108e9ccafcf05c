/*
 * Posts stored analytics events to a collector from one background thread. The factory checks the
 * URL, opens the database and prepares libcurl before the constructor starts the loop, which reads
 * a batch of waiting rows, posts it as JSON and marks it by the answer. The mutex guards the
 * written and idle flags shared with threads that report writes or wait for an empty queue. The
 * stop flag is also atomic, because the loop and libcurl's progress callback read it without the
 * lock.
 */
#include "platform/analytics_sdk/event_uploader.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>

#include <curl/curl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace offroad {

namespace {

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool is_http_url(std::string_view url) {
  auto starts = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

// libcurl takes a smaller return as a write error, so the full byte count is claimed.
size_t discard_body(char*, size_t size, size_t count, void*) { return size * count; }

// A non-zero return makes libcurl end the transfer with an error, so shutdown need not sit out the
// request's time-out.
int abort_when_stopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

}  // namespace

std::unique_ptr<EventUploader> EventUploader::create(const std::filesystem::path& database_file, UploadSettings settings) {
  if (!is_http_url(settings.collector_url)) {
    log_error("Analytics: the collector URL must start with http:// or https://; nothing is uploaded");
    return nullptr;
  }
  auto database = EventDatabase::open(database_file.parent_path(), /*repair=*/false);
  if (!database) return nullptr;
  init_curl_once();
  return std::unique_ptr<EventUploader>(new EventUploader(std::move(database), std::move(settings)));
}

EventUploader::EventUploader(std::unique_ptr<EventDatabase> database, UploadSettings settings)
    : database_(std::move(database)), settings_(std::move(settings)) {
  // Raised to at least 1 before the thread starts, since the loop reads the settings without a
  // lock.
  settings_.batch = std::max(settings_.batch, 1);
  thread_ = std::thread([this] { run(); });
}

EventUploader::~EventUploader() {
  {
    // Taking the mutex keeps the flag from changing between a waiter's check and its sleep, where
    // the notification would be missed.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void EventUploader::notify_written() {
  {
    std::lock_guard lock(mutex_);
    written_ = true;
    // Cleared here, not by the loop, so a caller that reports a write and then calls
    // wait_until_idle cannot see the earlier idle state.
    idle_ = false;
  }
  wake_.notify_all();
}

bool EventUploader::wait(double seconds, bool wake_on_write) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, std::chrono::duration<double>(seconds),
                 [&] { return stopping_.load() || (wake_on_write && written_); });
  // Cleared under the lock before the loop's next query: that query covers writes reported so far,
  // and a later one sets the flag again.
  if (wake_on_write) written_ = false;
  return stopping_.load();
}

bool EventUploader::wait_until_idle(double seconds) {
  std::unique_lock lock(mutex_);
  return idle_wake_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return idle_ && !written_; });
}

std::string EventUploader::body_of(const std::vector<StoredEvent>& events) {
  nlohmann::json list = nlohmann::json::array();
  for (const StoredEvent& stored : events) {
    const RecordedEvent& e = stored.event;
    list.push_back({{"session", e.session},
                    {"seq", e.sequence},
                    {"time", e.time},
                    {"service", e.service},
                    {"kind", e.kind},
                    {"name", e.name},
                    {"fields", fields_to_json(e.fields)}});
  }
  nlohmann::json body = {{"events", std::move(list)}};
  // The default handler throws on invalid UTF-8, and nothing in run() would catch that on this
  // thread.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

EventUploader::Outcome EventUploader::post(const std::string& body, std::string& detail) {
  CURL* curl = curl_easy_init();
  if (!curl) {
    detail = "libcurl could not start a request";
    return Outcome::Retry;
  }
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  // 2.5 seconds gives 2500 ms for both limits; 30 seconds gives 30000 ms in total but 10000 ms to
  // connect.
  const long timeout_ms = static_cast<long>(settings_.timeout_seconds * 1000);
  curl_easy_setopt(curl, CURLOPT_URL, settings_.collector_url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // libcurl keeps this pointer without copying the text, so body has to stay alive until the
  // transfer ends.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout_ms, 10000L));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard_body);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abort_when_stopping);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  if (result != CURLE_OK) {
    detail = curl_easy_strerror(result);
    return Outcome::Retry;
  }
  detail = fmt::format("HTTP {}", status);
  if (status >= 200 && status < 300) return Outcome::Sent;
  // Only answers about the batch itself drop it: it would be refused every time. Anything
  // else ("not now", "not allowed yet", a collector being moved or set up) is tried again
  // later, so events are never lost to a passing outage or an expired credential.
  if (status == 400 || status == 413 || status == 415 || status == 422) return Outcome::Refused;
  return Outcome::Retry;
}

void EventUploader::run() {
  double backoff = settings_.initial_backoff_seconds;
  bool failing = false;
  std::int64_t done_through = 0;  // every row up to here is sent or refused
  while (!stopping_) {
    std::vector<StoredEvent> batch = database_->waiting_for_upload(done_through, static_cast<std::size_t>(settings_.batch));
    if (batch.empty()) {
      {
        std::lock_guard lock(mutex_);
        // A write reported since the query may have added rows, so idle is not claimed; the wait
        // below then returns at once and the query runs again.
        if (!written_) idle_ = true;
      }
      idle_wake_.notify_all();
      if (wait(30, true)) break;
      continue;
    }
    std::string detail;
    const Outcome outcome = post(body_of(batch), detail);
    // Checked before the outcome, because an upload cut short by shutdown comes back as Retry and
    // would be counted and logged as a failure.
    if (stopping_) break;
    switch (outcome) {
      case Outcome::Sent:
        // Marked in the database so the next run does not send them again; the place is kept
        // in memory even if marking fails (then the next run may send them twice).
        database_->mark(batch, UploadState::Sent);
        done_through = batch.back().row;
        sent_ += batch.size();
        if (failing) log("Analytics: uploads to the collector work again");
        failing = false;
        backoff = settings_.initial_backoff_seconds;
        break;
      case Outcome::Refused:
        database_->mark(batch, UploadState::Refused);
        done_through = batch.back().row;
        refused_ += batch.size();
        log_error(fmt::format("Analytics: the collector refused {} events ({}); they stay in the local store only",
                              batch.size(), detail));
        break;
      case Outcome::Retry:
        ++failed_attempts_;
        if (!failing)
          log_warning(fmt::format("Analytics: upload to the collector failed ({}); retrying with back-off", detail));
        failing = true;
        // New writes do not shorten the back-off. With settings of 5 and 60 the waits are 5, 10,
        // 20, 40, 60, 60; done_through has not moved, so the next query starts at the same place.
        if (wait(backoff, false)) return;
        backoff = std::min(backoff * 2, settings_.max_backoff_seconds);
        break;
    }
  }
}

}  // namespace offroad
