/*
 * Describes four garage components to the type registry, so that their fields and methods can be
 * reached by name. Each add() names a type, each field() ties a name to a data member, and each
 * operation() ties a name to a method. The names are plain strings, separate from the C++
 * identifiers: renaming a member in its class does not change the string here, and a misspelt
 * string still compiles.
 */
#include "garage/register_garage_components.h"

#include "garage/CarCustomScript.h"
#include "garage/CUIColorPicker.h"
#include "garage/CarCustomiszation.h"
#include "garage/ChangeColor.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace offroad {

void register_garage_components(TypeRegistry& registry) {
  // One type stands for the whole group: when CarCustomiszation is known, the other three are
  // skipped as well. The four therefore have to be registered together through this function; a
  // registry that got CarCustomiszation some other way would not receive the rest from here.
  if (registry.find("CarCustomiszation")) return;  // the drive scenes register these too
  using C = CarCustomiszation;
  // The catalogue, the screen objects and a few state values are registered, but the tab indices,
  // the selected item numbers and carColor are not, so they stay internal to the running screen.
  // gunsActivation() is public yet has no name here. Most operations take no argument;
  // gunButtonClicked, the four select operations and onRewardedVideoCompletedCoins take an int,
  // and InactiveObj takes an object. videoAdForDecals, videoAdForRims and VideoAdTocoins have
  // empty bodies, so calling them by name does nothing.
  registry.add<C>("CarCustomiszation")
      .field("guns", &C::guns).field("tyres", &C::tyres)
      .field("paints", &C::paints).field("rims", &C::rims).field("sensors", &C::sensors).field("decals", &C::decals)
      .field("weaponPrices", &C::weaponPrices).field("gunNames", &C::gunNames)
      .field("customizationPrice", &C::customizationPrice)
      .field("car0decals", &C::car0decals).field("car1decals", &C::car1decals).field("car2decals", &C::car2decals)
      .field("car3decals", &C::car3decals).field("car4decals", &C::car4decals).field("car5decals", &C::car5decals)
      .field("car0flipdecals", &C::car0flipdecals).field("car1flipdecals", &C::car1flipdecals)
      .field("car2flipdecals", &C::car2flipdecals).field("car3flipdecals", &C::car3flipdecals)
      .field("car4flipdecals", &C::car4flipdecals).field("car5flipdecals", &C::car5flipdecals)
      .field("buyButton", &C::buyButton).field("selectButton", &C::selectButton)
      .field("nextButton", &C::nextButton).field("previousButton", &C::previousButton)
      .field("buyButtonForPaints", &C::buyButtonForPaints).field("buyButtonForRims", &C::buyButtonForRims)
      .field("buyButtonForSensors", &C::buyButtonForSensors).field("buyButtonForDecals", &C::buyButtonForDecals)
      .field("paintSidePanel", &C::paintSidePanel).field("rimsSidePanel", &C::rimsSidePanel)
      .field("decalsSidePanel", &C::decalsSidePanel).field("sensorsSidePanel", &C::sensorsSidePanel)
      .field("notEnoughCoinsDialouge", &C::notEnoughCoinsDialouge).field("unlockThisCarDialouge", &C::unlockThisCarDialouge)
      .field("permissionPanelForDecals", &C::permissionPanelForDecals).field("permissionPanelForRims", &C::permissionPanelForRims)
      .field("headerBar", &C::headerBar).field("FooterBar", &C::FooterBar).field("sidePanels", &C::sidePanels)
      .field("zoom2Button", &C::zoom2Button).field("garageCamera", &C::garageCamera).field("bannerObject", &C::bannerObject)
      .field("currencyText", &C::currencyText).field("buyText", &C::buyText).field("gunNameText", &C::gunNameText)
      .field("gunNo", &C::gunNo).field("gunNumber", &C::gunNumber)
      .field("isCameraOn", &C::isCameraOn).field("isZoomed", &C::isZoomed)
      .operation("nextButtonClicked", &C::nextButtonClicked)
      .operation("previousButtonClicked", &C::previousButtonClicked)
      .operation("gunButtonClicked", &C::gunButtonClicked)
      .operation("buyButtonClicked", &C::buyButtonClicked)
      .operation("paintButtonClicked", &C::paintButtonClicked)
      .operation("rimsButtonClicked", &C::rimsButtonClicked)
      .operation("decalsButtonClicked", &C::decalsButtonClicked)
      .operation("sensorsButtonClicked", &C::sensorsButtonClicked)
      .operation("selectPaintsButtonClicked", &C::selectPaintsButtonClicked)
      .operation("selectRimButtonClicked", &C::selectRimButtonClicked)
      .operation("selectSensorButtonClicked", &C::selectSensorButtonClicked)
      .operation("selectDecalButtonClicked", &C::selectDecalButtonClicked)
      .operation("buyButtonForPaintsClicked", &C::buyButtonForPaintsClicked)
      .operation("buyButtonForRimsClicked", &C::buyButtonForRimsClicked)
      .operation("buyButtonForSensorsClicked", &C::buyButtonForSensorsClicked)
      .operation("buyButtonForDecalClicked", &C::buyButtonForDecalClicked)
      .operation("onRewardedVideoCompletedPaint", &C::onRewardedVideoCompletedPaint)
      .operation("onRewardedVideoCompletedRim", &C::onRewardedVideoCompletedRim)
      .operation("noButtonOfPermissionDialougeForDecals", &C::noButtonOfPermissionDialougeForDecals)
      .operation("noButtonOfPermissionDialougeForRims", &C::noButtonOfPermissionDialougeForRims)
      .operation("onRewardedVideoCompletedCoins", &C::onRewardedVideoCompletedCoins)
      .operation("close_notEnough_coins", &C::close_notEnough_coins)
      .operation("unloadDecals", &C::unloadDecals)
      .operation("InactiveObj", &C::InactiveObj)
      .operation("cameraButtonClicked", &C::cameraButtonClicked)
      .operation("zoom2ButtonClicked", &C::zoom2ButtonClicked)
      .operation("videoAdForDecals", &C::videoAdForDecals)
      .operation("videoAdForRims", &C::videoAdForRims)
      .operation("VideoAdTocoins", &C::VideoAdTocoins)
      .operation("watchVideoForPaint", &C::watchVideoForPaint)
      .operation("watchVideoForRim", &C::watchVideoForRim)
      .operation("BackToMainMenu", &C::BackToMainMenu);

  using P = ChangeColor;
  // All data members of this type are registered. A currentMaterialID set before start() does not
  // last, because start() puts it back to 0. ChangeColor's own methods only read isDragging, so it
  // has to be set from outside for update() to act. SetBodyMaterial and SetDecal receive an object
  // and use its name as the number: an object named "3" picks entry 3.
  registry.add<P>("ChangeColor")
      .field("isDragging", &P::isDragging).field("isDecal", &P::isDecal).field("isPearl", &P::isPearl)
      .field("isFlakes", &P::isFlakes).field("decalTextures", &P::decalTextures)
      .field("decalSizeSlider", &P::decalSizeSlider).field("paintableMeshes", &P::paintableMeshes)
      .field("paintableCar", &P::paintableCar).field("bodyMaterials", &P::bodyMaterials)
      .field("CarColorPickerToUse", &P::CarColorPickerToUse).field("DecalColorPickerToUse", &P::DecalColorPickerToUse)
      .field("currentMaterialID", &P::currentMaterialID)
      .operation("IsCarColor", &P::IsCarColor).operation("IsDecalColor", &P::IsDecalColor)
      .operation("IsPearl", &P::IsPearl).operation("IsNotPearl", &P::IsNotPearl)
      .operation("SetBodyMaterial", &P::SetBodyMaterial).operation("SetDecal", &P::SetDecal)
      .operation("IsWood", &P::IsWood).operation("SliderValueChange", &P::SliderValueChange)
      .operation("SaveColor", &P::SaveColor).operation("SaveDecalColor", &P::SaveDecalColor);

  using K = CUIColorPicker;
  // ChangeColor reads the value field of its two pickers, one for the body and one for the decal,
  // so this field is the link between the two types. SetRandomColor is the single operation
  // offered by name.
  registry.add<K>("CUIColorPicker")
      .field("satvalGO", &K::satvalGO).field("satvalKnob", &K::satvalKnob)
      .field("hueGO", &K::hueGO).field("hueKnob", &K::hueKnob)
      .field("value", &K::value).field("hueColor", &K::hueColor).field("changeColor", &K::changeColor)
      .field("isDecalPicker", &K::isDecalPicker)
      .operation("SetRandomColor", &K::SetRandomColor);

  // This type is added last, after the guard type, so a registry that passes the check above gets
  // it in the same call. Its two operations, UpdateRim and UpdateColor, are registered apart, so
  // rims and colour can be refreshed separately by name.
  registry.add<CarCustomScript>("CarCustomScript")
      .field("FL", &CarCustomScript::FL).field("FR", &CarCustomScript::FR)
      .field("RL", &CarCustomScript::RL).field("RR", &CarCustomScript::RR)
      .field("BodyParts", &CarCustomScript::BodyParts).field("Colors", &CarCustomScript::Colors)
      .operation("UpdateRim", &CarCustomScript::UpdateRim)
      .operation("UpdateColor", &CarCustomScript::UpdateColor);
}

}  // namespace offroad
