#pragma once
// Runs a parsed script on a driver, step by step, stopping at the first failed step.
#include <filesystem>
#include <string>

#include "app/automation/script.h"
#include "app/automation/script_driver.h"

namespace offroad {

struct ScriptRunResult {
  bool ok = true;
  int failed_line = 0;
  std::string message;  // "line 12: click Canvas/Pause: object is inactive"
  int steps_run = 0;    // passed steps
};

ScriptRunResult run_script(ScriptDriver& driver, const Script& script);

// Exit codes of a scripted run.
inline constexpr int kScriptPassed = 0;
inline constexpr int kScriptStepFailed = 1;
inline constexpr int kScriptMalformed = 2;

// Parses a script file against the engine's registry and runs it on the driver, logging
// the malformed lines or the failed step. Returns one of the exit codes above.
int run_script_file(ScriptDriver& driver, const std::filesystem::path& file);

}  // namespace offroad
