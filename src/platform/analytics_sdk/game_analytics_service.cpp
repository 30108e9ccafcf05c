/*
 * Turns game calls into named events with fields and hands them to the event store. The event
 * methods build the full name first, pass it through one shared gate, then check their own
 * arguments and record. Atomic flags for started and shut down decide what the gate lets through,
 * so initialize() has to come before the first event. A rejected event adds exactly one to the
 * drop count, either in the gate or in the caller's later check.
 */
#include "platform/analytics_sdk/game_analytics_service.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/analytics_sdk/analytics_event_store.h"
#include "platform/core/log.h"

namespace offroad {

std::string_view progression_status_name(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
    case ProgressionStatus::Undefined: break;
  }
  return "Undefined";
}

std::string_view resource_flow_name(ResourceFlowType flow) {
  switch (flow) {
    case ResourceFlowType::Source: return "Source";
    case ResourceFlowType::Sink: return "Sink";
    case ResourceFlowType::Undefined: break;
  }
  return "Undefined";
}

// The limit counts bytes, not characters: 256 pass, 257 do not. Reading the bytes as unsigned lets
// UTF-8 bytes from 0x80 up pass; as signed values they would be below 0x20. The returned views
// point at string literals, so they stay valid.
std::string_view event_name_problem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > kMaxEventNameBytes) return "the name is longer than 256 bytes";
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return "the name holds a control character";
  return {};
}

// The store is held by reference and has to outlive the service.
GameAnalyticsService::GameAnalyticsService(AnalyticsEventStore& store, GameAnalyticsSettings settings)
    : store_(store), settings_(std::move(settings)) {}

void GameAnalyticsService::initialize() {
  bool expected = false;
  // The exchange lets one caller through even when two threads arrive together, so the init event
  // is recorded once.
  if (!initialized_.compare_exchange_strong(expected, true)) return;  // already running: harmless
  store_.record(kGameService, kInitKind, "initialize", {{"build", settings_.build}});
}

void GameAnalyticsService::drop(std::string_view reason) {
  ++dropped_;
  log_warning(fmt::format("Game analytics: event dropped: {}", reason));
}

bool GameAnalyticsService::accept(std::string_view what, std::string_view id) {
  // Comes first so that events arriving during shutdown, or with the store closed, are counted
  // without a log line each.
  if (shut_down_.load(std::memory_order_acquire) || !store_.is_open()) {
    ++dropped_;  // quitting: nothing more to say
    return false;
  }
  if (!is_initialized()) {
    drop(fmt::format("{} \"{}\" before initialize()", what, id));
    return false;
  }
  if (std::string_view problem = event_name_problem(id); !problem.empty()) {
    drop(fmt::format("{} \"{}\": {}", what, id, problem));
    return false;
  }
  return true;
}

void GameAnalyticsService::design_event(std::string_view event_id) {
  if (!accept("design event", event_id)) return;
  store_.record(kGameService, kDesignKind, std::string(event_id));
}

void GameAnalyticsService::progression_event(ProgressionStatus status, std::string_view progression01,
                                             std::string_view progression02) {
  // The joined name is what gets checked, so the status counts towards the limit: "Start:" uses 6
  // of the 256 bytes. An empty progression01 gives "Start:", which passes that check and needs its
  // own test below.
  std::string name = fmt::format("{}:{}", progression_status_name(status), progression01);
  if (!progression02.empty()) fmt::format_to(std::back_inserter(name), ":{}", progression02);
  if (!accept("progression event", name)) return;
  if (status == ProgressionStatus::Undefined || progression01.empty()) {
    drop(fmt::format("progression event \"{}\" needs a status and a first progression string", name));
    return;
  }
  EventFields fields{{"status", std::string(progression_status_name(status))},
                     {"progression01", std::string(progression01)}};
  if (!progression02.empty()) fields.push_back({"progression02", std::string(progression02)});
  store_.record(kGameService, kProgressionKind, std::move(name), std::move(fields));
}

void GameAnalyticsService::resource_event(ResourceFlowType flow, std::string_view currency, float amount,
                                          std::string_view item_type, std::string_view item_id) {
  std::string name = fmt::format("{}:{}:{}", resource_flow_name(flow), currency, item_type);
  if (!item_id.empty()) fmt::format_to(std::back_inserter(name), ":{}", item_id);
  if (!accept("resource event", name)) return;
  if (flow == ResourceFlowType::Undefined) return drop(fmt::format("resource event \"{}\" has no flow", name));
  if (currency.empty()) return drop(fmt::format("resource event \"{}\" has no currency", name));
  // Has to precede the conversion through text below, which is meant for ordinary decimal numbers.
  if (!std::isfinite(amount)) return drop(fmt::format("resource event \"{}\" has the amount {}", name, amount));
  // An empty item_id is left out of the name but still written as a field, unlike progression02,
  // which is left out of both. Casting 0.1f straight to double would store 0.10000000149011612.
  store_.record(kGameService, kResourceKind, std::move(name),
                {{"flow", std::string(resource_flow_name(flow))},
                 {"currency", std::string(currency)},
                 {"amount", std::strtod(fmt::format("{}", amount).c_str(), nullptr)},  // 0.1f reads 0.1
                 {"item_type", std::string(item_type)},
                 {"item_id", std::string(item_id)}});
}

void GameAnalyticsService::flush() { store_.flush(); }

void GameAnalyticsService::shutdown() {
  // Set before the flush; the other way round, events accepted between the two steps would miss
  // it.
  shut_down_.store(true, std::memory_order_release);
  store_.flush();
}

}  // namespace offroad
