/*
 * Makes the label's data and its set_text operation reachable by name through the type registry.
 * No layout or drawing happens here.
 */
#include "platform/ui/text.h"

#include "platform/core/type_registry.h"

namespace offroad {

void Text::register_type(TypeRegistry& registry) {
  // Because the type and operation are registered under these names, a UI binding can call
  // "Text.set_text" with a string argument.
  registry.add<Text>("Text")
      .base<Graphic>()
      .field("text", &Text::text)
      .field("font", &Text::font)
      .field("font_size", &Text::font_size)
      .field("font_style", &Text::font_style)
      .field("alignment", &Text::alignment)
      .field("line_spacing", &Text::line_spacing)
      .field("horizontal_overflow", &Text::horizontal_overflow)
      .field("vertical_overflow", &Text::vertical_overflow)
      .field("best_fit", &Text::best_fit)
      .field("min_size", &Text::min_size)
      .field("max_size", &Text::max_size)
      .operation("set_text", &Text::set_text);
}

}  // namespace offroad
