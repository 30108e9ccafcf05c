/*
 * Puts the process-wide promotion state back to its starting values, so that lists, switches and
 * ad-order entries from an earlier run do not carry over.
 */
#include "remoteconfig/promo_ad_ids.h"

namespace offroad {

void PromoAdIds::reset() {
  icon_linkKey.clear();
  fullinters_linkKey.clear();
  Check_Banner = Check_FullScreen = Check_Native = true;
  Check_Analytics = false;
  checkAdIcon = false;
  icon_firstload = fullinters_firstload = false;
  icon_iterate = fullinters_iterate = false;
  is_ParsingDone = false;
  Iconlist.clear();
  FullInst_list.clear();
  Ads_Purchase = false;
  adorderhandler = AdOrderHandler{};
}

}  // namespace offroad
