/*
 * Registers the components behind the vehicle showroom and the selection pages, giving the
 * registry a text name for each type and for the members it exposes. The only code that can run
 * later from here is the pair of lambdas for PlayerCarsSpecUI, which forward to its methods. The
 * other operations are plain member pointers.
 */
#include "menu/register_showroom_components.h"

#include "ads/MediationHandler.h"
#include "menu/CameraMotionControls.h"
#include "menu/ModeSelection.h"
#include "menu/PlayerCarsSpecUI.h"
#include "menu/SliderMenu.h"
#include "menu/VehicleSpawner.h"
#include "menu/shop.h"
#include "platform/core/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"

namespace offroad {

void register_showroom_components(TypeRegistry& registry) {
  using Spec = PlayerCarsSpecUI;
  // These two operations carry the same text names as the pair on MainMenuHandler but act on this
  // type's own carIndex owner, so a caller must address the right component. The text argument is
  // handed on unchanged: "2" becomes PositiveCarIndexButton("2"), and any conversion to a number
  // is left to that method.
  registry.add<Spec>("PlayerCarsSpecUI")
      .field("List", &Spec::List)
      .field("carIndex", &Spec::carIndex)
      .operation_fn<std::string>("PositiveCarIndex", [](Spec& s, std::string i) { s.PositiveCarIndexButton(i); })
      .operation_fn("NegativeCarIndex", [](Spec& s) { s.NegativeCarIndex(); });

  // Nothing is chained here, so the type is known by name but exposes no members.
  registry.add<VehicleSpawner>("VehicleSpawner");

  using Cam = CameraMotionControls;
  // Fields only, with no operations. The velocities and rotation axes are registered beside the
  // speeds, limits and ranges, so they can be reached by name in the same way.
  registry.add<Cam>("CameraMotionControls")
      .field("autoRotate", &Cam::autoRotate)
      .field("rotationSpeed", &Cam::rotationSpeed)
      .field("startRotation", &Cam::startRotation)
      .field("rotationSmoothing", &Cam::rotationSmoothing)
      .field("target", &Cam::target)
      .field("rotationSensitivity", &Cam::rotationSensitivity)
      .field("rotationLimit", &Cam::rotationLimit)
      .field("zAxisDistance", &Cam::zAxisDistance)
      .field("zoomMode", &Cam::zoomMode)
      .field("cameraZoomRangeFOV", &Cam::cameraZoomRangeFOV)
      .field("cameraZoomRangeZAxis", &Cam::cameraZoomRangeZAxis)
      .field("zoomSoothness", &Cam::zoomSoothness)
      .field("zoomSensitivity", &Cam::zoomSensitivity)
      .field("xVelocity", &Cam::xVelocity)
      .field("yVelocity", &Cam::yVelocity)
      .field("xRotationAxis", &Cam::xRotationAxis)
      .field("yRotationAxis", &Cam::yRotationAxis);

  using Mode = ModeSelection;
  // UnlockMode is an operation of its own, so it can be invoked by name without going through
  // Watch_VIDEO_UnlockModes2.
  registry.add<Mode>("ModeSelection")
      .field("Modes", &Mode::Modes)
      .field("locks", &Mode::locks)
      .field("Video", &Mode::Video)
      .field("mediationHandler", &Mode::mediationHandler)
      .field("video_loading", &Mode::video_loading)
      .operation("Watch_VIDEO_UnlockModes2", &Mode::Watch_VIDEO_UnlockModes2)
      .operation("UnlockMode", &Mode::UnlockMode);

  using Slider = SliderMenu;
  // Slide_Locks and LevelLocks are two distinct fields; keep both strings matched to their own
  // pointers, since the compiler cannot notice if two strings are swapped. RefreshLevelLocks is an
  // operation, so the locks can be refreshed by name.
  registry.add<Slider>("SliderMenu")
      .field("Slides", &Slider::Slides)
      .field("Flares", &Slider::Flares)
      .field("Slide_Locks", &Slider::Slide_Locks)
      .field("LevelLocks", &Slider::LevelLocks)
      .field("ScrollType", &Slider::ScrollType)
      .field("ScrollStep", &Slider::ScrollStep)
      .field("k", &Slider::k)
      .field("ButtonClicked", &Slider::ButtonClicked)
      .field("ScrollArea", &Slider::ScrollArea)
      .field("HorizontalScrollbar", &Slider::HorizontalScrollbar)
      .field("VerticalScrollbar", &Slider::VerticalScrollbar)
      .field("ShowHorizontalScrollbar", &Slider::ShowHorizontalScrollbar)
      .field("ShowVerticalScrollbar", &Slider::ShowVerticalScrollbar)
      .field("SliderMagnet", &Slider::SliderMagnet)
      .field("MagnetTransition", &Slider::MagnetTransition)
      .field("ScrollWithButtons", &Slider::ScrollWithButtons)
      .field("ScrollButtons", &Slider::ScrollButtons)
      .field("PreviousButtonImage", &Slider::PreviousButtonImage)
      .field("NextButtonImage", &Slider::NextButtonImage)
      .field("PreviousButtonActive", &Slider::PreviousButtonActive)
      .field("NextButtonActive", &Slider::NextButtonActive)
      .field("ButtonTransition", &Slider::ButtonTransition)
      .field("ActiveSlideScale", &Slider::ActiveSlideScale)
      .field("InactiveSlideScale", &Slider::InactiveSlideScale)
      .field("SlideTransition", &Slider::SlideTransition)
      .operation("NextButton", &Slider::NextButton)
      .operation("PreviousButton", &Slider::PreviousButton)
      .operation("RefreshLevelLocks", &Slider::RefreshLevelLocks);

  // The name alone is enough here, as the type declares no instance fields and only overrides
  // component callbacks.
  registry.add<shop>("shop");
}

}  // namespace offroad
