#pragma once
// On the player vehicle: one water spray effect while in a trigger tagged "Water".
#include "platform/core/core.h"

namespace offroad {

class Wateparticle : public Component {
 public:
  Handle<GameObject> WaterEffect;

  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;
};

}  // namespace offroad
