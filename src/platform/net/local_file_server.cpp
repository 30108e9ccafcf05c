#include "platform/net/local_file_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fmt/format.h>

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

// Served files are documents and pictures; anything larger is not one.
constexpr std::uintmax_t max_served_file_bytes = 64 * 1024 * 1024;

// The size is checked before anything is allocated. If the file shrinks between the size query and
// the read, the second resize cuts `out` to what was really read; if it grows, only the first
// `size` bytes are taken. A short read sets eof and fail but not bad, so it still counts as
// success.
bool read_file(const std::filesystem::path& file, std::string& out) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > max_served_file_bytes) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.resize(static_cast<std::size_t>(size));
  in.read(out.data(), static_cast<std::streamsize>(size));
  out.resize(static_cast<std::size_t>(in.gcount()));
  return !in.bad();
}

// Compares whole path components rather than characters, so with the root /srv/files the path
// /srv/files2/a is outside, although the strings share a prefix. Both paths must be canonical
// already. The root itself counts as inside.
bool is_inside(const std::filesystem::path& root, const std::filesystem::path& path) {
  auto r = root.begin(), p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

// Expects a path that is already percent-decoded, so an encoded ".." or slash is seen here in its
// plain form. Empty and "." segments are dropped: "/a//./b" becomes "a/b" below the root. The
// result is empty for whatever can't be served: "/" alone, a missing file, a folder, or a target
// that doesn't start with a slash.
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
    // A ".." is refused outright, even where it would stay inside the folder. An embedded NUL has
    // to go as well, because the system calls would take the path to end there.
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

// Spaces, control characters and bytes from 0x7f up become %XX, so a logged value stays one word
// on one line. The percent sign is escaped too, which keeps the result unambiguous: "/a b%"
// becomes "/a%20b%25".
std::string escaped_for_log(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c > ' ' && c < 0x7f && c != '%')
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

namespace {

using Clock = std::chrono::steady_clock;

std::string_view reason_of(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 421: return "Misdirected Request";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Percent-decodes a request path; nullopt for a malformed escape.
std::optional<std::string> percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be present: "%4" has size 2, and 0 + 2 >= 2 makes it malformed, while "%41"
    // has size 3 and passes.
    if (i + 2 >= text.size()) return std::nullopt;
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    const int high = hex(text[i + 1]), low = hex(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%2F" gives 2 * 16 + 15 = 47, the slash.
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace

// A connection is in one of three states: reading (both flags false), answering, or draining. Its
// destructor closes the socket, so dropping the unique_ptr that owns it is all it takes to end a
// connection.
struct LocalFileServer::Connection {
  int fd = -1;
  Clock::time_point opened;
  Clock::time_point deadline;  // what it waits for must happen by then
  std::string in;              // received, not yet handled
  std::size_t body_left = 0;   // bytes of a request body still to skip
  // Once set, the connection is no longer a candidate for being dropped when a new client needs
  // room.
  bool seen_request = false;   // has sent at least one whole request header
  // The answer: sent from ready_at on (the response delay).
  bool answering = false;
  std::string out;
  std::size_t sent = 0;
  Clock::time_point ready_at;
  bool close_after = false;
  bool draining = false;  // answered and half-closed: reading what the client still sends
  // What is logged once the answer has gone out.
  std::string log_method, log_path;
  int log_status = 0;

  ~Connection() {
    if (fd >= 0) ::close(fd);
  }
};

namespace {

using Connection = LocalFileServer::Connection;

// Only fills in the connection; the poll loop does the sending. Content-Length is taken from the
// body even with head_only, since a HEAD answer announces the length a GET would have. Each line
// in extra_headers must bring its own CRLF. The write timeout starts at ready_at, so the response
// delay doesn't eat into it.
void answer(Connection& c, const LocalFileServerSettings& settings, Clock::time_point now, int status,
            std::string_view content_type, std::string body, bool close_after, bool head_only = false,
            std::string_view extra_headers = {}) {
  const std::size_t length = body.size();
  c.out = fmt::format("HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\n{}Connection: {}\r\n\r\n", status,
                      reason_of(status), content_type, length, extra_headers, close_after ? "close" : "keep-alive");
  if (!head_only) c.out += body;
  c.sent = 0;
  c.answering = true;
  c.close_after = close_after;
  c.log_status = status;
  c.ready_at = now + settings.response_delay;
  c.deadline = c.ready_at + settings.write_timeout;
}

// Always closes afterwards: when a request is rejected, the bytes behind it may not begin at a new
// request. The body is the reason in lower case, such as "bad request".
void refuse(Connection& c, const LocalFileServerSettings& settings, Clock::time_point now, int status) {
  answer(c, settings, now, status, "text/plain", fmt::format("{}\n", lower(reason_of(status))), true);
}

}  // namespace

LocalFileServer::LocalFileServer(LocalFileServerSettings settings) : settings_(std::move(settings)) {
  std::error_code error;
  // resolve_served_file compares resolved paths with this one, so the root must have its own
  // symbolic links followed first.
  canonical_root_ = std::filesystem::canonical(settings_.root, error);
  if (error || !std::filesystem::is_directory(canonical_root_)) {
    throw std::runtime_error(fmt::format("cannot serve {}: not a folder", settings_.root.string()));
  }
  // With a limit of 0, every client would be turned away with a 503.
  settings_.max_connections = std::max<std::size_t>(settings_.max_connections, 1);

  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listen_fd_ < 0) throw std::runtime_error(fmt::format("cannot open a socket: {}", std::strerror(errno)));
  const int yes = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(settings_.port));
  if (settings_.port < 0 || settings_.port > 65535 ||
      ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listen_fd_, 64) != 0) {
    // errno is copied before close() can overwrite it. The socket is closed by hand because the
    // destructor doesn't run when a constructor throws.
    const std::string why = std::strerror(errno);
    ::close(listen_fd_);
    throw std::runtime_error(fmt::format("cannot listen on 127.0.0.1:{}: {}", settings_.port, why));
  }
  // With port 0 the system picks a free port, so the real number is read back here; url() and the
  // Host check use it.
  socklen_t length = sizeof address;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  if (::pipe2(wake_fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(listen_fd_);
    throw std::runtime_error(fmt::format("cannot start the server: {}", std::strerror(errno)));
  }
  // Started last, because run() uses the listener, the pipe, the port and the root as soon as it
  // begins.
  thread_ = std::thread([this] { run(); });
}

// The descriptors are closed only after the join, since the thread polls them until it ends.
LocalFileServer::~LocalFileServer() {
  stop();
  if (thread_.joinable()) thread_.join();
  for (int fd : {listen_fd_, wake_fds_[0], wake_fds_[1]})
    if (fd >= 0) ::close(fd);
}

std::string LocalFileServer::url(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return fmt::format("http://127.0.0.1:{}/{}", port_, path);
}

// Blocks until the loop ends, which normally takes a stop() from elsewhere. The destructor's
// joinable() test allows for the join having been done here.
void LocalFileServer::wait() {
  if (thread_.joinable()) thread_.join();
}

// Returns without waiting for the thread. The flag is set before the write, so a loop woken by the
// byte sees it. The byte is never read back, which leaves the pipe readable and keeps a later poll
// from sleeping.
void LocalFileServer::stop() {
  stopping_ = true;
  const char wake = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_fds_[1], &wake, 1);
}

void LocalFileServer::run() {
  std::vector<std::unique_ptr<Connection>> connections;
  std::vector<pollfd> polled;
  char buffer[16 * 1024];

  // Clearing the status keeps an answer from being reported twice. The callback runs on the server
  // thread, so a slow one holds up every connection.
  auto log_answer = [this](Connection& c) {
    if (c.log_status != 0 && settings_.on_request)
      settings_.on_request(c.log_method.empty() ? "-" : c.log_method, c.log_path.empty() ? "-" : c.log_path,
                           c.log_status);
    c.log_status = 0;
  };

  // Reads one request header from c.in, if it is there whole, and prepares the answer.
  auto handle_input = [&](Connection& c, Clock::time_point now) {
    // One request at a time: bytes of a following request wait in c.in until the current answer is
    // out.
    if (c.answering || c.draining) return;
    // What is left of the previous request's body comes first in the stream and must be dropped
    // before looking for a header, or body bytes would be read as a request line.
    if (c.body_left > 0) {
      const std::size_t skip = std::min(c.body_left, c.in.size());
      c.in.erase(0, skip);
      c.body_left -= skip;
      if (c.body_left > 0) return;
    }
    while (c.in.starts_with("\r\n")) c.in.erase(0, 2);  // tolerated between requests
    const std::size_t end = c.in.find("\r\n\r\n");
    if (end == std::string::npos) {
      if (c.in.size() > settings_.max_header_bytes) refuse(c, settings_, now, 431);
      return;
    }
    // The limit includes the blank line that ends the header. This catches a header that arrived
    // whole but too long; the check above catches one that is still growing.
    if (end + 4 > settings_.max_header_bytes) {
      refuse(c, settings_, now, 431);
      return;
    }
    const std::string header = c.in.substr(0, end);
    c.in.erase(0, end + 4);
    c.seen_request = true;

    // The request line: METHOD TARGET HTTP/1.x
    const std::size_t line_end = std::min(header.find("\r\n"), header.size());
    const std::string_view line(header.data(), line_end);
    const std::size_t first = line.find(' '), last = line.rfind(' ');
    // The first and last space delimit the target, so a line needs at least two of them: "GET /a"
    // has one and is refused.
    if (first == std::string_view::npos || first == last) {
      refuse(c, settings_, now, 400);
      return;
    }
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, last - first - 1);
    const std::string_view version = line.substr(last + 1);
    c.log_method = escaped_for_log(method);
    // A provisional value, so that requests refused before decoding are logged with their raw
    // target.
    c.log_path = escaped_for_log(target);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
      refuse(c, settings_, now, 400);
      return;
    }

    std::optional<std::string> host;
    std::optional<std::size_t> content_length;
    // HTTP/1.1 keeps the connection open unless told otherwise, HTTP/1.0 closes it unless asked to
    // keep it.
    bool chunked = false, keep_alive = version == "HTTP/1.1", bad = false;
    std::size_t pos = line_end;
    while (pos < header.size()) {
      // At the top of the loop pos is on the CRLF that ends the previous line, and this steps over
      // it. The last field has no CRLF in `header`, so `next` falls back to the header's size and
      // the loop ends.
      pos += 2;
      const std::size_t next = std::min(header.find("\r\n", pos), header.size());
      const std::string_view field(header.data() + pos, next - pos);
      pos = next;
      const std::size_t colon = field.find(':');
      if (colon == std::string_view::npos || colon == 0) {
        bad = true;
        break;
      }
      const std::string name = lower(field.substr(0, colon));
      const std::string_view value = trimmed(field.substr(colon + 1));
      if (name == "host") {
        if (host) bad = true;  // two Host fields: which one is meant?
        host = lower(value);
      } else if (name == "content-length") {
        std::size_t n = 0;
        // Up to 18 digits fit in 64 bits without overflow. A longer value, or a second
        // Content-Length, marks the request bad, so the number worked out below is not used.
        if (value.empty() || value.size() > 18 || content_length) bad = true;
        for (char d : value) {
          if (d < '0' || d > '9') bad = true;
          n = n * 10 + static_cast<std::size_t>(d - '0');
        }
        content_length = n;
      } else if (name == "transfer-encoding") {
        chunked = true;
      } else if (name == "connection") {
        const std::string v = lower(value);
        if (v.find("close") != std::string::npos) keep_alive = false;
        if (v.find("keep-alive") != std::string::npos) keep_alive = true;
      }
    }
    if (bad || (!host && version == "HTTP/1.1")) {
      refuse(c, settings_, now, 400);
      return;
    }
    if (chunked) {
      refuse(c, settings_, now, 501);  // no request here needs a body
      return;
    }
    if (content_length && *content_length > settings_.max_body_bytes) {
      refuse(c, settings_, now, 413);
      return;
    }
    // The body is skipped, not waited for: with a length of 10 and 4 bytes already here, body_left
    // becomes 6 and the answer is prepared at once.
    if (content_length) {
      const std::size_t skip = std::min(*content_length, c.in.size());
      c.in.erase(0, skip);
      c.body_left = *content_length - skip;
    }
    if (host) {
      // Only names of the loopback address we listen on: a page whose own name was rebound
      // to 127.0.0.1 sends that name, and is refused.
      std::string name = *host, port;
      // "localhost:8080" splits into "localhost" and "8080"; the port must then equal the one
      // listened on. A Host without a port is accepted.
      if (const std::size_t colon = name.rfind(':'); colon != std::string::npos) {
        port = name.substr(colon + 1);
        name.resize(colon);
      }
      if ((name != "127.0.0.1" && name != "localhost") || (!port.empty() && port != std::to_string(port_))) {
        refuse(c, settings_, now, 421);
        return;
      }
    }
    if (method != "GET" && method != "HEAD") {
      answer(c, settings_, now, 405, "text/plain", "method not allowed\n", !keep_alive, false, "Allow: GET, HEAD\r\n");
      return;
    }
    // The query is cut off before decoding, so an escaped "%3F" stays part of the file name
    // instead of starting a query.
    std::string_view path = target.substr(0, target.find_first_of("?#"));
    const std::optional<std::string> decoded = percent_decoded(path);
    if (!decoded) {
      refuse(c, settings_, now, 400);
      return;
    }
    c.log_path = escaped_for_log(*decoded);
    const auto file = resolve_served_file(canonical_root_, *decoded);
    std::string body;
    // A missing file, one outside the folder and one too large all get the same 404.
    if (file.empty() || !read_file(file, body)) {
      answer(c, settings_, now, 404, "text/plain", "not found\n", !keep_alive, method == "HEAD");
      return;
    }
    answer(c, settings_, now, 200, content_type_of(file), std::move(body), !keep_alive, method == "HEAD");
  };

  while (!stopping_) {
    const Clock::time_point now = Clock::now();
    polled.clear();
    // The wake pipe and the listener take slots 0 and 1, so connection i is found at polled[i + 2]
    // after the poll.
    polled.push_back({wake_fds_[0], POLLIN, 0});
    polled.push_back({listen_fd_, POLLIN, 0});
    Clock::time_point next = now + std::chrono::seconds(1);
    for (const auto& c : connections) {
      short events = POLLIN;
      if (c->answering) {
        // While an answer is pending no input is asked for, so further requests stay in the
        // socket's buffer. During the response delay no event is wanted at all; `next` ends the
        // sleep when ready_at comes.
        events = c->ready_at <= now ? POLLOUT : 0;
        if (c->ready_at > now) next = std::min(next, c->ready_at);
      }
      next = std::min(next, c->deadline);
      polled.push_back({c->fd, events, 0});
    }
    const auto wait_ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
    // The cast to milliseconds rounds down, so one is added: 2.7 ms left gives 2 and sleeps 3,
    // instead of waking early and polling again at once.
    if (::poll(polled.data(), polled.size(), static_cast<int>(std::clamp<long long>(wait_ms + 1, 0, 1000))) < 0 &&
        errno != EINTR)
      break;
    if (stopping_) break;
    const Clock::time_point after = Clock::now();

    // Work on the connections polled (new ones are appended after this pass).
    const std::size_t polled_connections = connections.size();
    for (std::size_t i = 0; i < polled_connections; ++i) {
      Connection& c = *connections[i];
      const short revents = polled[i + 2].revents;
      if (revents & (POLLERR | POLLNVAL)) {
        // A deadline of now together with `draining` makes the time-out pass below drop the
        // connection without a 408; with `answering` off, nothing is logged.
        c.deadline = after;  // closed below
        c.answering = false;
        c.draining = true;
        continue;
      }
      if (revents & (POLLIN | POLLHUP)) {
        bool closed = false;
        for (;;) {
          const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
          if (n > 0) {
            // While draining, input is read only to empty the socket and is thrown away.
            if (!c.draining) c.in.append(buffer, static_cast<std::size_t>(n));
            // Caps how much one client can pile up in a single pass. What remains in the socket
            // makes the next poll report it again.
            if (c.in.size() > settings_.max_header_bytes + sizeof buffer) break;  // handled first
            continue;
          }
          if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) closed = true;
          break;
        }
        if (closed) {
          c.deadline = after;
          c.draining = true;
          c.answering = false;
          continue;
        }
        handle_input(c, after);
      }
      if ((revents & POLLOUT) && c.answering) {
        while (c.sent < c.out.size()) {
          // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
          // would end the process by default.
          const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
          if (n > 0) {
            c.sent += static_cast<std::size_t>(n);
            continue;
          }
          if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
          c.close_after = true;  // the client went away
          // Marks the answer as finished so that the block below logs it and starts the close.
          c.sent = c.out.size();
        }
        if (c.sent == c.out.size()) {
          log_answer(c);
          c.answering = false;
          c.out.clear();
          if (c.close_after) {
            // Half-close and read what the client still sends for a moment, so that closing
            // with unread data does not reset the connection before it has read the answer.
            ::shutdown(c.fd, SHUT_WR);
            c.draining = true;
            c.in.clear();
            c.deadline = after + std::chrono::milliseconds(500);
          } else {
            // With nothing buffered the client may idle; if part of the next request is already
            // here, it gets the shorter-lived wait for a whole header instead.
            c.deadline = after + (c.in.empty() ? settings_.idle_timeout : settings_.request_timeout);
            handle_input(c, after);  // a request sent right behind the last one
          }
        }
      }
    }

    // Time-outs: a request header that is slow to arrive is answered 408 and closed; an idle
    // kept-alive connection, a drained one or an answer nobody takes is closed.
    for (auto& c : connections) {
      if (c->deadline > after) continue;
      // Only a connection still reading, with part of a request received, gets the 408. The
      // refusal sets a new deadline, so it survives this pass and is sent in a later one.
      if (!c->answering && !c->draining && !c->in.empty()) {
        c->log_method.clear();
        c->log_path.clear();
        refuse(*c, settings_, after, 408);
        c->ready_at = after;  // no response delay for this one
        continue;
      }
      // An answer that was not taken in time is still logged, with the status it was meant to
      // have.
      if (c->answering) log_answer(*c);
      // Leaves a null entry instead of erasing inside the loop; the erase after it removes them
      // together.
      c.reset();
    }
    std::erase(connections, nullptr);

    // Accepting comes last because the pass above matches connections to poll slots by index; a
    // connection added earlier would have no slot.
    if (polled[1].revents & POLLIN) {
      for (;;) {
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) break;
        if (connections.size() >= settings_.max_connections) {
          // Make room: the connection that has waited longest without a whole request goes.
          auto oldest = connections.end();
          for (auto it = connections.begin(); it != connections.end(); ++it)
            if (!(*it)->answering && !(*it)->seen_request &&
                (oldest == connections.end() || (*it)->opened < (*oldest)->opened))
              oldest = it;
          // Every connection has already sent a request or is being answered, so the newcomer is
          // turned away. The 503 is sent directly, without a Connection, and so never reaches
          // on_request.
          if (oldest == connections.end()) {
            const std::string busy = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            [[maybe_unused]] const ssize_t n = ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL);
            ::close(fd);
            continue;
          }
          connections.erase(oldest);
        }
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->opened = after;
        c->deadline = after + settings_.request_timeout;
        connections.push_back(std::move(c));
      }
    }
  }
  // Closes the remaining sockets on this thread; answers not yet sent are dropped.
  connections.clear();
}

}  // namespace offroad
