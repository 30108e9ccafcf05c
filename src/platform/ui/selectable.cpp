/*
 * Tracks which pointers press and hover over a control and shows the resulting state on its
 * graphic. The pointer handlers just edit the two id lists; the state is worked out from them on
 * demand, and update applies it every frame. That polling also catches changes that make no call
 * here, such as a canvas group being switched off. A colour change starts a fade that update
 * advances, while a sprite change takes effect at once.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace offroad {

namespace {
// Ids are kept unique, so a pointer reported twice is still let go by a single removal.
void add_id(std::vector<int>& ids, int id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}
void remove_id(std::vector<int>& ids, int id) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); }
// Caps each channel at 1, alpha included: 0.78 with a multiplier of 2 gives 1.
Color scaled(const Color& c, float m) { return {std::min(c.r * m, 1.f), std::min(c.g * m, 1.f), std::min(c.b * m, 1.f), std::min(c.a * m, 1.f)}; }
}  // namespace

void Selectable::set_interactable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  // Drops current presses so that the control doesn't come back pressed when it is made
  // interactable again. Hovering pointers stay, as they may still be over it.
  if (!interactable_) pressing_.clear();
  if (is_active_and_enabled()) apply_state(false);
}

bool Selectable::is_interactable() const {
  return interactable_ && is_active_and_enabled() && canvas_groups_allow_interaction(game_object());
}

Selectable::State Selectable::state() const {
  // The order sets the priority: Disabled hides a press, and a press hides the highlight.
  if (!is_interactable()) return State::Disabled;
  if (is_pressed()) return State::Pressed;
  if (is_pointer_inside()) return State::Highlighted;
  return State::Normal;
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = target_graphic.get()) return g;
  return get_component<Graphic>();
}

void Selectable::on_pointer_down(PointerEvent& event) {
  if (!is_interactable()) return;
  add_id(pressing_, event.pointer_id);
}

// Releases are taken even while the control isn't interactable, otherwise an id pressed earlier
// would stay in the list.
void Selectable::on_pointer_up(PointerEvent& event) { remove_id(pressing_, event.pointer_id); }
void Selectable::on_pointer_enter(PointerEvent& event) { add_id(hovering_, event.pointer_id); }
void Selectable::on_pointer_exit(PointerEvent& event) { remove_id(hovering_, event.pointer_id); }

void Selectable::on_enable() { apply_state(true); }

void Selectable::on_disable() {
  // A hidden control is let go: nothing holds it when it comes back.
  pressing_.clear();
  hovering_.clear();
  if (Graphic* g = graphic()) g->set_tint({1, 1, 1, 1});
  // Makes the next apply_state set its colour directly instead of fading from a tint that is no
  // longer shown.
  has_applied_ = false;
}

void Selectable::apply_state_now() { apply_state(true); }

void Selectable::apply_state(bool instant) {
  Graphic* g = graphic();
  if (!g) return;
  State s = state();
  Color target{1, 1, 1, 1};
  if (transition == Transition::ColorTint) {
    switch (s) {
      case State::Normal: target = normal_color; break;
      case State::Highlighted: target = highlighted_color; break;
      case State::Pressed: target = pressed_color; break;
      case State::Disabled: target = disabled_color; break;
    }
    target = scaled(target, color_multiplier);
  }
  if (auto* image = dynamic_cast<Image*>(g)) {
    std::string swap;
    if (transition == Transition::SpriteSwap) {
      if (s == State::Highlighted) swap = highlighted_sprite;
      else if (s == State::Pressed) swap = pressed_sprite;
      else if (s == State::Disabled) swap = disabled_sprite;
    }
    // Since this runs every frame, the override is touched just when it differs.
    if (image->override_sprite() != swap) image->set_override_sprite(swap);
  }
  if (instant || fade_duration <= 0 || !has_applied_) {
    current_tint_ = fade_from_ = fade_to_ = target;
    // Marks the fade as finished, so update leaves the tint alone.
    fade_elapsed_ = fade_duration;
  } else if (!(target == fade_to_)) {
    // A change during a fade starts from the tint on screen, which avoids a jump. While the target
    // stays the same this branch is skipped and the running fade keeps its elapsed time.
    fade_from_ = current_tint_;
    fade_to_ = target;
    fade_elapsed_ = 0;
  }
  has_applied_ = true;
  g->set_tint(current_tint_);
}

void Selectable::update() {
  // Must come before the fade step, so that a new state begins fading in this same frame.
  apply_state(false);
  if (fade_elapsed_ < fade_duration) {
    fade_elapsed_ += time().unscaled_delta_time;
    current_tint_ = Color::lerp(fade_from_, fade_to_, fade_duration > 0 ? fade_elapsed_ / fade_duration : 1.f);
    if (Graphic* g = graphic()) g->set_tint(current_tint_);
  }
}

void Selectable::register_type(TypeRegistry& registry) {
  registry.add<Selectable>("Selectable")
      .field("interactable", &Selectable::interactable_)
      .field("transition", &Selectable::transition)
      .field("target_graphic", &Selectable::target_graphic)
      .field("normal_color", &Selectable::normal_color)
      .field("highlighted_color", &Selectable::highlighted_color)
      .field("pressed_color", &Selectable::pressed_color)
      .field("disabled_color", &Selectable::disabled_color)
      .field("color_multiplier", &Selectable::color_multiplier)
      .field("fade_duration", &Selectable::fade_duration)
      .field("highlighted_sprite", &Selectable::highlighted_sprite)
      .field("pressed_sprite", &Selectable::pressed_sprite)
      .field("disabled_sprite", &Selectable::disabled_sprite)
      .operation("set_interactable", &Selectable::set_interactable);
}

}  // namespace offroad
