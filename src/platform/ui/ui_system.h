#pragma once
// The UI service and frame step: lays out the canvases, finds what is under a pointer and
// routes mouse, finger and key-mapped presses to the UI components.
//
// Routing (each frame's begin, after the input service read the frame's events):
// - A pointer goes to the topmost raycast target under it: canvases by sort order (higher
//   on top), then hierarchy order (children over their parent, later siblings over
//   earlier ones). Inactive objects, disabled canvases, canvas groups that do not block
//   raycasts and points outside a RectMask2D are skipped. The target's receiver is the
//   first object from it upward with a component for the event (pointer_handlers.h).
// - Where no UI element takes the pointer, a 3D object may (world_pointer.h): the nearest
//   one a camera's ray through the pointer hits. A canvas with `world_objects_first` lets
//   3D objects that react to pointers take it before its own elements.
// - Down goes there; up goes to the object that took the down; a click is an up over the
//   same click receiver that took the down; a drag starts when the pointer has moved
//   `drag_threshold` pixels (or at once for receivers that ask) and goes to the first drag
//   receiver upward from the down. When a drag starts on a receiver other than the one
//   that took the down (a button inside a scroll area), that one gets its up and no click.
// - Every finger is routed on its own, so one finger can hold the gas while another
//   steers. The mouse also gets enter and exit as it moves over elements.
// - Elements with a ControlBinding are pressed and let go while their action's key or
//   gamepad button is held (click controls are clicked when it goes down).
//
// Code (automation, tests) can operate an element directly: click(), press(), release().
// These fail, with the reason, where a player could not do it either: the object is
// inactive, not on an enabled canvas, not interactable, covered by another element, or
// has nothing that reacts.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/system.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_layout.h"

namespace offroad {

class Canvas;
class ControlBinding;
class Engine;
class GameObject;
class Graphic;
class Input;

// One graphic to draw, in the order to draw them (back to front).
struct UiDrawItem {
  GameObject* object = nullptr;
  Graphic* graphic = nullptr;          // an Image, RawImage or Text (dynamic_cast to tell)
  ElementGeometry geometry;            // local rect and where it goes on screen
  ScreenRect screen_rect;              // screen-aligned bounds in pixels
  std::array<Vec2, 4> corners{};       // the rectangle's corners on screen (rotation kept)
  float alpha = 1;                     // canvas groups' alpha; multiply graphic->final_color().a
  bool clipped = false;                // inside a RectMask2D: draw only within clip_rect
  ScreenRect clip_rect;
  int sort_order = 0;
  const Canvas* canvas = nullptr;      // the canvas that sorts it
  bool raycastable = false;            // takes pointers
  bool world_objects_first = false;    // its canvas lets reacting 3D objects go first
};

class UiSystem final : public System {
 public:
  explicit UiSystem(Engine& engine);
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Adds the UI service and frame step (and the input service it reads, when missing).
  static UiSystem& install(Engine& engine);

  Vec2 screen_size() const;
  float drag_threshold = 10;  // pixels

  // --- Layout and hit testing ---
  std::optional<ElementGeometry> geometry(const GameObject& object) const;
  // Every visible graphic, back to front (what the renderer draws).
  std::vector<UiDrawItem> draw_list() const;
  // The raycast targets under a screen point, topmost first.
  std::vector<GameObject*> raycast_all(Vec2 screen_point) const;
  GameObject* raycast(Vec2 screen_point) const;
  // What a pointer at the point reaches: the topmost UI raycast target, or a 3D object
  // (see the routing rules above); null for nothing.
  GameObject* pointer_target(Vec2 screen_point) const;
  // Whether a held pointer went down on a 3D object that took it (a showroom vehicle being
  // turned): what else follows the raw pointer, such as an orbit camera, leaves it alone.
  bool is_world_object_held() const;
  // Whether a pointer (mouse -1, a finger) is over a raycast target now.
  bool is_pointer_over_ui(int pointer_id = kMousePointerId) const;

  // --- Operating elements from code ---
  // Each returns an empty string when done, or why it could not.
  std::string click(GameObject& object);
  std::string press(GameObject& object);
  std::string release(GameObject& object);
  // Why a player could not operate the element now (empty: they could).
  std::string why_not_operable(const GameObject& object) const;
  bool is_pressed_by_code(const GameObject& object) const;

  // The pointer event being delivered, while a UI handler or binding runs (null otherwise).
  const PointerEvent* current_event() const { return current_event_; }

  void begin_frame(Engine& engine) override;

 private:
  struct PointerState {
    PointerEvent data;
    bool down = false;
    bool eligible_for_click = false;
    bool down_in_world = false;  // went down on a 3D object
    Handle<GameObject> click_object;
    std::vector<Handle<GameObject>> entered;  // objects the pointer is inside (enter sent)
  };
  struct CodePress {
    Handle<GameObject> object;
    int pointer_id;
    bool from_control;  // a ControlBinding's key, not a script
  };

  GameObject* pointer_target(Vec2 screen_point, bool* in_world) const;
  void route(const struct PointerInput& input);
  void pointer_down(PointerState& state, GameObject* hit);
  void pointer_move(PointerState& state, GameObject* hit);
  void pointer_up(PointerState& state, GameObject* hit);
  void update_hover(PointerState& state, GameObject* hit);
  void drive_control_bindings(Input& input);
  std::string press_by_code(GameObject& object, bool from_control);
  std::string release_by_code(GameObject& object, bool from_control, bool check);
  std::string covered_by(const GameObject& object) const;
  int press_virtual_pointer(GameObject& object);  // a new pointer down at its centre; its id

  Engine& engine_;
  std::unordered_map<int, PointerState> pointers_;
  std::vector<CodePress> code_presses_;
  // Key-bound controls under canvases, as of bindings_version_ of the hierarchy.
  std::vector<ControlBinding*> bindings_;
  uint64_t bindings_version_ = 0;
  bool bindings_known_ = false;
  std::vector<ControlBinding*> bindings_in_use_;  // this frame's copy (kept for its capacity)
  std::vector<GameObject*> bound_objects_;
  int next_virtual_id_ = kFirstVirtualPointerId;
  const PointerEvent* current_event_ = nullptr;
};

}  // namespace offroad
