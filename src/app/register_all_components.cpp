#include "app/game_app.h"

namespace offroad {

void register_all_components(TypeRegistry& registry) {
  (void)registry;
  // Each area adds its own types; the list grows as areas land.
}

}  // namespace offroad
