#pragma once
// A label. The renderer lays the string out inside the element's rectangle with the
// alignment; with best fit it picks the largest size between min_size and max_size at
// which the string fits. Colour as for every graphic.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_enums.h"

namespace offroad {

class Text : public Graphic {
 public:
  std::string text;
  std::string font;  // a font file under assets/ by name; empty: the default font
  int font_size = 14;
  FontStyle font_style = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float line_spacing = 1;
  TextWrap horizontal_overflow = TextWrap::Wrap;
  bool vertical_overflow = false;  // true: lines below the rectangle are drawn, not cut
  bool best_fit = false;
  int min_size = 10;
  int max_size = 40;

  void set_text(std::string value) { text = std::move(value); }

  static void register_type(TypeRegistry& registry);
};

}  // namespace offroad
