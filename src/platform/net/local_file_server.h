#pragma once
// A small http server on the loopback interface that serves the files of one folder:
// configuration documents and promotion pictures for trying the online stages locally
// (`offroad config serve`) and for tests. Requests outside the folder are refused.
//
// It answers GET and HEAD only and is built to stay up whatever a local program or a web page
// sends it: one thread multiplexes every connection, a request's header must arrive whole
// within request_timeout and fit in max_header_bytes, a body is never buffered beyond
// max_body_bytes, at most max_connections are open at once (the one that has waited longest
// without sending a whole request makes room for a new one), and only Host values naming the
// loopback address it listens on are served, so a page that rebinds its own name to 127.0.0.1
// cannot read the folder.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace offroad {

struct LocalFileServerSettings {
  std::filesystem::path root = {};  // the folder to serve
  int port = 0;                 // 0: any free port
  // Holds every response this long (to try slow networks and request timeouts).
  std::chrono::milliseconds response_delay{0};
  // Called for every request (from the server's thread), once its answer has gone out:
  // method, path, status. Both texts are escaped (percent-encoded outside printable ASCII),
  // so a request can neither forge a log line nor send terminal escape codes.
  std::function<void(std::string_view, std::string_view, int)> on_request = {};

  std::size_t max_header_bytes = 8 * 1024;
  std::size_t max_body_bytes = 64 * 1024;  // larger bodies get 413 without being read
  std::size_t max_connections = 64;
  std::chrono::milliseconds request_timeout{10'000};  // for a whole request header to arrive
  std::chrono::milliseconds idle_timeout{5'000};      // a kept-alive connection with nothing to do
  std::chrono::milliseconds write_timeout{30'000};    // for an answer to be taken by the client
};

class LocalFileServer {
 public:
  // Binds 127.0.0.1 and starts serving. Throws std::runtime_error when the folder does not
  // exist or the port cannot be bound.
  explicit LocalFileServer(LocalFileServerSettings settings);
  ~LocalFileServer();
  LocalFileServer(const LocalFileServer&) = delete;
  LocalFileServer& operator=(const LocalFileServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>/" + path (path without its leading slash).
  std::string url(std::string_view path) const;

  // Blocks until stop() is called from another thread (the command-line server).
  void wait();
  void stop();

  struct Connection;  // one client connection (internal)

 private:
  void run();

  LocalFileServerSettings settings_;
  std::filesystem::path canonical_root_;
  int listen_fd_ = -1;
  int wake_fds_[2] = {-1, -1};  // a pipe: stop() writes, the loop wakes
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// Resolves a request path ("/docs/Account.xml") to a regular file inside `canonical_root`,
// or returns an empty path when it is outside the folder (".." segments, symbolic links
// leading out, back slashes, NUL bytes), missing or not a regular file.
std::filesystem::path resolve_served_file(const std::filesystem::path& canonical_root,
                                          std::string_view request_path);

// The text logged for a request path or method: bytes outside printable ASCII, spaces and '%'
// percent-encoded ("/a b\n" -> "/a%20b%0A").
std::string escaped_for_log(std::string_view text);

}  // namespace offroad
