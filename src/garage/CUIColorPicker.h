#pragma once
// A hue / saturation-value colour picker: a hue strip (a 1 x 7 texture running red, yellow,
// green, cyan, blue, magenta and back to red from the bottom) and a square whose 2 x 2
// texture has black below, white top-left and the hue top-right, drawn with bilinear
// filtering. Dragging on either moves its knob; the picked colour is `value`. The knob
// positions and the square's hue corner are saved after every change and restored on the
// next visit. One picker serves the body colour, another (`isDecalPicker`) the decal colour.
#include <array>

#include "platform/core/core.h"
#include "platform/render/texture.h"

namespace offroad {

class ChangeColor;
class RectTransform;

class CUIColorPicker : public Component {
 public:
  Handle<GameObject> satvalGO, satvalKnob, hueGO, hueKnob;
  Color value{0, 0, 0, 0};
  Color hueColor{1, 0, 0, 1};
  Handle<ChangeColor> changeColor;
  int isDraggingDone = 0;
  bool isDecalPicker = false;  // decal picker: its own keys ("...Decal") and "DecalColor"

  // Working values: Hue in [0, 6), Saturation and Value in [0, 1].
  float Hue = 0, Saturation = 0, Value = 0;

  enum class Step { Idle, DragHue, DragSatVal };
  Step step() const { return step_; }

  void awake() override;
  void start() override;
  void update() override;

  void Setup(Color corner);
  void SetRandomColor();

  // HSV of a colour, hue in [0, 6).
  static void to_hsv(const Color& c, float& hue, float& saturation, float& value);
  // The square's colour at (s, v): bilinear blend of its four corners.
  Color square_color(float s, float v) const;
  const std::array<Color, 4>& corners() const { return corners_; }  // BL, BR, TL, TR
  const TexturePtr& square_texture() const { return square_; }
  const TexturePtr& hue_texture() const { return strip_; }

 private:
  void apply_hue();
  void apply_sat_val();
  void write_square();
  // The primary pointer in a widget's own coordinates (origin bottom-left, clamped).
  Vec2 pointer_in(GameObject& widget) const;
  bool pointer_inside(GameObject& widget) const;
  Vec2 size_of(GameObject& widget) const;
  Vec3 knob_position(const Handle<GameObject>& knob) const;
  void move_knob(const Handle<GameObject>& knob, Vec2 p);

  std::array<Color, 6> hues_{};
  std::array<Color, 4> corners_{};
  Vec2 satval_size_{1, 1}, hue_size_{1, 1};
  TexturePtr square_, strip_;
  Step step_ = Step::Idle;
};

}  // namespace offroad
