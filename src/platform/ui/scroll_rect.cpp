/*
 * Scrolls by shifting the content's anchored_position, working in the viewport's local space
 * throughout. Drag, wheel, scrollbar and scripted changes each measure the content's bounds, work
 * out a shift and hand it to move_content. Once per frame late_update adds the movement that has
 * no event behind it (glide, spring back, hard clamp), then refreshes the scrollbars and notifies
 * of a changed position. Events and late_update share dragging_ and velocity_: a drag suspends the
 * glide and spring while late_update samples the content's speed, and the release leaves that
 * speed for the glide.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_layout.h"

namespace offroad {

namespace {
constexpr float kWheelUnits = 40;  // canvas units per wheel notch at sensitivity 1

// Turns a pull past the edge into a smaller visible one that flattens out and stays below
// view_size. With a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35. The sign of
// over is kept.
float rubber_delta(float over, float view_size) {
  if (view_size <= 0) return 0;
  return (1 - 1 / ((std::fabs(over) * 0.55f / view_size) + 1)) * view_size * (over < 0 ? -1.f : 1.f);
}
}  // namespace

// The result is invalid when there is no content, either geometry is unavailable, or the
// viewport's transform can't be inverted. A valid frame therefore also means content resolves,
// which callers rely on when they read content->pivot.
ScrollRect::Frame ScrollRect::measure() const {
  Frame f;
  RectTransform* c = content.get();
  if (!c) return f;
  const GameObject& view_object = viewport ? viewport->game_object() : game_object();
  auto vg = ui_geometry_of(view_object);
  auto cg = ui_geometry_of(c->game_object());
  if (!vg || !cg || !vg->local_to_screen.invertible()) return f;
  Affine2 content_to_view = vg->local_to_screen.inverse().then(cg->local_to_screen);
  auto corners = corners_on_screen(content_to_view, cg->local_rect);
  // A rotated or scaled content isn't a plain rectangle in view space, so the box around its four
  // corners stands in for it.
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& p : corners) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  f.view = vg->local_rect;
  f.content = {lo, hi - lo};
  f.valid = true;
  return f;
}

UiRect ScrollRect::padded(const UiRect& content_bounds, const UiRect& view, Vec2 pivot) {
  // Content smaller than the view counts as view-sized around its pivot, so that it
  // settles by its pivot instead of wandering.
  UiRect b = content_bounds;
  for (int a = 0; a < 2; ++a) {
    float excess = view.size[a] - b.size[a];
    if (excess > 0) {
      // With a view of 100, content of 60 and a pivot of 0.5, the excess of 40 moves min down by
      // 20 and the size becomes 100. A pivot of 1 puts all 40 below the content, which rests it
      // against the top or right edge.
      b.min[a] -= excess * pivot[a];
      b.size[a] = view.size[a];
    }
  }
  return b;
}

Vec2 ScrollRect::offset_to_fit(const UiRect& content_bounds, const UiRect& view) const {
  Vec2 offset{0, 0};
  if (movement_type == MovementType::Unrestricted) return offset;
  UiRect b = padded(content_bounds, view, content ? content->pivot : Vec2{0.5f, 0.5f});
  for (int a = 0; a < 2; ++a) {
    if (!axis_enabled(a)) continue;
    // Padding made b at least as large as the view, so a gap can open on one side at a time and
    // the else is enough.
    if (b.min[a] > view.min[a]) offset[a] = view.min[a] - b.min[a];
    else if (b.max()[a] < view.max()[a]) offset[a] = view.max()[a] - b.max()[a];
  }
  return offset;
}

// Takes a shift in viewport units. The content needs a parent with usable geometry, otherwise
// nothing moves.
void ScrollRect::move_content(Vec2 view_delta) {
  RectTransform* c = content.get();
  if (!c) return;
  for (int a = 0; a < 2; ++a)
    if (!axis_enabled(a)) view_delta[a] = 0;
  if (view_delta == Vec2{0, 0}) return;
  const GameObject& view_object = viewport ? viewport->game_object() : game_object();
  GameObject* parent = c->game_object().parent();
  auto vg = ui_geometry_of(view_object);
  auto pg = parent ? ui_geometry_of(*parent) : std::nullopt;
  if (!vg || !pg || !pg->local_to_screen.invertible()) return;
  // anchored_position is in the parent's units, and the parent may be scaled or rotated
  // differently from the viewport. The shift goes through screen space, using just the linear part
  // since a difference has no origin.
  Vec2 screen_delta = vg->local_to_screen.apply_vector(view_delta);
  c->anchored_position += glm::inverse(pg->local_to_screen.linear) * screen_delta;
}

Vec2 ScrollRect::normalized_position() const {
  Frame f = measure();
  if (!f.valid) return {0, 0};
  UiRect b = padded(f.content, f.view, content->pivot);
  Vec2 out;
  for (int a = 0; a < 2; ++a) {
    // Hidden is the length that doesn't fit. Content of 300 in a view of 100 hides 200, so a
    // content min 50 below the view's min gives 0.25. The result isn't clamped: content pulled
    // past an edge reads below 0 or above 1.
    float hidden = b.size[a] - f.view.size[a];
    // Nothing to scroll: dividing by hidden would blow up, so the axis reports one of the two
    // ends.
    if (hidden <= 0.001f) out[a] = f.view.min[a] > b.min[a] + 0.001f ? 1.f : 0.f;
    else out[a] = (f.view.min[a] - b.min[a]) / hidden;
  }
  return out;
}

void ScrollRect::set_normalized(float value, int a) {
  Frame f = measure();
  if (!f.valid) return;
  UiRect b = padded(f.content, f.view, content->pivot);
  float hidden = b.size[a] - f.view.size[a];
  // The inverse of normalized_position: 0.25 with 200 hidden places the content's min 50 below the
  // view's min.
  float wanted_min = f.view.min[a] - clamp01(value) * hidden;
  float delta = wanted_min - b.min[a];
  if (std::fabs(delta) < 0.01f) return;
  Vec2 d{0, 0};
  d[a] = delta;
  bool was_enabled = axis_enabled(a);
  // Setting the position by code works on a locked axis too.
  bool& flag = a == 0 ? horizontal : vertical;
  // move_content drops shifts on a locked axis, so the flag is raised for this one call and put
  // back right after.
  flag = true;
  move_content(d);
  flag = was_enabled;
  // Otherwise a glide still running would carry the content away from the position just set.
  velocity_[a] = 0;
}

void ScrollRect::set_normalized_position(Vec2 position) {
  set_normalized(position.x, 0);
  set_normalized(position.y, 1);
}

void ScrollRect::awake() { check_bindings(engine(), on_value_changed, game_object(), "on_value_changed"); }

void ScrollRect::on_enable() { attach_scrollbars(); }

void ScrollRect::on_disable() {
  detach_scrollbars();
  dragging_ = false;
  velocity_ = spring_velocity_ = {0, 0};
  // Without this, the first drag sample after enabling again would take its speed from a position
  // recorded before the pause.
  has_previous_ = false;
}

void ScrollRect::attach_scrollbars() {
  Handle<Scrollbar> wanted[2] = {horizontal_scrollbar, vertical_scrollbar};
  for (int a = 0; a < 2; ++a) {
    // An unchanged bar is left alone. A slot whose handle no longer tests true but still has a
    // listener id goes on, so that the id is cleared.
    if (attached_[a] == wanted[a] && (attached_[a] || !listener_ids_[a])) continue;
    if (Scrollbar* old = attached_[a].get(); old && listener_ids_[a]) old->remove_value_changed_listener(listener_ids_[a]);
    listener_ids_[a] = 0;
    attached_[a] = wanted[a];
    if (Scrollbar* bar = attached_[a].get()) {
      Handle<ScrollRect> self(this);
      // The listener holds a handle rather than a bare pointer, so it does nothing once this
      // object is gone. The updating flag breaks the loop in which update_scrollbars sets the bar
      // and the bar would then move the content and stop its glide.
      listener_ids_[a] = bar->add_value_changed_listener([self, a](float v) {
        ScrollRect* s = self.get();
        if (s && !s->updating_scrollbars_) s->set_normalized(v, a);
      });
    }
  }
}

void ScrollRect::detach_scrollbars() {
  for (int a = 0; a < 2; ++a) {
    if (Scrollbar* bar = attached_[a].get(); bar && listener_ids_[a]) bar->remove_value_changed_listener(listener_ids_[a]);
    attached_[a].reset();
    listener_ids_[a] = 0;
  }
}

void ScrollRect::update_scrollbars(const Frame& f) {
  Vec2 n = normalized_position();
  updating_scrollbars_ = true;
  UiRect b = padded(f.content, f.view, content->pivot);
  for (int a = 0; a < 2; ++a) {
    Scrollbar* bar = attached_[a].get();
    if (!bar) continue;
    // A view of 100 over content of 300 gives a handle of a third of the track. Pulled 30 past the
    // edge, it loses another 30 / 300 and shrinks to about 0.23.
    float size = b.size[a] > 0 ? f.view.size[a] / b.size[a] : 1.f;
    // Pulled past the edge: the handle shrinks, as the eye expects.
    Vec2 over = offset_to_fit(f.content, f.view);
    if (b.size[a] > 0) size -= std::fabs(over[a]) / b.size[a];
    bar->set_size(clamp01(size));
    bar->set_value(n[a]);
  }
  updating_scrollbars_ = false;
}

void ScrollRect::late_update() {
  attach_scrollbars();  // the game may swap scrollbars at run time
  Frame f = measure();
  if (!f.valid) return;
  float dt = time().unscaled_delta_time;
  Vec2 offset = offset_to_fit(f.content, f.view);
  // A held content follows the pointer alone, and a frame of zero time moves nothing.
  if (!dragging_ && dt > 0) {
    Vec2 move{0, 0};
    for (int a = 0; a < 2; ++a) {
      if (!axis_enabled(a)) continue;
      // The spring has priority over inertia on its axis and wipes the glide speed, so a flick
      // past the edge turns into a return.
      if (movement_type == MovementType::Elastic && std::fabs(offset[a]) > 0.01f) {
        float target = f.content.min[a] + offset[a];
        float now = f.content.min[a];
        float next = smooth_damp(now, target, spring_velocity_[a], elasticity, dt);
        // The last half unit is jumped, since a damped approach would otherwise creep toward the
        // edge for many frames.
        if (std::fabs(next - target) < 0.5f) {
          next = target;
          spring_velocity_[a] = 0;
        }
        move[a] = next - now;
        velocity_[a] = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, two
        // half-second frames keep about 0.367 each, again 0.135 over the second.
        velocity_[a] *= std::pow(deceleration_rate, dt);
        if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
        move[a] = velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (move != Vec2{0, 0}) {
      move_content(move);
      f = measure();
    }
    // This runs after the glide has moved the content and been measured again, so any overshoot is
    // taken back within the same frame.
    if (movement_type == MovementType::Clamped) {
      Vec2 fix = offset_to_fit(f.content, f.view);
      if (fix != Vec2{0, 0}) {
        move_content(fix);
        f = measure();
      }
    }
  }
  if (dragging_ && inertia && dt > 0 && has_previous_) {
    Vec2 speed = (f.content.min - previous_content_min_) / dt;
    // Blends in the newest speed so that one uneven frame doesn't decide the flick. At 60 frames
    // per second a sample weighs about 0.17; from 0.1 seconds per frame upward it replaces the old
    // speed.
    velocity_ = glm::mix(velocity_, speed, std::min(dt * 10, 1.f));
  }
  previous_content_min_ = f.content.min;
  has_previous_ = true;
  update_scrollbars(f);
  Vec2 n = normalized_position();
  // A difference of up to 1e-4 is ignored without being stored, so slow drift adds up until it
  // counts.
  if (glm::any(glm::greaterThan(glm::abs(n - last_normalized_), Vec2(1e-4f)))) {
    bool first = last_normalized_.x < 0;
    last_normalized_ = n;
    if (!first) {
      invoke_bindings(engine(), on_value_changed, game_object());
      listeners_.invoke(n);
    }
  }
}

void ScrollRect::on_initialize_potential_drag(PointerEvent&) { velocity_ = {0, 0}; }

void ScrollRect::on_begin_drag(PointerEvent& event) {
  if (!ui_allows_interaction(game_object())) return;
  Frame f = measure();
  const GameObject& view_object = viewport ? viewport->game_object() : game_object();
  auto vg = ui_geometry_of(view_object);
  if (!f.valid || !vg) return;
  dragging_ = true;
  drag_pointer_ = event.pointer_id;
  // From where the finger went down, so the content keeps to the finger from the start.
  drag_start_pointer_ = vg->screen_to_local(event.press_position);
  drag_start_content_ = f.content.min;
  spring_velocity_ = {0, 0};
}

void ScrollRect::on_drag(PointerEvent& event) {
  if (!dragging_ || event.pointer_id != drag_pointer_) return;
  Frame f = measure();
  const GameObject& view_object = viewport ? viewport->game_object() : game_object();
  auto vg = ui_geometry_of(view_object);
  if (!f.valid || !vg) return;
  Vec2 pointer = vg->screen_to_local(event.position);
  // Each event starts again from the recorded start of the drag instead of adding to the last
  // position, so neither rounding nor the rubber resistance builds up.
  Vec2 wanted_min = drag_start_content_ + (pointer - drag_start_pointer_);
  UiRect wanted{wanted_min, f.content.size};
  Vec2 offset = offset_to_fit(wanted, f.view);
  Vec2 position = wanted_min + offset;
  // Adding offset has put the content exactly at the edge, which is where Clamped stops. Elastic
  // gives part of the pull back: an offset of -100 in a view of 100 ends about 35 past the edge.
  if (movement_type == MovementType::Elastic)
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) position[a] -= rubber_delta(offset[a], f.view.size[a]);
  move_content(position - f.content.min);
}

void ScrollRect::on_end_drag(PointerEvent& event) {
  if (event.pointer_id == drag_pointer_) dragging_ = false;
}

void ScrollRect::on_scroll(PointerEvent& event) {
  if (!ui_allows_interaction(game_object())) return;
  Vec2 delta = event.scroll_delta;
  delta.y = -delta.y;  // the wheel away from the player shows what is above
  // With a single free axis the stronger wheel component drives it, so an ordinary vertical wheel
  // also scrolls a horizontal list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Frame f = measure();
  if (!f.valid) return;
  Vec2 step = delta * scroll_sensitivity * kWheelUnits;
  UiRect wanted{f.content.min + step, f.content.size};
  // The step is cut so that it ends at the edge. Elastic content may go past it and is brought
  // back by late_update.
  if (movement_type == MovementType::Clamped) step += offset_to_fit(wanted, f.view);
  move_content(step);
}

void ScrollRect::register_type(TypeRegistry& registry) {
  registry.add<ScrollRect>("ScrollRect")
      .field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("movement_type", &ScrollRect::movement_type)
      .field("elasticity", &ScrollRect::elasticity)
      .field("inertia", &ScrollRect::inertia)
      .field("deceleration_rate", &ScrollRect::deceleration_rate)
      .field("scroll_sensitivity", &ScrollRect::scroll_sensitivity)
      .field("horizontal_scrollbar", &ScrollRect::horizontal_scrollbar)
      .field("vertical_scrollbar", &ScrollRect::vertical_scrollbar)
      .field("on_value_changed", &ScrollRect::on_value_changed)
      .operation("set_horizontal_normalized_position", &ScrollRect::set_horizontal_normalized_position)
      .operation("set_vertical_normalized_position", &ScrollRect::set_vertical_normalized_position);
}

}  // namespace offroad
