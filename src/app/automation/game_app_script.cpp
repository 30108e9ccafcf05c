#include "app/automation/game_app_script.h"

#include "app/automation/script_runner.h"
#include "app/game_app.h"
#include "platform/analytics_sdk/analytics_event_store.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace offroad {

ScriptHooks game_app_script_hooks(GameApp& app) {
  Engine& engine = app.engine();
  ScriptHooks hooks;
  hooks.screenshot = [&engine](const std::filesystem::path& file) -> std::string {
    Renderer* renderer = engine.services().get<Renderer>();
    if (!renderer) return "screenshots need a renderer, and this run has none";
    std::string error;
    if (!renderer->screenshot(file, &error)) return error.empty() ? "the screenshot failed" : error;
    return {};
  };
  if (app.options().window) {
    hooks.after_frame = [&engine] {
      if (Renderer* renderer = engine.services().get<Renderer>()) renderer->finish();
    };
  }
  hooks.expect_event = [&engine](std::string_view service, std::string_view name) -> std::string {
    AnalyticsEventStore* store = engine.services().get<AnalyticsEventStore>();
    if (!store) return "no analytics event store in this run";
    if (store->has_event(service, name)) return {};
    EventQuery recent;
    recent.service = std::string(service);
    recent.last = 5;
    std::string seen;
    for (const auto& e : store->events(recent)) seen += (seen.empty() ? "" : ", ") + e.name;
    return fmt::format("no {} event '{}' was recorded{}", service, name, seen.empty() ? "" : " (last: " + seen + ")");
  };
  return hooks;
}

int run_automation_script(GameApp& app, const std::filesystem::path& file, LogCapture* log) {
  UiSystem::install(app.engine());  // the script clicks through the UI and feeds keys
  ScriptDriver driver(app.engine(), game_app_script_hooks(app), log);
  return run_script_file(driver, file);
}

int run_automation_script(GameAppOptions options, const std::filesystem::path& file, const std::string& first_scene) {
  // Checked in full before the game starts (with every component type, so an unknown
  // operation is reported with the syntax errors), and to find a leading data-dir; the set-up
  // app checks it again with whatever types it adds.
  TypeRegistry types;
  register_all_components(types);
  ScriptParseOptions parse_options;
  parse_options.registry = &types;
  ScriptParseResult early = parse_script_file(file.string(), parse_options);
  if (!early.ok()) {
    for (const auto& e : early.errors)
      log_error(e.line > 0 ? fmt::format("{}: {}", file.string(), e.to_string()) : e.message);
    log_error(fmt::format("{}: the script was not run", file.string()));
    return kScriptMalformed;
  }
  if (!early.script.steps.empty() && early.script.steps.front().command == ScriptCommand::DataDir)
    options.data_dir = early.script.steps.front().args[0];
  if (!options.window) options.headless = true;  // a window run draws, so screenshots work
  // Made before the game, so that log handlers the game adds (the exception log) sit in
  // front of it and are gone before it is.
  LogCapture log;
  GameApp app(options);
  if (!first_scene.empty() && !app.load_first_scene(first_scene)) {
    log_error(fmt::format("{}: the scene '{}' did not load; the script was not run", file.string(), first_scene));
    return kScriptStepFailed;
  }
  int code = run_automation_script(app, file, &log);
  app.shutdown();
  return code;
}

}  // namespace offroad
