#pragma once
// The full-screen house ad: the additive scene "FullScrenInstertitial" shows one cached
// full-screen promotion picture with a close button; tapping the picture opens the
// promoted app's store page. The scene unloads itself when closed or when there is
// nothing to show.
#include <memory>
#include <random>
#include <string>

#include "platform/core/core.h"

namespace offroad {

class Texture;

class FullScreen_IntersController : public Component {
 public:
  static constexpr const char* scene_name = "FullScrenInstertitial";

  std::string temp_addpackage, temp_iconurl;  // the picture on show
  std::shared_ptr<Texture> tex;

  void on_enable() override;
  void icon_Controller();
  Sequence LoadSave_Icon_Routine();
  void on_CloseButton();
  void on_ClickAdButton();

 private:
  void unload();
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace offroad
