/*
 * Filters links by scheme before handing them to the installed opener, and answers platform
 * queries from overrides, settings or hooks.
 */
#include "platform/core/application.h"

#include "platform/core/log.h"

namespace offroad {

bool Application::open_url(const std::string& url) {
  auto starts_with = [&](std::string_view prefix) { return url.rfind(prefix, 0) == 0; };
  if (!(starts_with("https://") || starts_with("http://") || starts_with("market://"))) {
    log_warning(fmt::format("Refused to open the link \"{}\": only http, https and market links are opened", url));
    return false;
  }
  // Recorded even when no opener is installed, and the call still returns true.
  last_opened_url_ = url;
  log(fmt::format("Opening link {}", url));
  if (url_opener_) url_opener_(url);
  return true;
}

NetworkReachability Application::internet_reachability() const {
  if (reachability_override_) return *reachability_override_;
  return reachable_setting_ ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

bool Application::is_package_installed(const std::string& package) const {
  // Calling an empty std::function would throw, hence the test.
  return package_query_ ? package_query_(package) : false;
}

}  // namespace offroad
