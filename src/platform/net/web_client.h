#pragma once
// The web client: one worker thread running every transfer through libcurl's multi
// interface. Only http://, https:// and file:// locations are allowed, redirects only to
// http(s). Completions are posted to a MainThreadQueue.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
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

// The engine's web client, created on first use as one of its services.
WebClient& web_client_of(Engine& engine);

}  // namespace offroad
