// The loopback file server stays up and honest whatever a local program or a web page sends
// it: bodies and headers have a size limit, slow clients time out and cannot take every
// connection, logged requests cannot forge lines or send escape codes, and only Host names of
// the loopback address are served.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/net/local_file_server.h"

namespace offroad {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Folder {
  fs::path root = fs::temp_directory_path() / fmt::format("offroad_file_server_{}", ::getpid());
  Folder() {
    fs::create_directories(root / "docs");
    std::ofstream(root / "docs" / "Account.xml") << "<r/>";
  }
  ~Folder() { fs::remove_all(root); }
};

int connect_to(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Everything the server sends until it closes the connection (or `limit` passes).
std::string read_until_closed(int fd, std::chrono::milliseconds limit = 3s) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char buffer[4096];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

// Sends `request` on a fresh connection and returns the whole answer.
std::string exchange(int port, const std::string& request) {
  const int fd = connect_to(port);
  if (fd < 0) return "no connection";
  [[maybe_unused]] auto n = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer = read_until_closed(fd);
  ::close(fd);
  return answer;
}

std::string status_line(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

TEST(LocalFileServer, BodiesAndHeadersHaveALimit) {
  Folder folder;
  LocalFileServer server({.root = folder.root});
  const std::string host = fmt::format("Host: 127.0.0.1:{}\r\n", server.port());
  // A 400 MB body is refused from its header alone, without being read.
  EXPECT_EQ(status_line(exchange(server.port(), "POST /docs/Account.xml HTTP/1.1\r\n" + host +
                                                    "Content-Length: 400000000\r\n\r\nxxxx")),
            "HTTP/1.1 413 Content Too Large");
  EXPECT_EQ(status_line(exchange(server.port(), "GET /docs/Account.xml HTTP/1.1\r\n" + host + "X-Long: " +
                                                    std::string(10000, 'a') + "\r\nConnection: close\r\n\r\n")),
            "HTTP/1.1 431 Request Header Fields Too Large");
  EXPECT_EQ(status_line(exchange(server.port(), "GET /docs/Account.xml HTTP/1.1\r\n" + host +
                                                    "Transfer-Encoding: chunked\r\n\r\n")),
            "HTTP/1.1 501 Not Implemented");
  // A small body is skipped, and the next request on the connection is answered.
  const std::string two = "GET /docs/Account.xml HTTP/1.1\r\n" + host + "Content-Length: 5\r\n\r\nhello" +
                          "GET /docs/Account.xml HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n";
  const std::string answers = exchange(server.port(), two);
  EXPECT_EQ(status_line(answers), "HTTP/1.1 200 OK");
  EXPECT_NE(answers.find("HTTP/1.1 200 OK", 10), std::string::npos) << answers;
}

TEST(LocalFileServer, SlowClientsTimeOutAndCannotTakeEveryConnection) {
  Folder folder;
  LocalFileServer server({.root = folder.root, .max_connections = 8, .request_timeout = 1500ms});
  // Twenty clients trickle a request one byte at a time.
  std::vector<int> slow;
  for (int i = 0; i < 20; ++i) slow.push_back(connect_to(server.port()));
  std::atomic<bool> trickling{true};
  std::thread trickle([&] {
    while (trickling)
      for (int fd : slow) {
        [[maybe_unused]] auto n = ::send(fd, "G", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        std::this_thread::sleep_for(2ms);
      }
  });
  std::this_thread::sleep_for(100ms);
  // Everyone else is still served at once.
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = exchange(server.port(), fmt::format("GET /docs/Account.xml HTTP/1.1\r\nHost: "
                                                                   "127.0.0.1:{}\r\nConnection: close\r\n\r\n",
                                                                   server.port()));
    EXPECT_EQ(status_line(answer), "HTTP/1.1 200 OK");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);  // long before the slow ones time out
  }
  trickling = false;
  trickle.join();
  // The slow ones were answered 408 or closed to make room; none is kept open.
  int timed_out = 0;
  for (int fd : slow) {
    const std::string rest = read_until_closed(fd, 3s);
    timed_out += rest.find("408 Request Timeout") != std::string::npos;
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 1);  // readable: at its end
    ::close(fd);
  }
  EXPECT_GT(timed_out, 0);
}

TEST(LocalFileServer, OnlyLoopbackHostNamesAreServed) {
  Folder folder;
  LocalFileServer server({.root = folder.root});
  auto get_with = [&](const std::string& host_line) {
    return status_line(exchange(server.port(),
                                "GET /docs/Account.xml HTTP/1.1\r\n" + host_line + "Connection: close\r\n\r\n"));
  };
  const int port = server.port();
  EXPECT_EQ(get_with(fmt::format("Host: 127.0.0.1:{}\r\n", port)), "HTTP/1.1 200 OK");
  EXPECT_EQ(get_with(fmt::format("Host: LOCALHOST:{}\r\n", port)), "HTTP/1.1 200 OK");
  EXPECT_EQ(get_with("Host: 127.0.0.1\r\n"), "HTTP/1.1 200 OK");
  // A page whose own name was rebound to 127.0.0.1 sends that name.
  EXPECT_EQ(get_with(fmt::format("Host: rebound.example:{}\r\n", port)), "HTTP/1.1 421 Misdirected Request");
  EXPECT_EQ(get_with(fmt::format("Host: 127.0.0.1:{}\r\n", port + 1)), "HTTP/1.1 421 Misdirected Request");
  EXPECT_EQ(get_with(fmt::format("Host: 127.0.0.1:{}\r\nHost: evil.example\r\n", port)), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(get_with(""), "HTTP/1.1 400 Bad Request");  // HTTP/1.1 needs one
}

TEST(LocalFileServer, LoggedRequestsCannotForgeLinesOrSendEscapeCodes) {
  Folder folder;
  std::mutex mutex;
  std::vector<std::string> lines;
  LocalFileServer server({.root = folder.root, .on_request = [&](std::string_view m, std::string_view p, int s) {
                            std::lock_guard lock(mutex);
                            lines.push_back(fmt::format("{} {} {}", m, p, s));
                          }});
  exchange(server.port(), fmt::format("GET /a%0D%0AGET%20/docs/Account.xml%20200%1B[2J HTTP/1.1\r\nHost: "
                                      "127.0.0.1:{}\r\nConnection: close\r\n\r\n",
                                      server.port()));
  exchange(server.port(), "G\x1b[31mET /docs/Account.xml HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  std::lock_guard lock(mutex);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "GET /a%0D%0AGET%20/docs/Account.xml%20200%1B[2J 404");
  EXPECT_EQ(lines[1], "G%1B[31mET /docs/Account.xml 405");
  EXPECT_EQ(escaped_for_log("/a b%\n\xc3\xa9"), "/a%20b%25%0A%C3%A9");
}

}  // namespace
}  // namespace offroad
