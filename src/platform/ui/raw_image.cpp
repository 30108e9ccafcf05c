/*
 * Registers the texture name and shown part; a texture object set at run time is not a field.
 */
#include "platform/ui/raw_image.h"

#include "platform/core/type_registry.h"

namespace offroad {

void RawImage::register_type(TypeRegistry& registry) {
  registry.add<RawImage>("RawImage")
      .base<Graphic>()
      .field("texture", &RawImage::texture_name)
      .field("uv_rect", &RawImage::uv_rect);
}

}  // namespace offroad
