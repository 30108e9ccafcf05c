/*
 * Registers the colour and raycast flag shared by drawn elements; tint and alpha multiplier stay
 * out, being run-time state.
 */
#include "platform/ui/graphic.h"

#include "platform/core/type_registry.h"

namespace offroad {

void Graphic::register_type(TypeRegistry& registry) {
  registry.add<Graphic>("Graphic")
      .field("color", &Graphic::color)
      .field("raycast_target", &Graphic::raycast_target)
      .operation_fn<bool>("set_raycast_target", [](Graphic& g, bool on) { g.raycast_target = on; });
}

}  // namespace offroad
