/*
 * Returns the build's version and commit as views of extern constants, so a call copies no text.
 */
#include "app/app_info.h"

namespace offroad {

namespace build_info {
extern const std::string_view version;
extern const std::string_view commit;
}  // namespace build_info

std::string_view application_version() { return build_info::version; }
std::string_view application_commit() { return build_info::commit; }

}  // namespace offroad
