#pragma once
// Web requests for text and pictures (http and https; file:// only when asked for), run on the web
// client's worker thread. The result is handed to the main thread through the engine's
// main-thread queue, so a request's state only ever changes on the main thread and a
// delayed sequence can simply wait for it:
//
//   auto request = web_client.get(url);
//   auto arrived = wait_until([request] { return request->is_done(); });
//   co_await arrived;  // a named awaitable: g++ 12 mishandles capturing temporaries here
//   if (request->is_error()) ... else use(request->text());
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace offroad {

struct WebRequestOptions {
  std::chrono::milliseconds timeout{15000};          // the whole transfer
  std::chrono::milliseconds connect_timeout{10000};
  std::size_t max_bytes = 16 * 1024 * 1024;          // larger responses fail
  // file:// locations are refused unless asked for: only the game's own shipped document is
  // read that way (where the shipped folder is only reachable as a location); locations
  // named by downloaded data never are.
  bool allow_local_files = false;
};

class WebRequest {
 public:
  explicit WebRequest(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  // Set once the result has reached the main thread.
  bool is_done() const { return done_; }
  bool is_error() const { return done_ && !error_.empty(); }
  // Why the request failed ("" while running and on success).
  const std::string& error() const { return error_; }
  // The HTTP status (0 for file:// and for requests that got no response).
  long status_code() const { return status_code_; }
  // The response body, as text or as bytes (the same data; pictures are kept unchanged).
  const std::string& text() const { return body_; }
  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
  }

  // Completes the request (main thread; the web client calls it). Only the first call counts.
  void complete(std::string body, long status_code, std::string error);

 private:
  std::string url_;
  bool done_ = false;
  long status_code_ = 0;
  std::string body_;
  std::string error_;
};

}  // namespace offroad
