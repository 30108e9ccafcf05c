/*
 * Flattens the scene hierarchy into a back-to-front list of graphics and turns pointer input into
 * handler calls on game objects. Drawing and hit tests share that list: it is rebuilt from the
 * live hierarchy for each query, and hit tests read it backwards. Each frame begin_frame routes
 * the input events through per-pointer states and then drives the key-bound controls. Presses made
 * by code go through the same pointer_down and pointer_up under pointer ids of their own, and held
 * ones are also noted in code_presses_. Handlers may change the hierarchy while this runs, so
 * pointer states refer to objects through handles.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/control_binding.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/world_pointer.h"

namespace offroad {

namespace {

// Rectangles that do not meet give a zero size, not a negative one: x spans 0..10 and 20..30 give
// x0 = 20, x1 = 10 and a width of max(0, -10) = 0.
ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// What an object inherits from its ancestors. It is passed by value, so a change made at one
// object reaches its subtree but not its siblings. `clip` means nothing until `clipped` is set.
struct WalkState {
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  ScreenRect clip;
  int sort_order = 0;
  const Canvas* canvas = nullptr;
  bool world_objects_first = false;
};

// Appends an object's graphics before it visits the children, in sibling order, so a later item is
// drawn over an earlier one. Hit testing relies on the same order.
void walk_ui(const GameObject& o, const ElementGeometry& g, WalkState st, std::vector<UiDrawItem>& out) {
  if (!o.active_in_hierarchy() || o.destroy_pending()) return;
  if (const Canvas* canvas = o.get_component<Canvas>()) {
    // Leaves out the whole subtree, including enabled canvases nested in it.
    if (!canvas->enabled()) return;
    // Once an outer canvas sets this, a nested one cannot take it back.
    st.world_objects_first = st.world_objects_first || canvas->world_objects_first;
    // A nested canvas that does not override sorting stays in the order, and under the canvas, of
    // the one around it.
    if (canvas->is_root() || canvas->override_sorting) {
      st.sort_order = canvas->sort_order;
      st.canvas = canvas;
    }
  }
  // Alphas multiply down the tree: 0.5 inside 0.5 shows at 0.25. A group that ignores its parents
  // replaces what was inherited, so it can be opaque or take pointers inside a group that is not
  // or does not.
  for (const CanvasGroup* group : o.get_components<CanvasGroup>()) {
    if (!group->enabled()) continue;
    if (group->ignore_parent_groups) {
      st.alpha = group->alpha;
      st.blocks = group->blocks_raycasts;
    } else {
      st.alpha *= group->alpha;
      st.blocks = st.blocks && group->blocks_raycasts;
    }
  }
  for (Graphic* graphic : o.get_components<Graphic>()) {
    if (!graphic->enabled()) continue;
    UiDrawItem item;
    // The walk only reads the object, but event delivery needs it mutable.
    item.object = const_cast<GameObject*>(&o);
    item.graphic = graphic;
    item.geometry = g;
    item.screen_rect = g.screen_bounds();
    item.corners = g.screen_corners();
    // Only the item's alpha is clamped, not the running product: a group at 2 with one at 0.5
    // inside it gives 1 for both.
    item.alpha = clamp01(st.alpha);
    item.clipped = st.clipped;
    item.clip_rect = st.clip;
    item.sort_order = st.sort_order;
    item.canvas = st.canvas;
    item.raycastable = graphic->raycast_target && st.blocks;
    item.world_objects_first = st.world_objects_first;
    out.push_back(item);
  }
  // Comes after the object's own graphics, so a mask clips its descendants and not itself. Nested
  // masks narrow the area to their overlap. The clip is the mask's screen-aligned bounds, even
  // when the mask is rotated.
  if (const auto* mask = o.get_component<RectMask2D>(); mask && mask->enabled()) {
    ScreenRect r = g.screen_bounds();
    st.clip = st.clipped ? intersect(st.clip, r) : r;
    st.clipped = true;
  }
  for (const auto& child : o.children()) walk_ui(*child, child_geometry(g, *child), st, out);
}

// Stops at the first canvas on each branch, because walk_ui handles the nested ones; going on
// would list their graphics twice.
void find_canvases(const GameObject& o, Vec2 screen, std::vector<UiDrawItem>& out) {
  if (!o.active_in_hierarchy() || o.destroy_pending()) return;
  if (const Canvas* canvas = o.get_component<Canvas>()) {
    walk_ui(o, root_canvas_geometry(*canvas, screen), {}, out);
    return;
  }
  for (const auto& child : o.children()) find_canvases(*child, screen, out);
}

// A component that is disabled does not count, so the event goes on to a receiver further up.
template <class H>
bool has_handler(const GameObject& o) {
  if (!o.active_in_hierarchy()) return false;
  for (const auto& c : o.components())
    if (c->is_active_and_enabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The first object from `start` upward that reacts to the event.
template <class H>
GameObject* find_receiver(GameObject* start) {
  for (GameObject* o = start; o; o = o->parent())
    if (has_handler<H>(*o)) return o;
  return nullptr;
}

// Objects that handle only enter, exit or scroll do not count, so they do not take the pointer
// from a UI surface in pointer_target.
bool reacts_to_pointers(GameObject* start) {
  return find_receiver<PointerDownHandler>(start) || find_receiver<PointerClickHandler>(start) ||
         find_receiver<DragHandler>(start) || find_receiver<PointerUpHandler>(start);
}

bool contains(const std::vector<GameObject*>& list, const GameObject* o) {
  return std::find(list.begin(), list.end(), o) != list.end();
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

// A second call returns the service already there, so the frame step is not added twice.
UiSystem& UiSystem::install(Engine& engine) {
  if (UiSystem* existing = engine.services().get<UiSystem>()) return *existing;
  Input::install(engine);  // read before we route
  UiSystem& ui = engine.services().add(std::make_unique<UiSystem>(engine));
  engine.add_system(ui);
  return ui;
}

// The fixed size lets layout work without an input service.
Vec2 UiSystem::screen_size() const {
  if (const Input* input = engine_.services().get<Input>()) return input->screen_size();
  return {1920, 1080};
}

std::optional<ElementGeometry> UiSystem::geometry(const GameObject& object) const {
  return compute_ui_geometry(object, screen_size());
}

std::vector<UiDrawItem> UiSystem::draw_list() const {
  std::vector<UiDrawItem> items;
  Vec2 screen = screen_size();
  for (Scene* scene : engine_.scenes().loaded_scenes())
    for (const auto& root : scene->roots()) find_canvases(*root, screen, items);
  // Persistent roots are walked last, so at equal sort order they lie over those of the loaded
  // scenes.
  for (const auto& root : engine_.persistent_scene().roots()) find_canvases(*root, screen, items);
  // The sort has to be stable: items of equal sort order must keep the order of the walk, which
  // puts children over parents.
  std::stable_sort(items.begin(), items.end(), [](const UiDrawItem& a, const UiDrawItem& b) { return a.sort_order < b.sort_order; });
  return items;
}

std::vector<GameObject*> UiSystem::raycast_all(Vec2 p) const {
  std::vector<GameObject*> hits;
  auto items = draw_list();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->raycastable) continue;
    if (it->clipped && !it->clip_rect.contains(p)) continue;
    if (!it->geometry.contains_screen_point(p)) continue;
    // An object with several graphics is listed once, at the place of its topmost one.
    if (!contains(hits, it->object)) hits.push_back(it->object);
  }
  return hits;
}

GameObject* UiSystem::raycast(Vec2 p) const {
  auto hits = raycast_all(p);
  return hits.empty() ? nullptr : hits.front();
}

GameObject* UiSystem::pointer_target(Vec2 p) const { return pointer_target(p, nullptr); }

GameObject* UiSystem::pointer_target(Vec2 p, bool* in_world) const {
  // Set first, so that each return that picks a UI element or nothing leaves it false.
  if (in_world) *in_world = false;
  GameObject* ui = nullptr;
  bool world_first = false;
  auto items = draw_list();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->raycastable) continue;
    if (it->clipped && !it->clip_rect.contains(p)) continue;
    if (!it->geometry.contains_screen_point(p)) continue;
    ui = it->object;
    world_first = it->world_objects_first;
    break;
  }
  // Only the topmost element's canvas decides here; a world_objects_first canvas below an ordinary
  // one has no say.
  if (ui && !world_first) return ui;
  const auto* world = engine_.services().get<WorldPointerRaycaster>();
  GameObject* hit = world ? world->raycast(p) : nullptr;
  // Over a surface that lets the stage go first, only an object that reacts takes it.
  if (!hit || (ui && !reacts_to_pointers(hit))) return ui;
  if (in_world) *in_world = true;
  return hit;
}

// A press on a 3D object where nothing took the press or the drag does not count. `down` has to be
// checked too, since press_object outlives the release.
bool UiSystem::is_world_object_held() const {
  for (const auto& [id, st] : pointers_)
    if (st.down && st.down_in_world && (st.data.press_object.get() || st.data.drag_object.get())) return true;
  return false;
}

// Tests the pointer's last routed position against UI only, so 3D objects do not count. The mouse
// has no state before its first event, so its position then comes from the input service.
bool UiSystem::is_pointer_over_ui(int pointer_id) const {
  if (auto it = pointers_.find(pointer_id); it != pointers_.end()) return raycast(it->second.data.position) != nullptr;
  if (pointer_id == kMousePointerId)
    if (const Input* input = engine_.services().get<Input>()) return raycast(input->mouse_position()) != nullptr;
  return false;
}

// --- Delivering events -----------------------------------------------------------------

namespace {
// Delivers the event to each H component on the object, not just the first. `current` is put back
// afterwards because deliveries nest: a handler that calls click() gets its own event back as the
// current one.
template <class H, class Call>
void execute(GameObject* o, PointerEvent& e, const PointerEvent*& current, Call call) {
  if (!o || !o->active_in_hierarchy()) return;
  // Handles: a handler may destroy other components (or its object) as it runs.
  std::vector<Handle<Component>> receivers;
  // Disabled components are gathered too and checked just before their call, so a handler that
  // enables or disables a later one takes effect at once.
  for (const auto& c : o->components())
    if (dynamic_cast<H*>(c.get())) receivers.emplace_back(c.get());
  const PointerEvent* outer = current;
  current = &e;
  for (const auto& h : receivers) {
    Component* c = h.get();
    if (!c || !c->is_active_and_enabled()) continue;
    // One handler's exception is logged and must not keep the event from the others, or leave
    // `current` pointing at an event that has ended.
    try {
      call(*dynamic_cast<H*>(c), e);
    } catch (const std::exception& ex) {
      log_exception(ex, c);
    }
  }
  current = outer;
}
}  // namespace

// Compares the objects entered so far with the hit and its ancestors, and tells only those that
// differ. Moving from a label to an icon in the same button sends exit to the label and enter to
// the icon, while the button and its parents hear nothing. Exits go out before enters, and a null
// hit leaves everything.
void UiSystem::update_hover(PointerState& st, GameObject* hit) {
  std::vector<GameObject*> chain;
  for (GameObject* o = hit; o; o = o->parent()) chain.push_back(o);
  std::vector<GameObject*> before;
  for (const auto& h : st.entered)
    if (GameObject* o = h.get()) before.push_back(o);
  for (GameObject* o : before)
    if (!contains(chain, o))
      execute<PointerExitHandler>(o, st.data, current_event_, [](PointerExitHandler& h, PointerEvent& e) { h.on_pointer_exit(e); });
  for (GameObject* o : chain)
    if (!contains(before, o))
      execute<PointerEnterHandler>(o, st.data, current_event_, [](PointerEnterHandler& h, PointerEvent& e) { h.on_pointer_enter(e); });
  st.entered.clear();
  for (GameObject* o : chain) st.entered.emplace_back(o);
}

void UiSystem::pointer_down(PointerState& st, GameObject* hit) {
  PointerEvent& e = st.data;
  double now = engine_.time().realtime_since_startup;
  e.press_position = e.position;
  e.delta = {0, 0};
  // The mouse's state lasts from press to press, so what the last drag left must be reset. A
  // handler of the potential drag below may then turn the threshold off for this press.
  e.dragging = false;
  e.use_drag_threshold = true;
  e.raycast_object = Handle<GameObject>(hit);
  st.down = true;
  st.eligible_for_click = true;
  // Enter goes out before down, which matters for a finger that had no hover until now.
  update_hover(st, hit);

  GameObject* down = find_receiver<PointerDownHandler>(hit);
  GameObject* click = find_receiver<PointerClickHandler>(hit);
  // The object that will get the up. One with only a click handler still counts as pressed.
  GameObject* pressed = down ? down : click;
  // Quick taps on the same element count up (double taps).
  e.click_count = (pressed && e.press_object.get() == pressed && now - e.press_time < 0.3) ? e.click_count + 1 : 1;
  // Set after the count, which needs the time of the previous down. Mouse downs on one element at
  // 1.0, 1.2 and 1.4 s count 1, 2, 3; the next at 1.8 starts again at 1.
  e.press_time = now;
  e.press_object = Handle<GameObject>(pressed);
  st.click_object = Handle<GameObject>(click);
  execute<PointerDownHandler>(down, e, current_event_, [](PointerDownHandler& h, PointerEvent& ev) { h.on_pointer_down(ev); });

  // Searched from the hit and not from the pressed object, so press and drag can belong to
  // different objects.
  GameObject* drag = find_receiver<DragHandler>(hit);
  e.drag_object = Handle<GameObject>(drag);
  execute<InitializePotentialDragHandler>(drag, e, current_event_, [](InitializePotentialDragHandler& h, PointerEvent& ev) {
    h.on_initialize_potential_drag(ev);
  });
}

void UiSystem::pointer_move(PointerState& st, GameObject* hit) {
  PointerEvent& e = st.data;
  e.raycast_object = Handle<GameObject>(hit);
  // A finger hovers only while it is down; the mouse does so at any time.
  if (st.down || e.pointer_id == kMousePointerId) update_hover(st, hit);
  if (!st.down) return;
  GameObject* drag = e.drag_object.get();
  if (!drag) return;
  if (!e.dragging) {
    // Measured in a straight line from the press, not summed along the path. With a threshold of
    // 10, a press at (100, 100) starts to drag at (106, 108), which is exactly 10 away, but not at
    // (105, 105).
    bool far_enough = !e.use_drag_threshold || glm::length(e.position - e.press_position) >= drag_threshold;
    if (!far_enough) return;
    execute<BeginDragHandler>(drag, e, current_event_, [](BeginDragHandler& h, PointerEvent& ev) { h.on_begin_drag(ev); });
    // Set after the begin handlers, so they still see `dragging` as false.
    e.dragging = true;
    GameObject* pressed = e.press_object.get();
    if (pressed && pressed != drag) {
      // The drag belongs to something else (a scroll area): the pressed element lets go.
      execute<PointerUpHandler>(pressed, e, current_event_, [](PointerUpHandler& h, PointerEvent& ev) { h.on_pointer_up(ev); });
      st.eligible_for_click = false;
      // Without this, pointer_up would send the same element a second up.
      e.press_object.reset();
    }
  }
  // Read again, because the begin handlers may have destroyed the object. The move that starts a
  // drag also delivers its first drag event.
  if (GameObject* d = e.drag_object.get())
    execute<DragHandler>(d, e, current_event_, [](DragHandler& h, PointerEvent& ev) { h.on_drag(ev); });
}

// Sends up, then click, then end of drag, and clears the state only afterwards, so these handlers
// still see the drag as it was. A null hit gives no click, while the up and the end of the drag
// still go out.
void UiSystem::pointer_up(PointerState& st, GameObject* hit) {
  PointerEvent& e = st.data;
  e.raycast_object = Handle<GameObject>(hit);
  execute<PointerUpHandler>(e.press_object.get(), e, current_event_, [](PointerUpHandler& h, PointerEvent& ev) { h.on_pointer_up(ev); });
  GameObject* click_now = find_receiver<PointerClickHandler>(hit);
  if (st.eligible_for_click && click_now && st.click_object.get() == click_now)
    execute<PointerClickHandler>(click_now, e, current_event_, [](PointerClickHandler& h, PointerEvent& ev) { h.on_pointer_click(ev); });
  if (e.dragging)
    execute<EndDragHandler>(e.drag_object.get(), e, current_event_, [](EndDragHandler& h, PointerEvent& ev) { h.on_end_drag(ev); });
  // press_object and press_time stay as they are, because the next down compares with them to
  // count clicks.
  st.down = false;
  st.down_in_world = false;
  st.eligible_for_click = false;
  e.dragging = false;
  e.drag_object.reset();
  st.click_object.reset();
  // A finger (or a press by code) leaves when it lifts; the mouse stays where it is.
  if (e.pointer_id != kMousePointerId) update_hover(st, nullptr);
}

void UiSystem::route(const PointerInput& in) {
  const int id = in.pointer_id;
  auto found = pointers_.find(id);
  const bool known = found != pointers_.end();
  // Handlers may add pointers while this reference is in use. That is allowed, as an unordered_map
  // keeps references valid when it grows; only erasing this entry ends it, so nothing below
  // touches `st` after an erase.
  PointerState& st = pointers_[id];
  // Starting at the event's own position makes the first delta zero instead of a jump from the
  // origin.
  if (!known) {
    st.data.pointer_id = id;
    st.data.position = in.position;
  }
  st.data.delta = in.position - st.data.position;
  st.data.position = in.position;
  switch (in.phase) {
    case PointerPhase::Down: {
      if (st.down) pointer_up(st, nullptr);  // a lost up: let go first
      bool in_world = false;
      GameObject* hit = pointer_target(in.position, &in_world);
      pointer_down(st, hit);
      // Set once the down handlers have run, so is_world_object_held() does not yet report this
      // press to them.
      st.down_in_world = in_world;
      break;
    }
    case PointerPhase::Move:
      // A finger that moves without being down has nothing to hover or drag, so the state just
      // made for it is dropped.
      if (!st.down && id != kMousePointerId) {
        pointers_.erase(id);
        break;
      }
      // The first mouse event has a zero delta but must still go through, or the element under it
      // would get no enter.
      if (st.data.delta != Vec2{0, 0} || !known) pointer_move(st, pointer_target(in.position));
      break;
    case PointerPhase::Up:
      if (!st.down) break;
      // The last stretch counts as a move first, so it can still start or continue a drag. The
      // target is looked up again for the up, as those handlers may have changed what lies there.
      if (st.data.delta != Vec2{0, 0}) pointer_move(st, pointer_target(in.position));
      pointer_up(st, pointer_target(in.position));
      if (id != kMousePointerId) pointers_.erase(id);
      break;
    case PointerPhase::Cancel:
      if (st.down) {
        // A cancelled press gives no click, but its up and end of drag are delivered so that a
        // held control lets go.
        st.eligible_for_click = false;
        pointer_up(st, nullptr);
      }
      if (id != kMousePointerId) pointers_.erase(id);
      break;
    case PointerPhase::Scroll: {
      st.data.delta = {0, 0};
      GameObject* receiver = find_receiver<ScrollHandler>(pointer_target(in.position));
      st.data.scroll_delta = in.scroll;
      execute<ScrollHandler>(receiver, st.data, current_event_, [](ScrollHandler& h, PointerEvent& e) { h.on_scroll(e); });
      // Cleared so that later events of this pointer do not carry the scroll.
      st.data.scroll_delta = {0, 0};
      break;
    }
  }
}

// Key-bound controls come after the pointers, so they meet the hierarchy as the pointer handlers
// left it. Without an input service neither is handled.
void UiSystem::begin_frame(Engine&) {
  Input* input = engine_.services().get<Input>();
  if (!input) return;
  // A copy: handlers may feed the input (tests do) while we route.
  std::vector<PointerInput> events = input->pointer_events();
  for (const PointerInput& e : events) route(e);
  drive_control_bindings(*input);
}

// --- Operating elements from code ------------------------------------------------------

int UiSystem::press_virtual_pointer(GameObject& object) {
  const int id = next_virtual_id_++;
  // Wraps long before an int would overflow, back to the first virtual id.
  if (next_virtual_id_ > 1'000'000'000) next_virtual_id_ = kFirstVirtualPointerId;
  PointerState& st = pointers_[id];
  st.data.pointer_id = id;
  auto g = geometry(object);
  st.data.position = g ? g->local_to_screen.apply(g->local_rect.center()) : Vec2{0, 0};
  pointer_down(st, &object);
  return id;
}

// Tests the centre only, so an object covered elsewhere still passes.
std::string UiSystem::covered_by(const GameObject& object) const {
  auto g = geometry(object);
  if (!g) return "object is not on a canvas";
  Vec2 center = g->local_to_screen.apply(g->local_rect.center());
  Vec2 screen = screen_size();
  if (center.x < 0 || center.y < 0 || center.x > screen.x || center.y > screen.y) return "object is off screen";
  GameObject* top = raycast(center);
  if (!top) return "nothing under its centre takes pointers (no raycast target there)";
  // A hit on a descendant, such as a button's label, counts as the object itself.
  if (top == &object || top->is_child_of(object)) return {};
  return "object is covered by " + top->path();
}

// Gives the first reason found. Each canvas up the tree has to be enabled, as a disabled outer one
// hides the nested ones.
std::string UiSystem::why_not_operable(const GameObject& object) const {
  if (!object.active_in_hierarchy()) return "object is inactive";
  bool on_canvas = false;
  for (const GameObject* o = &object; o; o = o->parent())
    if (const Canvas* c = o->get_component<Canvas>()) {
      on_canvas = true;
      if (!c->enabled()) return "its canvas " + o->path() + " is disabled";
    }
  if (!on_canvas) return "object is not on a canvas";
  GameObject* self = const_cast<GameObject*>(&object);
  // The receiver may be an ancestor, so a label inside a button can be operated, and it is that
  // receiver whose interaction is checked.
  GameObject* receiver = find_receiver<PointerClickHandler>(self);
  if (!receiver) receiver = find_receiver<PointerDownHandler>(self);
  if (!receiver) return "nothing on the object reacts to a pointer (no button, toggle, slider or event trigger)";
  if (!ui_allows_interaction(*receiver)) return "object is not interactable";
  return covered_by(object);
}

bool UiSystem::is_pressed_by_code(const GameObject& object) const {
  return std::any_of(code_presses_.begin(), code_presses_.end(), [&](const CodePress& p) { return p.object.get() == &object; });
}

std::string UiSystem::click(GameObject& object) {
  if (std::string why = why_not_operable(object); !why.empty()) return why;
  // A second pointer would send an up to an element that the hold still has down.
  if (is_pressed_by_code(object)) return "object is being held (release it first)";
  const int id = press_virtual_pointer(object);
  // Down and up name the same object in one call, so the handlers have run when click() returns.
  pointer_up(pointers_[id], &object);
  pointers_.erase(id);
  return {};
}

std::string UiSystem::press_by_code(GameObject& object, bool from_control) {
  if (std::string why = why_not_operable(object); !why.empty()) return why;
  if (is_pressed_by_code(object)) return "object is already pressed";
  const int id = press_virtual_pointer(object);
  code_presses_.push_back({Handle<GameObject>(&object), id, from_control});
  return {};
}

// Ends only a press of the same origin: letting go of a key does not release what a script holds,
// nor the other way round. Once a press is found, a reason is returned only with `check` set.
std::string UiSystem::release_by_code(GameObject& object, bool from_control, bool check) {
  auto it = std::find_if(code_presses_.begin(), code_presses_.end(),
                         [&](const CodePress& p) { return p.object.get() == &object && p.from_control == from_control; });
  if (it == code_presses_.end()) return "object is not pressed";
  int id = it->pointer_id;
  // Removed before the up goes out, since its handlers may change the list and make `it` invalid.
  code_presses_.erase(it);
  auto st = pointers_.find(id);
  std::string why;
  if (!object.active_in_hierarchy()) {
    // Hidden while held: it already let go as it went (see Button / EventTrigger).
    why = "object is inactive";
  } else if (st != pointers_.end()) {
    // Found out before the up, whose handlers may change the answer. A locked control still gets
    // its up, so that it does not stay held.
    if (check) {
      GameObject* receiver = find_receiver<PointerClickHandler>(&object);
      if (!receiver) receiver = find_receiver<PointerDownHandler>(&object);
      if (receiver && !ui_allows_interaction(*receiver)) why = "object is not interactable";
    }
    pointer_up(st->second, &object);
  }
  // Erased by id and not through `st`, as the handlers may have removed the entry already; a
  // missing id does nothing.
  pointers_.erase(id);
  return check ? why : std::string();
}

std::string UiSystem::press(GameObject& object) { return press_by_code(object, false); }
std::string UiSystem::release(GameObject& object) { return release_by_code(object, false, true); }

namespace {
// Key-mapped controls live on canvases: look there only, not through the whole world.
void collect_control_bindings(const GameObject& o, bool under_canvas, std::vector<ControlBinding*>& out) {
  if (!o.active_in_hierarchy() || o.destroy_pending()) return;
  under_canvas = under_canvas || o.get_component<Canvas>();
  // Whether a binding is enabled is not checked here but each frame in drive_control_bindings.
  if (under_canvas)
    for (ControlBinding* b : o.get_components<ControlBinding>()) out.push_back(b);
  for (const auto& child : o.children()) collect_control_bindings(*child, under_canvas, out);
}
}  // namespace

// Works in two passes: the first makes each bound control's press match its key, the second ends
// key presses whose control is no longer among those seen in the first.
void UiSystem::drive_control_bindings(Input& input) {
  // Which controls carry key bindings changes only with the hierarchy: look again then.
  if (!bindings_known_ || bindings_version_ != engine_.hierarchy_version()) {
    bindings_.clear();
    for (Scene* scene : engine_.scenes().loaded_scenes())
      for (const auto& root : scene->roots()) collect_control_bindings(*root, false, bindings_);
    for (const auto& root : engine_.persistent_scene().roots()) collect_control_bindings(*root, false, bindings_);
    bindings_version_ = engine_.hierarchy_version();
    // The flag forces the first search, when version 0 could already match the hierarchy's.
    bindings_known_ = true;
  }
  // A copy: a click's handler may change the hierarchy (and so the list) while we go.
  std::vector<ControlBinding*>& bindings = bindings_in_use_;
  bindings = bindings_;
  std::vector<GameObject*>& bound = bound_objects_;
  bound.clear();
  for (ControlBinding* binding : bindings) {
    if (!binding->is_active_and_enabled() || binding->action.empty()) continue;
    GameObject& object = binding->game_object();
    bound.push_back(&object);
    if (binding->clicks()) {
      if (input.action_down(binding->action)) click(object);  // a hidden or locked control ignores the key
      continue;
    }
    // Compares the held state, not the moment the key goes down. If press_by_code refuses, because
    // the control is covered for example, it is tried again each frame until the control is free
    // or the key is let go.
    bool held = input.action_held(binding->action);
    bool pressed = std::any_of(code_presses_.begin(), code_presses_.end(),
                               [&](const CodePress& p) { return p.from_control && p.object.get() == &object; });
    if (held && !pressed) press_by_code(object, true);
    else if (!held && pressed) release_by_code(object, true, false);
  }
  // Key presses of controls that went away (hidden, destroyed, unbound) end quietly.
  for (size_t i = 0; i < code_presses_.size();) {
    const CodePress& p = code_presses_[i];
    GameObject* o = p.object.get();
    if (p.from_control && (!o || !contains(bound, o))) {
      // An active object gets a proper up. For a hidden or destroyed one the pointer is dropped
      // without events.
      if (o && o->active_in_hierarchy()) {
        release_by_code(*o, true, false);
        continue;  // erased by release_by_code
      }
      // Has to come first: `p` refers into code_presses_ and is gone after the erase below. `i`
      // stays, because the next entry moves into this place.
      pointers_.erase(p.pointer_id);
      code_presses_.erase(code_presses_.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
}

}  // namespace offroad
