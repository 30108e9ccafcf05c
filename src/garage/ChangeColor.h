#pragma once
// A free paint shop for one car: any body and decal colour from two colour pickers, a
// pearlescent option, decal textures and a decal size slider. The colours and the decal are
// saved ("CarColor", "DecalColor", "DecalID") and put back on the next visit.
#include <vector>

#include "platform/core/core.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace offroad {

class CUIColorPicker;
class MeshRenderer;
class Slider;

class ChangeColor : public Component {
 public:
  bool isDragging = false;
  bool isDecal = false;
  bool isPearl = false;
  bool isFlakes = false;
  std::vector<TexturePtr> decalTextures;   // by decal number; entry 4 is the wood
  Handle<Slider> decalSizeSlider;
  std::vector<Handle<MeshRenderer>> paintableMeshes;
  Handle<GameObject> paintableCar;         // with no meshes listed: this car's body mesh
  std::vector<MaterialPtr> bodyMaterials;  // the finishes, by number
  Handle<CUIColorPicker> CarColorPickerToUse, DecalColorPickerToUse;
  int currentMaterialID = 0;

  void start() override;
  void update() override;

  void IsCarColor() { isDecal = false; }
  void IsDecalColor() { isDecal = true; }
  void IsPearl() { isPearl = true; }
  void IsNotPearl() { isPearl = false; }
  void SetBodyMaterial(GameObject* obj);
  void SetDecal(GameObject* obj);
  void IsWood();
  void SliderValueChange();
  void SaveColor();
  void SaveDecalColor();

  // The body material in use (null when there is none).
  Material* current_material() const;

 private:
  Color body_colour() const;
  Color decal_colour() const;
  void set_pearl(Material& m, const Color& c) const;
  TexturePtr decal(int n) const;
  std::vector<MeshRenderer*> meshes() const;
};

// An object's name read as a decimal number; 0 when it is not one.
int number_of(const GameObject* obj);

}  // namespace offroad
