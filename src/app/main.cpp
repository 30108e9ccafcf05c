#include "app/app_info.h"
#include "platform/core/log.h"

int main() {
  offroad::log(fmt::format("offroad {}", offroad::application_version()));
  return 0;
}
