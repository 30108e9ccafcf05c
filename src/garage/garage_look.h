#pragma once
// Putting a look on a car model: the paint colour and decal on its body paint, and a rim
// set on its wheels. Shared by the garage screen and the drive scenes' car dresser.
//
// Paint goes on the body's paint materials (the car_paint materials of the body mesh; the
// other materials of the mesh, glass, trim and lamps, keep their colours). Rim set n is rim
// style n modulo the styles a wheel has, in finish n / styles (0 the model's own, 1 dark,
// 2 gold...), so three modelled styles give six sets.
#include <vector>

#include "platform/core/core.h"
#include "platform/render/material.h"

namespace offroad {

class MeshRenderer;

namespace garage {

// The first mesh renderer under a car model's first child (its body), or null.
MeshRenderer* body_mesh(GameObject& model);
// The renderer's own copies of its paint materials, in material order.
std::vector<Material*> paint_materials(MeshRenderer& mesh);

// Colour on every paint material; the decal slot (and main texture) cleared.
void paint(MeshRenderer& mesh, const Color& color);
// The decal on the paint materials: `decal` on the first, `mirrored` on the others.
void put_decal(MeshRenderer& mesh, const TexturePtr& decal, const TexturePtr& mirrored);

// The rim styles of one wheel ("Rim_0", "Rim_1"...), by style number.
std::vector<GameObject*> rim_styles(GameObject& wheel);
// Rim set n on one wheel (style shown, others hidden, finish tinted).
void show_rim_set(GameObject& wheel, int n);
// Rim set n on every wheel beneath a holder (the four wheels of a car).
void show_rim_set_on_all_wheels(GameObject& holder, int n);

}  // namespace garage
}  // namespace offroad
