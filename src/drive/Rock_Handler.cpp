#include "drive/Rock_Handler.h"

#include "drive/environment_support.h"

namespace offroad {

void Rock_Handler::start() {
  const int env = environment::selected_environment(engine());
  if (env != 0 && env != 1) return;  // other environments keep the rock as authored
  const MaterialPtr& material = env == 1 ? Snow_Rock : Rock_Black;
  if (renderer && material) renderer->set_material(material);
}

}  // namespace offroad
