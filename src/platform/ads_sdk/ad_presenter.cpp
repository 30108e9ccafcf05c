/*
 * Keeps the overlay objects in step with the ads they show. A full-screen ad freezes the game in
 * show_full_screen(), is counted down by update(), and gives time and sound back in
 * end_full_screen(), which both the close button and clear() go through. Banners are held weakly
 * in slots, and update() compares each slot with its view every frame to redraw, move, hide or
 * remove it. The presenter has no lock of its own, so its calls belong on the main thread.
 */
#include "platform/ads_sdk/ad_presenter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/ads_sdk/ad_network.h"
#include "platform/ads_sdk/banner_view.h"
#include "platform/ads_sdk/full_screen_ad.h"
#include "platform/audio/audio_service.h"
#include "platform/core/engine.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"

namespace offroad {
namespace {

constexpr int kOverlaySortOrder = 30000;  // above every canvas of the game
constexpr Vec2 kReference{1920, 1080};

// Sets the whole layout of an object, reusing its RectTransform if it has one, so place_banner()
// can call it again when a banner moves.
RectTransform& rect(GameObject& o, Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot, Vec2 size, Vec2 position = {0, 0}) {
  auto* rt = o.get_component<RectTransform>();
  if (!rt) rt = o.add_component<RectTransform>();
  rt->anchor_min = anchor_min;
  rt->anchor_max = anchor_max;
  rt->pivot = pivot;
  rt->size_delta = size;
  rt->anchored_position = position;
  return *rt;
}

// The screen point a banner sticks to, with y = 1 at the top. place_banner() uses it as the pivot
// too, which keeps the banner's edge flush with the screen's edge.
Vec2 anchor_of(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return {0.5f, 1};
    case AdPosition::Bottom: return {0.5f, 0};
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopRight: return {1, 1};
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomRight: return {1, 0};
    case AdPosition::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 1};
}

bool full_width(const AdSize& size) {
  return size.kind == AdSize::Kind::SmartBanner || size.kind == AdSize::Kind::AnchoredAdaptive;
}

}  // namespace

AdPresenter::AdPresenter(Engine& engine, AdNetwork& network) : engine_(engine), network_(network) {}

AdPresenter::~AdPresenter() = default;

GameObject& AdPresenter::root() {
  // The overlay is made on first use, and made again if the object behind the handle is gone.
  if (GameObject* r = root_.get()) return *r;
  GameObject& r = engine_.create_object("AdsOverlay");
  engine_.dont_destroy_on_load(r);
  auto* canvas = r.add_component<Canvas>();
  canvas->sort_order = kOverlaySortOrder;
  canvas->reference_resolution = kReference;
  root_ = Handle<GameObject>(&r);
  return r;
}

// Heights are chosen in points and returned in canvas units. On a 1080-high canvas there are 1080
// / 2.25 = 480 points: a smart banner gets 50 points (112.5 units), an adaptive one 15% or 72
// points (162 units), and a fixed 320 x 50 banner is 720 x 112.5 units.
Vec2 AdPresenter::banner_size_units(const BannerView& banner, Vec2 canvas_size) {
  const AdSize& s = banner.size();
  const float points_high = canvas_size.y / kUnitsPerPoint;
  switch (s.kind) {
    case AdSize::Kind::Banner:
    case AdSize::Kind::MediumRectangle: return {s.width * kUnitsPerPoint, s.height * kUnitsPerPoint};
    case AdSize::Kind::SmartBanner: return {canvas_size.x, (points_high <= 400 ? 32.f : points_high <= 720 ? 50.f : 90.f) * kUnitsPerPoint};
    case AdSize::Kind::AnchoredAdaptive:
      return {canvas_size.x, std::clamp(std::round(points_high * 0.15f), 50.f, 90.f) * kUnitsPerPoint};
  }
  return {0, 0};
}

// --- Full-screen ads -------------------------------------------------------------------

bool AdPresenter::full_screen_showing() const { return showing_ != nullptr; }

bool AdPresenter::show_full_screen(std::shared_ptr<FullScreenAd> ad, double countdown_seconds) {
  // Refusing a second ad also protects the saved time scale and sound state: saving again now
  // would record the frozen values, and the game would stay frozen after closing.
  if (showing_ || !ad) return false;
  showing_ = std::move(ad);
  countdown_left_ = countdown_seconds;
  countdown_done_ = false;
  Time& time = engine_.time();
  saved_time_scale_ = time.time_scale;
  time.time_scale = 0;
  if (Audio* audio = engine_.services().get<Audio>()) {
    saved_audio_paused_ = audio->listener_paused();
    audio->set_listener_paused(true);
  }
  build_full_screen(showing_);
  // Fills in the countdown text before the first frame. With a countdown of 0 it also finishes it
  // here, so a rewarded ad gets countdown_finished() before this method returns.
  update(0);
  return true;
}

void AdPresenter::build_full_screen(const std::shared_ptr<FullScreenAd>& ad) {
  GameObject& screen = engine_.create_object("FullScreenAd", &root());
  full_screen_ = Handle<GameObject>(&screen);
  rect(screen, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  auto* backdrop = screen.add_component<Image>();
  backdrop->color = {0.02f, 0.02f, 0.03f, 0.94f};  // takes every touch meant for the game

  GameObject& creative = engine_.create_object("Creative", &screen);
  Vec2 size{1600, 900};
  auto c = ad->creative();
  if (c && c->texture && c->texture->height() > 0) {
    float aspect = static_cast<float>(c->texture->width()) / static_cast<float>(c->texture->height());
    // Fits the picture into 1600 x 900 without distortion: a 1200 x 600 texture has aspect 2 and
    // becomes 1600 x 800, a square one becomes 900 x 900. Without a usable texture the full box is
    // kept.
    size = aspect >= 16.f / 9.f ? Vec2(1600, 1600 / aspect) : Vec2(900 * aspect, 900);
  }
  rect(creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, -20});
  auto* picture = creative.add_component<RawImage>();
  if (c) picture->set_texture(c->texture);
  auto* tap = creative.add_component<Button>();
  tap->add_click_listener([this] { click_full_screen(); });

  GameObject& label = engine_.create_object("Countdown", &screen);
  rect(label, {0, 1}, {0, 1}, {0, 1}, {900, 70}, {40, -20});
  auto* text = label.add_component<Text>();
  text->font_size = 40;
  text->font_style = FontStyle::Bold;
  text->color = {1, 1, 1, 0.95f};
  text->raycast_target = false;
  countdown_text_ = Handle<Text>(text);

  GameObject& close = engine_.create_object("Close", &screen);
  rect(close, {1, 1}, {1, 1}, {1, 1}, {110, 110}, {-30, -20});
  auto* icon = close.add_component<Image>();
  icon->sprite = "close";
  auto* button = close.add_component<Button>();
  button->add_click_listener([this] { close_full_screen(); });
  close_button_ = Handle<GameObject>(&close);
  // An interstitial can be closed once its countdown is over; a rewarded ad at any time
  // (but pays only when watched to the end).
  close.set_active(ad->rewarded());
}

void AdPresenter::click_full_screen() {
  if (showing_) showing_->clicked();
}

void AdPresenter::close_full_screen() {
  if (!showing_) return;
  // Taken out first to keep the ad alive through the teardown. The ad is told last, when the
  // screen is free and the game's time and sound are back, so its reaction doesn't meet a
  // half-closed presenter.
  std::shared_ptr<FullScreenAd> ad = std::move(showing_);
  end_full_screen();
  ad->closed_by_player();
}

// Takes down the screen without telling the ad; close_full_screen() does that itself, and clear()
// leaves it out.
void AdPresenter::end_full_screen() {
  showing_.reset();
  if (GameObject* screen = full_screen_.get()) engine_.destroy_immediate(screen);
  full_screen_ = nullptr;
  countdown_text_ = nullptr;
  close_button_ = nullptr;
  Time& time = engine_.time();
  // Restored only if still 0: a time scale the game set while the ad was up is kept.
  if (time.time_scale == 0) time.time_scale = saved_time_scale_;
  if (Audio* audio = engine_.services().get<Audio>()) audio->set_listener_paused(saved_audio_paused_);
}

// --- Banners ---------------------------------------------------------------------------

void AdPresenter::add_banner(const std::shared_ptr<BannerView>& banner) {
  GameObject& o = engine_.create_object(fmt::format("Banner {}", ++banner_names_), &root());
  GameObject& creative = engine_.create_object("Creative", &o);
  rect(creative, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  auto* image = creative.add_component<RawImage>();
  // The button must not own the banner, or the slot's weak pointer would never expire and update()
  // could not remove it.
  std::weak_ptr<BannerView> weak = banner;
  creative.add_component<Button>()->add_click_listener([weak] {
    if (auto b = weak.lock()) b->clicked();
  });
  // Hidden until update() finds a fill to draw.
  o.set_active(false);
  BannerSlot slot;
  slot.banner = banner;
  slot.object = Handle<GameObject>(&o);
  slot.image = Handle<RawImage>(image);
  place_banner(slot, *banner);
  banners_.push_back(std::move(slot));
}

void AdPresenter::place_banner(BannerSlot& slot, const BannerView& banner) {
  GameObject* o = slot.object.get();
  if (!o) return;
  AdPosition position = banner.position();
  slot.position = static_cast<int>(position);
  Vec2 anchor = anchor_of(position);
  Vec2 size = banner_size_units(banner, kReference);
  // A full-width banner stretches between the anchors at x = 0 and x = 1, so its width delta is 0
  // and only the computed height is used.
  if (full_width(banner.size()))
    rect(*o, {0, anchor.y}, {1, anchor.y}, anchor, {0, size.y});
  else
    rect(*o, anchor, anchor, anchor, size);
}

int AdPresenter::visible_banners() const {
  int n = 0;
  for (const auto& slot : banners_)
    if (GameObject* o = slot.object.get(); o && o->active_self()) ++n;
  return n;
}

void AdPresenter::update(float real_delta_seconds) {
  if (showing_) {
    countdown_left_ = std::max(0.0, countdown_left_ - real_delta_seconds);
    // The flag makes this run once per ad, though the time left stays at 0 in later frames.
    if (!countdown_done_ && countdown_left_ <= 0) {
      countdown_done_ = true;
      if (GameObject* close = close_button_.get()) close->set_active(true);
      if (showing_->rewarded()) showing_->countdown_finished();
    }
    if (Text* text = countdown_text_.get()) {
      // Rounded up, so 4.2 seconds left reads 5 and 0 is not shown before the end.
      int seconds = static_cast<int>(std::ceil(countdown_left_));
      if (showing_->rewarded())
        text->set_text(countdown_done_ ? "Reward earned" : fmt::format("Reward in {} s", seconds));
      else
        text->set_text(countdown_done_ ? "Ad" : fmt::format("Ad - {}", seconds));
    }
  }

  for (size_t i = 0; i < banners_.size();) {
    BannerSlot& slot = banners_[i];
    std::shared_ptr<BannerView> banner = slot.banner.lock();
    GameObject* o = slot.object.get();
    // After erasing, the next slot has moved to index i, so the loop continues without advancing.
    if (!banner || banner->is_destroyed() || !o) {
      if (o) engine_.destroy_immediate(o);
      banners_.erase(banners_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The count is read before the creative. A fill arriving in between is drawn now and once more
    // next frame, but is not missed. Both counts start at 0, so an unfilled banner skips this.
    if (uint64_t fills = banner->fills(); fills != slot.shown_fills) {
      slot.shown_fills = fills;
      auto creative = banner->creative();
      if (RawImage* image = slot.image.get()) image->set_texture(creative ? creative->texture : nullptr);
      slot.filled = creative && creative->texture;
    }
    if (static_cast<int>(banner->position()) != slot.position) place_banner(slot, *banner);
    const bool on_screen = banner->is_visible() && slot.filled && banner->is_loaded();
    if (o->active_self() != on_screen) o->set_active(on_screen);
    // Called in every frame the banner is on screen, not just the first.
    if (on_screen) banner->shown_filled();
    ++i;
  }
}

void AdPresenter::clear() {
  // Ends the ad so that the game gets its time and sound back even when the network stops mid-ad.
  if (showing_) end_full_screen();
  for (auto& slot : banners_)
    if (GameObject* o = slot.object.get()) engine_.destroy_immediate(o);
  banners_.clear();
}

}  // namespace offroad
