// The environment dressing of the generated drive scenes, loaded from the scene files:
// every template builds, and the real Offroad environment turns green, snow or night as
// a player would see it; the night scene keeps its look whatever environment was saved.
#include <gtest/gtest.h>

#include "drive/environment_scene_fixture.h"
#include "platform/physics/terrain.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace offroad {
namespace {

using test::environment::EnvironmentScene;

// Loads the real scene files and checks the look a player would get for each saved environment.
// EnvironmentScene supplies the engine, the saved values and the loader; the tests save an
// environment, load the RenderSettings and Environment roots, run two frames so that the handlers
// act, then look objects up by path and compare names. Material names come back as text, with a
// marker for a missing object or material, so a failed comparison tells what was found. Asset
// names and object paths are part of what is tested: renaming one in the scene file means changing
// it here.
std::string material_of(const GameObject* o) {
  if (!o) return "<no object>";
  const auto* r = o->get_component<MeshRenderer>();
  return r && r->shared_material() ? r->shared_material()->name() : "<none>";
}

// A null object gives an empty list, so a wrong path looks the same as a group without children.
// The tests that index into the result check for empty first.
std::vector<GameObject*> children_of(const GameObject* o) {
  std::vector<GameObject*> out;
  if (o)
    for (const auto& c : o->children()) out.push_back(c.get());
  return out;
}

TEST(EnvironmentTemplates, EveryEnvironmentTemplateBuilds) {
  EnvironmentScene s;
  Scene& scene = s.empty_scene();
  int count = 0;
  // Walks the directory instead of a list of names, so a new env_ template is covered without
  // touching this test.
  for (const auto& entry : std::filesystem::directory_iterator(test::environment::assets_dir() / "templates")) {
    const std::string name = entry.path().stem().string();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (name.rfind("env_", 0) != 0) continue;
    std::string error;
    EXPECT_NE(s.loader->build_template(scene, name, nullptr, error), nullptr) << name << ": " << error;
    ++count;
  }
  // Without this floor, a renamed prefix or an empty directory would let the loop pass with
  // nothing built.
  EXPECT_GE(count, 10);
}

class OffroadEnvironment : public ::testing::Test {
 protected:
  void dress(int environment, int level = 0) {
    // Saved before the load, since the handlers read these values once, when they start.
    s_.prefs->set_int("SelectedEnvIndex", environment);
    s_.prefs->set_int("SelectedLevelIndex1", level);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(s_.load("Offroad", {"RenderSettings", "Environment"})) << s_.error;
    s_.engine.run_frames(2);
  }
  std::vector<std::string> terrain_textures() const {
    std::vector<std::string> out;
    for (const auto& l : s_.at("Environment/Terrain")->get_component<Terrain>()->layers) out.push_back(l.texture);
    return out;
  }
  bool active(const std::string& path) const {
    GameObject* o = s_.at(path);
    // A path that finds nothing counts as inactive, the same as an object that is switched off.
    return o && o->active_self();
  }
  std::vector<std::string> active_spots() const {
    std::vector<std::string> on;
    for (GameObject* spot : children_of(s_.at("Environment/Lights/Spot_Lights")))
      if (spot->active_self()) on.push_back(spot->name());
    return on;
  }
  std::string sky() { return RenderSettings::current(s_.engine).skybox->name(); }
  // Every grass clump's material, counted.
  std::map<std::string, int> grass() const {
    std::map<std::string, int> out;
    // Counting by material name shows an incomplete change: one clump left behind adds a second
    // key to the map.
    for (GameObject* g : children_of(s_.at("Environment/Terrain/Dressing/Grass"))) ++out[material_of(g)];
    return out;
  }
  // Looks at the first object of a group only, or at a named child of it, such as the crown of a
  // tree. An empty group and a missing child give different marker texts.
  std::string first_of(const std::string& group, const std::string& child = "") const {
    auto kids = children_of(s_.at("Environment/Terrain/Dressing/" + group));
    if (kids.empty()) return "<empty group>";
    return material_of(child.empty() ? kids[0] : kids[0]->find(child));
  }

  EnvironmentScene s_;
};

TEST_F(OffroadEnvironment, SnowDressesTheWholeScene) {
  dress(1);
  EXPECT_EQ(sky(), "sky_snow");
  EXPECT_EQ(terrain_textures(), (std::vector<std::string>{"snow", "mud", "rock", "ice"}));
  auto g = grass();
  ASSERT_FALSE(g.empty());
  // One key means that every clump has the same material; the next line says which.
  EXPECT_EQ(g.size(), 1u);
  EXPECT_EQ(g.begin()->first, "env_grass_snow");
  EXPECT_EQ(first_of("Trees", "Crown"), "env_tree_snow");
  EXPECT_EQ(first_of("Rocks"), "env_rock_snow");
  EXPECT_EQ(first_of("Mud"), "env_mud_snow");
  EXPECT_EQ(material_of(s_.at("Environment/Backdrop/Peak0")), "env_peak_snow");
  EXPECT_TRUE(active("Environment/Lights/Snow_Light"));
  EXPECT_FALSE(active("Environment/Lights/Forest_Light"));
  EXPECT_FALSE(active("Environment/Lights/Forest_Light1"));
  // Snow does not touch the spot lights, so they are off here because the scene file has them off.
  EXPECT_TRUE(active_spots().empty());
}

TEST_F(OffroadEnvironment, GreenIsTheForest) {
  dress(0);
  EXPECT_EQ(sky(), "sky_day");
  EXPECT_EQ(terrain_textures(), (std::vector<std::string>{"grass", "dirt", "rock", "sand"}));
  EXPECT_EQ(grass().begin()->first, "env_grass_green");
  EXPECT_EQ(first_of("Trees", "Crown"), "env_tree_green");
  EXPECT_EQ(first_of("Rocks"), "env_rock_black");
  EXPECT_EQ(first_of("Mud"), "env_mud");
  EXPECT_TRUE(active("Environment/Lights/Forest_Light"));
  EXPECT_TRUE(active("Environment/Lights/Forest_Light1"));
  EXPECT_FALSE(active("Environment/Lights/Snow_Light"));
}

TEST_F(OffroadEnvironment, ThirdEnvironmentIsNightLitByTheLevelsSpotLight) {
  dress(2, 13);
  EXPECT_EQ(sky(), "sky_night");
  EXPECT_EQ(grass().begin()->first, "env_grass_green");
  EXPECT_EQ(first_of("Rocks"), "env_rock");  // as authored
  EXPECT_EQ(active_spots(), (std::vector<std::string>{"Spot_Light13"}));
  // The third environment leaves these two lights as it finds them, so this checks the state
  // stored in the scene, not a change made by the handler.
  EXPECT_FALSE(active("Environment/Lights/Forest_Light"));
  EXPECT_FALSE(active("Environment/Lights/Snow_Light"));
  EXPECT_EQ(children_of(s_.at("Environment/Lights/Spot_Lights")).size(), 20u);  // one per mode-2 level
}

TEST_F(OffroadEnvironment, WaterFlows) {
  dress(0);
  auto* water = s_.at("Environment/Water/WaterPlane")->get_component<MeshRenderer>();
  // Copied as a number, because the material's offset moves on while the frames below run.
  const float before = water->material()->main_texture_offset().x;
  s_.engine.run_frames(60);
  EXPECT_GT(water->material()->main_texture_offset().x, before);
}

// Mode 3 never writes the environment: whatever is saved, the night scene keeps its look.
TEST(NightScene, KeepsItsLookWhateverEnvironmentWasSaved) {
  // 0 and 1 are the values that would turn an ordinary scene green or snowy. Each pass builds its
  // own engine and scene, so nothing carries over from the first to the second.
  for (int environment : {0, 1}) {
    SCOPED_TRACE(environment);
    EnvironmentScene s;
    s.prefs->set_int("SelectedEnvIndex", environment);
    ASSERT_TRUE(s.load("Offroad Drive Scene Night", {"RenderSettings", "Environment"})) << s.error;
    s.engine.run_frames(2);
    EXPECT_EQ(RenderSettings::current(s.engine).skybox->name(), "sky_night");
    auto trees = children_of(s.at("Environment/Terrain/Dressing/Trees"));
    ASSERT_FALSE(trees.empty());
    EXPECT_EQ(material_of(trees[0]->find("Crown")), "env_tree_green");
    auto clumps = children_of(s.at("Environment/Terrain/Dressing/Grass"));
    ASSERT_FALSE(clumps.empty());
    EXPECT_EQ(material_of(clumps[0]), "env_grass_green");
    EXPECT_EQ(material_of(s.at("Environment/Backdrop/Peak0")), "env_peak_forest");
    // No sun: a dim moon and the lamps along the track.
    int suns = 0, lamps = 0;
    // Counts lights by type over the whole engine and not by path, so a stray sun anywhere in the
    // loaded scene would show.
    for (Light* l : Light::all_lights(s.engine)) {
      if (l->type == LightType::Directional) ++suns;
      if (l->type == LightType::Spot) ++lamps;
    }
    // The one directional light allowed is the moon; Forest_Light, checked below, must be off.
    EXPECT_EQ(suns, 1);
    // A lower bound only, so lamps can be added or moved along the track without changing the
    // test.
    EXPECT_GT(lamps, 5);
    EXPECT_FALSE(s.at("Environment/Lights/Forest_Light")->active_self());
  }
}

}  // namespace
}  // namespace offroad
