/*
 * Fills an engine supplied by the caller with a complete scene made in code, using small helpers
 * that each make one material, mesh object or HUD element. The order of the steps matters: the
 * terrain's heights are built first, because trees, rocks, posts, signs and the vehicle all ask it
 * how high to stand, and the camera is placed from the vehicle's position. Random placement uses a
 * fixed seed, so repeated runs time the same layout. Objects of one kind share a material.
 */
#pragma once
// A scene shaped like a drive scene, for the renderer's benchmarks: a 257 x 257 terrain
// with four layers, about 300 scenery objects (trees, rocks, checkpoint posts, signs), a
// vehicle with four wheels, a sun, sky and fog, and a HUD of 30 UI elements.
#include <cmath>
#include <random>

#include "platform/core/core.h"
#include "platform/physics/terrain.h"
#include "platform/render/render.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace offroad::bench {

// Without a texture name the main texture is left alone and tiling has no effect.
inline MaterialPtr material(const char* shader, Color color, const char* texture = nullptr, float tiling = 1) {
  auto m = Material::create(shader);
  m->set_color(color);
  if (texture) {
    m->set_main_texture(Texture::find(texture));
    m->set_main_texture_scale({tiling, tiling});
  }
  return m;
}

// Position and scale are local to the parent. Without a parent they are world values, which is how
// rocks, posts and signs are placed, while trunks and car parts pass offsets from their parent.
inline GameObject& shape(Engine& engine, const char* name, const char* mesh, const MaterialPtr& m, Vec3 position,
                         Vec3 scale, GameObject* parent = nullptr) {
  GameObject& o = engine.create_object(name, parent);
  o.transform().set_local_position(position);
  o.transform().set_local_scale(scale);
  auto* r = o.add_component<MeshRenderer>();
  r->mesh = mesh;
  r->set_shared_material(m);
  return o;
}

// A non-null text makes a label and ignores sprite; otherwise the element is an icon showing
// sprite.
inline void ui_element(Engine& engine, GameObject& canvas, Vec2 anchor, Vec2 offset, Vec2 size, const char* sprite,
                       Color color, const char* text = nullptr) {
  GameObject& o = engine.create_object(text ? "Label" : "Icon", &canvas);
  auto* rt = o.add_component<RectTransform>();
  rt->set_anchor(anchor);
  // With the pivot equal to the anchor, the offset runs between matching points of element and
  // canvas. Anchor {1, 0} with offset {-40, 40} puts the icon's bottom right corner 40 left of and
  // 40 above the canvas's, so offsets from the right or top edge must be negative to stay inside.
  rt->pivot = anchor;
  rt->anchored_position = offset;
  rt->size_delta = size;
  if (text) {
    auto* t = o.add_component<Text>();
    t->text = text;
    t->font_size = 48;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
  } else {
    auto* image = o.add_component<Image>();
    image->sprite = sprite;
    image->color = color;
  }
}

inline void build_drive_like_scene(Engine& engine) {
  // Trees, rocks and signs draw from this one generator in turn, so changing the number of draws
  // in one loop moves everything placed after it.
  std::minstd_rand rng(42);
  std::uniform_real_distribution<float> across(-240, 240), unit(0, 1);

  RenderSettings& settings = RenderSettings::current(engine);
  settings.skybox = Material::find("sky_day");
  settings.fog = true;
  settings.fog_density = 0.0035f;

  GameObject& sun = engine.create_object("Sun");
  sun.transform().set_euler_angles({45, -30, 0});
  sun.add_component<Light>();

  GameObject& ground = engine.create_object("Terrain");
  // Shifted by half its 512 x 512 size to centre it on the origin. The ground then runs from -256
  // to 256, and the random range of -240 to 240 keeps objects 16 units inside the edge.
  ground.transform().set_position({-256, 0, -256});
  auto* terrain = ground.add_component<Terrain>();
  ground.add_component<TerrainRenderer>();
  // 257 samples a side make 256 cells, each 2 units wide over the 512.
  terrain->resolution = 257;
  terrain->size = {512, 30, 512};
  terrain->noise_amplitude = 0.4f;
  terrain->noise_scale = 120;
  std::vector<TerrainLayer> layers(4);
  const char* textures[4] = {"grass", "dirt", "rock", "sand"};
  // Grass keeps the default limits; dirt is bounded by height from 6 up, rock by slope from 20 and
  // sand by height up to 2.
  for (int i = 0; i < 4; ++i) layers[i].texture = textures[i];
  layers[1].min_height = 6;
  layers[2].min_slope = 20;
  layers[3].max_height = 2;
  terrain->set_layers(layers);
  // Needs the size, resolution and noise values set above, and must run before the first ground_y
  // call below.
  terrain->build_heights();

  auto trunk = material("standard", {0.4f, 0.3f, 0.2f, 1}, "bark");
  auto leaves = material("standard", {0.3f, 0.55f, 0.25f, 1}, "leaves");
  auto rock = material("standard", {0.6f, 0.6f, 0.6f, 1}, "rock");
  auto post = material("unlit", {1, 0.48f, 0, 1});
  auto sign = material("standard", {0.9f, 0.9f, 0.9f, 1}, "checker");
  auto ground_y = [&](float x, float z) { return terrain->sample_height(x, z); };
  for (int i = 0; i < 120; ++i) {
    float x = across(rng), z = across(rng);
    // The tree object has no renderer of its own; it only carries the trunk and leaves, so 120
    // trees give 240 meshes to draw.
    GameObject& tree = engine.create_object("Tree");
    tree.transform().set_position({x, ground_y(x, z), z});
    shape(engine, "Trunk", "cylinder", trunk, {0, 1.5f, 0}, {0.5f, 1.5f, 0.5f}, &tree);
    shape(engine, "Leaves", "cone", leaves, {0, 3, 0}, {3, 5, 3}, &tree);
  }
  for (int i = 0; i < 40; ++i) {
    // s lies between 1 and 4 and the height is flattened to 0.6 of it: a draw of 0.5 gives a rock
    // of 2.5 x 1.5 x 2.5.
    float x = across(rng), z = across(rng), s = 1 + unit(rng) * 3;
    shape(engine, "Rock", "sphere", rock, {x, ground_y(x, z), z}, {s, s * 0.6f, s});
  }
  for (int i = 0; i < 20; ++i) {
    // Twenty pairs, 12 units apart, from z = -200 to z = 180. Each post samples the ground under
    // itself, so the two of a pair can differ in height.
    float z = -200 + i * 20.f;
    shape(engine, "Post", "cylinder", post, {-6, ground_y(-6, z) + 1, z}, {0.3f, 1, 0.3f});
    shape(engine, "Post", "cylinder", post, {6, ground_y(6, z) + 1, z}, {0.3f, 1, 0.3f});
  }
  for (int i = 0; i < 20; ++i) {
    float x = across(rng), z = across(rng);
    shape(engine, "Sign", "box", sign, {x, ground_y(x, z) + 1.5f, z}, {2, 1, 0.1f});
  }

  // The vehicle: body, cabin and four wheels (children turn and steer).
  GameObject& car = engine.create_object("Vehicle");
  car.set_tag("Player");
  car.transform().set_position({0, ground_y(0, 0) + 0.9f, 0});
  auto paint = material("car_paint", {0.1f, 0.35f, 0.85f, 1});
  paint->set_color("_PearlescentColor", {0.9f, 0.65f, 0.1f, 1});
  paint->set_texture("_Decal", Texture::find("decal_stripes"));
  paint->set_color("_DecalColor", {1, 1, 1, 1});
  shape(engine, "Body", "box", paint, {0, 0.3f, 0}, {1.9f, 0.7f, 4.2f}, &car);
  shape(engine, "Cabin", "box", paint, {0, 0.95f, -0.3f}, {1.7f, 0.6f, 2}, &car);
  auto tyre = material("standard", {0.15f, 0.15f, 0.15f, 1}, "tyre");
  // Odd i is the +x side and i below 2 the front axle, so 0 and 1 are the front wheels and 2 and 3
  // the rear ones.
  for (int i = 0; i < 4; ++i)
    shape(engine, "Wheel", "wheel", tyre, {i % 2 ? 0.95f : -0.95f, -0.1f, i < 2 ? 1.4f : -1.4f}, {0.8f, 0.8f, 0.8f}, &car);

  GameObject& cam = engine.create_object("Main Camera");
  cam.set_tag("MainCamera");
  // The camera is not a child of the car: it takes the car's position once, 7 units behind and 2.5
  // above, and does not follow it.
  cam.transform().set_position(car.transform().position() + Vec3(0, 2.5f, -7));
  cam.transform().look_at(car.transform().position() + Vec3(0, 0.5f, 0));
  auto* camera = cam.add_component<Camera>();
  camera->far_clip_plane = 900;

  // HUD: 30 elements, as the drive scene's controls and readouts.
  GameObject& canvas = engine.create_object("Canvas");
  canvas.add_component<Canvas>();
  const char* icons[] = {"pedal_gas", "pedal_brake", "steering_wheel", "handbrake", "nitro", "pause", "camera", "restart",
                         "arrow_left", "arrow_right"};
  // The first five icons run inwards from the right edge, the other five from the left. For i = 2
  // the x offset is -(40 + 2 * 170) = -380 and for i = 7 it is 380; 150-wide icons every 170 leave
  // gaps of 20.
  for (int i = 0; i < 10; ++i)
    ui_element(engine, canvas, {i < 5 ? 1.f : 0.f, 0}, {(i < 5 ? -1.f : 1.f) * (40 + (i % 5) * 170.f), 40}, {150, 150}, icons[i],
               {1, 1, 1, 0.85f});
  for (int i = 0; i < 10; ++i)
    ui_element(engine, canvas, {0, 1}, {40 + i * 110.f, -40}, {100, 60}, "rounded_rect", {0, 0, 0, 0.5f});
  const char* labels[] = {"00:42", "Level 3", "Checkpoint 2/5", "1250", "x2", "GO!", "142 km/h", "Best 01:12", "NOS", "3"};
  // A centred column going down from the top edge: 64-high labels every 70, the last at -690.
  for (int i = 0; i < 10; ++i) ui_element(engine, canvas, {0.5f, 1}, {0, -60 - i * 70.f}, {500, 64}, nullptr, {1, 1, 1, 1}, labels[i]);
}

}  // namespace offroad::bench
