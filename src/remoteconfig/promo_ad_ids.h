#pragma once
// What the remote configuration decided, for the rest of the run: promotion lists and
// switches, the ad-order table, and the format switches of the performance band. Static by
// design: the reader fills it and destroys itself; the promotion components, the ad-order
// decider and the analytics start-up read and set it while the process lives.
#include <string>
#include <vector>

#include "remoteconfig/ad_order_handler.h"

namespace offroad {

struct PromoAdIds {
  PromoAdIds() = delete;

  // Suffixes of cached picture file names; set when the reader starts.
  static inline std::string icon_linkKey;         // "#icon"
  static inline std::string fullinters_linkKey;   // "%fulladd"

  // Format switches of the current performance band.
  static inline bool Check_Banner = true;
  static inline bool Check_FullScreen = true;
  static inline bool Check_Native = true;
  // The app analytics service is collecting.
  static inline bool Check_Analytics = false;
  // Promotion is switched on by the configuration.
  static inline bool checkAdIcon = false;
  // The first icon / full-screen picture is in the cache.
  static inline bool icon_firstload = false;
  static inline bool fullinters_firstload = false;
  // Every icon / full-screen entry has been processed.
  static inline bool icon_iterate = false;
  static inline bool fullinters_iterate = false;
  // All three configuration stages were read in this run.
  static inline bool is_ParsingDone = false;
  // Promotion entries whose app is not installed.
  static inline std::vector<std::string> Iconlist;
  static inline std::vector<std::string> FullInst_list;
  // Promotions are switched off by the ad plan.
  static inline bool Ads_Purchase = false;
  static inline AdOrderHandler adorderhandler;

  // Back to the values of a fresh start (application start, tests).
  static void reset();
};

}  // namespace offroad
