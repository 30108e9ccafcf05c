#pragma once
// The drive scene's intro shot (the chase camera's AnimatedCamera): while active it circles
// the player vehicle, sweeping `sweepDegrees` around it over `duration` seconds of game
// time at `radius` metres out and `height` metres up, always looking at it.
#include "platform/core/core.h"

namespace offroad {

class IntroFlyover : public Component {
 public:
  Handle<GameObject> target;  // empty: the object tagged "Player"
  float radius = 14;
  float height = 5;
  float sweepDegrees = 140;
  float duration = 5;

  void on_enable() override;
  void late_update() override;

  // The camera's place at `elapsed` seconds for a target at `position` facing `heading`.
  Vec3 PositionAt(float elapsed, const Vec3& position, float heading_degrees) const;

 private:
  float elapsed_ = 0;
};

}  // namespace offroad
