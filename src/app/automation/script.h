#pragma once
// Automation scripts: one command a line, read and checked as a whole before anything
// runs (docs/automation.md lists the commands).
//
//   # comment                     a line or the rest of a line, after a space
//   click "Canvas/Main Menu/Play"  an argument with spaces in double quotes (\" and \\ inside)
//   data-dir $TMPDIR/run           $VAR or ${VAR} from the environment (\$ for a dollar)
//
// A malformed line (unknown command, missing or extra argument, bad number, unknown key or
// operation, an environment variable that is not set) is reported with its line number.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace offroad {

class TypeRegistry;

enum class ScriptCommand {
  DataDir, SetPref, LoadScene, Wait, Frames, WaitForPref, WaitForActive, WaitForScene,
  Click, Press, Release, Call, KeyDown, KeyUp, Autopilot,
  ExpectPref, ExpectActive, ExpectInactive, ExpectText, ExpectScene, ExpectEvent, ExpectLog, Screenshot,
  ExpectNoLog, Echo, SetClock, AdvanceClock,
  PointerDown, PointerMove, PointerUp, MarkHeading, ExpectHeadingChange,
};

struct ScriptStep {
  int line = 0;
  std::string text;  // the line as written, without its comment
  ScriptCommand command = ScriptCommand::Wait;
  // The arguments after quoting and $VAR expansion. For call: {PATH or "", Type.Operation}
  // plus the argument when there is one.
  std::vector<std::string> args;
};

struct Script {
  std::string name;  // the file, for messages
  std::vector<ScriptStep> steps;
};

struct ScriptError {
  int line = 0;
  std::string message;
  std::string to_string() const;  // "line 3: unknown command 'clik'"
};

struct ScriptParseOptions {
  // Checks call operations and their arguments against the component types (recommended;
  // without it only the shape of a call is checked).
  const TypeRegistry* registry = nullptr;
  // $VAR lookup; the process environment when empty.
  std::function<std::optional<std::string>(std::string_view)> environment;
};

struct ScriptParseResult {
  Script script;
  std::vector<ScriptError> errors;  // every malformed line, in order
  bool ok() const { return errors.empty(); }
};

ScriptParseResult parse_script(std::string_view text, const ScriptParseOptions& options = {}, std::string name = {});
// Reads and parses a file; an unreadable file is one error at line 0.
ScriptParseResult parse_script_file(const std::string& path, const ScriptParseOptions& options = {});

std::string_view command_name(ScriptCommand command);

}  // namespace offroad
