/*
 * Registers the image's settings on top of those of Graphic, plus operations that change the fill
 * and sprite.
 */
#include "platform/ui/image.h"

#include "platform/core/type_registry.h"

namespace offroad {

void Image::register_type(TypeRegistry& registry) {
  // The fill_amount field is bound to the raw member, bypassing the setter's clamp; fill_amount()
  // clamps on reading, so a stored 1.5 reads as 1.
  registry.add<Image>("Image")
      .base<Graphic>()
      .field("sprite", &Image::sprite)
      .field("image_type", &Image::type)  // "type" names the component in scene files
      .field("fill_method", &Image::fill_method)
      .field("fill_origin", &Image::fill_origin)
      .field("fill_amount", &Image::fill_amount_)
      .field("fill_clockwise", &Image::fill_clockwise)
      .field("preserve_aspect", &Image::preserve_aspect)
      .field("fill_center", &Image::fill_center)
      .field("sprite_border", &Image::sprite_border)
      .operation("set_fill_amount", &Image::set_fill_amount)
      .operation_fn<std::string>("set_sprite", [](Image& i, std::string s) { i.sprite = std::move(s); });
}

}  // namespace offroad
