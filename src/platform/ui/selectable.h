#pragma once
// The base of everything the player can operate: buttons, toggles, sliders, scrollbars.
// It knows whether it is interactable (its own flag and the canvas groups above it), which
// pointers hold it down and whether the mouse is over it, and shows that state on its
// target graphic: by colour tint (fading over `fade_duration` real seconds) or by swapping
// the target image's sprite.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/ui_enums.h"

namespace offroad {

class Graphic;
class TypeRegistry;

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  Transition transition = Transition::ColorTint;
  Handle<Graphic> target_graphic;  // empty: the graphic on this object
  Color normal_color{1, 1, 1, 1};
  Color highlighted_color{0.96f, 0.96f, 0.96f, 1};
  Color pressed_color{0.78f, 0.78f, 0.78f, 1};
  Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
  float color_multiplier = 1;
  float fade_duration = 0.1f;
  std::string highlighted_sprite;
  std::string pressed_sprite;
  std::string disabled_sprite;

  // The element's own flag.
  bool interactable() const { return interactable_; }
  void set_interactable(bool interactable);
  // The flag and every canvas group above allow it, and the element is active and enabled.
  bool is_interactable() const;

  State state() const;
  // Held down by at least one pointer (finger, mouse, key-mapped control or script).
  bool is_pressed() const { return !pressing_.empty(); }
  bool is_pointer_inside() const { return !hovering_.empty(); }
  // The graphic that shows the state.
  Graphic* graphic() const;

  void on_pointer_down(PointerEvent& event) override;
  void on_pointer_up(PointerEvent& event) override;
  void on_pointer_enter(PointerEvent& event) override;
  void on_pointer_exit(PointerEvent& event) override;

  void on_enable() override;
  void on_disable() override;
  void update() override;

  static void register_type(TypeRegistry& registry);

 protected:
  // Shows the current state at once (no fade).
  void apply_state_now();

 private:
  void apply_state(bool instant);

  bool interactable_ = true;
  std::vector<int> pressing_;  // pointer ids
  std::vector<int> hovering_;
  Color current_tint_{1, 1, 1, 1};
  Color fade_from_{1, 1, 1, 1};
  Color fade_to_{1, 1, 1, 1};
  float fade_elapsed_ = 0;
  bool has_applied_ = false;
};

}  // namespace offroad
