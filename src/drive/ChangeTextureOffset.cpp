/*
 * Recomputes the offset each frame from the time since start, so the scroll speed does not depend
 * on the frame rate.
 */
#include "drive/ChangeTextureOffset.h"

namespace offroad {

void ChangeTextureOffset::start() {
  rend = Handle<MeshRenderer>(get_component<MeshRenderer>());
  start_time_ = time().time;
  apply_offset();
}

void ChangeTextureOffset::update() { apply_offset(); }

void ChangeTextureOffset::apply_offset() {
  if (!rend) return;
  Material* material = rend->material();  // this renderer's own copy
  if (!material) return;
  // At 0.05, ten seconds give an offset of 0.5.
  const float offset = static_cast<float>(time().time - start_time_) * scrollSpeed;
  material->set_main_texture_offset({offset, 0});
}

}  // namespace offroad
