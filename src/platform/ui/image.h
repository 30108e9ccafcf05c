#pragma once
// A picture on the UI: a sprite (by name: a picture file under assets/, see the renderer)
// drawn tinted by its colour.
//
// Types: Simple stretches the sprite over the rectangle; Sliced keeps the sprite's borders
// (`sprite_border`, pixels left, bottom, right, top) and stretches the middle; Tiled
// repeats it; Filled draws only the part given by the fill amount, cut by the fill method:
//   Horizontal from the left (origin 0) or right (1); Vertical from the bottom (0) or top
//   (1); Radial90 from a corner (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right);
//   Radial180 / Radial360 around the centre starting at the bottom (0), right/left (1),
//   top (2) or left (3), clockwise or not.
// The fill amount is always within 0..1: setting more or less clamps it (a loading bar
// grows by steps and stops at exactly 1).
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_enums.h"

namespace offroad {

class Image : public Graphic {
 public:
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fill_method = FillMethod::Radial360;
  int fill_origin = 0;
  bool fill_clockwise = true;
  bool preserve_aspect = false;
  bool fill_center = true;      // Sliced / Tiled: draw the middle part
  Vec4 sprite_border{0, 0, 0, 0};

  float fill_amount() const { return clamp01(fill_amount_); }
  void set_fill_amount(float amount) { fill_amount_ = clamp01(amount); }

  // A sprite shown instead of `sprite` (a button's pressed or disabled picture); empty
  // when none.
  const std::string& override_sprite() const { return override_sprite_; }
  void set_override_sprite(std::string sprite_name) { override_sprite_ = std::move(sprite_name); }
  // What to draw now.
  const std::string& active_sprite() const { return override_sprite_.empty() ? sprite : override_sprite_; }

  static void register_type(TypeRegistry& registry);

 private:
  float fill_amount_ = 1;
  std::string override_sprite_;
};

}  // namespace offroad
