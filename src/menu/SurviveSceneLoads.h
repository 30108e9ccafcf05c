#pragma once
// Keeps its root object alive across scene loads, once per name: when an object of the same
// name already survives from an earlier visit of the scene, this copy removes itself (the
// first scene holds the run's long-lived objects and may be visited again).
#include "platform/core/core.h"

namespace offroad {

class SurviveSceneLoads : public Component {
 public:
  void awake() override;
};

}  // namespace offroad
