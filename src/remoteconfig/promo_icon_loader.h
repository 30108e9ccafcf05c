#pragma once
// Downloads every promotion picture the configuration lists (icons and full-screen house
// ads), once, into the player's data folder; the icon and the house ad then show them from
// there. Each list is worked through in its own chain, one picture at a time. It starts
// when the configuration run is over and removes itself when the icon list is done.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class PromoIconLoader : public Component {
 public:
  std::string icon_linkKey = "#icon";
  std::string fullinters_linkKey = "%fulladd";
  std::string temp_iconlink;        // icon entry being fetched
  std::string temp_fullinterslink;  // full-screen entry being fetched
  std::int32_t iterateicon = 0;
  std::int32_t iteratefullinters = 0;

  void start() override;

  void save_Adicon();
  void save_FullInterstAd();
  Sequence Load_Save_IconRoutine();
  Sequence Load_Save_FullintersRoutine();
  void destroythis();

 private:
  enum class Kind { Icon, FullScreen };
  Sequence wait_for_configuration();
  void save_next(Kind kind);
  Sequence load_save(Kind kind);
};

}  // namespace offroad
