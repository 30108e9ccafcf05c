/*
 * Sets the material once at start; an unset renderer or chosen material changes nothing.
 */
#include "drive/Tree_Handler.h"

#include "drive/environment_support.h"

namespace offroad {

void Tree_Handler::start() {
  const MaterialPtr& material = environment::selected_environment(engine()) == 1 ? Snow_tree : green_tree;
  if (renderer && material) renderer->set_material(material);
}

}  // namespace offroad
