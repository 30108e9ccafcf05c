#pragma once
namespace offroad {

class TypeRegistry;

// Every UI component type: RectTransform, Canvas, CanvasGroup, RectMask2D, Graphic,
// Image, RawImage, Text, Selectable, Button, Toggle, ToggleGroup, Slider, Scrollbar,
// ScrollRect, EventTrigger.
void register_ui_components(TypeRegistry& registry);

}  // namespace offroad
