/*
 * Builds one distance per layer, 0 unless set, and gives the same values to layermask and the
 * camera on this object.
 */
#include "drive/lay.h"

#include <array>

namespace offroad {

void lay::start() {
  std::array<float, Camera::kLayerCount> distances{};
  distances[8] = 60;
  distances[9] = 180;
  distances[10] = 50;
  distances[11] = 50;
  layermask.assign(distances.begin(), distances.end());
  cam = Handle<Camera>(get_component<Camera>());
  if (cam) cam->set_layer_cull_distances(distances);
}

}  // namespace offroad
