#include "drive/Grass_Handler.h"

#include "drive/environment_support.h"

namespace offroad {

void Grass_Handler::start() {
  const int env = environment::selected_environment(engine());
  const bool known = env == 0 || env == 1;
  const MaterialPtr& material = env == 1 ? Snow_grass : Green_Grass;
  for (const Handle<MeshRenderer>& slot : Grass) {
    MeshRenderer* grass = slot.get();
    if (!grass) continue;  // an empty slot is skipped in every environment
    // Green and snow leave a renderer that has no material alone; the third look gives
    // every grass renderer the green grass.
    if (known && !grass->shared_material()) continue;
    if (material) grass->set_material(material);
  }
}

}  // namespace offroad
