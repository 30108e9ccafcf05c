#pragma once
// One analytics event as the event store keeps it, and the filters that read events back
// (the "analytics" report, automation's expect-event, tests).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace offroad {

// Which service accepted the event: "game" (design, progression, resource events) or
// "app" (named events).
inline constexpr std::string_view kGameService = "game";
inline constexpr std::string_view kAppService = "app";

// What kind of call made the event.
inline constexpr std::string_view kInitKind = "init";
inline constexpr std::string_view kDesignKind = "design";
inline constexpr std::string_view kProgressionKind = "progression";
inline constexpr std::string_view kResourceKind = "resource";
inline constexpr std::string_view kNamedKind = "event";

// A field of an event, or a parameter of a named app event.
using EventValue = std::variant<std::string, double, std::int64_t>;
struct EventField {
  std::string key;
  EventValue value;
};
using EventFields = std::vector<EventField>;

struct RecordedEvent {
  std::string session;      // the run that recorded it
  std::uint64_t sequence = 0;  // 1, 2, 3... in the order the services accepted them
  double time = 0;          // seconds since 1970 (UTC) when accepted
  std::string service;      // kGameService or kAppService
  std::string kind;         // kDesignKind...
  std::string name;
  EventFields fields;
};

// Fields as one JSON object ({"currency":"Coins","amount":50}); invalid UTF-8 is replaced.
nlohmann::json fields_to_json(const EventFields& fields);
std::string fields_to_json_text(const EventFields& fields);
// The reverse, for rows read from the database; anything that is not an object gives {}.
EventFields fields_from_json_text(std::string_view text);

// Filters for reading events back. Empty strings match everything.
struct EventQuery {
  std::string session;       // one session id ("" = every session the source holds)
  std::string service;       // "game", "app"
  std::string name_pattern;  // a glob ("level_*", "GA_?ause_Btn"): * any text, ? one character
  std::size_t last = 0;      // only the last N matching events (0 = all)
};

// Glob matching as EventQuery uses it (byte-wise, case-sensitive).
bool glob_match(std::string_view pattern, std::string_view text);
bool matches(const EventQuery& query, const RecordedEvent& event);

}  // namespace offroad
