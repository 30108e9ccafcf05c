/*
 * Registers the prefs subcommand and carries out its list, get and set actions. Parsing fills one
 * shared argument struct, then the callback of the chosen action passes it to run_list, run_get or
 * run_set and stores the returned status in exit_code. The reading actions open the store
 * read-only, while set validates the value, takes the folder lock, writes and flushes. Results go
 * to the out stream and failures to err, so a script can pipe the first without the second.
 */
#include "app/prefs_command.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ostream.h>

#include "platform/core/paths.h"
#include "platform/prefs/data_folder_lock.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/prefs_store.h"

namespace offroad {
namespace {

namespace fs = std::filesystem;

// One instance serves all three actions; type is filled by set alone, and key stays empty for
// list.
struct PrefsCommandArguments {
  std::string data_dir;
  bool raw = false;             // get: the stored bytes unchanged, even on a terminal
  bool out_is_terminal = false;
  std::string type;
  std::string key;
  std::string value;
};

// Exit codes.
constexpr int ok = 0;
constexpr int failed = 1;      // absent key, or the store could not save
constexpr int bad_value = 2;   // a value that is not a number of its type

fs::path data_dir_of(const PrefsCommandArguments& arguments) {
  return arguments.data_dir.empty() ? default_persistent_data_dir() : fs::path(arguments.data_dir);
}

// A key or string as it would be typed back on a command line: double quotes (with
// escapes) when it is empty or holds spaces, quotes, control bytes or '#'.
std::string quoted_when_needed(std::string_view text, bool always = false) {
  bool plain = !always && !text.empty();
  // Read as unsigned, so UTF-8 bytes from 0x80 up count as plain; as signed values they would be
  // negative and fall under the c <= ' ' test.
  for (unsigned char c : text)
    if (c <= ' ' || c == '"' || c == '\\' || c == '#' || c == 0x7f) plain = false;
  if (plain) return std::string(text);
  return fmt::format("\"{}\"", printable_pref_text(text, text.size()));
}

std::string value_text(const PrefValue& value) {
  switch (pref_type_of(value)) {
    case PrefType::Int: return fmt::format("{}", std::get<std::int32_t>(value));
    case PrefType::Float: return fmt::format("{}", std::get<float>(value));  // shortest exact
    case PrefType::String: return std::get<std::string>(value);
  }
  return {};
}

// String values are quoted even when plain, so the text 5 prints as string lives "5" and the
// number as int lives 5.
std::string entry_line(std::string_view key, const PrefValue& value) {
  const bool is_string = pref_type_of(value) == PrefType::String;
  return fmt::format("{} {} {}", pref_type_name(pref_type_of(value)), quoted_when_needed(key),
                     is_string ? quoted_when_needed(value_text(value), true) : value_text(value));
}

// Reading commands look at an existing store only; they never create, move or change a
// file (a damaged one is reported, and the game repairs it on its next start).
std::unique_ptr<PrefsStore> open_existing(const fs::path& dir, std::string_view command, std::ostream& err) {
  std::string why;
  auto store = PrefsStore::read_only(dir, why);
  if (!store)
    fmt::print(err, "prefs {}: cannot read {}: {}\n", command, (dir / PrefsDatabase::file_name).string(), why);
  return store;
}

// A stored string as a terminal may show it: control characters (C0, DEL and C1, which
// can move the cursor or rewrite the screen) and backslashes escaped, all else unchanged.
std::string terminal_safe(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool c1 = c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9f;
    // Doubling the backslash keeps a stored backslash followed by n distinct from a real newline,
    // which is shown as \n.
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7f) {
      out += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : fmt::format("\\x{:02x}", c);
    } else if (c1) {
      out += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[++i]));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::optional<std::int32_t> parse_int(std::string_view text) {
  // from_chars takes a leading minus but no plus, so the plus is dropped first: +7 gives 7.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number has to use up the whole text and fit 32 bits: 12abc stops early, 2147483648 reports
  // a range error, and both give nullopt.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// Follows parse_int, with one more test: from_chars reads inf and nan without an error, so
// isfinite turns them away.
std::optional<float> parse_float(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(number))
    return std::nullopt;
  return number;
}

int run_list(const PrefsCommandArguments& arguments, std::ostream& out, std::ostream& err) {
  const auto prefs = open_existing(data_dir_of(arguments), "list", err);
  if (!prefs) return failed;
  for (const PrefEntry& entry : prefs->entries()) fmt::print(out, "{}\n", entry_line(entry.key, entry.value));
  return ok;
}

int run_get(const PrefsCommandArguments& arguments, std::ostream& out, std::ostream& err) {
  const fs::path dir = data_dir_of(arguments);
  const auto prefs = open_existing(dir, "get", err);
  if (!prefs) return failed;
  const PrefValue* value = prefs->find(arguments.key);
  if (!value) {
    fmt::print(err, "prefs get: no preference named {} in {}\n", quoted_when_needed(arguments.key, true),
               dir.string());
    return failed;
  }
  // Output to a pipe or file gets the stored bytes even without --raw; either way one newline
  // follows.
  const bool escape = arguments.out_is_terminal && !arguments.raw;
  fmt::print(out, "{}\n", escape ? terminal_safe(value_text(*value)) : value_text(*value));
  return ok;
}

int run_set(const PrefsCommandArguments& arguments, std::ostream& out, std::ostream& err) {
  // Starts as the string case; int and float replace it after parsing. A bad number returns from
  // those branches, before the lock or the store is touched.
  PrefValue value = arguments.value;
  if (arguments.type == "int") {
    const auto number = parse_int(arguments.value);
    if (!number) {
      fmt::print(err, "prefs set: {} is not a 32-bit integer; nothing was written\n",
                 quoted_when_needed(arguments.value, true));
      return bad_value;
    }
    value = *number;
  } else if (arguments.type == "float") {
    const auto number = parse_float(arguments.value);
    if (!number) {
      fmt::print(err, "prefs set: {} is not a finite float; nothing was written\n",
                 quoted_when_needed(arguments.value, true));
      return bad_value;
    }
    value = *number;
  }

  const fs::path dir = data_dir_of(arguments);
  // A running game keeps its values in memory and would overwrite this one: refuse instead.
  std::string busy;
  // Taken before the store opens and held until the function returns, so it covers the write and
  // the flush as one step.
  const std::optional<DataFolderLock> lock = DataFolderLock::acquire(dir, busy);
  if (!lock) {
    fmt::print(err, "prefs set: {}; nothing was written (close the game and try again)\n", busy);
    return failed;
  }
  PrefsStore prefs(dir);
  bool saved = false;
  // A store that cannot persist skips the write, so saved stays false and the command reports
  // failure instead of a value that would be lost.
  if (prefs.is_persistent()) {
    switch (pref_type_of(value)) {
      case PrefType::Int: saved = prefs.set_int(arguments.key, std::get<std::int32_t>(value)); break;
      case PrefType::Float: saved = prefs.set_float(arguments.key, std::get<float>(value)); break;
      case PrefType::String: saved = prefs.set_string(arguments.key, std::get<std::string>(value)); break;
    }
    saved = saved && prefs.flush();
  }
  if (!saved) {
    fmt::print(err, "prefs set: could not save {} in {}\n", quoted_when_needed(arguments.key, true),
               dir.string());
    return failed;
  }
  fmt::print(out, "{}\n", entry_line(arguments.key, value));
  return ok;
}

}  // namespace

void add_prefs_command(CLI::App& app, int& exit_code) {
  add_prefs_command(app, exit_code, std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1);
}

void add_prefs_command(CLI::App& app, int& exit_code, std::ostream& out, std::ostream& err, bool out_is_terminal) {
  // The callbacks share ownership of the arguments because they run during parsing, after this
  // function has returned. exit_code and the streams are captured by reference, so the caller
  // keeps them alive until then.
  auto arguments = std::make_shared<PrefsCommandArguments>();
  arguments->out_is_terminal = out_is_terminal;
  CLI::App* prefs = app.add_subcommand("prefs", "Show or change the saved preferences");
  prefs->add_option("--data-dir", arguments->data_dir,
                    "Data folder holding prefs.db (default: the game's persistent data folder)");
  // Exactly one action is demanded, so plain prefs is a parse error rather than a silent success.
  prefs->require_subcommand(1);

  CLI::App* list = prefs->add_subcommand("list", "Print every key with its type and value");
  list->fallthrough();  // --data-dir may also follow the action
  list->callback([arguments, &exit_code, &out, &err] { exit_code = run_list(*arguments, out, err); });

  CLI::App* get = prefs->add_subcommand("get", "Print the value of one key");
  get->fallthrough();
  get->add_option("key", arguments->key, "The preference key")->required();
  get->add_flag("--raw", arguments->raw, "Print a string exactly as stored, even on a terminal (scripts)");
  get->callback([arguments, &exit_code, &out, &err] { exit_code = run_get(*arguments, out, err); });

  CLI::App* set = prefs->add_subcommand("set", "Write one key");
  set->fallthrough();
  set->add_option("type", arguments->type, "int, float or string")
      ->required()
      ->check(CLI::IsMember({"int", "float", "string"}));
  set->add_option("key", arguments->key, "The preference key")->required();
  set->add_option("value", arguments->value, "The value (a number for int and float)")->required();
  set->callback([arguments, &exit_code, &out, &err] { exit_code = run_set(*arguments, out, err); });
}

}  // namespace offroad
