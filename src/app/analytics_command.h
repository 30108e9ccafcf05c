#pragma once
// The "analytics" subcommand: what the game recorded, for a designer checking a funnel.
//
//   offroad analytics [--data-dir DIR] [--session last|all|ID] [--name PATTERN]
//                     [--service game|app] [--last N] [--sessions]
//
// Reads DIR/analytics.db (default: the game's persistent data folder) without changing it
// and prints the number of events by name, then the last N events (20 unless given) with
// their time, service, kind and fields. --session picks the newest session (the default),
// every session, or one by id; --sessions lists the sessions instead. PATTERN is a glob
// (* any text, ? one character); a pattern without either matches names containing it.
// Exit status 0 with a report, 1 when there is no readable analytics.db or no such session.
// Safe while the game runs (the database is in WAL mode).
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace offroad {

struct AnalyticsReportOptions {
  std::string data_dir;         // empty: the persistent data folder
  std::string session = "last"; // "last", "all" or a session id
  std::string name_pattern;
  std::string service;          // "", "game" or "app"
  int last = 20;
  bool list_sessions = false;
};

// Prints the report; returns the exit status.
int run_analytics_report(const AnalyticsReportOptions& options, std::ostream& out, std::ostream& err);

// Registers the subcommand on `app`; the command's exit status lands in `exit_code`.
void add_analytics_command(CLI::App& app, int& exit_code);
// The same, printing to the given streams (which must outlive `app`).
void add_analytics_command(CLI::App& app, int& exit_code, std::ostream& out, std::ostream& err);

}  // namespace offroad
