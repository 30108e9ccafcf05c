#pragma once
// On the player vehicle: water spray while in a trigger tagged "Water", cut while the
// on-screen brake button is held.
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class Waterparticle : public Component {
 public:
  std::vector<Handle<GameObject>> WaterEffect;

  void update() override;
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

 private:
  void SetEffects(bool active);
};

}  // namespace offroad
