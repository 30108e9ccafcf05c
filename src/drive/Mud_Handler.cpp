/*
 * Swaps the patch's material once at start; an unset renderer or material leaves it as authored.
 */
#include "drive/Mud_Handler.h"

#include "drive/environment_support.h"

namespace offroad {

void Mud_Handler::start() {
  const MaterialPtr& material = environment::selected_environment(engine()) == 1 ? snowey : Muddy;
  if (Mud_Pach && material) Mud_Pach->set_material(material);
}

}  // namespace offroad
