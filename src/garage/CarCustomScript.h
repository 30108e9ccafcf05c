#pragma once
// Dresses a car with what the player chose in the garage: rim set "RimNo" on its four wheels
// and paint "PaintNo" (from the colour list) on its body parts. Runs when the car starts.
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class MeshRenderer;

class CarCustomScript : public Component {
 public:
  Handle<GameObject> FL, FR, RL, RR;       // the wheel holders; their rim styles are the rim sets
  std::vector<Handle<MeshRenderer>> BodyParts;
  std::vector<Color> Colors;               // kept from the car's set-up; the colour list is used

  void start() override;
  void UpdateRim();
  void UpdateColor();
};

}  // namespace offroad
