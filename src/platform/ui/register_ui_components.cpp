/*
 * Registers the UI component types in one pass over the given registry, where order matters: a
 * type that names a base comes after it.
 */
#include "platform/ui/register_ui_components.h"

#include "platform/ui/ui.h"

namespace offroad {

void register_ui_components(TypeRegistry& registry) {
  RectTransform::register_type(registry);
  Canvas::register_type(registry);
  CanvasGroup::register_type(registry);
  RectMask2D::register_type(registry);
  // Bases before the types built on them.
  Graphic::register_type(registry);
  Image::register_type(registry);
  RawImage::register_type(registry);
  Text::register_type(registry);
  Selectable::register_type(registry);
  // Button names Selectable as its base, so it has to stay below that line, as Image and RawImage
  // stay below Graphic.
  Button::register_type(registry);
  ToggleGroup::register_type(registry);
  Toggle::register_type(registry);
  Slider::register_type(registry);
  Scrollbar::register_type(registry);
  ScrollRect::register_type(registry);
  EventTrigger::register_type(registry);
}

}  // namespace offroad
