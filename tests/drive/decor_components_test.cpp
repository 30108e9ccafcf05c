// Scrolling textures, colour pulses and per-layer draw distances.
#include <gtest/gtest.h>

#include "drive/ChangeTextureOffset.h"
#include "drive/LerpColor.h"
#include "drive/lay.h"
#include "platform/core/core.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"

namespace offroad {
namespace {

// The tests step small engines in frames of 1/60 s and compare texture offsets, colours and cull
// distances with values worked out from the frame count. A component spends its first tick
// starting, so elapsed time counts from there: 30 further frames are half a second. The swing
// arithmetic of LerpColor is also checked directly, without an engine. Tests that end without an
// expectation pass if the frames run through with the needed component absent.
constexpr double kFrame = 1.0 / 60;

TEST(ChangeTextureOffset, ScrollsItsOwnCopyOfTheMaterialWithGameTime) {
  Engine engine;
  engine.run_frames(30);  // the scroll counts from the component's start, not the game's
  MaterialPtr water = Material::create();
  auto& o = engine.create_object("Water");
  auto* r = o.add_component<MeshRenderer>();
  r->set_shared_material(water);
  auto* scroll = o.add_component<ChangeTextureOffset>();
  scroll->scrollSpeed = 0.5f;
  engine.tick(kFrame);  // start
  EXPECT_EQ(scroll->rend.get(), r);
  engine.run_frames(120);
  // Two seconds at 0.5 per second give an offset of 1, which is kept as it is and not wrapped back
  // to 0.
  EXPECT_NEAR(r->material()->main_texture_offset().x, 120 * kFrame * 0.5, 1e-3);
  EXPECT_EQ(r->material()->main_texture_offset().y, 0);
  EXPECT_EQ(water->main_texture_offset().x, 0);  // the shared material is not touched
  engine.time().time_scale = 0;                   // paused: the water stands still
  const float paused_at = r->material()->main_texture_offset().x;
  engine.run_frames(30);
  EXPECT_FLOAT_EQ(r->material()->main_texture_offset().x, paused_at);
}

TEST(ChangeTextureOffset, WithoutRendererDoesNothing) {
  Engine engine;
  engine.create_object("Sign").add_component<ChangeTextureOffset>();
  engine.run_frames(3);
}

TEST(LerpColor, PingPongRunsUpAndBack) {
  // One full swing lasts twice the length. For t 1.5 and length 1 the way back gives 2 - 1.5 =
  // 0.5, and a negative t of -0.5 wraps to 1.5 and gives the same. A zero or negative length
  // yields 0, as there is no swing to divide by.
  struct Case {
    float t, length, expected;
  } cases[] = {{0, 1, 0}, {0.25f, 1, 0.25f}, {1, 1, 1}, {1.5f, 1, 0.5f}, {2, 1, 0}, {2.5f, 1, 0.5f},
               {3, 2, 1}, {-0.5f, 1, 0.5f}, {5, 0, 0}, {5, -1, 0}};
  for (const Case& c : cases) EXPECT_NEAR(LerpColor::PingPong(c.t, c.length), c.expected, 1e-5) << c.t << " " << c.length;
}

TEST(LerpColor, PulsesItsImageBetweenTheColours) {
  Engine engine;
  auto& o = engine.create_object("Arrow");
  auto* image = o.add_component<Graphic>();
  auto* pulse = o.add_component<LerpColor>();
  pulse->StartColor = {1, 0, 0, 1};
  pulse->EndColor = {0, 0, 1, 0};
  engine.tick(kFrame);
  EXPECT_EQ(image->color, pulse->StartColor);  // at start
  engine.run_frames(30);                       // half a swing
  EXPECT_NEAR(image->color.r, 0.5f, 1e-3);
  EXPECT_NEAR(image->color.b, 0.5f, 1e-3);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-3);
  engine.run_frames(30);
  EXPECT_NEAR(image->color.b, 1, 1e-3);
  // Together with the 60 frames before, this makes two seconds, a whole swing up and back.
  engine.run_frames(60);
  EXPECT_NEAR(image->color.r, 1, 1e-3);  // and back
}

TEST(LerpColor, LongSwingHoldsTheEndColourAboveOne) {
  LerpColor pulse;
  pulse.StartColor = {0, 0, 0, 1};
  pulse.EndColor = {1, 1, 1, 1};
  // The swing runs from 0 to 3, but the blend stops at 1, so the end colour holds from t = 1 to t
  // = 5. At 5.5 the way back gives 6 - 5.5 = 0.5.
  pulse.time = 3;
  EXPECT_NEAR(pulse.ColorAt(0.5f).r, 0.5f, 1e-5);
  EXPECT_EQ(pulse.ColorAt(2).r, 1);
  EXPECT_EQ(pulse.ColorAt(4).r, 1);    // PingPong 2: still held
  EXPECT_NEAR(pulse.ColorAt(5.5f).r, 0.5f, 1e-5);
}

TEST(LerpColor, MaterialModeTintsTheRenderersOwnMaterial) {
  Engine engine;
  MaterialPtr shared = Material::create();
  auto& o = engine.create_object("Sign");
  auto* r = o.add_component<MeshRenderer>();
  r->set_shared_material(shared);
  auto* pulse = o.add_component<LerpColor>();
  // Switches the target from the image to the renderer; it is set before the first tick so that
  // the start already sees it.
  pulse->isText = false;
  pulse->StartColor = {0, 1, 0, 1};
  pulse->EndColor = {1, 1, 0, 1};
  // One frame to start and 30 to reach the middle of the swing. The tolerance of 0.02 is a little
  // over one frame's change of 1/60.
  engine.run_frames(31);
  EXPECT_NEAR(r->material()->color().r, 0.5f, 0.02f);
  EXPECT_EQ(shared->color(), (Color{1, 1, 1, 1}));
}

TEST(LerpColor, WithoutImageOrRendererDoesNothing) {
  Engine engine;
  engine.create_object("A").add_component<LerpColor>();
  engine.create_object("B").add_component<LerpColor>()->isText = false;
  engine.run_frames(3);
}

TEST(Lay, SetsTheFourLayerDistancesOnItsCamera) {
  Engine engine;
  auto& o = engine.create_object("MainCamera");
  auto* cam = o.add_component<Camera>();
  // Differs from the layer distances, so the fallback for a layer set to 0 can be recognised
  // below.
  cam->far_clip_plane = 900;
  auto* l = o.add_component<lay>();
  engine.tick(kFrame);
  ASSERT_EQ(l->layermask.size(), 32u);
  for (int i = 0; i < 32; ++i) {
    const float want = i == 8 ? 60 : i == 9 ? 180 : (i == 10 || i == 11) ? 50 : 0;
    EXPECT_EQ(l->layermask[i], want) << i;
  }
  EXPECT_EQ(l->cam.get(), cam);
  EXPECT_EQ(cam->cull_distance(9), 180);
  EXPECT_EQ(cam->cull_distance(10), 50);
  EXPECT_EQ(cam->cull_distance(0), 900);  // 0 = the far plane
}

}  // namespace
}  // namespace offroad
