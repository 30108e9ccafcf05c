#pragma once
// A small http server on the loopback interface that serves the files of one folder:
// configuration documents and promotion pictures for trying the online stages locally
// (`offroad config serve`) and for tests. Requests outside the folder are refused.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace offroad {

struct LocalFileServerSettings {
  std::filesystem::path root = {};  // the folder to serve
  int port = 0;                 // 0: any free port
  // Holds every response this long (to try slow networks and request timeouts).
  std::chrono::milliseconds response_delay{0};
  // Called for every request (from the server's thread): method, path, status.
  std::function<void(std::string_view, std::string_view, int)> on_request = {};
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

 private:
  LocalFileServerSettings settings_;
  std::filesystem::path canonical_root_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::atomic<bool> listening_done_{false};
  std::thread thread_;
};

// Resolves a request path ("/docs/Account.xml") to a regular file inside `canonical_root`,
// or returns an empty path when it is outside the folder (".." segments, symbolic links
// leading out, back slashes, NUL bytes), missing or not a regular file.
std::filesystem::path resolve_served_file(const std::filesystem::path& canonical_root,
                                          std::string_view request_path);

}  // namespace offroad
