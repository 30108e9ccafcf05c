/*
 * Turns pointer drags on two widgets into a colour and keeps knobs, textures and stored
 * preferences in step. Setup places the knobs, fills the textures and derives the working values;
 * update then runs a small state machine in which a press picks the widget and the following
 * frames move its knob. Both paths end in apply_hue and apply_sat_val. They share the square's
 * fourth corner: apply_hue writes it and apply_sat_val blends from it, so the hue has to be
 * applied first.
 */
#include "garage/CUIColorPicker.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "garage/ChangeColor.h"
#include "platform/input/input.h"
#include "platform/prefs/stored_float_array.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "progress/game_prefs.h"
#include "progress/pref_keys.h"

namespace offroad {

namespace {
// t is not clamped: 0 gives a, 1 gives b.
Color blend(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
Color sum(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
}  // namespace

// Hue counts sixths of the circle from red. {0, 0.5, 1} has blue as its maximum and d = 1, so hue
// is (0 - 0.5) / 1 + 4 = 3.5, with saturation and value 1.
void CUIColorPicker::to_hsv(const Color& c, float& hue, float& saturation, float& value) {
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  const float d = max - min;
  // A grey has no hue, and the branches below would divide by zero.
  if (d == 0) {
    hue = 0;
  } else if (max == c.r) {
    hue = std::fmod((c.g - c.b) / d, 6.f);
    // fmod keeps the sign: {1, 0, 0.5} gives -0.5, which wraps to 5.5.
    if (hue < 0) hue += 6;
  } else if (max == c.g) {
    hue = (c.b - c.r) / d + 2;
  } else {
    hue = (c.r - c.g) / d + 4;
  }
  saturation = max == 0 ? 0 : d / max;
  value = max;
}

// The four weights add up to 1. With a red hue corner, (0.5, 1) takes half of white and half of
// red: {1, 0.5, 0.5, 1}.
Color CUIColorPicker::square_color(float s, float v) const {
  return sum(sum(scaled(corners_[0], (1 - s) * (1 - v)), scaled(corners_[1], s * (1 - v))),
             sum(scaled(corners_[2], (1 - s) * v), scaled(corners_[3], s * v)));
}

void CUIColorPicker::awake() {
  PrefsStore* prefs = progress::store(engine());
  value = prefs ? get_color(*prefs, isDecalPicker ? keys::DecalColor : keys::CarColor) : Color{0, 0, 0, 0};
  Setup(prefs ? get_color(*prefs, isDecalPicker ? keys::UIPickerColorDecal : keys::UIPickerColor) : Color{0, 0, 0, 0});
}

// Setup leaves `value` at a colour taken from the square, so the stored pick is read again here.
// Without a store the computed colour stays.
void CUIColorPicker::start() {
  if (PrefsStore* prefs = progress::store(engine())) value = get_color(*prefs, isDecalPicker ? keys::DecalColor : keys::CarColor);
}

// The knobs are placed from the store, not from c. c supplies the hue, and apply_hue then replaces
// the corner with that hue at full strength.
void CUIColorPicker::Setup(Color c) {
  PrefsStore* prefs = progress::store(engine());
  // 1. The knobs where they were left.
  const Vec3 knob = prefs ? get_vector3(*prefs, isDecalPicker ? keys::satvalKnobDecal : keys::satvalKnob) : Vec3{0, 0, 0};
  move_knob(satvalKnob, {knob.x, knob.y});
  const auto hue_key = isDecalPicker ? keys::hueKnobUIDecal : keys::hueKnobUI;
  // With no saved hue the knob stays where the scene put it; its x is kept in either case.
  if (prefs && prefs->has_key(hue_key)) {
    const Vec3 h = knob_position(hueKnob);
    move_knob(hueKnob, {h.x, prefs->get_float(hue_key)});
  }
  // 2-4. The hue strip and the square.
  hues_ = {Color{1, 0, 0, 1}, Color{1, 1, 0, 1}, Color{0, 1, 0, 1}, Color{0, 1, 1, 1}, Color{0, 0, 1, 1}, Color{1, 0, 1, 1}};
  corners_ = {Color{0, 0, 0, 1}, Color{0, 0, 0, 1}, Color{1, 1, 1, 1}, c};
  // Later calls refill the same two textures instead of making new ones.
  if (!square_) {
    square_ = Texture::create(2, 2);
    square_->wrap = TextureWrap::Clamp;
    square_->mipmaps = false;
    square_->set_name("colour picker square");
  }
  if (!strip_) {
    strip_ = Texture::create(1, 7);
    strip_->wrap = TextureWrap::Clamp;
    strip_->mipmaps = false;
    strip_->set_name("colour picker hues");
  }
  for (int i = 0; i < 6; ++i) strip_->set_pixel(0, i, hues_[static_cast<size_t>(i)]);
  // Red again in the last row, so the strip can blend from magenta back to red.
  strip_->set_pixel(0, 6, hues_[0]);
  strip_->apply();
  write_square();
  // The strip shows texel centres 0.5 .. 6.5 (red round to red); the square its texel
  // centres, so that drawing blends the corners bilinearly.
  if (GameObject* h = hueGO.get())
    if (auto* img = h->get_component<RawImage>()) {
      img->set_texture(strip_);
      // Half height lands on 0.5/7 + 3/7 = 3.5/7, the centre of row 3 (cyan), which agrees with
      // the Hue of 3 that update computes there.
      img->uv_rect = {0, 0.5f / 7.f, 1, 6.f / 7.f};
    }
  if (GameObject* s = satvalGO.get())
    if (auto* img = s->get_component<RawImage>()) {
      img->set_texture(square_);
      // The centres of a 2 x 2 texture lie at 0.25 and 0.75, so the widget's corners show the pure
      // corner colours.
      img->uv_rect = {0.25f, 0.25f, 0.5f, 0.5f};
    }
  // 5. Sizes.
  if (GameObject* s = satvalGO.get()) satval_size_ = size_of(*s);
  // The drag steps divide by these stored sizes, so a widget resized later needs another Setup.
  if (GameObject* h = hueGO.get()) hue_size_ = size_of(*h);
  // 6-7.
  to_hsv(c, Hue, Saturation, Value);
  // apply_hue leaves the pure hue in `value`; apply_sat_val must follow to replace it with the
  // square's colour.
  apply_hue();
  apply_sat_val();
  step_ = Step::Idle;
}

// Channels run from 0 to 0.999 in steps of 0.001.
void CUIColorPicker::SetRandomColor() {
  static thread_local std::mt19937 random{std::random_device{}()};
  auto part = [] { return static_cast<float>(random() % 1000u) / 1000.f; };
  const float r = part(), g = part(), b = part();
  Setup({r, g, b, 1});
}

// Does nothing until Setup has made the texture. Texel (x, y) takes corner x + 2y.
void CUIColorPicker::write_square() {
  if (!square_) return;
  square_->set_pixel(0, 0, corners_[0]);
  square_->set_pixel(1, 0, corners_[1]);
  square_->set_pixel(0, 1, corners_[2]);
  square_->set_pixel(1, 1, corners_[3]);
  square_->apply();
}

void CUIColorPicker::apply_hue() {
  // Hue 2.25 blends a quarter of the way from green to cyan: {0, 1, 0.25}. At the strip's top Hue
  // is 6; the clamp keeps i at 5, t becomes 1 and the result is red.
  const int i = std::clamp(static_cast<int>(Hue), 0, 5);
  const Color c = blend(hues_[static_cast<size_t>(i)], hues_[static_cast<size_t>((i + 1) % 6)], Hue - static_cast<float>(i));
  corners_[3] = c;
  hueColor = c;
  value = c;
  write_square();
  progress::set_float(engine(), isDecalPicker ? keys::hueKnobUIDecal : keys::hueKnobUI, knob_position(hueKnob).y);
}

void CUIColorPicker::apply_sat_val() {
  value = square_color(Saturation, Value);
  if (PrefsStore* prefs = progress::store(engine())) {
    set_vector3(*prefs, isDecalPicker ? keys::satvalKnobDecal : keys::satvalKnob, knob_position(satvalKnob));
    set_color(*prefs, isDecalPicker ? keys::UIPickerColorDecal : keys::UIPickerColor, corners_[3]);
  }
}

// Falls back to size_delta while the rect is still empty. Sides are at least 1 because update
// divides by them.
Vec2 CUIColorPicker::size_of(GameObject& widget) const {
  auto* rt = widget.get_component<RectTransform>();
  if (!rt) return {1, 1};
  Vec2 s = rt->rect().size;
  if (s.x <= 0 || s.y <= 0) s = rt->size_delta;
  return {std::max(s.x, 1.f), std::max(s.y, 1.f)};
}

Vec3 CUIColorPicker::knob_position(const Handle<GameObject>& knob) const {
  GameObject* k = knob.get();
  if (!k) return {0, 0, 0};
  if (auto* rt = k->get_component<RectTransform>()) return {rt->anchored_position.x, rt->anchored_position.y, 0};
  return k->transform().local_position();
}

// Writes the same field that knob_position reads, so a saved position can be put back unchanged.
void CUIColorPicker::move_knob(const Handle<GameObject>& knob, Vec2 p) {
  GameObject* k = knob.get();
  if (!k) return;
  if (auto* rt = k->get_component<RectTransform>()) rt->anchored_position = p;
  else k->transform().set_local_position({p.x, p.y, 0});
}

Vec2 CUIColorPicker::pointer_in(GameObject& widget) const {
  const Input* input = engine().services().get<Input>();
  auto* rt = widget.get_component<RectTransform>();
  const Vec2 size = size_of(widget);
  Vec2 local{0, 0};
  if (input && rt && rt->screen_to_local(input->mouse_position(), local)) {
    const UiRect r = rt->rect();
    // Moves the origin to the bottom-left: with r.min.x = -100, a local x of -40 becomes 60.
    local -= r.min;
  }
  // Clamping lets a drag continue at the edge once the pointer has left the widget.
  return {std::clamp(local.x, 0.f, size.x), std::clamp(local.y, 0.f, size.y)};
}

bool CUIColorPicker::pointer_inside(GameObject& widget) const {
  const Input* input = engine().services().get<Input>();
  auto* rt = widget.get_component<RectTransform>();
  Vec2 local{0, 0};
  return input && rt && widget.active_in_hierarchy() && rt->screen_to_local(input->mouse_position(), local) &&
         rt->rect().contains(local);
}

void CUIColorPicker::update() {
  const Input* input = engine().services().get<Input>();
  if (!input) return;
  ChangeColor* shop = changeColor.get();
  switch (step_) {
    case Step::Idle:
      // A press anywhere raises isDraggingDone, on the picker or not. It stays 1 during a drag, as
      // the drag steps never touch it.
      if (input->get_mouse_button_down(0)) {
        if (GameObject* h = hueGO.get(); h && pointer_inside(*h)) step_ = Step::DragHue;
        else if (GameObject* s = satvalGO.get(); s && pointer_inside(*s)) step_ = Step::DragSatVal;
        if (shop) shop->isDragging = true;
        isDraggingDone = 1;
      } else if (isDraggingDone == 1) {
        // First idle frame after the press or drag: the shop saves once, then the flag drops.
        if (shop) {
          shop->isDragging = false;
          if (shop->isDecal) shop->SaveDecalColor();
          else shop->SaveColor();
        }
        isDraggingDone = 0;
      }
      break;
    case Step::DragHue: {
      GameObject* h = hueGO.get();
      if (!h) break;
      const Vec2 p = pointer_in(*h);
      const Vec3 k = knob_position(satvalKnob);
      // Read back from the knob, since Setup took these two from the corner colour. A knob at (50,
      // 150) on a 200 x 200 square gives 0.25 and 0.75.
      Saturation = k.x / satval_size_.x;
      Value = k.y / satval_size_.y;
      apply_sat_val();
      // The knob moves before the hue is applied, so the saved knob is the one shown.
      move_knob(hueKnob, {knob_position(hueKnob).x, p.y});
      Hue = p.y / hue_size_.y * 6.f;
      apply_hue();
      // Repeated because apply_hue has just changed the corner and overwritten `value` with the
      // pure hue.
      apply_sat_val();
      // The second test ends the drag even if the frame of the release was not seen.
      if (input->get_mouse_button_up(0) || !input->get_mouse_button(0)) step_ = Step::Idle;
      break;
    }
    case Step::DragSatVal: {
      GameObject* s = satvalGO.get();
      if (!s) break;
      const Vec2 p = pointer_in(*s);
      Saturation = p.x / satval_size_.x;
      Value = p.y / satval_size_.y;
      // The knob moves first because apply_sat_val saves its position.
      move_knob(satvalKnob, p);
      apply_sat_val();
      if (input->get_mouse_button_up(0) || !input->get_mouse_button(0)) step_ = Step::Idle;
      break;
    }
  }
}

}  // namespace offroad
