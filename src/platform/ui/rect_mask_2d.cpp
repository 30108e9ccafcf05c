/*
 * Registers the mask as a type without any fields of its own.
 */
#include "platform/ui/rect_mask_2d.h"

#include "platform/core/type_registry.h"

namespace offroad {

void RectMask2D::register_type(TypeRegistry& registry) { registry.add<RectMask2D>("RectMask2D"); }

}  // namespace offroad
