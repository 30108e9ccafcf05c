#pragma once
// The game's analytics facade. Every analytics event of the game passes through here or
// through Constant: the operations turn a caller's words into event names, pick the
// service, and write a console line for each event.
//
// CustomAnalytics is a static class (callable from anywhere) and also a scene component:
// when its object starts it initialises the game analytics service of its engine.
//
// The static state it is:
// - the binding to the two analytics services and the preference store, set by the app at
//   start-up (bind) and cleared at shutdown (unbind). Unbound, events go nowhere (console
//   lines are still written). The app must stop the ad SDK's threads before unbinding.
// - ConsentValue, the cached consent value of this run.
//
// The app-analytics operations run their SDK call and console lines in a guarded block: a
// failure there is written as one line, "Analytics: Error in Analytics: " + the failure's
// type and message, and the caller never sees it. The game-analytics operations are not
// guarded (the game service never throws).
#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace offroad {

class AppAnalyticsService;
class GameAnalyticsService;
class PrefsStore;

class CustomAnalytics : public Component {
 public:
  // --- Binding (main thread, at start-up and shutdown) ---
  static void bind(GameAnalyticsService* game, AppAnalyticsService* app, PrefsStore* prefs);
  static void unbind();
  static GameAnalyticsService* game_service() { return game_.load(std::memory_order_acquire); }
  static AppAnalyticsService* app_service() { return app_.load(std::memory_order_acquire); }
  static PrefsStore* prefs() { return prefs_.load(std::memory_order_acquire); }

  // Cached consent value; -1 until first read.
  static inline std::int32_t ConsentValue = -1;

  // --- Feeding the app analytics service (guarded) ---
  static void logLevelStarted(const std::string& level, const std::string& levelNo);
  static void logLevelStarted(const std::string& world, const std::string& level, const std::string& levelNo);
  static void logLevelFailed(const std::string& level, const std::string& levelNo);
  static void logLevelFailed(const std::string& world, const std::string& level, const std::string& levelNo);
  static void logLevelCompleted(const std::string& level, const std::string& levelNo);
  static void logLevelCompleted(const std::string& world, const std::string& level, const std::string& levelNo);
  static void logNotificationOpened(const std::string& level);
  static void logDesignEvent(const std::string& eventName);

  // --- Feeding the game analytics service (not guarded) ---
  static void Analytics_ProgressionEvent_Start(const std::string& world, int level);
  static void Analytics_ProgressionEvent_Fail(const std::string& world, int level);
  static void Analytics_ProgressionEvent_Complete(const std::string& world, int level);
  static void Analytics_DesignEvent(const std::string& _event);

  // The consent value: reloaded from the preference "ConsentValue" (default 0) while the
  // cached value is below 2; 2 and above stay cached for the run.
  static int getConsentValue();

  // Every U+0020 space turned into "_", nothing else changed.
  static std::string replace_spaces(std::string_view text);
  // "type: message" of a caught failure, as the guarded blocks write it.
  static std::string failure_text(const std::exception& failure);

  // Back to a fresh start of the application (tests).
  static void reset();

  // --- The component ---
  void start() override;
  // The events so far go to disk when the game is paused or quits.
  void on_application_pause(bool paused) override;
  void on_application_quit() override;

 private:
  static inline std::atomic<GameAnalyticsService*> game_{nullptr};
  static inline std::atomic<AppAnalyticsService*> app_{nullptr};
  static inline std::atomic<PrefsStore*> prefs_{nullptr};
};

}  // namespace offroad
