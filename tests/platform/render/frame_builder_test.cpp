// What a frame draws, checked on the CPU side (no GPU needed): cameras, culling by view,
// layer and distance, quality presets, sorting, terrain chunks.
#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/physics/terrain.h"
#include "platform/render/frame_builder.h"
#include "platform/render/render.h"

namespace offroad {
namespace {

struct FrameTest : ::testing::Test {
  Engine engine;
  FrameBuilder builder;
  FramePlan plan;
  Camera* camera = nullptr;

  FrameTest() {
    GameObject& cam = engine.create_object("Main Camera");
    cam.set_tag("MainCamera");
    camera = cam.add_component<Camera>();  // at the origin looking along +z
  }
  MeshRenderer& box(const char* name, Vec3 position, int layer = 0) {
    GameObject& o = engine.create_object(name);
    o.transform().set_position(position);
    o.set_layer(layer);
    auto* r = o.add_component<MeshRenderer>();
    r->set_shared_material(Material::create("standard"));
    return *r;
  }
  void build(int quality = 2) { builder.build(engine, QualitySettings::presets()[quality], 1280, 720, 1280, 720, plan); }
  std::vector<std::string> drawn() {
    std::vector<std::string> names;
    for (const DrawItem& d : plan.passes.at(0).opaque) names.push_back(d.mesh->name);
    return names;
  }
  size_t drawn_count() { return plan.passes.at(0).opaque.size() + plan.passes.at(0).transparent.size(); }
};

TEST_F(FrameTest, OnlyWhatTheCameraSeesIsDrawnFrontToBack) {
  engine.create_object("Switched off").set_active(false);  // does not hide what follows
  box("Ahead", {0, 0, 10});
  box("Behind", {0, 0, -10});
  box("FarLeft", {-100, 0, 10});
  box("Far", {0, 0, 50}).mesh = "sphere";
  GameObject& hidden = box("Off", {0, 0, 20}).game_object();
  hidden.set_active(false);
  build();
  ASSERT_EQ(plan.passes.size(), 1u);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"box", "sphere"}));
  EXPECT_LT(plan.passes[0].opaque[0].distance, plan.passes[0].opaque[1].distance);
}

TEST_F(FrameTest, LayerDistancesAndTheQualityPresetPullTheViewIn) {
  // As the drive scene's layer settings: layer 8 ends at 60 m, 0 means the far plane.
  std::array<float, 32> distances{};
  distances[8] = 60;
  camera->set_layer_cull_distances(distances);
  camera->far_clip_plane = 1000;
  box("Bush", {0, 0, 70}, 8);
  box("NearBush", {0, 0, 50}, 8);
  box("Hill", {0, 0, 550}, 0);
  build(2);
  EXPECT_EQ(drawn_count(), 2u);  // the near bush and the hill
  build(0);                      // low: everything reaches 60 % as far
  EXPECT_EQ(drawn_count(), 1u);  // the bush at 50 m is beyond 36 m; the hill is within 600 m
  EXPECT_FLOAT_EQ(camera->cull_distance(8), 60.f);
  EXPECT_FLOAT_EQ(camera->cull_distance(3), 1000.f);

  camera->culling_mask = ~(1 << 8);
  build(2);
  EXPECT_EQ(drawn_count(), 1u);  // layer 8 not drawn at all
}

TEST_F(FrameTest, TransparentAfterOpaqueBackToFrontAndCamerasByDepth) {
  MeshRenderer& near_glass = box("NearGlass", {0, 0, 5});
  near_glass.set_shared_material(Material::find("glass"));
  MeshRenderer& far_glass = box("FarGlass", {0, 0, 15});
  far_glass.set_shared_material(Material::find("glass"));
  box("Wall", {0, 0, 20});
  GameObject& overlay = engine.create_object("Overlay camera");
  auto* second = overlay.add_component<Camera>();
  second->depth = -1;
  build();
  ASSERT_EQ(plan.passes.size(), 2u);
  EXPECT_EQ(plan.passes[0].camera, second);  // lower depth draws first
  const CameraPass& main = plan.passes[1];
  ASSERT_EQ(main.transparent.size(), 2u);
  EXPECT_GT(main.transparent[0].distance, main.transparent[1].distance);
  EXPECT_EQ(main.opaque.size(), 1u);
}

TEST_F(FrameTest, SunShadowsComeWithTheMediumAndHighPresets) {
  GameObject& sun = engine.create_object("Sun");
  sun.transform().set_euler_angles({50, 0, 0});
  sun.add_component<Light>();
  box("Ahead", {0, 0, 10});
  build(0);
  EXPECT_TRUE(plan.has_sun);
  EXPECT_FALSE(plan.passes[0].shadows);
  build(2);
  EXPECT_TRUE(plan.passes[0].shadows);
  EXPECT_EQ(plan.shadow_map_size, QualitySettings::presets()[2].shadow_map_size);
  EXPECT_EQ(plan.passes[0].shadow_casters.size(), 1u);
  EXPECT_GT(plan.sun_direction.y, 0.5f);  // towards the sun, which shines downwards
}

TEST_F(FrameTest, TerrainIsDrawnInChunksWithCoarserFarChunks) {
  GameObject& ground = engine.create_object("Terrain");
  ground.transform().set_position({-256, -5, -10});
  auto* terrain = ground.add_component<Terrain>();
  ground.add_component<TerrainRenderer>();
  terrain->resolution = 257;
  terrain->size = {512, 20, 512};
  terrain->set_heights(std::vector<float>(257 * 257, 0.25f), 257);
  camera->transform().set_position({0, 2, 0});
  build();
  std::vector<const DrawItem*> chunks;
  for (const DrawItem& d : plan.passes[0].opaque)
    if (d.terrain) chunks.push_back(&d);
  ASSERT_FALSE(chunks.empty());
  EXPECT_LT(chunks.size(), 64u);  // chunks behind the camera are culled
  const Mesh* mesh = builder.terrain_mesh(*terrain);
  ASSERT_TRUE(mesh);
  EXPECT_NEAR(mesh->bounds().max.y, 5.f, 1e-3f);  // a quarter of the 20 m range
  uint32_t nearest = chunks.front()->range.index_count, farthest = chunks.back()->range.index_count;
  EXPECT_GT(nearest, farthest * 3);

  // New heights reach the mesh.
  terrain->set_heights(std::vector<float>(257 * 257, 0.5f), 257);
  build();
  EXPECT_NEAR(builder.terrain_mesh(*terrain)->bounds().max.y, 10.f, 1e-3f);
  // Without its TerrainRenderer the terrain is data only.
  ground.get_component<TerrainRenderer>()->set_enabled(false);
  build();
  for (const DrawItem& d : plan.passes[0].opaque) EXPECT_FALSE(d.terrain);
}

TEST(CameraMath, LeftHandedViewAndScreenRays) {
  Engine engine;
  GameObject& o = engine.create_object("Cam");
  o.transform().set_position({0, 1, -10});
  auto* cam = o.add_component<Camera>();
  Vec3 centre = cam->world_to_viewport_point({0, 1, 0}, 1280, 720);
  EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
  EXPECT_NEAR(centre.z, 10.f, 1e-4f);
  // x is to the right and y up on the screen.
  EXPECT_GT(cam->world_to_viewport_point({2, 1, 0}, 1280, 720).x, 0.5f);
  EXPECT_GT(cam->world_to_viewport_point({0, 3, 0}, 1280, 720).y, 0.5f);
  Ray ray = cam->screen_point_to_ray({640, 360}, 1280, 720);
  EXPECT_NEAR(ray.direction.z, 1.f, 1e-4f);
  EXPECT_NEAR(ray.origin.z, -10 + cam->near_clip_plane, 1e-3f);
  // Turned to look along +x.
  o.transform().set_euler_angles({0, 90, 0});
  EXPECT_NEAR(cam->world_to_viewport_point({10, 1, -10}, 1280, 720).x, 0.5f, 1e-4f);
}

TEST(NullRenderer, CamerasRenderInDepthOrderAsTheSceneChanges) {
  Engine engine;
  Renderer::install(engine, RendererKind::Null);
  std::vector<std::string> order;
  auto add_camera = [&](const std::string& name, float depth) {
    auto* cam = engine.create_object(name).add_component<Camera>();
    cam->depth = depth;
    cam->on_post_render = [&order, name](Camera&) { order.push_back(name); };
    return cam;
  };
  Camera* main = add_camera("Main", 0);
  Camera* mirror = add_camera("Mirror", -1);
  engine.tick(1.0 / 60);
  EXPECT_EQ(order, (std::vector<std::string>{"Mirror", "Main"}));
  order.clear();
  mirror->depth = 1;  // depths may change any frame
  engine.tick(1.0 / 60);
  EXPECT_EQ(order, (std::vector<std::string>{"Main", "Mirror"}));
  order.clear();
  Camera* overlay = add_camera("Overlay", 2);
  main->game_object().set_active(false);
  engine.tick(1.0 / 60);
  EXPECT_EQ(order, (std::vector<std::string>{"Mirror", "Overlay"}));
  order.clear();
  engine.destroy(overlay);
  main->game_object().set_active(true);
  engine.tick(1.0 / 60);  // the destroyed one still draws this frame, as it goes at the end
  order.clear();
  engine.tick(1.0 / 60);
  EXPECT_EQ(order, (std::vector<std::string>{"Main", "Mirror"}));
}

TEST(NullRenderer, CamerasStillRenderAndScreenshotsFailClearly) {
  Engine engine;
  Renderer& r = Renderer::install(engine, RendererKind::Null);
  EXPECT_EQ(engine.services().get<Renderer>(), &r);
  GameObject& o = engine.create_object("Reflection");
  auto* cam = o.add_component<Camera>();
  // A reflection camera that switches itself off after each picture.
  cam->on_post_render = [](Camera& c) { c.set_enabled(false); };
  engine.tick(1.0 / 60);
  EXPECT_EQ(cam->render_count(), 1);
  EXPECT_FALSE(cam->enabled());
  engine.tick(1.0 / 60);
  EXPECT_EQ(cam->render_count(), 1);

  cam->set_enabled(true);  // switched on again: drawn again
  engine.tick(1.0 / 60);
  EXPECT_EQ(cam->render_count(), 2);

  LogCapture log;
  log.set_forward(false);
  std::string error;
  EXPECT_FALSE(r.screenshot("/tmp/never.png", &error));
  EXPECT_NE(error.find("null renderer"), std::string::npos);
  EXPECT_TRUE(log.contains("screenshot /tmp/never.png failed"));
  // A GL renderer without a window falls back to the null one.
  Renderer& fallback = Renderer::install(engine, RendererKind::Gl, nullptr);
  EXPECT_EQ(fallback.kind(), RendererKind::Null);
  fallback.set_quality_level(7);
  EXPECT_EQ(fallback.quality_level(), 2);
  Renderer::uninstall(engine);
  EXPECT_EQ(engine.services().get<Renderer>(), nullptr);
}

TEST(QualityPresets, LevelsClampAndSetWhatTheyPromise) {
  QualitySettings q;
  q.set_level(-3);
  EXPECT_EQ(q.level(), 0);
  EXPECT_FALSE(q.preset().shadows);
  EXPECT_LT(q.preset().resolution_scale, 1.f);
  q.set_level(9);
  EXPECT_EQ(q.level(), 2);
  EXPECT_TRUE(q.preset().shadows);
  EXPECT_EQ(q.preset().resolution_scale, 1.f);
  const auto& p = QualitySettings::presets();
  EXPECT_LT(p[0].particle_scale, p[1].particle_scale);
  EXPECT_LT(p[1].draw_distance_scale, p[2].draw_distance_scale);
}

}  // namespace
}  // namespace offroad
