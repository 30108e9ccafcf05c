#pragma once
// Applies the ad plan of a performance band: reads the ad-order table the configuration
// filled (list 0: plan codes, one per band; list 1: frame-rate thresholds) and sets the
// format switches and the promotions-off switch of PromoAdIds. It also opens the
// full-screen house ad. Lives for the whole run (it sits on the first scene).
#include <string>

#include "platform/core/core.h"

namespace offroad {

class MainAdsManagerController : public Component {
 public:
  static inline Handle<MainAdsManagerController> instance;

  std::string tempadorder_name;  // the last plan code looked up

  void start() override;
  void on_destroy() override;

  // The item `tempadordernumber` of ad-order list `adorder`; "null" when there is none.
  // Reads only the shared table, so a caller without a live controller may use it too.
  static std::string get_NetworkName(int adorder, int tempadordernumber);
  // Threshold `index` of list 1; 18 (after an "ex-" line) when missing or not a number.
  static int get_FPSValue(int index);
  // Applies the plan code at `index` of list 0, unless promotions are already off.
  void Check_AD_performance(int index);
  // Opens the house-ad scene when the configuration is read and a picture is cached.
  bool show_My_Inster();
  // The house ad's moment: the menu opening again after a drive. Shown when the band's
  // plan keeps full-screen ads on and promotions are not switched off.
  void show_house_ad_between_panels();

 private:
  int menu_openings_ = 0;
};

}  // namespace offroad
