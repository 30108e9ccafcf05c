#pragma once
// Puts a model (assets/models/<model>.glb) into the scene: each node of the model becomes
// a child object with the node's name and transform, a MeshRenderer for its mesh (mesh
// "<model>:<mesh>", the model's shared materials) and a Light for its light.
//
// A top node named like a child the object already has (a vehicle's "Body", "WheelFL"...)
// hands its parts to that child instead: the game places that child (the physics spins the
// wheels), so the node's own transform is not used. Nodes named "<Name>_<n>" are variants
// of one part (rim styles "Rim_0", "Rim_1"...): "_0" shows, the others start hidden.
//
// When the model cannot be read, the object gets a plain box (fallback_size/center) and
// each named fallback wheel a wheel, so a broken file never leaves a car invisible.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/model.h"

namespace offroad {

class ModelInstance : public Component {
 public:
  std::string model;                     // a file name under assets/models, without ".glb"
  bool built = false;                    // parts made (copies of a built object keep theirs)
  Vec3 fallback_size{1, 1, 1};
  Vec3 fallback_center{0, 0.5f, 0};
  MaterialPtr fallback_material;
  std::vector<std::string> fallback_wheels;  // children that get a wheel when there is no model
  Vec3 fallback_wheel_size{0.3f, 0.8f, 0.8f};

  void awake() override { build(); }

  // Makes the parts now (once).
  void build();
  // Shows variant `index` of every part set `<base>_<n>` beneath this object and hides the
  // others; false when there is no such variant.
  bool show_variant(std::string_view base, int index);
  // Operation: the rim style the garage picked (variant set "Rim").
  void ShowRimStyle(int index) { show_variant("Rim", index); }
  // The loaded model (null before build or when the file is bad).
  const ModelPtr& loaded() const { return loaded_; }

 private:
  void build_fallback();

  ModelPtr loaded_;
};

}  // namespace offroad
