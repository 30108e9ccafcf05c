#include "menu/SurviveSceneLoads.h"

namespace offroad {

void SurviveSceneLoads::awake() {
  GameObject* root = &game_object();
  while (root->parent()) root = root->parent();
  for (const auto& kept : engine().persistent_scene().roots())
    if (kept.get() != root && kept->name() == root->name()) {
      root->set_active(false);  // the rest of it does not wake
      engine().destroy(root);
      return;
    }
  engine().dont_destroy_on_load(*root);
}

}  // namespace offroad
