/*
 * Moves one slider position between 0 and 1, read from the scrollbar of the chosen direction, by a
 * share of the remaining way each frame. The page methods move nothing themselves: they store a
 * target in k and raise ButtonClicked, and update() does the rest. Within a frame the step size
 * comes first, then the magnet or the button move, then the slide scales, since each part uses the
 * result of the one before. The lock overlays are separate from this and are redrawn from saved
 * progress when the component is enabled.
 */
#include "menu/SliderMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "progress/progress.h"

namespace offroad {

namespace {

void set_active(const Handle<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->set_active(active);
}

template <class List>
void set_entry(const List& list, int index, bool active) {
  // An index below zero or past the end is skipped, so callers can pass a progress value straight
  // in and the lists may differ in length.
  if (index >= 0 && static_cast<size_t>(index) < list.size()) set_active(list[static_cast<size_t>(index)], active);
}

}  // namespace

void SliderMenu::awake() { instance = this; }

void SliderMenu::on_enable() { RefreshLevelLocks(); }

// Closes every level first and then opens those reached, so nothing from the mode shown before
// remains. Progress counts from zero: a saved 3 opens entries 0 to 3 and highlights entry 3.
void SliderMenu::RefreshLevelLocks() {
  Engine& e = engine();
  std::string key;
  int cap = 0;
  switch (progress::selected_mode(e)) {
    case GameMode::Stunt:
      key = std::string(keys::UnlockedLevels);
      cap = 20;
      break;
    case GameMode::Offroad:
      key = keys::unlocked_levels_mode2(progress::get_int(e, keys::SelectedEnvIndex, 0));
      cap = 21;  // the off-road mode keeps one more than the stunt mode
      break;
    default:
      return;  // the night mode keeps the locks as they are
  }
  // Progress past the cap is written back as the cap: a stunt value of 25 is saved as 20.
  if (progress::get_int(e, key, 0) >= cap) progress::set_int(e, key, cap);

  for (int i = 0; i < static_cast<int>(Slide_Locks.size()); ++i) {
    set_entry(Slide_Locks, i, true);
    set_entry(Flares, i, false);
  }
  for (auto& lock : LevelLocks) set_active(lock, true);

  const int v = progress::get_int(e, key, 0);
  // The loop runs on to the end of the longer list, and set_entry ignores the shorter one's
  // missing entries. A negative value opens nothing.
  for (int i = 0; i <= v && (static_cast<size_t>(i) < Slide_Locks.size() || static_cast<size_t>(i) < LevelLocks.size()); ++i) {
    set_entry(Slide_Locks, i, false);
    set_entry(LevelLocks, i, false);
  }
  set_entry(Flares, v, true);

  // The lock overlay lies on its level's button, and a tap on it would reach that button:
  // a locked level's button takes no taps until the level is open.
  for (const auto& lock : Slide_Locks) {
    GameObject* overlay = lock.get();
    GameObject* level = overlay ? overlay->parent() : nullptr;
    if (Button* button = level ? level->get_component_in_parent<Button>() : nullptr)
      button->set_interactable(!overlay->active_self());
  }
}

Scrollbar* SliderMenu::scrollbar() const {
  if (ScrollType == static_cast<int>(ScrollDirection::Horizontal)) return HorizontalScrollbar.get();
  if (ScrollType == static_cast<int>(ScrollDirection::Vertical)) return VerticalScrollbar.get();
  return nullptr;
}

float SliderMenu::Value() const {
  const Scrollbar* bar = scrollbar();
  return bar ? bar->value() : k;
}

void SliderMenu::set_value(float value) {
  if (Scrollbar* bar = scrollbar()) bar->set_value(value);
}

// The target is measured from the present position and kept inside the range: with a step of 0.25,
// next at 0.75 gives 1, and next at 1 stays there.
void SliderMenu::page(float step) {
  k = std::clamp(Value() + step, 0.f, 1.f);
  ButtonClicked = true;
}

void SliderMenu::NextButton() { page(ScrollStep); }

void SliderMenu::PreviousButton() { page(-ScrollStep); }

void SliderMenu::update_buttons() {
  GameObject* container = ScrollButtons.get();
  if (!container) return;
  container->set_active(true);
  struct Side {
    const char* path;
    const std::string& sprite;
    bool active;
  };
  for (const Side& side : {Side{"Previous", PreviousButtonImage, PreviousButtonActive},
                           Side{"Next", NextButtonImage, NextButtonActive}}) {
    GameObject* button_object = container->find(side.path);
    if (!button_object) continue;
    if (Image* image = button_object->get_component<Image>(); image && !side.sprite.empty()) image->sprite = side.sprite;
    if (Button* button = button_object->get_component<Button>()) button->set_interactable(side.active);
  }
}

void SliderMenu::animate_slides(float value) {
  if (Slides.empty()) return;
  // With five slides the step is 0.25, so a position of 0.6 gives 2.4 and slide 2 is in view.
  // update() must have set ScrollStep first.
  const int in_view = static_cast<int>(std::lround(value / ScrollStep));
  for (int i = 0; i < static_cast<int>(Slides.size()); ++i) {
    GameObject* slide = Slides[static_cast<size_t>(i)].get();
    if (!slide) continue;
    const float goal = i == in_view ? ActiveSlideScale : InactiveSlideScale;
    const float now = slide->transform().local_scale().x;
    // Growing from 0.85 to 1 with a share of 0.2, the first frame gives 0.88.
    const float next = lerp(now, goal, SlideTransition);
    slide->transform().set_local_scale(Vec3(next, next, 1));
  }
}

void SliderMenu::update() {
  // One slide has nowhere to page to; it is treated as a whole page.
  ScrollStep = Slides.size() > 1 ? 1.f / static_cast<float>(Slides.size() - 1) : 1.f;

  const bool horizontal = ScrollType == static_cast<int>(ScrollDirection::Horizontal);
  if (ScrollRect* area = ScrollArea.get()) {
    if (horizontal) area->horizontal_scrollbar = HorizontalScrollbar;
    else area->vertical_scrollbar = VerticalScrollbar;
  }
  if (horizontal) {
    if (Scrollbar* bar = HorizontalScrollbar.get()) bar->game_object().set_active(ShowHorizontalScrollbar);
  } else if (Scrollbar* bar = VerticalScrollbar.get()) {
    bar->game_object().set_active(ShowVerticalScrollbar);
  }

  const Input* input = engine().services().get<Input>();
  const bool mouse_held = input && input->get_mouse_button(0);
  const bool touching = input && input->touch_count() > 0;

  // The magnet waits while a button sends the slider on: it would hold it at the slide it
  // is leaving.
  if (SliderMagnet && !mouse_held && !touching && !ButtonClicked) {
    const float value = Value();
    // Each slide owns half a step on either side, the upper edge included, so neighbouring ranges
    // do not overlap. With a step of 0.25, slide 2 owns 0.375 to 0.625, and a position of 0.6 is
    // drawn to 0.58 in one frame.
    for (int i = 0; i < static_cast<int>(Slides.size()); ++i) {
      const float low = ScrollStep * static_cast<float>(i - 1) + ScrollStep / 2;
      const float high = ScrollStep * static_cast<float>(i) + ScrollStep / 2;
      if (value > low && value <= high) set_value(lerp(value, ScrollStep * static_cast<float>(i), MagnetTransition));
    }
  }

  if (ScrollWithButtons) update_buttons();
  // A finger on the slider takes over from the buttons (a touch counts as a held mouse).
  if (mouse_held || touching) ButtonClicked = false;
  if (ButtonClicked) {
    set_value(lerp(Value(), k, ButtonTransition));
    // Moving by shares gets ever closer without arriving, so the last bit is jumped and the flag
    // cleared, which lets the magnet work again. A move of 0.25 at a share of 0.15 ends after
    // about 39 frames.
    if (std::abs(Value() - k) < 0.0005f) {
      set_value(k);
      ButtonClicked = false;
    }
  }

  animate_slides(Value());
}

}  // namespace offroad
