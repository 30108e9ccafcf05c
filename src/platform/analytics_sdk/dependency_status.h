#pragma once
// The answer of the app analytics service's dependency check. 0 means the service can run;
// the other codes say why it cannot.
#include <optional>
#include <string_view>

namespace offroad {

enum class DependencyStatus : int {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};

std::string_view dependency_status_name(DependencyStatus status);
// From a name ("UnavailableOther") or a code ("7"); nullopt for anything else.
std::optional<DependencyStatus> parse_dependency_status(std::string_view text);

}  // namespace offroad
