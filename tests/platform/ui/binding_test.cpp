/*
 * Checks bindings, which tie a UI event to an operation on an object, from reading them to running
 * them. A binding holds an optional target, a call written as "Type.operation" or the operation
 * alone, and at most one argument. Some tests read bindings from JSON, with Paths turning object
 * paths into objects; others build them in code, put them on a button and click it. Probes append
 * what they were asked to do to the shared list of calls, so a test compares that list, or the
 * captured log when a binding should be reported.
 */
#include "ui_test_scene.h"

namespace offroad::test {
namespace {

using Calls = std::vector<std::string>;
using nlohmann::json;

// Resolves the paths of a tiny scene: "GameManager" and "Canvas/Slider".
struct Paths : FieldReader {
  // Must be set before the first read, since resolve_object() uses it unchecked; the Bindings
  // constructor does so.
  Engine* engine = nullptr;
  // Throws instead of returning null, so a wrong path ends the read with a message, which the
  // malformed cases look for.
  GameObject* resolve_object(std::string_view path) const override {
    if (GameObject* o = engine->find_by_path(path)) return o;
    throw FieldError("no object at path '" + std::string(path) + "'");
  }
};

class Bindings : public UiTest {
 protected:
  Bindings() { paths.engine = &engine; }
  UiBinding read(const json& j) {
    UiBinding b;
    FieldTraits<UiBinding>::read(b, j, paths);
    return b;
  }
  Paths paths;
};

TEST_F(Bindings, SceneFilesWriteTargetCallAndArgument) {
  UiBinding b = read(json{{"target", "P"}, {"call", "Probe.HitInt"}, {"int", 1}});
  EXPECT_EQ(b.target.get(), probe_object);
  EXPECT_EQ(b.type_name(), "Probe");
  EXPECT_EQ(b.operation_name(), "HitInt");
  EXPECT_EQ(std::get<int>(b.argument), 1);
  // Writing gives back the same JSON, with the resolved target turned into its path again.
  EXPECT_EQ(FieldTraits<UiBinding>::write(b), (json{{"target", "P"}, {"call", "Probe.HitInt"}, {"int", 1}}));

  UiBinding o = read(json{{"target", "P"}, {"call", "Probe.HitObject"}, {"object", "P"}});
  EXPECT_EQ(std::get<Handle<GameObject>>(o.argument).get(), probe_object);
  UiBinding none = read(json{{"call", "Probe.Hit"}});
  // A target that was never given differs from one that was given and has since been destroyed:
  // the first lets the call look for a single instance, the second makes it be skipped.
  EXPECT_FALSE(none.target.was_assigned());
  EXPECT_FALSE(none.has_argument());
}

TEST_F(Bindings, MalformedBindingsAreRefusedWithTheReason) {
  const std::pair<json, std::string> cases[] = {
      {json{{"target", "P"}}, "needs \"call\""},
      {json{{"call", "Probe.Hit"}, {"int", 1}, {"float", 2.0}}, "at most one"},
      {json{{"call", "Probe.Hit"}, {"argument", 1}}, "unknown binding key \"argument\""},
      {json{{"call", "Probe.Hit"}, {"target", "Nowhere"}}, "no object at path 'Nowhere'"},
      {json{{"call", "Probe.HitInt"}, {"int", "one"}}, "expected an integer"},
      {json("Probe.Hit"), "expected a binding"},
  };
  for (const auto& [j, message] : cases) {
    try {
      read(j);
      // Reached only when read() accepted the input. An exception of another type than FieldError
      // is not caught here and fails the test as well.
      ADD_FAILURE() << "accepted " << j.dump();
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

TEST_F(Bindings, CallsFindTheirComponentTargetOrSingleInstance) {
  GameObject& root = canvas();
  GameObject& panel = engine.create_object("Panel", &root);
  Button& b = button("B", root, {0, 0});
  b.on_click = {
      bind("Probe.HitString", std::string("no target")),         // the scene's one Probe
      bind_to(probe_object, "HitInt", 3),                        // an operation name alone
      bind_to(&panel, "GameObject.set_active", false),           // switch a panel off
  };
  ui->click(b.game_object());
  // Two entries for three bindings: the third acts on the panel itself and leaves its mark in
  // active_self().
  EXPECT_EQ(calls, (Calls{"P.HitString(no target)", "P.HitInt(3)"}));
  EXPECT_FALSE(panel.active_self());
}

TEST_F(Bindings, MissingTargetsAreSkippedAndReported) {
  LogCapture log;
  log.set_forward(false);
  GameObject& doomed = engine.create_object("Doomed");
  doomed.add_component<Probe>()->calls = &calls;
  // Bound while the object is still alive; it is then destroyed and a frame is run, so the click
  // meets a target that was assigned but is gone.
  UiBinding gone = bind_to(&doomed, "Probe.Hit");
  engine.destroy(&doomed);
  frame();
  GameObject& root = canvas();
  Button& b = button("B", root, {0, 0});
  // The working binding stands last, so its call shows that the two failures before it do not stop
  // the rest of the list.
  b.on_click = {gone, bind("Nothing.Here"), bind_probe("Hit")};
  ui->click(b.game_object());
  EXPECT_EQ(calls, (Calls{"P.Hit"}));
  EXPECT_TRUE(log.contains("its target object has been destroyed"));
  EXPECT_TRUE(log.contains("unknown component type Nothing"));
}

TEST_F(Bindings, WakingElementsReportBindingsThatCanNeverWork) {
  LogCapture log;
  log.set_forward(false);
  GameObject& o = engine.create_object("Late");
  o.set_active(false);  // wakes when activated, with its bindings in place
  auto* b = o.add_component<Button>();
  // Elements are counted from 0 in the reports: the first two name an operation or a type that
  // does not exist, and the third passes an argument that Hit does not take.
  b->on_click = {bind("Probe.Missing"), bind("Ghost.Hit"), bind_probe("Hit", std::string("x"))};
  o.set_active(true);
  EXPECT_TRUE(log.contains("Late: on_click element 0 (Probe.Missing): Probe has no operation Missing"));
  EXPECT_TRUE(log.contains("unknown component type Ghost"));
  EXPECT_FALSE(log.contains("element 2"));  // a string passed to a no-argument call is fine
}

TEST_F(Bindings, TemplateCopiesPointTheirBindingsIntoTheCopy) {
  GameObject& root = canvas();
  GameObject& prefab = engine.create_object("Row", &root);
  GameObject& target = engine.create_object("Target", &prefab);
  target.add_component<Probe>()->calls = &calls;
  auto* b = element("Go", prefab, {0, 0}, {100, 100}).add_component<Button>();
  // The target lies inside the object being copied. Were the reference copied as it is, the new
  // row's button would act on the original row.
  b->on_click = {bind_to(&target, "Probe.Hit")};
  GameObject* copy = engine.instantiate(prefab, &root);
  ASSERT_NE(copy, nullptr);
  Button* copied = copy->find("Go")->get_component<Button>();
  // Stops the test here if the list is empty, before the next line indexes it.
  ASSERT_EQ(copied->on_click.size(), 1u);
  EXPECT_EQ(copied->on_click[0].target.get(), copy->find("Target"));
}

}  // namespace
}  // namespace offroad::test
