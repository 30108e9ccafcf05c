/*
 * Runs the garage screen, where the player browses vehicles, previews paints, rims, sensors and
 * decals, and pays with coins or a rewarded video. Ownership, balance and current picks live in
 * the preference store, and the widgets are redrawn from it. Picking an item goes through
 * common_select and then splits: an owned item is saved and marked, an unowned one brings up its
 * buy button. A purchase or reward writes the ownership key and then runs the same select method
 * again, so that order matters. gunNo decides which vehicle the picks apply to, and rimIndex
 * carries the latest pick of whichever tab was used.
 */
#include "garage/CarCustomiszation.h"

#include <algorithm>

#include <fmt/format.h>

#include "ads/MediationHandler.h"
#include "ads/guarded_ad_call.h"
#include "garage/ColorSlelection.h"
#include "garage/garage_look.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progress/game_prefs.h"
#include "progress/pref_keys.h"
#include "progress/progress_prefs.h"

namespace offroad {

Handle<CarCustomiszation> CarCustomiszation::instance;

namespace {
void set_active(const Handle<GameObject>& h, bool active) {
  if (GameObject* o = h.get()) o->set_active(active);
}
void set_active(GameObject* o, bool active) {
  if (o) o->set_active(active);
}
// A negative index or one past the end gives null, so callers need just one null test.
template <class T>
T* at(const std::vector<Handle<T>>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get() : nullptr;
}
// Prices and balances as the screen writes them: up to 7 significant digits, no trailing
// decimals for whole numbers.
std::string general(float v) { return fmt::format("{:.7g}", v); }
}  // namespace

// Without a store the balance is MoneyAbsent, the same constant the preferences use for a missing
// amount.
float CarCustomiszation::Money() const {
  const PrefsStore* prefs = progress::store(const_cast<CarCustomiszation*>(this)->engine());
  return prefs ? progress::money(*prefs) : progress::MoneyAbsent;
}

void CarCustomiszation::SetMoney(float value) { progress::set_float(engine(), keys::Money, value); }

// Paints earned with a video instead of coins: every third one from 2 to 17. Paint 20 would
// continue the step but is not listed, so it costs coins.
bool CarCustomiszation::IsVideoPaint(int n) {
  return n == 2 || n == 5 || n == 8 || n == 11 || n == 14 || n == 17;
}
bool CarCustomiszation::IsVideoRim(int n) { return n == 2 || n == 5; }

// The first screen to wake becomes `instance`. Rim 0 and vehicle 0 are granted on each visit, so
// the ownership checks pass for the defaults; without vehicle 0, common_select would turn down
// picks made on it.
void CarCustomiszation::awake() {
  if (!instance) instance = this;
  progress::set_int(engine(), keys::rim(0), progress::GarageOwned);
  progress::set_int(engine(), keys::gun_unlocked(0), progress::GarageOwned);
}

void CarCustomiszation::on_destroy() {
  // A second screen being destroyed must not clear the registered one.
  if (instance.get() == this) instance = nullptr;
}

void CarCustomiszation::start() {
  // Granted before the select call below, which would otherwise offer paint 0 for sale.
  progress::set_int(engine(), keys::paint(0), progress::GarageOwned);
  paint_shown(ColorSlelection::Instance(engine()).color(0));
  selectPaintsButtonClicked(0);
  // With six vehicles a gunNumber of 9 becomes 5. The inner max keeps the upper bound at 0 for an
  // empty list, as clamp needs low <= high.
  gunNo = std::clamp(gunNumber, 0, std::max(0, static_cast<int>(guns.size()) - 1));
  set_active(bannerObject, true);
  gunsActivation();
  show_balance();
  // A store without this key reads as 1: vehicle 0 is shown and 2 is written, so later visits show
  // gunNumber instead.
  if (progress::get_int(engine(), keys::WeaponStatePreserve, 1) == 2) {
    gunButtonClicked(gunNumber);
  } else {
    gunButtonClicked(0);
    progress::set_int(engine(), keys::WeaponStatePreserve, 2);
  }
  // Replays a saved pick through the method a click uses, so ownership check, preview and markers
  // follow the same path. The no-selection value is skipped because it is not an item index.
  auto restore = [&](std::string_view key, void (CarCustomiszation::*select)(int)) {
    const int saved = progress::get_int(engine(), key, progress::GarageNoSelection);
    if (saved != progress::GarageNoSelection) (this->*select)(saved);
  };
  restore(keys::SensorNo, &CarCustomiszation::selectSensorButtonClicked);
  restore(keys::RimNo, &CarCustomiszation::selectRimButtonClicked);
  restore(keys::PaintNo, &CarCustomiszation::selectPaintsButtonClicked);
  restore(keys::DecalNo, &CarCustomiszation::selectDecalButtonClicked);
}

// Follows gunNo alone. gunButtonClicked(n) changes which vehicle is visible without moving gunNo,
// so code that browses has to set gunNo itself.
GameObject* CarCustomiszation::shown_vehicle() const { return at(guns, gunNo); }

// With no store the vehicle counts as locked.
bool CarCustomiszation::shown_vehicle_unlocked() const {
  const PrefsStore* prefs = progress::store(const_cast<CarCustomiszation*>(this)->engine());
  return prefs && progress::garage_owned(*prefs, keys::gun_unlocked(gunNo));
}

// Changes the model's look and saves nothing, so it also serves to preview paints that are not
// owned.
void CarCustomiszation::paint_shown(const Color& color) {
  GameObject* vehicle = shown_vehicle();
  if (!vehicle) return;
  if (MeshRenderer* mesh = garage::body_mesh(*vehicle)) garage::paint(*mesh, color);
}

void CarCustomiszation::show_balance() {
  if (Text* t = currencyText.get()) t->set_text(general(Money()));
}

// Hides the whole list before showing one, so two vehicles are never left visible. With six
// vehicles, gunNo 5 hides the next button, as 5 + 1 equals the count.
void CarCustomiszation::gunsActivation() {
  for (const auto& g : guns) set_active(g, false);
  const int count = static_cast<int>(guns.size());
  if (gunNo != 0) {
    set_active(previousButton, true);
    set_active(nextButton, gunNo + 1 != count);
  } else {
    set_active(previousButton, false);
    set_active(nextButton, true);
  }
  set_active(shown_vehicle(), true);
}

// Shows vehicle n with either the buy or the select button. An n beyond the price or name list
// leaves that text as it was.
void CarCustomiszation::gunButtonClicked(int n) {
  const PrefsStore* prefs = progress::store(engine());
  const bool unlocked = prefs && progress::garage_owned(*prefs, keys::gun_unlocked(n));
  set_active(buyButton, !unlocked);
  set_active(selectButton, unlocked);
  for (int i = 0; i < static_cast<int>(guns.size()); ++i) set_active(at(guns, i), i == n);
  if (Text* t = buyText.get(); t && n >= 0 && static_cast<size_t>(n) < weaponPrices.size())
    t->set_text(general(weaponPrices[static_cast<size_t>(n)]));
  if (Text* t = gunNameText.get(); t && n >= 0 && static_cast<size_t>(n) < gunNames.size())
    t->set_text(gunNames[static_cast<size_t>(n)]);
}

void CarCustomiszation::nextButtonClicked() {
  if (gunNo + 1 >= static_cast<int>(guns.size())) return;  // no vehicle past the last
  // The reset to part 0 comes before gunNo moves, so it acts on the vehicle being left. Placed
  // after the move, arriving at a locked vehicle would open the unlock dialogue.
  selectPaintsButtonClicked(0);
  selectRimButtonClicked(0);
  selectSensorButtonClicked(0);
  gunNo += 1;
  set_active(previousButton, true);
  set_active(nextButton, gunNo + 1 != static_cast<int>(guns.size()));
  // The colour is taken from material 1, hence the count test; a body with fewer materials leaves
  // carColor unchanged.
  if (GameObject* v = shown_vehicle())
    if (MeshRenderer* mesh = garage::body_mesh(*v); mesh && mesh->material_count() > 1)
      carColor = mesh->shared_materials()[1]->color();
  gunButtonClicked(gunNo);
}

void CarCustomiszation::previousButtonClicked() {
  if (gunNo <= 0) return;  // no vehicle before the first
  // gunNo moves first here, so the part reset at the end acts on the vehicle arrived at. If that
  // one is locked, common_select stops each reset and shows the unlock dialogue.
  gunNo -= 1;
  set_active(previousButton, gunNo != 0);
  set_active(nextButton, true);
  if (GameObject* v = shown_vehicle())
    if (MeshRenderer* mesh = garage::body_mesh(*v); mesh && mesh->material_count() > 1)
      carColor = mesh->shared_materials()[1]->color();
  gunButtonClicked(gunNo);
  selectPaintsButtonClicked(0);
  selectRimButtonClicked(0);
  selectSensorButtonClicked(0);
}

void CarCustomiszation::buyButtonClicked() {
  const float price = gunNo >= 0 && static_cast<size_t>(gunNo) < weaponPrices.size()
                          ? weaponPrices[static_cast<size_t>(gunNo)] : 0.f;
  const float balance = Money();
  // A balance equal to the price is enough and leaves 0.
  if (balance >= price) {
    progress::set_int(engine(), keys::gun_unlocked(gunNo), progress::GarageOwned);
    log(fmt::format("{} = {} - {}", general(balance), general(balance), general(price)));
    SetMoney(balance - price);
    show_balance();
    // Reads the ownership key written above, which swaps the buy button for the select button.
    gunButtonClicked(gunNo);
  } else {
    set_active(notEnoughCoinsDialouge, true);
  }
}

// Child 0 is the coin badge and child 1 the video badge, as show_badges uses them.
void CarCustomiszation::hide_badges(GameObject* buy_button) {
  if (!buy_button) return;
  set_active(buy_button->child(0), false);
  set_active(buy_button->child(1), false);
}

// Shows exactly one of the two badges, so the previous item's badge cannot stay on.
void CarCustomiszation::show_badges(GameObject* buy_button, bool video) {
  if (!buy_button) return;
  set_active(buy_button->child(0), !video);
  set_active(buy_button->child(1), video);
}

// Opening a tab hides the buy buttons of all four, since nothing in the new tab has been picked
// yet; the select methods bring back the one they need.
void CarCustomiszation::paintButtonClicked() {
  for (auto* b : {&buyButtonForPaints, &buyButtonForRims, &buyButtonForSensors, &buyButtonForDecals}) set_active(*b, false);
  hide_badges(buyButtonForPaints.get());
  set_active(paintSidePanel, true);
  set_active(rimsSidePanel, false);
  set_active(decalsSidePanel, false);
  set_active(sensorsSidePanel, false);
}

void CarCustomiszation::rimsButtonClicked() {
  for (auto* b : {&buyButtonForPaints, &buyButtonForRims, &buyButtonForSensors, &buyButtonForDecals}) set_active(*b, false);
  hide_badges(buyButtonForRims.get());
  set_active(paintSidePanel, false);
  set_active(rimsSidePanel, true);
  set_active(decalsSidePanel, false);
  set_active(sensorsSidePanel, false);
}

// The badges are left alone here and in the sensor tab: their select methods set both through
// show_badges when they offer an item.
void CarCustomiszation::decalsButtonClicked() {
  for (auto* b : {&buyButtonForPaints, &buyButtonForRims, &buyButtonForSensors, &buyButtonForDecals}) set_active(*b, false);
  set_active(paintSidePanel, false);
  set_active(rimsSidePanel, false);
  set_active(decalsSidePanel, true);
  set_active(sensorsSidePanel, false);
}

void CarCustomiszation::sensorsButtonClicked() {
  for (auto* b : {&buyButtonForPaints, &buyButtonForRims, &buyButtonForSensors, &buyButtonForDecals}) set_active(*b, false);
  set_active(paintSidePanel, false);
  set_active(rimsSidePanel, false);
  set_active(decalsSidePanel, false);
  set_active(sensorsSidePanel, true);
}

// Shared first half of the four select methods. It assumes the item is owned (select on, buy off),
// and the caller reverses that if it is not. On false the caller must return at once: the vehicle
// is locked and the dialogue is already open.
bool CarCustomiszation::common_select(GameObject* part_buy_button, bool with_badges, int index, int* tab_index) {
  set_active(selectButton, true);
  set_active(part_buy_button, false);
  if (with_badges) hide_badges(part_buy_button);
  // Stored for picks of every kind, not just rims; the paint, sensor and decal purchases read it.
  // It is set before the lock test, so a refused pick changes it too.
  rimIndex = index;
  if (tab_index) *tab_index = index;
  if (!shown_vehicle_unlocked()) {
    set_active(unlockThisCarDialouge, true);
    return false;
  }
  return true;
}

// Redraws a whole tab from the store. `key` turns an index into that item's ownership key. In an
// item's parent, child 2 marks owned, child 3 not owned and child 4 the current pick.
void CarCustomiszation::refresh_markers(const std::vector<Handle<GameObject>>& items, std::string (*key)(int),
                                        int current) {
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    GameObject* item = at(items, i);
    GameObject* parent = item ? item->parent() : nullptr;
    if (!parent) continue;
    const bool owned = progress::get_int(engine(), key(i), 0) == progress::GarageOwned;
    set_active(parent->child(2), owned);
    set_active(parent->child(3), !owned);
    set_active(parent->child(4), false);
  }
  // Set after the loop, which has cleared this marker on the other items.
  if (GameObject* item = at(items, current); item && item->parent()) set_active(item->parent()->child(4), true);
}

void CarCustomiszation::selectPaintsButtonClicked(int n) {
  if (!common_select(buyButtonForPaints.get(), true, n, &paintIndex)) return;
  const PrefsStore* prefs = progress::store(engine());
  const bool owned = prefs && progress::garage_owned(*prefs, keys::paint(n));
  const Color color = ColorSlelection::Instance(engine()).color(n);
  // Painted before the ownership test, so a paint can be seen before it is bought.
  paint_shown(color);
  if (owned) {
    // Remembers the last owned pick, to which close_notEnough_coins returns.
    PAintSelected_int = n;
    set_active(selectButton, true);
    progress::set_int(engine(), keys::PaintNo, n);
    refresh_markers(paints, &keys::paint, paintIndex);
    carColor = color;
  } else {
    // Undoes what common_select assumed: select goes off and buy comes on with the matching badge.
    set_active(selectButton, false);
    set_active(buyButtonForPaints, true);
    show_badges(buyButtonForPaints.get(), IsVideoPaint(n));
  }
}

void CarCustomiszation::selectRimButtonClicked(int n) {
  if (!common_select(buyButtonForRims.get(), true, n, &rimIndexx)) return;
  const PrefsStore* prefs = progress::store(engine());
  const bool owned = prefs && progress::garage_owned(*prefs, keys::rim(n));
  // `tyres` runs parallel to `guns`; a vehicle without an entry gets no rim preview, but the pick
  // is still handled.
  if (GameObject* holder = at(tyres, gunNo)) garage::show_rim_set_on_all_wheels(*holder, n);
  if (owned) {
    RimSelected_int = n;
    set_active(selectButton, true);
    progress::set_int(engine(), keys::RimNo, n);
    refresh_markers(rims, &keys::rim, rimIndexx);
  } else {
    set_active(selectButton, false);
    set_active(buyButtonForRims, true);
    show_badges(buyButtonForRims.get(), IsVideoRim(n));
  }
}

// Sensors have no preview on the vehicle, so just the buttons, markers and saved pick change.
void CarCustomiszation::selectSensorButtonClicked(int n) {
  if (!common_select(buyButtonForSensors.get(), false, n, &sensorIndex)) return;
  const PrefsStore* prefs = progress::store(engine());
  if (prefs && progress::garage_owned(*prefs, keys::sensor(n))) {
    Sensorselected_int = n;
    set_active(selectButton, true);
    progress::set_int(engine(), keys::SensorNo, n);
    refresh_markers(sensors, &keys::sensor, sensorIndex);
  } else {
    set_active(buyButtonForSensors, true);
    show_badges(buyButtonForSensors.get(), false);  // sensors sell for coins only
    set_active(selectButton, false);
  }
}

void CarCustomiszation::selectDecalButtonClicked(int n) {
  // No tab index is passed: decalIndex moves further down, and just for owned decals.
  if (!common_select(buyButtonForDecals.get(), false, n, nullptr)) return;
  const PrefsStore* prefs = progress::store(engine());
  if (prefs && progress::garage_owned(*prefs, keys::decal(n))) {
    DecalSelected_int = n;
    set_active(selectButton, true);
    decalIndex = n;
    progress::set_int(engine(), keys::DecalNo, n);
    refresh_markers(decals, &keys::decal, decalIndex);
  } else {
    set_active(buyButtonForDecals, true);
    show_badges(buyButtonForDecals.get(), false);  // decals sell for coins only
    set_active(selectButton, false);
  }
  // Runs after both branches, so an unowned decal is previewed as well.
  apply_decal(n);
}

// gunNo chooses a pair of lists and n the entry in both: vehicle 2 with decal 3 uses car2decals[3]
// and car2flipdecals[3].
void CarCustomiszation::apply_decal(int n) {
  const std::vector<TexturePtr>* normal[] = {&car0decals, &car1decals, &car2decals, &car3decals, &car4decals, &car5decals};
  const std::vector<TexturePtr>* mirrored[] = {&car0flipdecals, &car1flipdecals, &car2flipdecals,
                                               &car3flipdecals, &car4flipdecals, &car5flipdecals};
  // Checked before the two six-entry tables are indexed with gunNo.
  if (gunNo < 0 || gunNo > 5 || n < 0) return;  // vehicles past the sixth take no decal
  GameObject* vehicle = shown_vehicle();
  MeshRenderer* mesh = vehicle ? garage::body_mesh(*vehicle) : nullptr;
  if (!mesh) return;
  // An n past the end of a list gives an empty texture for that side, and put_decal still runs.
  auto entry = [n](const std::vector<TexturePtr>& list) {
    return static_cast<size_t>(n) < list.size() ? list[static_cast<size_t>(n)] : TexturePtr{};
  };
  garage::put_decal(*mesh, entry(*normal[gunNo]), entry(*mirrored[gunNo]));
}

// On false the balance is untouched and the dialogue is open. On true the coins are already gone,
// so the caller has to grant the item straight away. 500 coins at a price of 500 leave 0.
bool CarCustomiszation::charge(float price) {
  const float balance = Money();
  if (balance < price) {
    set_active(notEnoughCoinsDialouge, true);
    return false;
  }
  SetMoney(balance - price);
  // Redraws on the registered screen, which may be another object than this one.
  if (CarCustomiszation* screen = instance.get()) screen->show_balance();
  else show_balance();
  return true;
}

void CarCustomiszation::buyButtonForPaintsClicked() {
  // Tested before charge, so a video paint never costs coins.
  if (IsVideoPaint(paintIndex)) {
    set_active(permissionPanelForDecals, true);
    return;
  }
  if (!charge(static_cast<float>(customizationPrice))) return;
  progress::set_int(engine(), keys::paint(rimIndex), progress::GarageOwned);
  // Picking the item again now takes the owned branch, which saves and marks it.
  selectPaintsButtonClicked(rimIndex);
}

void CarCustomiszation::buyButtonForRimsClicked() {
  if (IsVideoRim(rimIndexx)) {
    set_active(permissionPanelForRims, true);
    return;
  }
  if (!charge(static_cast<float>(customizationPrice))) return;
  // Rims use their own tab index, which picks in the other tabs leave alone.
  progress::set_int(engine(), keys::rim(rimIndexx), progress::GarageOwned);
  selectRimButtonClicked(rimIndexx);
}

void CarCustomiszation::buyButtonForSensorsClicked() {
  if (!charge(static_cast<float>(customizationPrice))) return;
  progress::set_int(engine(), keys::sensor(rimIndex), progress::GarageOwned);
  selectSensorButtonClicked(rimIndex);
}

void CarCustomiszation::buyButtonForDecalClicked() {
  if (!charge(static_cast<float>(customizationPrice))) return;
  // decalIndex would not do here, since it still names the last owned decal and not the one on
  // offer.
  progress::set_int(engine(), keys::decal(rimIndex), progress::GarageOwned);
  selectDecalButtonClicked(rimIndex);
}

// The button is the first child of the panel's first child; a missing link in that chain means
// nothing happens.
void CarCustomiszation::set_first_button_interactable(GameObject* panel, bool interactable) {
  GameObject* first = panel ? panel->child(0) : nullptr;
  GameObject* button = first ? first->child(0) : nullptr;
  if (Button* b = button ? button->get_component<Button>() : nullptr) b->set_interactable(interactable);
}

// Turns the panel's button off so it cannot be pressed again after the reward; the panel's "no"
// handler turns it back on. The paint granted is the one in paintIndex when the reward arrives,
// not when the video began.
void CarCustomiszation::onRewardedVideoCompletedPaint() {
  set_first_button_interactable(permissionPanelForDecals.get(), false);
  progress::set_int(engine(), keys::paint(paintIndex), progress::GarageOwned);
  selectPaintsButtonClicked(paintIndex);
}

void CarCustomiszation::onRewardedVideoCompletedRim() {
  set_first_button_interactable(permissionPanelForRims.get(), false);
  progress::set_int(engine(), keys::rim(rimIndexx), progress::GarageOwned);
  selectRimButtonClicked(rimIndexx);
}

void CarCustomiszation::noButtonOfPermissionDialougeForDecals() {
  set_first_button_interactable(permissionPanelForDecals.get(), true);
  set_active(permissionPanelForDecals, false);
}

void CarCustomiszation::noButtonOfPermissionDialougeForRims() {
  set_first_button_interactable(permissionPanelForRims.get(), true);
  set_active(permissionPanelForRims, false);
}

// The callback holds a handle, not `this`, because a video can outlast the screen; if the screen
// is gone, the reward does nothing. Both ad calls get the same callback, and the readiness test
// just chooses between them.
void CarCustomiszation::watchVideoForPaint() {
  Handle<CarCustomiszation> self(this);
  auto reward = [self] {
    if (CarCustomiszation* screen = self.get()) screen->onRewardedVideoCompletedPaint();
  };
  guarded_ad_call(MediationHandler::find(engine()), [&](MediationHandler& ads) {
    if (ads.IsRewardedAdReady()) ads.ShowRewardedVideo(reward);
    else ads.showRewardedVideoAd(reward);
  }, [](std::string_view what) { log(fmt::format("ex-{}", what)); });
}

// Same arrangement as for paints, with the reward going to the rim in rimIndexx.
void CarCustomiszation::watchVideoForRim() {
  Handle<CarCustomiszation> self(this);
  auto reward = [self] {
    if (CarCustomiszation* screen = self.get()) screen->onRewardedVideoCompletedRim();
  };
  guarded_ad_call(MediationHandler::find(engine()), [&](MediationHandler& ads) {
    if (ads.IsRewardedAdReady()) ads.ShowRewardedVideo(reward);
    else ads.showRewardedVideoAd(reward);
  }, [](std::string_view what) { log(fmt::format("ex-{}", what)); });
}

void CarCustomiszation::BackToMainMenu() {
  // Time scale belongs to the engine, not the scene, so a changed value would carry over into the
  // menu.
  engine().time().time_scale = 1;
  engine().scenes().load_scene_async("MainMenu");
}

void CarCustomiszation::onRewardedVideoCompletedCoins(int amountOfCoins) {
  SetMoney(Money() + static_cast<float>(amountOfCoins));
  show_balance();
}

// Drops the preview of something unaffordable by picking the last owned paint and rim again.
void CarCustomiszation::close_notEnough_coins() {
  selectPaintsButtonClicked(PAintSelected_int);
  selectRimButtonClicked(RimSelected_int);
}

// Writes the value that start() skips, so no decal is picked again on the next visit.
void CarCustomiszation::unloadDecals() { progress::set_int(engine(), keys::DecalNo, progress::GarageNoSelection); }

void CarCustomiszation::InactiveObj(GameObject* obj) { set_active(obj, false); }

void CarCustomiszation::cameraButtonClicked() {
  // Flipped first, so the lines below work with the new state: bars and panels are hidden in
  // camera mode, and the zoom button is shown only there.
  isCameraOn = !isCameraOn;
  set_active(headerBar, !isCameraOn);
  set_active(FooterBar, !isCameraOn);
  set_active(sidePanels, !isCameraOn);
  set_active(zoom2Button, isCameraOn);
  if (!isCameraOn)
    if (GameObject* cam = garageCamera.get()) {
      Vec3 p = cam->transform().local_position();
      // Leaving camera mode puts the camera back at its fixed distance, whatever zoom was in use.
      p.z = -5.57f;
      cam->transform().set_local_position(p);
    }
}

void CarCustomiszation::zoom2ButtonClicked() {
  const bool was_zoomed = isZoomed;
  isZoomed = !isZoomed;
  if (GameObject* cam = garageCamera.get()) {
    Vec3 p = cam->transform().local_position();
    // A relative step: from -5.57 zooming in gives -4.47, and the next press returns to -5.57.
    // was_zoomed is needed because isZoomed has already been flipped.
    p.z += was_zoomed ? -1.1f : 1.1f;
    cam->transform().set_local_position(p);
  }
}

}  // namespace offroad
