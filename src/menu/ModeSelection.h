#pragma once
// The lock display of an environment selection panel: environments 0 up to the unlock
// count are open, the rest keep the locked look the panel gives them, and the next locked
// one shows its watch-a-video button. A watched video raises the count by one.
//
// The unlock count is "SelectedEnvIndex", the same key that holds the chosen environment:
// choosing environment 0 after a video unlock lowers the count that the next display reads.
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class Button;
class MediationHandler;

class ModeSelection : public Component {
 public:
  std::vector<Handle<Button>> Modes;     // environment buttons, in environment order
  std::vector<Handle<GameObject>> locks; // each button's lock overlay
  std::vector<Handle<Button>> Video;     // each entry's unlock-with-a-video button (0 never shown)
  Handle<MediationHandler> mediationHandler;  // declared; the operations find the facade themselves
  Handle<GameObject> video_loading;

  void start() override;
  void Watch_VIDEO_UnlockModes2();
  void UnlockMode();
  // Redraws the locks from "SelectedEnvIndex".
  void RefreshLocks();
};

}  // namespace offroad
