#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/core.h"
#include "platform/scene_io/scene_file.h"

namespace offroad {
namespace {

struct Probe : Component {
  std::string label;
  float speed = 0;
  Handle<GameObject> target;
};

std::filesystem::path data_dir() { return std::filesystem::path(__FILE__).parent_path() / "data"; }

struct SceneFileTest : ::testing::Test {
  SceneFileTest() : loader(engine, data_dir()) {
    engine.registry().add<Probe>("Probe").field("label", &Probe::label).field("speed", &Probe::speed).field("target", &Probe::target);
    loader.install();
  }
  // Builds a scene from inline JSON; returns the error ("" when it loaded).
  std::string load_inline(const char* json) {
    engine.scenes().register_scene("Inline", [this, json](Scene& s, std::string& error) {
      return loader.build_scene(s, nlohmann::json::parse(json), "Inline.json", error);
    });
    LogCapture capture;
    capture.set_forward(false);
    bool ok = engine.scenes().load_scene_now("Inline");
    return ok ? "" : (capture.lines().empty() ? "?" : capture.lines().back());
  }
  Engine engine;
  SceneFileLoader loader;
};

TEST_F(SceneFileTest, ObjectsComponentsReferencesAndTemplateInstances) {
  ASSERT_TRUE(engine.scenes().load_scene_now("Good"));
  GameObject* manager = engine.find("Manager");
  ASSERT_NE(manager, nullptr);
  auto* probe = manager->get_component<Probe>();
  EXPECT_EQ(probe->label, "boss");
  GameObject* point = engine.find_by_path("Spawn/Point");
  EXPECT_EQ(probe->target.get(), point);
  EXPECT_FALSE(point->active_in_hierarchy());
  EXPECT_NEAR(point->transform().euler_angles().y, 90, 1e-3);

  GameObject* car = engine.find("V8");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->tag(), "Player");
  auto* car_probe = car->get_component<Probe>();
  EXPECT_EQ(car->get_components<Probe>().size(), 1u);  // the instance overrides, not adds
  EXPECT_EQ(car_probe->label, "car");
  EXPECT_FLOAT_EQ(car_probe->speed, 3.5f);
  EXPECT_EQ(car_probe->target.get(), car->find("Body/Wheel"));  // relative to the instance
}

TEST_F(SceneFileTest, BadFilesAreRefusedWithFileObjectAndFieldNamed) {
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"objects": [ {"name": "A",} ]})", "syntax"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "object 'A': unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sped": 1}]}]})", "component 'Probe': unknown field 'sped'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": "fast"}]}]})", "field 'speed': expected a number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "B/C"}]}]})", "field 'target': no object at path 'B/C'"},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "object 'A', 'position'"},
      {R"({"objects": [{"template": "Missing"}]})", "template 'Missing'"},
  };
  ASSERT_TRUE(engine.scenes().load_scene_now("Good"));
  for (const auto& c : cases) {
    std::string error;
    if (std::string(c.expected) == "syntax") {
      // A syntax error is reported by the file reader with a line and column.
      auto file = std::filesystem::temp_directory_path() / "offroad_bad_scene.json";
      { std::ofstream(file) << c.json; }
      try {
        read_json_file(file);
      } catch (const std::exception& e) {
        error = e.what();
      }
      EXPECT_NE(error.find("syntax error at line 1"), std::string::npos) << error;
      continue;
    }
    error = load_inline(c.json);
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    EXPECT_NE(error.find("Inline.json"), std::string::npos) << error;
    // The game keeps running on the scene it had.
    EXPECT_NE(engine.find("Manager"), nullptr);
  }
  engine.run_frames(2);
}

}  // namespace
}  // namespace offroad
