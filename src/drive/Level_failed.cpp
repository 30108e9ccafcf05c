/*
 * Passes on trigger entries by the player's colliders to GameManager as a failed level; with no
 * manager present nothing happens.
 */
#include "drive/Level_failed.h"

#include "drive/GameManager.h"
#include "drive/level_flow_platform.h"
#include "platform/physics/collider.h"

namespace offroad {

void Level_failed::on_trigger_enter(Collider& other) {
  if (!level_flow::is_player(other)) return;
  if (GameManager* manager = GameManager::instance.get()) manager->OnFail();  // at once, no delay
}

}  // namespace offroad
