/*
 * Loads scenes from JSON and checks both what a good description builds and how a bad one is
 * refused. The fixture registers Probe with a text, a number and an object reference field, then
 * installs a loader that reads from the data directory beside this source. Scenes are loaded by
 * name through the engine, and inline JSON takes the same route under a name registered for it. A
 * refused load leaves its reason in the log, where the tests read it; the deep nesting test calls
 * the loader directly and gets the error back as a string.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include <fmt/format.h>

#include "platform/core/core.h"
#include "platform/scene_io/scene_file.h"

namespace offroad {
namespace {

// JSON reaches these fields only under the names the fixture registers, so a new field needs a
// registration there too.
struct Probe : Component {
  std::string label;
  float speed = 0;
  Handle<GameObject> target;
};

// Starts from the path the compiler was given for this source, so the data comes from the source
// tree and not from the build directory.
std::filesystem::path data_dir() { return std::filesystem::path(__FILE__).parent_path() / "data"; }

struct SceneFileTest : ::testing::Test {
  SceneFileTest() : loader(engine, data_dir()) {
    engine.registry().add<Probe>("Probe").field("label", &Probe::label).field("speed", &Probe::speed).field("target", &Probe::target);
    loader.install();
  }
  // Builds a scene from inline JSON; returns the error ("" when it loaded).
  std::string load_inline(const char* json) {
    // The callback keeps the bare pointer, which is enough because it runs inside load_scene_now()
    // below, while the caller's text still lives. Parsing throws on malformed JSON, so the syntax
    // case does not come through here.
    engine.scenes().register_scene("Inline", [this, json](Scene& s, std::string& error) {
      return loader.build_scene(s, nlohmann::json::parse(json), "Inline.json", error);
    });
    LogCapture capture;
    capture.set_forward(false);
    bool ok = engine.scenes().load_scene_now("Inline");
    // The last captured line is taken as the reason. A failure that logged nothing gives "?",
    // which matches no expected message and so still fails the test.
    return ok ? "" : (capture.lines().empty() ? "?" : capture.lines().back());
  }
  // Declared before the loader, which is constructed from it, so it is built first and destroyed
  // last.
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
  // The reference resolves although the object it names is inactive.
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
  // Gives the engine a running scene first; its Manager must still be there after each refused
  // load.
  ASSERT_TRUE(engine.scenes().load_scene_now("Good"));
  for (const auto& c : cases) {
    std::string error;
    // Here "syntax" is a marker that picks another route, not the text looked for.
    if (std::string(c.expected) == "syntax") {
      // A syntax error is reported by the file reader with a line and column.
      auto file = std::filesystem::temp_directory_path() / "offroad_bad_scene.json";
      { std::ofstream(file) << c.json; }
      // The temporary stream above is gone by now, so the text is on disk. If nothing is thrown,
      // error stays empty and the check after the catch fails.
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

// A scene file nested 60,000 arrays deep (or a field holding a huge value) is refused with a
// short message naming the file; it never runs the stack out.
TEST_F(SceneFileTest, DeeplyNestedOrHugeValuesGiveShortErrors) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / fmt::format("offroad_scene_depth_{}", ::getpid());
  std::filesystem::create_directories(dir / "scenes");
  {
    // The enclosing braces close the stream, and so flush the file, before the loader opens it.
    std::ofstream deep(dir / "scenes" / "Deep.json");
    deep << R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": )" << std::string(60000, '[')
         << std::string(60000, ']') << "}]}]}";
  }
  SceneFileLoader deep_loader(engine, dir);
  std::string error;
  Scene scene(engine, "Deep", -1);
  EXPECT_FALSE(deep_loader.build_scene_file(scene, dir / "scenes" / "Deep.json", error));
  EXPECT_NE(error.find("Deep.json: arrays and objects nested deeper than 200 levels at line 1"), std::string::npos)
      << error.substr(0, 300);
  EXPECT_LT(error.size(), 300u);
  std::filesystem::remove_all(dir);

  std::string huge = R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": [)";
  // With the final 0 this makes 20000 + 1 = 20001 items, the count the message must give. The text
  // is about 180,000 characters long, so the limit of 300 fails if the value itself is quoted.
  for (int i = 0; i < 20000; ++i) huge += "1234567, ";
  huge += "0]}]}]}";
  const std::string field_error = load_inline(huge.c_str());
  EXPECT_NE(field_error.find("field 'speed': expected a number, found an array of 20001 items"), std::string::npos)
      << field_error.substr(0, 300);
  EXPECT_LT(field_error.size(), 300u);
}

}  // namespace
}  // namespace offroad
