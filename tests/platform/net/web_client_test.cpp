/*
 * Drives the web client, mostly against servers on the loopback address, and checks results,
 * refusals, limits, timeouts and shutdown, then checks how the file server resolves paths. A
 * request runs in the background and counts as done once its completion has been drained from the
 * main-thread queue, so the tests call get() and then wait_done(), which does the draining.
 * Destroying the client also finishes a request. Declaration order matters: the folder comes
 * before the servers that serve it and the queue before the client, so each outlives its users.
 */
#include "platform/net/web_client.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/net/local_file_server.h"

namespace offroad {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A scratch folder with a few files, removed afterwards.
struct ServedFolder {
  // The served folder and the "outside" one beside it belong to this test process alone
  // (test cases run as parallel processes).
  fs::path base = fs::temp_directory_path() / fmt::format("offroad_net_test_{}", ::getpid());
  // Built from base, so it must be declared after it. The extra level puts the outside folder next
  // to the served one and still under base, where the destructor removes it too.
  fs::path root = base / "served";
  ServedFolder() {
    // Clears what a killed earlier run with the same process id may have left.
    fs::remove_all(base);
    fs::create_directories(root / "docs");
    write("docs/Account.xml", "<r><ADDIDs/></r>");
    std::string picture;
    // Holds each byte value once, including zero and line ends, so a client that treated the body
    // as text would show up.
    for (int i = 0; i < 256; ++i) picture += static_cast<char>(i);
    write("pic.png", picture);
    write("big.bin", std::string(5000, 'x'));
    fs::create_directories(root.parent_path() / "offroad_outside");
    std::ofstream(root.parent_path() / "offroad_outside" / "secret.txt") << "secret";
  }
  ~ServedFolder() { fs::remove_all(base); }
  void write(const std::string& name, const std::string& content) {
    // Binary mode keeps line ends as they are, and the temporary stream closes at the end of the
    // statement, so the file is complete before the next line runs.
    std::ofstream(root / name, std::ios::binary) << content;
  }
};

// Drains the completions queue as the engine's frame loop would, until the request is done.
bool wait_done(MainThreadQueue& queue, const WebRequest& request, std::chrono::milliseconds limit = 5s) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!request.is_done() && std::chrono::steady_clock::now() < deadline) {
    queue.drain();
    std::this_thread::sleep_for(1ms);
  }
  return request.is_done();
}

TEST(WebClient, FetchesTextAndBytesOverHttpAndCompletesOnlyOnTheMainThread) {
  ServedFolder folder;
  LocalFileServer server({.root = folder.root});
  MainThreadQueue queue;
  WebClient client(queue);

  auto text = client.get(server.url("docs/Account.xml"));
  auto picture = client.get(server.url("/pic.png"));
  // Nothing completes without the main thread draining its queue.
  std::this_thread::sleep_for(100ms);
  // 100 ms is ample for a loopback answer to arrive, so what holds the request back is the
  // undrained queue.
  EXPECT_FALSE(text->is_done());
  ASSERT_TRUE(wait_done(queue, *text));
  ASSERT_TRUE(wait_done(queue, *picture));
  EXPECT_FALSE(text->is_error());
  EXPECT_EQ(text->status_code(), 200);
  EXPECT_EQ(text->text(), "<r><ADDIDs/></r>");
  ASSERT_EQ(picture->bytes().size(), 256u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(picture->bytes()[i], i);
}

// Local files are read only when the caller asks for it (the game's own shipped document);
// a location that came from outside can never read the player's files.
TEST(WebClient, FileLocationsOnlyWhenAskedFor) {
  ServedFolder folder;
  MainThreadQueue queue;
  WebClient client(queue);
  auto refused = client.get("file://" + (folder.root / "docs/Account.xml").string());
  ASSERT_TRUE(wait_done(queue, *refused));
  EXPECT_TRUE(refused->is_error());
  EXPECT_TRUE(refused->text().empty());
  const WebRequestOptions local{.allow_local_files = true};
  auto found = client.get("file://" + (folder.root / "docs/Account.xml").string(), local);
  auto missing = client.get("file://" + (folder.root / "nope.xml").string(), local);
  ASSERT_TRUE(wait_done(queue, *found));
  ASSERT_TRUE(wait_done(queue, *missing));
  EXPECT_EQ(found->text(), "<r><ADDIDs/></r>");
  EXPECT_FALSE(found->is_error());
  EXPECT_TRUE(missing->is_error());
  EXPECT_FALSE(missing->error().empty());
}

TEST(WebClient, ErrorResults) {
  ServedFolder folder;
  LocalFileServer server({.root = folder.root});
  // A server is started and stopped at once to learn a port on which it no longer listens, for the
  // failed connection case.
  int closed_port = 0;
  {
    LocalFileServer gone({.root = folder.root});
    closed_port = gone.port();
  }
  MainThreadQueue queue;
  WebClient client(queue);
  struct Case {
    std::string url;
    WebRequestOptions options;
    std::string expect_in_error;
  };
  // An empty expected text is found in any error, so those cases check just that the request fails
  // with no body.
  std::vector<Case> cases = {
      {server.url("missing.xml"), {}, "HTTP error 404"},
      {server.url("../outside/secret.txt"), {}, "HTTP error 404"},
      {server.url("big.bin"), {.max_bytes = 1000}, "larger than 1000 bytes"},
      {fmt::format("http://127.0.0.1:{}/x", closed_port), {}, ""},
      {"ftp://127.0.0.1/x", {}, ""},
      {"", {}, ""},
      {"not a url at all", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = client.get(c.url, c.options);
    ASSERT_TRUE(wait_done(queue, *request));
    EXPECT_TRUE(request->is_error());
    EXPECT_NE(request->error().find(c.expect_in_error), std::string::npos) << request->error();
    EXPECT_TRUE(request->text().empty());
  }
}

TEST(WebClient, TimesOut) {
  ServedFolder folder;
  LocalFileServer slow({.root = folder.root, .response_delay = 600ms});
  MainThreadQueue queue;
  WebClient client(queue);
  auto start = std::chrono::steady_clock::now();
  auto request = client.get(slow.url("docs/Account.xml"), {.timeout = 150ms});
  ASSERT_TRUE(wait_done(queue, *request));
  EXPECT_TRUE(request->is_error());
  EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
  // The server would answer after 600 ms, so finishing under 500 ms shows that the client gave up
  // by itself after its 150 ms limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
}

TEST(WebClient, RedirectsNeverLeadToLocalFiles) {
  httplib::Server redirector;
  redirector.Get("/go", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("file:///etc/hostname");
  });
  // Binding first gives the port before the listening thread starts.
  int port = redirector.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { redirector.listen_after_bind(); });
  while (!redirector.is_running()) std::this_thread::sleep_for(1ms);

  {
    MainThreadQueue queue;
    WebClient client(queue);  // gone before the server stops, with its kept-alive connection
    auto request = client.get(fmt::format("http://127.0.0.1:{}/go", port));
    // EXPECT, not ASSERT: returning here would skip the join, and destroying a joinable
    // std::thread ends the process.
    EXPECT_TRUE(wait_done(queue, *request));
    EXPECT_TRUE(request->is_error());
    EXPECT_TRUE(request->text().empty());
  }
  redirector.stop();
  thread.join();
}

TEST(WebClient, RedirectsFromHttpsStayOnHttps) {
  EXPECT_EQ(allowed_redirect_protocols("https://collector.example/a"), "https");
  EXPECT_EQ(allowed_redirect_protocols("HTTPS://collector.example/a"), "https");
  EXPECT_EQ(allowed_redirect_protocols("http://collector.example/a"), "http,https");
}

TEST(WebClient, ShuttingDownEndsRequestsStillRunning) {
  ServedFolder folder;
  LocalFileServer slow({.root = folder.root, .response_delay = 600ms});
  MainThreadQueue queue;
  // Declared outside the block so that the request can be read after its client is gone.
  std::shared_ptr<WebRequest> request;
  {
    WebClient client(queue);
    request = client.get(slow.url("docs/Account.xml"));
  }
  // Nothing drained the queue, so it was the client's destructor that completed the request.
  EXPECT_TRUE(request->is_done());
  EXPECT_EQ(request->error(), "cancelled");
}

TEST(LocalFileServer, ResolvesOnlyFilesInsideItsFolder) {
  ServedFolder folder;
  // The expected paths are compared in canonical form, as the temporary folder may itself lie
  // behind a symbolic link.
  auto root = fs::canonical(folder.root);
  fs::create_symlink(root.parent_path() / "offroad_outside" / "secret.txt", root / "link.txt");
  EXPECT_EQ(resolve_served_file(root, "/docs/Account.xml"), root / "docs" / "Account.xml");
  EXPECT_EQ(resolve_served_file(root, "/docs//./Account.xml"), root / "docs" / "Account.xml");
  // string_view elements let the last entry carry its zero byte: "/pic.png", the zero and x make
  // 10 characters, while a plain literal would stop at the name of a file that exists.
  for (std::string_view refused : std::initializer_list<std::string_view>{"", "docs/Account.xml", "/", "/docs", "/../offroad_outside/secret.txt",
                                   "/docs/../../offroad_outside/secret.txt", "/docs\\..\\pic.png",
                                   "/link.txt", "/missing.xml", std::string_view("/pic.png\0x", 10)}) {
    EXPECT_TRUE(resolve_served_file(root, refused).empty()) << testing::PrintToString(std::string(refused));
  }
}

TEST(LocalFileServer, RefusesTraversalOverTheWireAndListensOnLoopbackOnly) {
  ServedFolder folder;
  // Declared before the server, whose callback appends to it under the mutex, so that both outlive
  // the server.
  std::vector<std::string> seen;
  std::mutex seen_mutex;
  LocalFileServer server({.root = folder.root, .on_request = [&](std::string_view m, std::string_view p, int s) {
                            std::lock_guard lock(seen_mutex);
                            seen.push_back(fmt::format("{} {} {}", m, p, s));
                          }});
  httplib::Client raw("127.0.0.1", server.port());
  // Percent-encoded dots and slashes, so a check made before decoding would miss the step upward.
  for (const char* path : {"/..%2f..%2foffroad_outside%2fsecret.txt", "/%2e%2e/offroad_outside/secret.txt",
                           "/docs/%2e%2e/%2e%2e/offroad_outside/secret.txt"}) {
    auto response = raw.Get(path);
    ASSERT_TRUE(response) << path;
    EXPECT_NE(response->status, 200) << path;
    EXPECT_EQ(response->body.find("secret"), std::string::npos);
  }
  auto ok = raw.Get("/docs/Account.xml");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->get_header_value("Content-Type"), "application/xml");
  // The server notes a request after its answer has gone out: give it a moment.
  for (int i = 0; i < 200; ++i) {
    {
      // The lock ends with the inner block, before the sleep, so the callback can get in.
      std::lock_guard lock(seen_mutex);
      if (!seen.empty() && seen.back() == "GET /docs/Account.xml 200") break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::lock_guard lock(seen_mutex);
  EXPECT_EQ(seen.back(), "GET /docs/Account.xml 200");
  EXPECT_THROW(LocalFileServer({.root = folder.root / "nope"}), std::runtime_error);
}

}  // namespace
}  // namespace offroad
