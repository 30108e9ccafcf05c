/*
 * Runs downloads on one worker thread over a curl multi handle and hands the results back through
 * a main-thread queue. A call to get() queues a Transfer under the mutex and wakes the worker,
 * whose loop takes the new transfers, sets up their easy handles, drives them and posts the
 * outcome of the finished ones. A request therefore changes when the queue is drained, not when
 * curl finishes. The mutex guards incoming_ and stopping_; started_ is not locked and stays off
 * the worker.
 */
#include "platform/net/web_client.h"

#include <cctype>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <curl/curl.h>
#include <fmt/format.h>

#include "platform/core/engine.h"

namespace offroad {

struct WebClient::Transfer {
  std::shared_ptr<WebRequest> request;  // handed back to the main thread, never read here
  std::string url;
  WebRequestOptions options;
  CURL* easy = nullptr;
  std::string body;
  // Tells an abort by the size cap from other write failures, since curl reports both with the
  // same code.
  bool too_large = false;
  char error_buffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }
};

namespace {

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t write_body(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<WebClient::Transfer*>(user);
  size_t bytes = size * count;
  // Checked before appending, so body never grows past max_bytes even when the server does not
  // announce a length.
  if (transfer->body.size() + bytes > transfer->options.max_bytes) {
    transfer->too_large = true;
    return 0;  // makes curl stop with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

bool starts_with_http(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 ||
         url.rfind("HTTP://", 0) == 0 || url.rfind("HTTPS://", 0) == 0;
}

std::string describe_failure(const WebClient::Transfer& t, CURLcode code) {
  if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) return fmt::format("response is larger than {} bytes", t.options.max_bytes);
  if (t.error_buffer[0] != '\0') return t.error_buffer;
  return curl_easy_strerror(code);
}

}  // namespace

WebClient::WebClient(MainThreadQueue& completions) : completions_(completions) {
  init_curl_once();
  // Must exist before the thread starts, because run() reads it straight away.
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { run(); });
}

WebClient::~WebClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Ends a poll in progress, so the join below need not wait for its timeout.
  wake();
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  // Results already posted still complete their requests first if the queue is drained;
  // anything left ends here so no waiter hangs on a client that is gone.
  for (auto& weak : started_) {
    // A request that already completed ignores this call.
    if (auto request = weak.lock()) request->complete({}, 0, "cancelled");
  }
}

std::shared_ptr<WebRequest> WebClient::get(std::string url, const WebRequestOptions& options) {
  auto request = std::make_shared<WebRequest>(url);
  // Drops finished and abandoned requests, so the list does not grow with the number of downloads
  // made.
  std::erase_if(started_, [](const std::weak_ptr<WebRequest>& w) {
    auto r = w.lock();
    return !r || r->is_done();
  });
  started_.push_back(request);

  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->url = std::move(url);
  transfer->options = options;
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
  }
  wake();
  return request;
}

void WebClient::wake() { curl_multi_wakeup(static_cast<CURLM*>(multi_)); }

void WebClient::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;

  auto finish = [&](std::unique_ptr<Transfer> t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    if (code != CURLE_OK) {
      error = describe_failure(*t, code);
    } else if (starts_with_http(t->url) && (status < 200 || status >= 300)) {
      error = fmt::format("HTTP error {}", status);
    }
    if (!error.empty()) t->body.clear();
    completions_.post([request = std::move(t->request), body = std::move(t->body), status,
                       error = std::move(error)]() mutable {
      request->complete(std::move(body), status, std::move(error));
    });
  };

  while (true) {
    // Swapping the list out keeps the lock short: curl setup runs without blocking get().
    std::vector<std::unique_ptr<Transfer>> fresh;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      fresh.swap(incoming_);
    }
    for (auto& t : fresh) {
      t->easy = curl_easy_init();
      CURL* e = t->easy;
      // curl copies string options, so the temporary made for the redirect protocols may die after
      // its call. The error buffer and write target are kept as plain pointers; they stay valid
      // because moving the unique_ptr into active does not move the Transfer.
      curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, t->options.allow_local_files ? "http,https,file" : "http,https");
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      // A redirect may lead from http to https, never back: what was asked for over https
      // never arrives in the clear.
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, std::string(allowed_redirect_protocols(t->url)).c_str());
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
      // Keeps curl from using signals for timeouts, which are unsafe in a program with several
      // threads.
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t->options.timeout.count()));
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t->options.connect_timeout.count()));
      curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->options.max_bytes));
      curl_easy_setopt(e, CURLOPT_USERAGENT, "offroad");
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error_buffer);
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, write_body);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
      if (curl_multi_add_handle(multi, e) != CURLM_OK) {
        finish(std::move(t), CURLE_FAILED_INIT);
        continue;
      }
      active.emplace(e, std::move(t));
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* e = message->easy_handle;
      // Read before the handle is removed, because removal invalidates the message.
      CURLcode code = message->data.result;
      curl_multi_remove_handle(multi, e);
      auto it = active.find(e);
      if (it == active.end()) continue;
      auto t = std::move(it->second);
      active.erase(it);
      finish(std::move(t), code);
    }
    // Sleeps until there is socket activity, a curl timer, a wake() or one second has passed. A
    // wake() sent before the poll begins makes it return at once, so a transfer queued after the
    // swap is not left waiting.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  // Handles must leave the multi handle before clear() destroys the transfers and cleans them up.
  // Their requests are completed by the destructor after the join.
  for (auto& [easy, t] : active) curl_multi_remove_handle(multi, easy);
  active.clear();
}

std::string_view allowed_redirect_protocols(std::string_view url) {
  std::string scheme(url.substr(0, std::min<std::size_t>(url.size(), 8)));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "https://" ? "https" : "http,https";
}

WebClient& web_client_of(Engine& engine) {
  if (auto* client = engine.services().get<WebClient>()) return *client;
  return engine.services().add<WebClient>(std::make_unique<WebClient>(engine.main_thread()));
}

}  // namespace offroad
