#pragma once
// Measures the device's frame rate over the first seconds of a run, places the device in
// a performance band by the configuration's thresholds, reports the band once (the first
// measurement on a device, kept in the preference "GM_FPS_D") and applies the band's ad
// plan through MainAdsManagerController.
#include <cstdint>
#include <string_view>

#include "platform/core/core.h"

namespace offroad {

class GM_FPS_Decider : public Component {
 public:
  float frequency = 1.0f;     // game seconds of one sample
  std::int32_t count_wait = 10;  // samples
  std::int32_t average_val = 0;  // the frame rate the decision uses

  void start() override;

  Sequence FPS();
  void decider_fps();
  void on_veryLow();
  void on_Low();
  void on_Medium();
  void on_High();
  void on_veryHigh();
  // Applies the band of the stored first measurement at once (nothing when none is stored).
  void FPS_checking();

  // The band of frame rate `a`: -1 below all thresholds, else 0 (very low) to 4 (very high).
  static int band_of(int a);
  // The event reported for the first measurement in that band.
  static std::string_view first_run_event(int band);

 private:
  void apply_band(int band);
};

}  // namespace offroad
