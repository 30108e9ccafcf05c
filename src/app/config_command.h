#pragma once
// `offroad config`: tools for the remote configuration documents.
//   offroad config encrypt --pass-file FILE IN OUT   encipher an XML document
//   offroad config decrypt --pass-file FILE IN OUT   read one back ("-" is stdin/stdout)
//   offroad config serve DIR [--port N] [--delay-ms N]
//                                   serve a folder of documents and pictures on 127.0.0.1
#include <CLI/CLI.hpp>

namespace offroad {

// Adds the subcommand; its handlers put the process exit status in `exit_code`.
void add_config_command(CLI::App& app, int& exit_code);

}  // namespace offroad
