#pragma once
// Facts about the running application: its folders, version, quitting, opening links,
// network reachability and the installed-package query.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace offroad {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
 public:
  std::filesystem::path persistent_data_path;  // the player's saved files
  std::filesystem::path shipped_data_path;     // assets/
  std::string version = "0.1.0";
  std::string platform = "Linux";

  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  // Opens a link through the installed opener (the desktop's browser in a window run,
  // a recorder in tests). Only https://, http:// and market:// links pass; others are
  // refused with a log line. Returns whether the link was handed on.
  bool open_url(const std::string& url);
  void set_url_opener(std::function<void(const std::string&)> opener) { url_opener_ = std::move(opener); }
  const std::string& last_opened_url() const { return last_opened_url_; }

  // Reachability as the engine reports it: the "network.reachable" setting, unless a
  // test or the command line overrides it.
  NetworkReachability internet_reachability() const;
  void set_reachable_setting(bool reachable) { reachable_setting_ = reachable; }
  void override_reachability(std::optional<NetworkReachability> value) { reachability_override_ = value; }

  // Whether an app with this package name is installed (no Android packages on desktop:
  // false unless a hook answers).
  bool is_package_installed(const std::string& package) const;
  void set_package_query(std::function<bool(const std::string&)> query) { package_query_ = std::move(query); }

 private:
  bool quit_requested_ = false;
  std::function<void(const std::string&)> url_opener_;
  std::string last_opened_url_;
  bool reachable_setting_ = true;
  std::optional<NetworkReachability> reachability_override_;
  std::function<bool(const std::string&)> package_query_;
};

}  // namespace offroad
