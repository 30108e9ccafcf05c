/*
 * Plays a script on a ScriptDriver and turns the outcome into a result code plus log lines. The
 * file is parsed in full before the first step, so a malformed script leaves the game untouched.
 * Steps then run in order on the one driver, each starting from the state the last one left, until
 * one fails.
 */
#include "app/automation/script_runner.h"

#include "platform/core/engine.h"

namespace offroad {

ScriptRunResult run_script(ScriptDriver& driver, const Script& script) {
  ScriptRunResult result;
  for (const ScriptStep& step : script.steps) {
    StepResult r;
    try {
      r = driver.run(step);
    } catch (const std::exception& e) {
      // Game code that throws through a step fails the step, not the runner.
      r = StepResult::fail(fmt::format("failed: {}", e.what()));
    }
    if (!r) {
      result.ok = false;
      result.failed_line = step.line;
      result.message = fmt::format("line {}: {}: {}", step.line, step.text, r.message);
      return result;
    }
    // Reached only by passing steps: a failure at the third step returns with 2 here.
    ++result.steps_run;
  }
  return result;
}

int run_script_file(ScriptDriver& driver, const std::filesystem::path& file) {
  ScriptParseOptions options;
  options.registry = &driver.engine().registry();
  ScriptParseResult parsed = parse_script_file(file.string(), options);
  if (!parsed.ok()) {
    // Every parse error is logged, and one without a positive line number appears as its bare
    // message, with no file name.
    for (const auto& e : parsed.errors)
      log_error(e.line > 0 ? fmt::format("{}: {}", file.string(), e.to_string()) : e.message);
    log_error(fmt::format("{}: the script was not run", file.string()));
    return kScriptMalformed;
  }
  ScriptRunResult run = run_script(driver, parsed.script);
  if (!run.ok) {
    log_error(fmt::format("{}: {}", file.string(), run.message));
    return kScriptStepFailed;
  }
  log(fmt::format("{}: {} steps passed in {} frames", file.string(), run.steps_run, driver.frames_run()));
  return kScriptPassed;
}

}  // namespace offroad
