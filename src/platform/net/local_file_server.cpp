#include "platform/net/local_file_server.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <httplib.h>

namespace offroad {
namespace {

std::string content_type_of(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".xml") return "application/xml";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  return "application/octet-stream";
}

bool read_file(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool is_inside(const std::filesystem::path& root, const std::filesystem::path& path) {
  auto r = root.begin(), p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

std::filesystem::path resolve_served_file(const std::filesystem::path& canonical_root,
                                          std::string_view request_path) {
  if (request_path.empty() || request_path.front() != '/') return {};
  std::filesystem::path relative;
  std::string_view rest = request_path.substr(1);
  while (!rest.empty()) {
    auto slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == ".." || segment.find('\\') != std::string_view::npos ||
        segment.find('\0') != std::string_view::npos) {
      return {};
    }
    relative /= std::filesystem::path(std::string(segment));
  }
  if (relative.empty()) return {};
  std::error_code error;
  // Canonical form follows symbolic links, so a link pointing out of the folder is caught.
  auto resolved = std::filesystem::canonical(canonical_root / relative, error);
  if (error || !is_inside(canonical_root, resolved)) return {};
  if (!std::filesystem::is_regular_file(resolved, error)) return {};
  return resolved;
}

LocalFileServer::LocalFileServer(LocalFileServerSettings settings)
    : settings_(std::move(settings)), server_(std::make_unique<httplib::Server>()) {
  std::error_code error;
  canonical_root_ = std::filesystem::canonical(settings_.root, error);
  if (error || !std::filesystem::is_directory(canonical_root_)) {
    throw std::runtime_error(fmt::format("cannot serve {}: not a folder", settings_.root.string()));
  }

  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    if (settings_.response_delay.count() > 0) std::this_thread::sleep_for(settings_.response_delay);
    auto file = resolve_served_file(canonical_root_, request.path);
    std::string body;
    if (file.empty() || !read_file(file, body)) {
      response.status = 404;
      response.set_content("not found\n", "text/plain");
      return;
    }
    response.status = 200;
    response.set_content(std::move(body), content_type_of(file).c_str());
  });
  server_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
    if (settings_.on_request) settings_.on_request(request.method, request.path, response.status);
  });

  if (settings_.port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else if (server_->bind_to_port("127.0.0.1", settings_.port)) {
    port_ = settings_.port;
  }
  if (port_ <= 0) {
    throw std::runtime_error(fmt::format("cannot listen on 127.0.0.1:{}", settings_.port));
  }
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    listening_done_ = true;
  });
  // stop() only takes effect once the accept loop runs; wait for it so an early stop (or
  // destruction) cannot miss it.
  while (!server_->is_running() && !listening_done_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LocalFileServer::~LocalFileServer() {
  stop();
  if (thread_.joinable()) thread_.join();
}

std::string LocalFileServer::url(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return fmt::format("http://127.0.0.1:{}/{}", port_, path);
}

void LocalFileServer::wait() {
  if (thread_.joinable()) thread_.join();
}

void LocalFileServer::stop() { server_->stop(); }

}  // namespace offroad
