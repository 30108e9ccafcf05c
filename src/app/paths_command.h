#pragma once
// The "paths" subcommand: where this copy of the game finds its shipped data and keeps the
// player's files.
//
//   offroad paths [--data-dir DIR] [--assets DIR]
//
// Prints one "name: path" line each. Creates nothing.
#include <iosfwd>

namespace CLI {
class App;
}

namespace offroad {

void add_paths_command(CLI::App& app, int& exit_code);
void add_paths_command(CLI::App& app, int& exit_code, std::ostream& out);

}  // namespace offroad
