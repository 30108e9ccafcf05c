/*
 * Prints a report from the recorded events database. The options choose a session, a name pattern
 * and a service, which become one query used for the total, the counts by name and the list of
 * last events. Reports go to one stream and failures to another, both supplied by the caller, and
 * the result becomes the exit code.
 */
#include "app/analytics_command.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ostream.h>

#include "platform/analytics_sdk/event_database.h"
#include "platform/core/paths.h"

namespace offroad {
namespace {

namespace fs = std::filesystem;

constexpr int ok = 0;
// Returned when the database cannot be opened or the requested session is not found. A query that
// matches no events still ends with ok.
constexpr int failed = 1;

// "2024-06-11 18:15:02.120" in local time.
std::string time_text(double seconds) {
  // Floor, unlike a plain cast, also rounds down for times before the epoch, so the fraction is
  // never negative: 10.25 gives 10 and 250 ms, and -0.25 gives -1 and 750 ms.
  const std::time_t whole = static_cast<std::time_t>(std::floor(seconds));
  const int millis = static_cast<int>((seconds - std::floor(seconds)) * 1000);
  std::tm local{};
  localtime_r(&whole, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  // The clamp keeps the fraction at three digits.
  return fmt::format("{}.{:03}", text, std::min(millis, 999));
}

// Only exactly 1 takes the singular: "1 event", but "0 events" and "2 events".
std::string count_of(std::int64_t n, std::string_view thing) {
  return fmt::format("{} {}{}", n, thing, n == 1 ? "" : "s");
}

// Plain text becomes a "contains" search: "mud" turns into "*mud*". A pattern that already has *
// or ?, such as "level_*", is kept, and so is an empty one.
std::string glob_of(const std::string& pattern) {
  if (pattern.empty() || pattern.find_first_of("*?") != std::string::npos) return pattern;
  return "*" + pattern + "*";
}

void print_sessions(EventDatabase& db, std::ostream& out) {
  const auto sessions = db.sessions();
  fmt::print(out, "{} in {}\n", count_of(static_cast<std::int64_t>(sessions.size()), "session"), db.path().string());
  for (const SessionInfo& s : sessions)
    fmt::print(out, "  {}  started {}  version {}  {}\n", s.id, time_text(s.started),
               s.app_version.empty() ? "-" : s.app_version, count_of(s.event_count, "event"));
}

}  // namespace

int run_analytics_report(const AnalyticsReportOptions& options, std::ostream& out, std::ostream& err) {
  const fs::path dir = options.data_dir.empty() ? default_persistent_data_dir() : fs::path(options.data_dir);
  std::string error;
  // Read-only, since a report has no reason to change the recording; the reason for a failed open
  // comes back in error.
  auto db = EventDatabase::open_read_only(dir / EventDatabase::file_name, &error);
  if (!db) {
    fmt::print(err, "analytics: no analytics recorded: {}\n", error);
    return failed;
  }
  // The listing returns before the query is built, so the session, name, service and last options
  // have no effect on it.
  if (options.list_sessions) {
    print_sessions(*db, out);
    return ok;
  }

  EventQuery query;
  query.service = options.service;
  query.name_pattern = glob_of(options.name_pattern);
  std::string scope;
  // Leaves query.session as constructed, so no single session is selected.
  if (options.session == "all") {
    scope = "all sessions";
  } else {
    std::optional<SessionInfo> session;
    // An empty session text is treated like "last".
    if (options.session == "last" || options.session.empty()) {
      session = db->last_session();
      if (!session) {
        fmt::print(err, "analytics: {} holds no session yet\n", db->path().string());
        return failed;
      }
    } else {
      // The id must match in full. The entry is moved out because the list is not needed after the
      // loop.
      for (SessionInfo& s : db->sessions())
        if (s.id == options.session) session = std::move(s);
      if (!session) {
        fmt::print(err, "analytics: no session {} in {} (see --sessions)\n", options.session, db->path().string());
        return failed;
      }
    }
    // Both branches above return when nothing was found, so session holds a value here.
    query.session = session->id;
    scope = fmt::format("session {} (started {}, version {})", session->id, time_text(session->started),
                        session->app_version.empty() ? "-" : session->app_version);
  }

  const std::int64_t total = db->count(query);
  fmt::print(out, "{}: {}\n", db->path().string(), scope);
  fmt::print(out, "{}{}{}\n", count_of(total, "event"),
             options.service.empty() ? "" : fmt::format(" of the {} service", options.service),
             options.name_pattern.empty() ? "" : fmt::format(" named like \"{}\"", query.name_pattern));
  // Stops after the heading, so no empty tables are printed.
  if (total == 0) return ok;

  fmt::print(out, "\nEvents by name:\n{:>8}  {:<7} {}\n", "COUNT", "SERVICE", "NAME");
  for (const NameCount& c : db->counts(query)) fmt::print(out, "{:>8}  {:<7} {}\n", c.count, c.service, c.name);

  if (options.last > 0) {
    // Set only now, after the total and the counts by name were taken, so those cover the whole
    // selection and the limit applies to the list alone. With 500 matches and a limit of 20, the
    // heading still says 500 events.
    query.last = static_cast<std::size_t>(options.last);
    const auto events = db->events(query);
    fmt::print(out, "\nLast {}:\n", count_of(static_cast<std::int64_t>(events.size()), "event"));
    // The session id is printed on each line only when events of several sessions can be mixed.
    const bool all = options.session == "all";
    for (const RecordedEvent& e : events) {
      // An event without fields gives "{}", which is left out of the line.
      const std::string fields = fields_to_json_text(e.fields);
      fmt::print(out, "{}{:>7}  {}  {:<4}  {:<11}  {}{}\n", all ? e.session + "  " : "", e.sequence, time_text(e.time),
                 e.service, e.kind, e.name, fields == "{}" ? "" : "  " + fields);
    }
  }
  return ok;
}

// Sends the report to the console; the longer overload lets a caller pass streams of its own.
void add_analytics_command(CLI::App& app, int& exit_code) { add_analytics_command(app, exit_code, std::cout, std::cerr); }

void add_analytics_command(CLI::App& app, int& exit_code, std::ostream& out, std::ostream& err) {
  // Held by shared_ptr because the parser writes into it and the callback reads it after this
  // function returns. The streams and exit_code are captured by reference, so they must live until
  // parsing is done.
  auto options = std::make_shared<AnalyticsReportOptions>();
  CLI::App* command = app.add_subcommand("analytics", "Report the recorded analytics events (counts by name, last events)");
  command->add_option("--data-dir", options->data_dir,
                      "Data folder holding analytics.db (default: the game's persistent data folder)");
  command->add_option("--session", options->session, "last (default), all, or a session id");
  command->add_option("--name", options->name_pattern, "Only names matching this glob (or containing this text)");
  // Other values are refused while parsing, so the report sees "game", "app" or the unset default.
  command->add_option("--service", options->service, "Only the game or the app service")
      ->check(CLI::IsMember({"game", "app"}));
  // The range check rules out negative numbers before the value is cast to an unsigned size; 0
  // skips the list.
  command->add_option("--last", options->last, "How many of the last events to list (default 20, 0 for none)")
      ->check(CLI::Range(0, 1000000));
  command->add_flag("--sessions", options->list_sessions, "List the recorded sessions instead");
  command->callback([options, &exit_code, &out, &err] { exit_code = run_analytics_report(*options, out, err); });
}

}  // namespace offroad
