/*
 * Runs the event uploader against a small HTTP server inside the test process. Events take the
 * real path: they are recorded in a store, written to its database, sent in batches by the
 * uploader, and collected by the server, whose list of names is compared with what was recorded.
 * The server's scripted status codes decide whether a batch is delivered, retried or given up.
 * Tests flush first and then wait for the uploader to become idle, since the sending happens in
 * the background and the counters settle only then.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/analytics_sdk/analytics_sdk.h"
#include "platform/analytics_sdk/analytics_temp_dir.h"
#include "platform/core/log.h"

namespace offroad {
namespace {

using test::analytics::TempDir;

// A collector on 127.0.0.1 that answers with the statuses it is given, then 200.
class FakeCollector {
 public:
  // Each request uses up one scripted status from the front, and when none is left the answer is
  // 200. Names are noted just for a 200, so the list shows what was delivered: a batch refused
  // twice and then taken appears once, while requests_ counts three.
  explicit FakeCollector(std::vector<int> statuses) : statuses_(std::move(statuses)) {
    server_.Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      ++requests_;
      content_types_.push_back(request.get_header_value("Content-Type"));
      int status = 200;
      if (!statuses_.empty()) {
        status = statuses_.front();
        statuses_.erase(statuses_.begin());
      }
      if (status == 200) {
        const nlohmann::json body = nlohmann::json::parse(request.body);
        for (const auto& e : body.at("events")) names_.push_back(e.at("name"));
      }
      response.status = status;
      response.set_content("{}", "application/json");
    });
    // The system picks a free port, so parallel runs do not collide. Binding happens before the
    // thread starts, so the port is known to url() as soon as the constructor returns, and the
    // loop below holds it back until the server accepts requests.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeCollector() {
    // stop() makes the listening call return. Without it the join would wait forever.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return fmt::format("http://127.0.0.1:{}/events", port_); }
  std::vector<std::string> names() {
    std::lock_guard lock(mutex_);
    return names_;
  }
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<std::string> content_types() {
    std::lock_guard lock(mutex_);
    return content_types_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Guards the scripted statuses and the recorded results, which the server's threads change while
  // the test reads them. The accessors return copies for that reason.
  std::mutex mutex_;
  std::vector<int> statuses_;
  std::vector<std::string> names_;
  std::vector<std::string> content_types_;
  int requests_ = 0;
};

// Short pauses let several retries fit into a fraction of a second, and the batch of 4 is what the
// expected request and refusal counts below are worked out from.
EventStoreSettings uploading_to(const TempDir& dir, const std::string& url) {
  EventStoreSettings s;
  s.data_dir = dir.path();
  s.write_interval_seconds = 0.02;
  s.upload.collector_url = url;
  s.upload.batch = 4;
  s.upload.initial_backoff_seconds = 0.02;
  s.upload.max_backoff_seconds = 0.1;
  s.upload.timeout_seconds = 5;
  return s;
}

TEST(EventUploader, RetriesFailuresWithBackOffAndDeliversEveryEventOnceInOrder) {
  TempDir dir;
  FakeCollector collector({503, 503, 429});
  LogCapture capture;
  capture.set_forward(false);
  AnalyticsEventStore store(uploading_to(dir, collector.url()));
  ASSERT_TRUE(store.uploader());
  std::vector<std::string> sent;
  for (int i = 0; i < 10; ++i) {
    sent.push_back(fmt::format("e{}", i));
    store.record(kAppService, kNamedKind, sent.back());
  }
  store.flush();
  ASSERT_TRUE(store.uploader()->wait_until_idle(10));
  // Comparing whole lists covers loss, repeats and order together, even though the first batch was
  // sent four times.
  EXPECT_EQ(collector.names(), sent);
  EXPECT_EQ(store.uploader()->sent_count(), 10u);
  EXPECT_EQ(store.uploader()->failed_attempts(), 3u);
  EXPECT_EQ(collector.requests(), 3 + 3);  // three refused tries, then 4 + 4 + 2
  EXPECT_EQ(collector.content_types().front(), "application/json");
  EXPECT_TRUE(capture.contains("retrying with back-off"));
  EXPECT_FALSE(capture.contains("127.0.0.1"));  // the collector's address stays out of the log
}

// "Not now" and "not allowed yet" answers (an expired credential, a collector being set up)
// keep the batch for later; none of its events is lost.
TEST(EventUploader, AnswersThatSayTryLaterKeepTheBatch) {
  TempDir dir;
  // Each try uses one status, so the single batch of three events is turned away eight times and
  // goes through on the ninth.
  FakeCollector collector({401, 403, 408, 429, 500, 503, 302, 404});
  LogCapture capture;
  capture.set_forward(false);
  AnalyticsEventStore store(uploading_to(dir, collector.url()));
  for (int i = 0; i < 3; ++i) store.record(kGameService, kDesignKind, fmt::format("e{}", i));
  store.flush();
  ASSERT_TRUE(store.uploader()->wait_until_idle(20));
  EXPECT_EQ(collector.names(), (std::vector<std::string>{"e0", "e1", "e2"}));
  EXPECT_EQ(store.uploader()->refused_count(), 0u);
  EXPECT_EQ(store.uploader()->failed_attempts(), 8u);
}

TEST(EventUploader, ARefusedBatchIsNotSentAgainAndLaterOnesStillGo) {
  TempDir dir;
  FakeCollector collector({400});
  LogCapture capture;
  capture.set_forward(false);
  AnalyticsEventStore store(uploading_to(dir, collector.url()));
  for (int i = 0; i < 6; ++i) store.record(kGameService, kDesignKind, fmt::format("e{}", i));
  store.flush();
  ASSERT_TRUE(store.uploader()->wait_until_idle(10));
  // Counts events and not batches: the 400 meets e0 to e3, which are given up, and e4 and e5
  // follow in the next request.
  EXPECT_EQ(store.uploader()->refused_count(), 4u);
  EXPECT_EQ(collector.names(), (std::vector<std::string>{"e4", "e5"}));
  EXPECT_TRUE(capture.contains("refused 4 events"));
}

TEST(EventUploader, EventsNotSentBeforeQuitGoWithTheNextRun) {
  TempDir dir;
  {
    // No collector is listening on this port: every try fails.
    LogCapture capture;
    capture.set_forward(false);
    AnalyticsEventStore store(uploading_to(dir, "http://127.0.0.1:9/events"));
    // Both events are stored in the folder when the block ends, but still marked by no success, so
    // the next store on the same folder has to pick them up.
    store.record(kAppService, kNamedKind, "offline_1");
    store.record(kAppService, kNamedKind, "offline_2");
  }
  FakeCollector collector({});
  AnalyticsEventStore store(uploading_to(dir, collector.url()));
  store.record(kAppService, kNamedKind, "online");
  store.flush();
  ASSERT_TRUE(store.uploader()->wait_until_idle(10));
  // The older run's events come first, ahead of the one recorded in this run.
  EXPECT_EQ(collector.names(), (std::vector<std::string>{"offline_1", "offline_2", "online"}));
}

TEST(EventUploader, WithoutACollectorUrlOrWithAnotherSchemeNothingIsUploaded) {
  TempDir dir;
  EventStoreSettings s;
  s.data_dir = dir.path();
  AnalyticsEventStore quiet(s);
  EXPECT_FALSE(quiet.uploader());

  LogCapture capture;
  capture.set_forward(false);
  // A well-formed address with a scheme the uploader does not speak. The store itself still opens,
  // goes without an uploader and logs the reason.
  s.upload.collector_url = "file:///etc/passwd";
  AnalyticsEventStore refused(s);
  EXPECT_FALSE(refused.uploader());
  EXPECT_TRUE(capture.contains("must start with http:// or https://"));
}

TEST(EventUploader, BodyListsEveryEventWithItsFields) {
  StoredEvent stored;
  // In order: session, sequence, time, service, kind, name and fields. The body is built by a
  // static function, so no store or server is needed to check it.
  stored.event = {"s1", 7, 1700000000.5, "game", "resource", "Sink:_Coins_:Paint",
                  {{"amount", 1500.0}, {"currency", std::string("_Coins_")}}};
  const auto body = nlohmann::json::parse(EventUploader::body_of({stored}));
  const auto& e = body.at("events").at(0);
  EXPECT_EQ(e.at("session"), "s1");
  EXPECT_EQ(e.at("seq"), 7);
  EXPECT_EQ(e.at("service"), "game");
  EXPECT_EQ(e.at("fields").at("currency"), "_Coins_");
  EXPECT_EQ(e.at("fields").at("amount"), 1500.0);
}

}  // namespace
}  // namespace offroad
