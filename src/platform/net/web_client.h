#pragma once
// The web client: one worker thread running every transfer through libcurl's multi
// interface. Only http:// and https:// locations are allowed (file:// only with
// WebRequestOptions::allow_local_files); redirects lead only to http(s), and from https only
// to https. Every transfer has a time limit and a size cap. Completions are posted to a
// MainThreadQueue.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/main_thread_queue.h"
#include "platform/net/web_request.h"

namespace offroad {

class Engine;

class WebClient {
 public:
  explicit WebClient(MainThreadQueue& completions);
  // Stops the worker. Requests whose results have not reached the main thread yet end
  // as "cancelled".
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Starts a GET of `url` (main thread). The request completes on a later drain of the
  // completions queue, never inside this call.
  std::shared_ptr<WebRequest> get(std::string url, const WebRequestOptions& options = {});

  struct Transfer;  // one transfer on the worker (internal)

 private:
  void run();
  void wake();

  MainThreadQueue& completions_;
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> incoming_;  // handed to the worker under mutex_
  bool stopping_ = false;
  std::vector<std::weak_ptr<WebRequest>> started_;  // main thread only: ended at shutdown
  void* multi_ = nullptr;  // CURLM*
  std::thread worker_;
};

// The schemes a redirect from `url` may lead to: "https" from https (never a downgrade to
// the clear), "http,https" from http.
std::string_view allowed_redirect_protocols(std::string_view url);

// The engine's web client, created on first use as one of its services.
WebClient& web_client_of(Engine& engine);

}  // namespace offroad
