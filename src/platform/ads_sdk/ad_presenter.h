#pragma once
// Draws the network's ads over the game, on the main thread, as UI of the persistent scene:
// the object "AdsOverlay" (a canvas above every other) holds
//   "FullScreenAd"  a dark backdrop that takes every touch, with "Creative" (the picture;
//                   a tap opens its link), "Countdown" (a text) and "Close" (a button);
//   "Banner <n>"    one per banner view, at its position and size, drawn once filled.
// While a full-screen ad is up the game's time scale is 0 and its sound is paused; both
// come back as they were when it closes. The countdown runs in real time.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace offroad {

class AdNetwork;
class BannerView;
class Engine;
class FullScreenAd;
class GameObject;
class RawImage;
class Text;

class AdPresenter {
 public:
  // Canvas units (of the 1920 x 1080 reference screen) per point of a banner size.
  static constexpr float kUnitsPerPoint = 2.25f;

  AdPresenter(Engine& engine, AdNetwork& network);
  ~AdPresenter();

  // Puts the ad on screen; false when another full-screen ad is up.
  bool show_full_screen(std::shared_ptr<FullScreenAd> ad, double countdown_seconds);
  bool full_screen_showing() const;
  // The player's close button and a tap on the creative (automation presses them too).
  void close_full_screen();
  void click_full_screen();
  double countdown_left() const { return countdown_left_; }

  void add_banner(const std::shared_ptr<BannerView>& banner);
  // Applies what changed since the last frame: fills, visibility, gone banners, the countdown.
  void update(float real_delta_seconds);
  // Banner views on screen now (visible and filled).
  int visible_banners() const;
  // The banner's size in canvas units on a screen of this size.
  static Vec2 banner_size_units(const BannerView& banner, Vec2 canvas_size);

  void clear();  // takes every ad off the screen (the network stops)

 private:
  struct BannerSlot {
    std::weak_ptr<BannerView> banner;
    Handle<GameObject> object;
    Handle<RawImage> image;
    uint64_t shown_fills = 0;
    int position = -1;
    bool filled = false;
  };
  GameObject& root();
  void build_full_screen(const std::shared_ptr<FullScreenAd>& ad);
  void place_banner(BannerSlot& slot, const BannerView& banner);
  void end_full_screen();

  Engine& engine_;
  AdNetwork& network_;
  Handle<GameObject> root_;
  std::vector<BannerSlot> banners_;
  int banner_names_ = 0;

  std::shared_ptr<FullScreenAd> showing_;
  Handle<GameObject> full_screen_;
  Handle<Text> countdown_text_;
  Handle<GameObject> close_button_;
  double countdown_left_ = 0;
  bool countdown_done_ = false;
  float saved_time_scale_ = 1;
  bool saved_audio_paused_ = false;
};

}  // namespace offroad
