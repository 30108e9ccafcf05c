#pragma once
// Something the UI draws: an image, a raw image or a text. It has a colour and may be a
// raycast target (pointers stop at it and go to it or the object above it that reacts).
//
// What the renderer draws is final_color(): the colour times the tint a button's state
// gives it, times the alpha a toggle's checkmark fades to; the canvas groups above
// multiply the alpha further (UiDrawItem::alpha).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace offroad {

class TypeRegistry;

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycast_target = true;

  // Set by selectables (colour tint transition); white when nothing tints.
  const Color& tint() const { return tint_; }
  void set_tint(const Color& tint) { tint_ = tint; }
  // Set by toggles on their checkmark; 1 otherwise.
  float alpha_multiplier() const { return alpha_multiplier_; }
  void set_alpha_multiplier(float alpha) { alpha_multiplier_ = clamp01(alpha); }
  Color final_color() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * alpha_multiplier_};
  }

  static void register_type(TypeRegistry& registry);

 private:
  Color tint_{1, 1, 1, 1};
  float alpha_multiplier_ = 1;
};

}  // namespace offroad
