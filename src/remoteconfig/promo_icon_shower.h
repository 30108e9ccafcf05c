#pragma once
// The small promotion icon of the menu: shows one promoted app from the picture cache,
// rotates to another every few seconds while the next one is cached, opens the app's store
// page when tapped, and hides for 10 s when closed. Its picture is the RawImage on its
// object; rotation (`AdiconSwitch`) needs a first child object, which stands for the next
// icon and is switched off when that one cannot be fetched.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "platform/core/core.h"

namespace offroad {

class Texture;

class PromoIconShower : public Component {
 public:
  std::string temp_addpackage, temp_iconurl;            // the icon on show
  std::string tempChild_addpackage, tempChild_iconurl;  // the next icon
  bool AdiconSwitch = true;
  GameObject* adiconchild = nullptr;
  bool is_childimage = false;
  std::int32_t loopturn = 0;
  std::shared_ptr<Texture> tex;

  void on_enable() override;

  void icon_Controller();
  void loadicons();
  void switch_IconController();
  void loadnextimage();
  Sequence LoadSave_Icon_Routine();
  Sequence ChildObj_LoadSave_Icon_Routine();
  Sequence CallManageRoutine();

  void on_Icon_Click();
  void OnCrossbtn();
  void On_nowObject();

  // How many draws the last loadnextimage() made (at most 5).
  int last_draw_count() const { return last_draw_count_; }

 private:
  void show_picture(std::shared_ptr<Texture> picture);
  void hide_picture();
  std::size_t draw(std::size_t size);

  std::mt19937 random_{std::random_device{}()};
  int last_draw_count_ = 0;
};

}  // namespace offroad
