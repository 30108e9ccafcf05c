#pragma once
// The level page's slider: the level buttons sit on slides in a scroll area; the player
// drags between slides or pages with the previous and next buttons, a released slider
// snaps to the nearest slide, and the slide in view is drawn larger than its neighbours.
// Each time the page opens the lock overlays are redrawn from the level progress of the
// chosen mode (and, in the off-road mode, of the chosen environment), with a highlight on
// the newest open level.
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class ScrollRect;
class Scrollbar;

class SliderMenu : public Component {
 public:
  enum class ScrollDirection : int { Horizontal = 0, Vertical = 1 };

  static inline Handle<SliderMenu> instance;

  // --- The game's part ---
  std::vector<Handle<GameObject>> Slides;       // the level pages, in order
  std::vector<Handle<GameObject>> Flares;       // per level: marks the newest open level
  std::vector<Handle<GameObject>> Slide_Locks;  // per level: lock overlay on the slides
  std::vector<Handle<GameObject>> LevelLocks;   // per level: a second lock overlay
  int ScrollType = 0;                           // ScrollDirection
  float ScrollStep = 1;                         // 1 / (slides - 1), every frame
  float k = 0;                                  // where the buttons send the slider
  bool ButtonClicked = false;                   // a button-driven move is under way

  // --- Presentation ---
  Handle<ScrollRect> ScrollArea;
  Handle<Scrollbar> HorizontalScrollbar;
  Handle<Scrollbar> VerticalScrollbar;
  bool ShowHorizontalScrollbar = false;
  bool ShowVerticalScrollbar = false;
  bool SliderMagnet = true;
  float MagnetTransition = 0.2f;  // share of the way to the nearest slide each frame
  bool ScrollWithButtons = true;
  Handle<GameObject> ScrollButtons;  // holds "Previous" and "Next"
  std::string PreviousButtonImage, NextButtonImage;  // sprites ("" keeps the scene's)
  bool PreviousButtonActive = true, NextButtonActive = true;
  float ButtonTransition = 0.15f;
  // The slide in view and its neighbours.
  float ActiveSlideScale = 1;
  float InactiveSlideScale = 0.85f;
  float SlideTransition = 0.2f;

  void awake() override;
  void on_enable() override;
  void update() override;

  void NextButton();
  void PreviousButton();
  // Redraws the lock overlays and the highlight from the level progress.
  void RefreshLevelLocks();
  // The slider's position 0..1 (the chosen direction's scrollbar; k for other types).
  float Value() const;

 private:
  Scrollbar* scrollbar() const;
  void set_value(float value);
  void page(float step);
  void update_buttons();
  void animate_slides(float value);
};

}  // namespace offroad
