/*
 * Turns script text into checked steps without running any of them. parse_script_file reads the
 * bytes and hands them to parse_script, which splits each line with tokenize, finds the first word
 * in kCommands, compares the argument count with that row and leaves the values to check_step. A
 * line that fails at one of these stages adds one error and parsing goes on, so a single pass
 * reports all malformed lines. Good steps are kept beside the errors, so a caller must test ok()
 * before running them.
 */
#include "app/automation/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/type_registry.h"
#include "platform/core/wall_clock.h"
#include "platform/input/key_names.h"

namespace offroad {

namespace {

// One row of the command table. The limits count the words after the command name, both ends
// included, and usage is quoted when the count is wrong.
struct CommandSpec {
  std::string_view name;
  ScriptCommand command;
  int min_args;
  int max_args;
  std::string_view usage;
};

// Read in both directions: parse_script goes from name to command, command_name from command to
// name. A new command needs a row here, a case in ScriptDriver::run and, unless the default test
// for empty arguments is enough, a case in check_step.
constexpr CommandSpec kCommands[] = {
    {"data-dir", ScriptCommand::DataDir, 1, 1, "data-dir DIR"},
    {"set-pref", ScriptCommand::SetPref, 3, 3, "set-pref int|float|string KEY VALUE"},
    {"load-scene", ScriptCommand::LoadScene, 1, 1, "load-scene NAME"},
    {"wait", ScriptCommand::Wait, 1, 1, "wait SECONDS"},
    {"frames", ScriptCommand::Frames, 1, 1, "frames N"},
    {"wait-for-pref", ScriptCommand::WaitForPref, 3, 3, "wait-for-pref KEY VALUE SECONDS"},
    {"wait-for-active", ScriptCommand::WaitForActive, 2, 2, "wait-for-active PATH SECONDS"},
    {"wait-for-scene", ScriptCommand::WaitForScene, 2, 2, "wait-for-scene NAME SECONDS"},
    {"click", ScriptCommand::Click, 1, 1, "click PATH"},
    {"press", ScriptCommand::Press, 1, 1, "press PATH"},
    {"release", ScriptCommand::Release, 1, 1, "release PATH"},
    {"call", ScriptCommand::Call, 1, 3, "call [PATH] Component.Operation [ARG]"},
    {"key-down", ScriptCommand::KeyDown, 1, 1, "key-down KEY"},
    {"key-up", ScriptCommand::KeyUp, 1, 1, "key-up KEY"},
    {"autopilot", ScriptCommand::Autopilot, 1, 1, "autopilot on|off"},
    {"expect-pref", ScriptCommand::ExpectPref, 2, 2, "expect-pref KEY VALUE"},
    {"expect-active", ScriptCommand::ExpectActive, 1, 1, "expect-active PATH"},
    {"expect-inactive", ScriptCommand::ExpectInactive, 1, 1, "expect-inactive PATH"},
    {"expect-text", ScriptCommand::ExpectText, 2, 2, "expect-text PATH TEXT"},
    {"expect-scene", ScriptCommand::ExpectScene, 1, 1, "expect-scene NAME"},
    {"expect-event", ScriptCommand::ExpectEvent, 2, 2, "expect-event game|app NAME"},
    {"expect-log", ScriptCommand::ExpectLog, 1, 1, "expect-log TEXT"},
    {"expect-no-log", ScriptCommand::ExpectNoLog, 1, 1, "expect-no-log TEXT"},
    {"screenshot", ScriptCommand::Screenshot, 1, 1, "screenshot FILE"},
    {"echo", ScriptCommand::Echo, 1, 1, "echo TEXT"},
    {"set-clock", ScriptCommand::SetClock, 1, 1, "set-clock ISO8601"},
    {"advance-clock", ScriptCommand::AdvanceClock, 1, 1, "advance-clock SECONDS"},
    {"pointer-down", ScriptCommand::PointerDown, 1, 2, "pointer-down PATH | pointer-down X Y"},
    {"pointer-move", ScriptCommand::PointerMove, 2, 3, "pointer-move DX DY [SECONDS]"},
    {"pointer-up", ScriptCommand::PointerUp, 0, 0, "pointer-up"},
    {"mark-heading", ScriptCommand::MarkHeading, 1, 1, "mark-heading PATH"},
    {"expect-heading-change", ScriptCommand::ExpectHeadingChange, 2, 3, "expect-heading-change PATH DEGREES [TOLERANCE]"},
};

// A line's words, or why it cannot be split.
struct Tokens {
  std::vector<std::string> words;
  std::string text;  // the line without its comment, trimmed
  // When this is set, splitting stopped early and the other two fields are incomplete.
  std::string error;
};

// The cast matters for bytes above 127, as in UTF-8 text: a negative char passed to isalpha is
// undefined behaviour.
bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Walks the line once and grows a word until an unquoted space ends it. Quotes and variables join
// the word they touch: with A set to x, b"c d"$A is the single word bc dx. A variable's value is
// appended as it is, so spaces or quotes in it neither split the word nor open a quote.
Tokens tokenize(std::string_view line, const ScriptParseOptions& options) {
  Tokens t;
  std::string word;
  // in_word is kept apart from word being empty, because "" and a variable set to nothing are
  // arguments without characters.
  bool in_word = false, quoted = false;
  size_t end_of_text = 0;
  auto lookup = [&](std::string_view name) -> std::optional<std::string> {
    // A given lookup replaces the process environment; a name it does not know is not tried with
    // getenv.
    if (options.environment) return options.environment(name);
    std::string key(name);
    if (const char* v = std::getenv(key.c_str())) return std::string(v);
    return std::nullopt;
  };
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
      if (in_word) {
        t.words.push_back(word);
        word.clear();
        in_word = false;
      }
      continue;
    }
    // Only a # at the start of a word opens a comment, so a#b stays one word.
    if (!quoted && !in_word && c == '#') break;  // a comment
    end_of_text = i + 1;
    if (c == '"') {
      if (quoted) {
        quoted = false;
      } else {
        quoted = true;
        in_word = true;  // "" is an empty argument
      }
      continue;
    }
    if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\' || line[i + 1] == '$')) {
      word += line[++i];
      in_word = true;
      end_of_text = i + 1;
      continue;
    }
    // A $ before anything but a name or a brace is plain text, as in $5.
    if (c == '$' && i + 1 < line.size() && (is_name_start(line[i + 1]) || line[i + 1] == '{')) {
      size_t start = i + 1;
      std::string name;
      if (line[start] == '{') {
        size_t close = line.find('}', start);
        if (close == std::string_view::npos) {
          t.error = "unclosed ${ in the line";
          return t;
        }
        name = std::string(line.substr(start + 1, close - start - 1));
        i = close;
      } else {
        size_t j = start;
        while (j < line.size() && is_name_char(line[j])) ++j;
        name = std::string(line.substr(start, j - start));
        // The loop's ++i follows, so i stops on the name's last character: for $AB/c, j is 3, i
        // becomes 2 and the next turn reads the slash.
        i = j - 1;
      }
      end_of_text = i + 1;
      auto value = lookup(name);
      // Unset is an error, while a variable set to nothing still makes an empty argument.
      if (!value) {
        t.error = fmt::format("${} is not set in the environment", name);
        return t;
      }
      word += *value;
      in_word = true;
      continue;
    }
    word += c;
    in_word = true;
  }
  if (quoted) {
    t.error = "a double quote is not closed";
    return t;
  }
  if (in_word) t.words.push_back(word);
  // Cut from the raw line, so the step's text shows $VAR as written and not its value.
  std::string_view text = line.substr(0, end_of_text);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  t.text = std::string(text);
  return t;
}

// Takes the whole string or fails: 12x, +5 and an empty string are refused, as is a number beyond
// long long.
bool parse_int(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parse_number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The end test refuses trailing text such as 5s; isfinite refuses inf, nan and overflow such as
  // 1e999.
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// Returns why the text is no duration, or an empty string when it is one. 0 and exactly 86400
// pass.
std::string check_seconds(const std::string& s) {
  double v = 0;
  if (!parse_number(s, v)) return fmt::format("'{}' is not a number of seconds", s);
  if (v < 0) return fmt::format("'{}' seconds is negative", s);
  if (v > 24 * 3600) return fmt::format("'{}' seconds is more than a day", s);
  return {};
}

// A plain "Type.Operation" shape (no path separators).
bool looks_like_call(const std::string& s) {
  // The first dot divides type from operation: .Open, Door. and Hall/Door.Open fail, while
  // Door.Open passes.
  auto dot = s.find('.');
  return dot != std::string::npos && dot > 0 && dot + 1 < s.size() && s.find('/') == std::string::npos;
}

// Stricter than looks_like_call, since the type and its operation must exist. shape_call uses it
// to tell an operation from a path that merely contains a dot.
bool names_operation(const TypeRegistry& registry, const std::string& s) {
  if (!looks_like_call(s)) return false;
  auto dot = s.find('.');
  std::string type = s.substr(0, dot), op = s.substr(dot + 1);
  if (type == "GameObject") return op == "set_active";
  const TypeInfo* info = registry.find(type);
  return info && info->find_operation(op);
}

// Splits call's arguments into {PATH or "", Type.Operation[, ARG]}.
std::string shape_call(std::vector<std::string>& args, const ScriptParseOptions& options) {
  // Works on a copy and writes args only on success, so after an error the words are still as the
  // script gave them.
  std::vector<std::string> in = args;
  std::vector<std::string> out;
  if (in.size() == 1) {
    // The empty path tells ScriptDriver::call to look for the component in the loaded scenes.
    out = {"", in[0]};
  } else if (in.size() == 3) {
    out = in;
  } else if (options.registry) {
    // Two words: PATH Type.Operation, or Type.Operation ARG.
    if (names_operation(*options.registry, in[0]) && !names_operation(*options.registry, in[1])) out = {"", in[0], in[1]};
    else out = in;
  } else {
    // Without a registry only the shape can decide: Door.Open fast becomes an empty path,
    // Door.Open and fast, while Hall Door.Open stays a path and an operation. If both words look
    // like calls, the first is taken as the path.
    out = looks_like_call(in[0]) && !looks_like_call(in[1]) ? std::vector<std::string>{"", in[0], in[1]} : in;
  }
  const std::string& call = out[1];
  if (!looks_like_call(call)) return fmt::format("'{}' is not Component.Operation", call);
  if (!options.registry) {
    args = out;
    return {};
  }
  auto dot = call.find('.');
  std::string type = call.substr(0, dot), op = call.substr(dot + 1);
  bool has_arg = out.size() == 3;
  if (type == "GameObject") {
    if (op != "set_active") return fmt::format("GameObject has no operation {} (only set_active)", op);
    // Components can be found by type when no path is given; a GameObject cannot, so here the path
    // is required.
    if (out[0].empty()) return "GameObject.set_active needs the PATH of the object";
    if (!has_arg) return "GameObject.set_active needs true or false";
    if (out[2] != "true" && out[2] != "false" && out[2] != "1" && out[2] != "0") return fmt::format("'{}' is not true or false", out[2]);
    args = out;
    return {};
  }
  const TypeInfo* info = options.registry->find(type);
  if (!info) return fmt::format("unknown component type {}", type);
  const OperationInfo* operation = info->find_operation(op);
  if (!operation) return fmt::format("{} has no operation {}", type, op);
  if (operation->argument == ArgumentKind::None && has_arg) return fmt::format("{} takes no argument", call);
  // A String operation may be called without its argument; the other kinds that take one need it
  // written.
  if (operation->argument != ArgumentKind::None && operation->argument != ArgumentKind::String && !has_arg)
    return fmt::format("{} needs {}", call, argument_kind_name(operation->argument));
  // An object argument is a path that only a loaded scene can resolve, so it is left to the
  // driver. For the other kinds the conversion is tried just for its exception and the value is
  // dropped.
  if (has_arg && operation->argument != ArgumentKind::Object) {
    try {
      convert_argument(out[2], operation->argument);
    } catch (const std::invalid_argument&) {
      return fmt::format("'{}' is not {} (for {})", out[2], argument_kind_name(operation->argument), call);
    }
  }
  args = out;
  return {};
}

// Returns why the arguments do not fit the command, or an empty string. The count must have been
// checked already, because entries are read by index. Only call rewrites its arguments.
std::string check_step(ScriptStep& step, const ScriptParseOptions& options) {
  auto& a = step.args;
  switch (step.command) {
    case ScriptCommand::SetPref: {
      if (a[0] == "int") {
        long long v = 0;
        // Parsed wider, then held to 32 bits: 2147483647 passes and 2147483648 does not.
        if (!parse_int(a[2], v) || v < INT32_MIN || v > INT32_MAX) return fmt::format("'{}' is not a 32-bit integer", a[2]);
      } else if (a[0] == "float") {
        double v = 0;
        if (!parse_number(a[2], v)) return fmt::format("'{}' is not a number", a[2]);
        // 1e39 is a finite double but lies beyond the largest float, about 3.4e38.
        if (std::fabs(v) > std::numeric_limits<float>::max()) return fmt::format("'{}' is out of a float's range", a[2]);
      } else if (a[0] != "string") {
        return fmt::format("'{}' is not int, float or string", a[0]);
      }
      return {};
    }
    case ScriptCommand::Wait: return check_seconds(a[0]);
    case ScriptCommand::Frames: {
      long long v = 0;
      if (!parse_int(a[0], v) || v < 0) return fmt::format("'{}' is not a count of frames", a[0]);
      // 24 * 3600 seconds at 60 frames each are 5,184,000, so this is the limit of check_seconds
      // counted in frames.
      if (v > 5'184'000) return fmt::format("{} frames is more than a day", a[0]);
      return {};
    }
    case ScriptCommand::WaitForPref: return check_seconds(a[2]);
    case ScriptCommand::WaitForActive:
    case ScriptCommand::WaitForScene: return check_seconds(a[1]);
    case ScriptCommand::KeyDown:
    case ScriptCommand::KeyUp:
      if (!canonical_key_name(a[0])) return fmt::format("no key is called '{}'", a[0]);
      return {};
    case ScriptCommand::Autopilot:
      if (a[0] != "on" && a[0] != "off") return fmt::format("'{}' is not on or off", a[0]);
      return {};
    case ScriptCommand::ExpectEvent:
      if (a[0] != "game" && a[0] != "app") return fmt::format("'{}' is not game or app", a[0]);
      return {};
    case ScriptCommand::Call: return shape_call(a, options);
    case ScriptCommand::SetClock:
      if (!parse_iso8601(a[0])) return fmt::format("'{}' is not an ISO 8601 date and time", a[0]);
      return {};
    case ScriptCommand::AdvanceClock: {
      double v = 0;  // negative moves the clock back
      if (!parse_number(a[0], v)) return fmt::format("'{}' is not a number of seconds", a[0]);
      return {};
    }
    case ScriptCommand::PointerDown: {
      double v = 0;
      // One argument is a path and two are coordinates; ScriptDriver::run chooses by the same
      // count.
      if (a.size() == 1) return a[0].empty() ? "an argument is empty" : std::string();
      for (const auto& x : a)
        if (!parse_number(x, v)) return fmt::format("'{}' is not a screen coordinate in pixels", x);
      return {};
    }
    case ScriptCommand::PointerMove: {
      double v = 0;
      for (size_t i = 0; i < 2; ++i)
        if (!parse_number(a[i], v)) return fmt::format("'{}' is not a number of pixels", a[i]);
      return a.size() == 3 ? check_seconds(a[2]) : std::string();
    }
    case ScriptCommand::ExpectHeadingChange: {
      double v = 0;
      if (a[0].empty()) return "an argument is empty";
      if (!parse_number(a[1], v)) return fmt::format("'{}' is not a number of degrees", a[1]);
      // The degrees carry the direction of the turn in their sign, so only the tolerance must not
      // be negative.
      if (a.size() == 3 && (!parse_number(a[2], v) || v < 0)) return fmt::format("'{}' is not a tolerance in degrees", a[2]);
      return {};
    }
    // Covers commands whose arguments are names, paths or free text. Empty text has a meaning for
    // expect-text, a label showing nothing, and for echo, so those two accept it.
    default:
      for (const auto& arg : a)
        if (arg.empty() && step.command != ScriptCommand::ExpectText && step.command != ScriptCommand::Echo)
          return "an argument is empty";
      return {};
  }
}

}  // namespace

std::string ScriptError::to_string() const { return line > 0 ? fmt::format("line {}: {}", line, message) : message; }

std::string_view command_name(ScriptCommand command) {
  for (const auto& spec : kCommands)
    if (spec.command == command) return spec.name;
  return "?";
}

ScriptParseResult parse_script(std::string_view text, const ScriptParseOptions& options, std::string name) {
  ScriptParseResult result;
  result.script.name = std::move(name);
  // Editors on some systems start a UTF-8 file with a byte order mark; it is no command.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int line_number = 0;
  size_t pos = 0;
  // The <= gives the text after the last newline its turn: "a\n" yields "a" and then an empty
  // line, which has no words and is skipped. At the end pos becomes size() + 1, which stops the
  // loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++line_number;
    // Windows line endings leave a \r here, which would otherwise become part of an argument with
    // an open quote or of the line's text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Tokens t = tokenize(line, options);
    if (!t.error.empty()) {
      result.errors.push_back({line_number, t.error});
      continue;
    }
    if (t.words.empty()) continue;
    const CommandSpec* spec = nullptr;
    for (const auto& s : kCommands)
      if (s.name == t.words[0]) spec = &s;
    if (!spec) {
      result.errors.push_back({line_number, fmt::format("unknown command '{}'", t.words[0])});
      continue;
    }
    int count = static_cast<int>(t.words.size()) - 1;
    if (count < spec->min_args || count > spec->max_args) {
      result.errors.push_back({line_number, fmt::format("{} {} (write: {})", spec->name,
                                                        count < spec->min_args ? "is missing an argument" : "has too many arguments",
                                                        spec->usage)});
      continue;
    }
    ScriptStep step;
    step.line = line_number;
    step.text = t.text;
    step.command = spec->command;
    step.args.assign(t.words.begin() + 1, t.words.end());
    // Must come before the step is stored, because check_step may reshape step.args.
    if (std::string why = check_step(step, options); !why.empty()) {
      result.errors.push_back({line_number, fmt::format("{}: {}", spec->name, why)});
      continue;
    }
    result.script.steps.push_back(std::move(step));
  }
  return result;
}

ScriptParseResult parse_script_file(const std::string& path, const ScriptParseOptions& options) {
  std::error_code status_error;
  // Tested before opening, since some systems let a folder be opened as a stream and it would then
  // read as an empty script. The error_code keeps a failed lookup from throwing; such a path goes
  // on to the open below.
  if (std::filesystem::is_directory(path, status_error)) {
    ScriptParseResult r;
    r.script.name = path;
    r.errors.push_back({0, fmt::format("{}: is a folder, not a script", path)});
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ScriptParseResult r;
    r.script.name = path;
    r.errors.push_back({0, fmt::format("{}: the script cannot be read", path)});
    return r;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  // A zero byte is taken as the mark of a binary file. UTF-16 text is refused too, as its plain
  // letters contain zero bytes.
  if (text.find('\0') != std::string::npos) {
    ScriptParseResult r;
    r.script.name = path;
    r.errors.push_back({0, fmt::format("{}: not a text file", path)});
    return r;
  }
  return parse_script(text, options, path);
}

}  // namespace offroad
