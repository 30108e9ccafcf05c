// The environment handlers dress a scene once, when their objects start, from the saved
// environment: 0 green, 1 snow, any other value the third (night) look.
#include <gtest/gtest.h>

#include <memory>

#include "drive/Grass_Handler.h"
#include "drive/LightHandler.h"
#include "drive/ModeHandler.h"
#include "drive/Mud_Handler.h"
#include "drive/Rock_Handler.h"
#include "drive/Skybox_Handler.h"
#include "drive/Tree_Handler.h"
#include "platform/core/core.h"
#include "platform/physics/terrain.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace offroad {
namespace {

// Checks each environment handler by building one scene that holds them all, saving an environment
// number, and running the single frame in which they start. dress() does this and returns the
// objects, so a test only compares materials, terrain textures, lights and log text with the set
// it expects. Every renderer that has a material begins with the same "authored" one, which shows
// whether a handler replaced it or left it alone. Tests for missing stores or unset fields build
// their few objects by hand, and the last test calls the terrain method directly.
MaterialPtr named(const char* name) {
  MaterialPtr m = Material::create();
  m->set_name(name);
  return m;
}

// Only the name matters to these tests: a terrain layer stores its texture by name, and that name
// is what they compare.
TexturePtr texture(const char* name) {
  TexturePtr t = Texture::create(4, 4);
  t->set_name(name);
  return t;
}

// One of every handler, wired the way the drive scenes wire them.
struct Dressing {
  MaterialPtr authored = named("authored"), day = named("sky day"), snow_sky = named("sky snow"),
              night_sky = named("sky night"), night_ground = named("Night_material"), snow_ground = named("Snow_material"),
              green_grass = named("green grass"), snow_grass = named("snow grass"), rock_black = named("rock black"),
              snow_rock = named("snow rock"), green_tree = named("green tree"), snow_tree = named("snow tree"),
              muddy = named("muddy"), snowy = named("snowy");
  MeshRenderer *ground = nullptr, *rock = nullptr, *tree = nullptr, *mud = nullptr;
  std::vector<MeshRenderer*> grass;
  Terrain* terrain = nullptr;
  GameObject *snow_light = nullptr, *forest_light = nullptr, *forest_light1 = nullptr;
  std::vector<GameObject*> spots;
  MaterialPtr scene_sky;
};

class EnvironmentHandlers : public ::testing::Test {
 protected:
  EnvironmentHandlers() {
    // The engine's services own the store; prefs_ is a borrowed pointer, good only while the store
    // stays registered.
    prefs_ = &engine_.services().add(std::make_unique<PrefsStore>());
    capture_.set_forward(false);
  }

  MeshRenderer* renderer(const char* name, MaterialPtr material) {
    auto* r = engine_.create_object(name).add_component<MeshRenderer>();
    // A null material leaves the renderer with none, which the grass tests use for their second
    // renderer.
    if (material) r->set_shared_material(std::move(material));
    return r;
  }

  // Builds every handler and runs the frame in which they start.
  Dressing& dress(int environment, int mode2_level = 0) {
    // Both keys are saved before any handler exists, because handlers read them when they start
    // and ignore later changes.
    prefs_->set_int("SelectedEnvIndex", environment);
    prefs_->set_int("SelectedLevelIndex1", mode2_level);
    // The result refers to the fixture's own member, so it lasts for the whole test. Call dress()
    // once per test: a second call would append 20 more spot lights to the same list.
    Dressing& d = d_;
    d.scene_sky = RenderSettings::current(engine_).skybox;

    auto* sky = engine_.create_object("Sky").add_component<Skybox_Handler>();
    sky->SkyBox_Day = d.day;
    sky->SkyBox_Snow = d.snow_sky;
    sky->SkyBox_Night = d.night_sky;

    GameObject& terrain_object = engine_.create_object("Terrain");
    d.terrain = terrain_object.add_component<Terrain>();
    d.terrain->resolution = 3;
    d.terrain->layers = {TerrainLayer{.texture = "grass"}, TerrainLayer{.texture = "dirt"}, TerrainLayer{.texture = "rock"}};
    d.ground = renderer("Ground", d.authored);
    auto* mode = terrain_object.add_component<ModeHandler>();
    mode->Night_material = d.night_ground;
    mode->Snow_material = d.snow_ground;
    mode->renderer = d.ground;
    mode->terrain = d.terrain;
    mode->TextureSummer = {texture("grass"), texture("dirt")};
    // Two entries for three layers, the second of them null. A snow run therefore meets a real
    // texture at layer 0, a null at layer 1 and no entry at layer 2.
    mode->TextureWinter = {texture("snow"), nullptr};

    auto* grass = engine_.create_object("Grass").add_component<Grass_Handler>();
    d.grass = {renderer("Grass0", d.authored), renderer("Grass1", nullptr), renderer("Grass2", d.authored)};
    // Slot 2 is an empty handle, so grass[2] of the dressing sits in slot 3 of the handler. It
    // gets its material only if the loop carries on past the empty slot.
    grass->Grass = {d.grass[0], d.grass[1], Handle<MeshRenderer>(), d.grass[2]};
    grass->Green_Grass = d.green_grass;
    grass->Snow_grass = d.snow_grass;

    d.rock = renderer("Rock", d.authored);
    auto* rock = d.rock->game_object().add_component<Rock_Handler>();
    rock->renderer = d.rock;
    rock->Rock_Black = d.rock_black;
    rock->Snow_Rock = d.snow_rock;

    d.tree = renderer("Tree", d.authored);
    auto* tree = d.tree->game_object().add_component<Tree_Handler>();
    tree->renderer = d.tree;
    tree->green_tree = d.green_tree;
    tree->Snow_tree = d.snow_tree;

    d.mud = renderer("Mud", d.authored);
    auto* mud = d.mud->game_object().add_component<Mud_Handler>();
    mud->Mud_Pach = d.mud;
    mud->Muddy = d.muddy;
    mud->snowey = d.snowy;

    GameObject& lights = engine_.create_object("Lights");
    d.snow_light = &engine_.create_object("Snow_Light", &lights);
    d.forest_light = &engine_.create_object("Forest_Light", &lights);
    d.forest_light1 = &engine_.create_object("Forest_Light1", &lights);
    auto* light = lights.add_component<LightHandler>();
    light->Snow_Light = d.snow_light;
    light->Forest_Light = d.forest_light;
    light->Forest_Light1 = d.forest_light1;
    // Lights are added in order from 0, so the index in the list, the number in the name and the
    // level number agree. All 20 start active, which lets a test see whether a handler switched
    // any off.
    for (int i = 0; i < 20; ++i) {
      d.spots.push_back(&engine_.create_object("Spot_Light" + std::to_string(i), &lights));
      light->Spot_Light.emplace_back(d.spots.back());
    }

    engine_.tick(1.0 / 60);
    return d;
  }

  std::vector<std::string> active_spots() const {
    std::vector<std::string> on;
    // Returns names and not a count, so that a test can tell which level's light is on.
    for (GameObject* s : d_.spots)
      if (s->active_self()) on.push_back(s->name());
    return on;
  }
  std::vector<std::string> terrain_textures() const {
    std::vector<std::string> out;
    for (const TerrainLayer& l : d_.terrain->layers) out.push_back(l.texture);
    return out;
  }
  // RenderSettings::current() takes a non-const engine; the cast lets this const helper call it,
  // and only the skybox is read.
  MaterialPtr sky() const { return RenderSettings::current(const_cast<Engine&>(engine_)).skybox; }

  Engine engine_;
  PrefsStore* prefs_ = nullptr;
  LogCapture capture_;
  // Declared after engine_ and therefore destroyed before it. Its raw pointers refer to objects
  // that were created through the engine.
  Dressing d_;
};

TEST_F(EnvironmentHandlers, SnowGivesTheWholeSnowSet) {
  Dressing& d = dress(1);
  EXPECT_EQ(sky(), d.snow_sky);
  EXPECT_TRUE(capture_.contains("Snow_material"));
  // The absence of the day name matters as much as the presence of the snow name: it shows that
  // the green choice was not made as well.
  EXPECT_FALSE(capture_.contains("Day_material"));
  EXPECT_EQ(d.ground->shared_material(), d.snow_ground);
  EXPECT_EQ(terrain_textures(), (std::vector<std::string>{"snow", "dirt", "rock"}));  // null and missing entries keep theirs
  EXPECT_EQ(d.grass[0]->shared_material(), d.snow_grass);
  EXPECT_EQ(d.grass[2]->shared_material(), d.snow_grass);
  EXPECT_EQ(d.rock->shared_material(), d.snow_rock);
  EXPECT_EQ(d.tree->shared_material(), d.snow_tree);
  EXPECT_EQ(d.mud->shared_material(), d.snowy);
  EXPECT_TRUE(d.snow_light->active_self());
  EXPECT_FALSE(d.forest_light->active_self());
  EXPECT_FALSE(d.forest_light1->active_self());
  EXPECT_EQ(active_spots().size(), 20u);  // spot lights are left as the scene has them
}

TEST_F(EnvironmentHandlers, GreenGivesTheForestSet) {
  Dressing& d = dress(0);
  EXPECT_EQ(sky(), d.day);
  EXPECT_TRUE(capture_.contains("Day_material"));
  EXPECT_TRUE(capture_.contains("Night_material"));  // the surface handler names its green material so
  // The third environment gets this same ground material, so the ground cannot tell green from
  // night; the sky and the lights can.
  EXPECT_EQ(d.ground->shared_material(), d.night_ground);
  EXPECT_EQ(terrain_textures(), (std::vector<std::string>{"grass", "dirt", "rock"}));
  EXPECT_EQ(d.grass[0]->shared_material(), d.green_grass);
  EXPECT_EQ(d.rock->shared_material(), d.rock_black);
  EXPECT_EQ(d.tree->shared_material(), d.green_tree);
  EXPECT_EQ(d.mud->shared_material(), d.muddy);
  EXPECT_FALSE(d.snow_light->active_self());
  EXPECT_TRUE(d.forest_light->active_self());
  EXPECT_TRUE(d.forest_light1->active_self());
}

TEST_F(EnvironmentHandlers, ThirdEnvironmentIsNightWithTheLevelsSpotLight) {
  // Level 13 should select list index 13, which dress() named Spot_Light13.
  Dressing& d = dress(2, 13);
  EXPECT_EQ(sky(), d.night_sky);
  EXPECT_TRUE(capture_.contains("Night_material"));
  EXPECT_EQ(d.ground->shared_material(), d.night_ground);
  EXPECT_EQ(d.grass[0]->shared_material(), d.green_grass);
  EXPECT_EQ(d.rock->shared_material(), d.authored);  // rocks unchanged
  EXPECT_EQ(d.tree->shared_material(), d.green_tree);
  EXPECT_EQ(d.mud->shared_material(), d.muddy);
  EXPECT_EQ(active_spots(), (std::vector<std::string>{"Spot_Light13"}));
  // The forest and snow lights keep the state the scene gave them.
  EXPECT_TRUE(d.snow_light->active_self());
  EXPECT_TRUE(d.forest_light->active_self());
}

TEST_F(EnvironmentHandlers, SpotLightOfALevelBeyondTheListLeavesAllOff) {
  // 7 stands for any value other than 0 and 1 and still takes the third look. The list ends at
  // index 19, so level 25 has no light: the others are still switched off and the miss is logged.
  dress(7, 25);
  EXPECT_TRUE(active_spots().empty());
  EXPECT_TRUE(capture_.contains("no spot light for mode-2 level 25"));
}

TEST_F(EnvironmentHandlers, GrassSlotWithoutRendererOrMaterialIsSkipped) {
  Dressing& green = dress(0);
  // Green replaces a material but does not supply one: a renderer that had none stays without.
  EXPECT_EQ(green.grass[1]->shared_material(), nullptr);
  EXPECT_EQ(green.grass[2]->shared_material(), green.green_grass);  // the empty slot before it did not stop the loop
}

TEST_F(EnvironmentHandlers, SnowSkipsAGrassRendererWithoutMaterialToo) {
  Dressing& d = dress(1);
  EXPECT_EQ(d.grass[1]->shared_material(), nullptr);
}

TEST_F(EnvironmentHandlers, ThirdEnvironmentGivesEveryGrassRendererGreen) {
  Dressing& d = dress(2);
  // The third environment differs from green and snow here. It assigns the green material even to
  // the renderer that had none, so the three cases cannot simply share one loop with the same
  // check.
  EXPECT_EQ(d.grass[1]->shared_material(), d.green_grass);
}

TEST_F(EnvironmentHandlers, HandlersActOnceWhenTheyStart) {
  Dressing& d = dress(1);
  // Changes the saved value after the start frame; three more frames must leave the snow look in
  // place.
  prefs_->set_int("SelectedEnvIndex", 0);
  engine_.run_frames(3);
  EXPECT_EQ(sky(), d.snow_sky);
  EXPECT_EQ(d.rock->shared_material(), d.snow_rock);
  EXPECT_TRUE(d.snow_light->active_self());
}

TEST_F(EnvironmentHandlers, MissingStoreOrKeyMeansGreen) {
  // From here on prefs_ must not be used. dress() writes through it, which is why this test
  // creates its sky handler by hand.
  engine_.services().remove<PrefsStore>();
  auto* sky_handler = engine_.create_object("Sky").add_component<Skybox_Handler>();
  MaterialPtr day = named("day");
  sky_handler->SkyBox_Day = day;
  engine_.tick(1.0 / 60);
  EXPECT_EQ(sky(), day);
}

TEST_F(EnvironmentHandlers, UnsetMaterialsLeaveWhatTheSceneHas) {
  // Snow is chosen so that the handlers look for the snow fields, which are left unset below.
  prefs_->set_int("SelectedEnvIndex", 1);
  MaterialPtr authored = named("authored");
  MeshRenderer* rock = renderer("Rock", authored);
  rock->game_object().add_component<Rock_Handler>()->renderer = rock;  // no Snow_Rock
  MaterialPtr scene_sky = sky();
  engine_.create_object("Sky").add_component<Skybox_Handler>();      // no skies at all
  // Nothing is compared for the mud and the lights: the test asks only that handlers with no
  // references get through their start frame.
  engine_.create_object("Mud").add_component<Mud_Handler>();         // no renderer
  engine_.create_object("Lights").add_component<LightHandler>();     // no lights
  engine_.tick(1.0 / 60);
  EXPECT_EQ(rock->shared_material(), authored);
  EXPECT_EQ(sky(), scene_sky);
  // No ModeHandler exists in this scene, so the line comes from one of the other handlers, and it
  // is logged although no material was set.
  EXPECT_TRUE(capture_.contains("Snow_material"));
}

TEST(ModeHandlerSplatMap, OneNewTexturePerExistingLayer) {
  Engine engine;
  GameObject& o = engine.create_object("Terrain");
  auto* terrain = o.add_component<Terrain>();
  terrain->resolution = 3;
  terrain->layers = {TerrainLayer{.texture = "grass", .tiling = {4, 4}}, TerrainLayer{.texture = "rock"}};
  auto* handler = o.add_component<ModeHandler>();
  // Taken before the call, so the comparison below sees the change made by this one call.
  const uint64_t version = terrain->layers_version();
  // Layers and textures are paired by index up to the shorter list: snow goes to layer 0, ice to
  // layer 1, and the third texture has no partner. Only the texture name changes, so the tiling of
  // 4 by 4 survives.
  handler->SetTerrainSplatMap(terrain, {texture("snow"), texture("ice"), texture("extra")});
  ASSERT_EQ(terrain->layers.size(), 2u);  // the surplus texture adds no layer
  EXPECT_EQ(terrain->layers[0].texture, "snow");
  EXPECT_EQ(terrain->layers[0].tiling, Vec2(4, 4));
  EXPECT_EQ(terrain->layers[1].texture, "ice");
  EXPECT_GT(terrain->layers_version(), version);  // the renderer repaints
  handler->SetTerrainSplatMap(nullptr, {texture("snow")});  // no terrain: nothing to do
}

}  // namespace
}  // namespace offroad
