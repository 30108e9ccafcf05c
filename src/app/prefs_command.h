#pragma once
// The "prefs" subcommand: look at and change the saved preferences from a shell.
//
//   offroad prefs [--data-dir DIR] list              every key: TYPE KEY VALUE, one a line
//   offroad prefs [--data-dir DIR] get [--raw] KEY   the value alone (exit 1 when absent);
//                                                    on a terminal control characters are
//                                                    escaped, --raw prints the stored bytes
//   offroad prefs [--data-dir DIR] set TYPE KEY VALUE   TYPE is int, float or string
//
// Without --data-dir it uses the game's persistent data folder. list and get never create,
// move or change a file; set checks the number first (exit 2 and nothing written when it is
// not one) and flushes the store so that the value is on disk when the command returns. set
// refuses (exit 1, nothing written) while a game runs on the folder: the game keeps its own
// copy of the values in memory and would overwrite the change.
#include <iosfwd>

namespace CLI {
class App;
}

namespace offroad {

// Registers the subcommand on `app`; the command's exit status lands in `exit_code`.
void add_prefs_command(CLI::App& app, int& exit_code);
// The same, printing to the given streams (which must outlive `app`). On a terminal, get
// escapes control characters in stored strings unless --raw is given.
void add_prefs_command(CLI::App& app, int& exit_code, std::ostream& out, std::ostream& err,
                       bool out_is_terminal = false);

}  // namespace offroad
