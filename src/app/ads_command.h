#pragma once
// `offroad ads serve DIR --port N`: serves a folder of house creatives (inventory.json and
// its pictures, as tools/adgen writes them to assets/ads) on 127.0.0.1, for the local ad
// network's "ads.network.server_url" setting.
#include <CLI/CLI.hpp>

namespace offroad {
void add_ads_command(CLI::App& app, int& exit_code);
}
