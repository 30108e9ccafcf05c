/*
 * Builds event names from a caller's words and hands them to whichever service is bound, writing
 * console lines for the app events. App events run inside guarded, so a throwing service costs one
 * error line instead of reaching the gameplay code; game events go straight through. The static
 * operations use the bound pointers, whereas the component's own callbacks look up the service of
 * the engine they live in.
 */
#include "analytics/custom_analytics.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <fmt/format.h>

#include "platform/analytics_sdk/app_analytics_service.h"
#include "platform/analytics_sdk/game_analytics_service.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "progress/pref_keys.h"

namespace offroad {

namespace {

constexpr std::string_view kErrorLine = "Analytics: Error in Analytics: ";

// Reads the bound pointer once, so a concurrent unbind cannot turn it null between the test and
// the call. The service itself must still outlive the call.
void send_app_event(const std::string& name) {
  if (AppAnalyticsService* app = CustomAnalytics::app_service()) app->log_event(name);
}

void send_design_event(const std::string& name) {
  if (GameAnalyticsService* game = CustomAnalytics::game_service()) game->design_event(name);
}

void send_progression(ProgressionStatus status, const std::string& first, const std::string& second) {
  if (GameAnalyticsService* game = CustomAnalytics::game_service()) game->progression_event(status, first, second);
}

// Runs the guarded block of an app-analytics operation: any failure becomes one console
// line and goes no further.
template <class Block>
void guarded(Block&& block) {
  // A throw ends the block at that point: if the send fails, the console lines after it are
  // skipped and only the error line appears.
  try {
    block();
  } catch (const std::exception& failure) {
    log(fmt::format("{}{}", kErrorLine, CustomAnalytics::failure_text(failure)));
  } catch (...) {
    // Catches thrown values that do not derive from std::exception and so have no message to
    // print.
    log(fmt::format("{}unknown failure", kErrorLine));
  }
}

// The three-argument level events: the name with spaces replaced, sent, then its lines.
std::string level_event_name(std::string_view prefix, const std::string& L, const std::string& levelNo) {
  // Only joins the parts; replacing spaces is left to the caller. The prefix "level_failed_" with
  // "Mud_Hill" and "3" gives "level_failed_Mud_Hill_3".
  return fmt::format("{}{}_{}", prefix, L, levelNo);
}

}  // namespace

// The release stores pair with the acquire loads in the getters, so a thread that sees a pointer
// also sees the object fully built. The three stores are separate steps, so a reader in between
// may find one pointer new and another old.
void CustomAnalytics::bind(GameAnalyticsService* game, AppAnalyticsService* app, PrefsStore* prefs) {
  game_.store(game, std::memory_order_release);
  app_.store(app, std::memory_order_release);
  prefs_.store(prefs, std::memory_order_release);
}

void CustomAnalytics::unbind() { bind(nullptr, nullptr, nullptr); }

// Clears only the cached consent; the bindings stay as they are.
void CustomAnalytics::reset() { ConsentValue = -1; }

// Works on a copy and keeps the length: "Mud  Hill" with two spaces becomes "Mud__Hill".
std::string CustomAnalytics::replace_spaces(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == ' ') c = '_';
  return out;
}

std::string CustomAnalytics::failure_text(const std::exception& failure) {
  // The reference has a polymorphic type, so typeid yields the class actually thrown, not
  // std::exception.
  const char* mangled = typeid(failure).name();
  int status = 0;
  // The demangler returns memory from malloc, so the pointer must release it with std::free rather
  // than delete. If demangling fails, the raw type name is printed instead.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return fmt::format("{}: {}", status == 0 && readable ? readable.get() : mangled, failure.what());
}

// --- App analytics ---

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
  log(fmt::format("level  {}", level));
  guarded([&] {
    // This overload keeps spaces in the level: "Mud Hill" and "3" send "level_started_Mud Hill_3",
    // while the three-argument overload sends "level_started_Mud_Hill_3".
    send_app_event(fmt::format("level_started_{}_{}", level, levelNo));
    log(fmt::format("Analytics: level_started{}_{}", level, levelNo));
    log(fmt::format("Analytics: logLevelStarted:{}:{}", level, levelNo));
    log(fmt::format("GG >> logLevelStarted:{}:{}", level, levelNo));
  });
}

// The world is accepted but appears neither in the event nor in the console lines.
void CustomAnalytics::logLevelStarted(const std::string& /*world*/, const std::string& level, const std::string& levelNo) {
  const std::string L = replace_spaces(level);
  guarded([&] {
    send_app_event(level_event_name("level_started_", L, levelNo));
    log(fmt::format("Analytics: level_started{}_{}", L, levelNo));
    log(fmt::format("GG >> level_started{}_{}", L, levelNo));
  });
}

void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
  const std::string L = replace_spaces(level);
  guarded([&] {
    const std::string name = level_event_name("level_failed_", L, levelNo);
    send_app_event(name);
    log(fmt::format("Analytics: {}", name));
    log(fmt::format("GG >> {}", name));
  });
}

// The world appears only in the console lines; the event has the same name as the one from the
// two-argument overload.
void CustomAnalytics::logLevelFailed(const std::string& world, const std::string& level, const std::string& levelNo) {
  const std::string L = replace_spaces(level);
  guarded([&] {
    const std::string name = level_event_name("level_failed_", L, levelNo);
    send_app_event(name);
    log(fmt::format("Analytics: {}", name));
    log(fmt::format("Analytics: logLevelFailed:{}:{}:{}", world, L, levelNo));
    log(fmt::format("GG >> logLevelFailed:{}:{}:{}", world, L, levelNo));
  });
}

void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
  const std::string L = replace_spaces(level);
  guarded([&] {
    const std::string name = level_event_name("level_completed_", L, levelNo);
    send_app_event(name);
    log(fmt::format("Analytics: {}", name));
    log(fmt::format("GG >> {}", name));
  });
}

void CustomAnalytics::logLevelCompleted(const std::string& /*world*/, const std::string& level,
                                        const std::string& levelNo) {
  // Two arguments select the other overload, so this is no recursion, and that overload replaces
  // the spaces.
  logLevelCompleted(level, levelNo);
}

void CustomAnalytics::logNotificationOpened(const std::string& level) {
  log(fmt::format("level  {}", level));
  guarded([&] {
    // The text is appended unchanged, spaces included: "Daily Gift" gives "Open_Daily Gift".
    const std::string name = "Open_" + level;
    send_app_event(name);
    log(fmt::format("Analytics: {}", name));
    log(fmt::format("GG >> {}", name));
  });
}

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
  // The copy with replaced spaces is both sent and logged, so the console shows the exact event
  // name.
  const std::string E = replace_spaces(eventName);
  guarded([&] {
    send_app_event(E);
    log(fmt::format("Analytics: {}", E));
    log(fmt::format("GG >> Analytics: {}", E));
  });
}

// --- Game analytics ---

void CustomAnalytics::Analytics_ProgressionEvent_Start(const std::string& world, int level) {
  // World "Desert" and level 4 give "GA_Desert" and "Level_4_Start". Fail and Complete differ only
  // in the status and the last word, and spaces in the world are kept.
  send_progression(ProgressionStatus::Start, "GA_" + world, fmt::format("Level_{}_Start", level));
}

void CustomAnalytics::Analytics_ProgressionEvent_Fail(const std::string& world, int level) {
  send_progression(ProgressionStatus::Fail, "GA_" + world, fmt::format("Level_{}_Fail", level));
}

void CustomAnalytics::Analytics_ProgressionEvent_Complete(const std::string& world, int level) {
  send_progression(ProgressionStatus::Complete, "GA_" + world, fmt::format("Level_{}_Complete", level));
}

void CustomAnalytics::Analytics_DesignEvent(const std::string& _event) { send_design_event("GA_" + _event); }

int CustomAnalytics::getConsentValue() {
  // While the value is -1, 0 or 1, each call reads the store again, so an answer given later in
  // the run is noticed. Without a store the result is 0, and the next call tries again.
  if (ConsentValue < 2) {
    PrefsStore* store = prefs();
    ConsentValue = store ? store->get_int(keys::ConsentValue, 0) : 0;
  }
  return ConsentValue;
}

// --- The component ---

void CustomAnalytics::start() {
  // Uses the engine's own service rather than the bound one, so initialisation does not depend on
  // bind.
  if (auto* game = engine().services().get<GameAnalyticsService>()) game->initialize();
}

void CustomAnalytics::on_application_pause(bool paused) {
  // The callback also comes on resume, when there is nothing to write out.
  if (!paused) return;
  if (auto* game = engine().services().get<GameAnalyticsService>()) game->flush();
}

void CustomAnalytics::on_application_quit() {
  if (auto* game = engine().services().get<GameAnalyticsService>()) game->flush();
}

}  // namespace offroad
