#pragma once
// A small UI world for the tests: an engine with the UI and input services, a probe
// component whose operations record how bindings called them, and builders for canvases
// and elements laid out on a 1920×1080 screen (canvas units = pixels there).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/input/register_input_components.h"
#include "platform/ui/ui.h"

namespace offroad::test {

struct Probe : Component {
  std::vector<std::string>* calls = nullptr;
  void note(std::string s) {
    if (calls) calls->push_back(std::move(s));
  }
  void Hit() { note(game_object().name() + ".Hit"); }
  void HitInt(int i) { note(fmt::format("{}.HitInt({})", game_object().name(), i)); }
  void HitFloat(float f) { note(fmt::format("{}.HitFloat({:.3f})", game_object().name(), f)); }
  void HitBool(bool b) { note(fmt::format("{}.HitBool({})", game_object().name(), b)); }
  void HitString(std::string s) { note(fmt::format("{}.HitString({})", game_object().name(), s)); }
  void HitObject(GameObject* o) { note(fmt::format("{}.HitObject({})", game_object().name(), o ? o->name() : "null")); }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    register_ui_components(engine.registry());
    register_input_components(engine.registry());
    engine.registry()
        .add<Probe>("Probe")
        .operation("Hit", &Probe::Hit)
        .operation("HitInt", &Probe::HitInt)
        .operation("HitFloat", &Probe::HitFloat)
        .operation("HitBool", &Probe::HitBool)
        .operation("HitString", &Probe::HitString)
        .operation("HitObject", &Probe::HitObject);
    input = &Input::install(engine);
    ui = &UiSystem::install(engine);
    probe_object = &engine.create_object("P");
    probe = probe_object->add_component<Probe>();
    probe->calls = &calls;
  }

  GameObject& canvas(const std::string& name = "Canvas", int sort_order = 0) {
    GameObject& o = engine.create_object(name);
    o.add_component<Canvas>()->sort_order = sort_order;
    return o;
  }
  // An element with an image, its pivot at `center` (canvas units from the canvas centre).
  GameObject& element(const std::string& name, GameObject& parent, Vec2 center, Vec2 size) {
    GameObject& o = engine.create_object(name, &parent);
    auto* rt = o.add_component<RectTransform>();
    rt->anchored_position = center;
    rt->size_delta = size;
    o.add_component<Image>();
    return o;
  }
  template <class T = Button>
  T& button(const std::string& name, GameObject& parent, Vec2 center, Vec2 size = {200, 100}) {
    return *element(name, parent, center, size).add_component<T>();
  }
  static UiBinding bind(const std::string& call, OperationArgument argument = {}) { return bind_to(nullptr, call, std::move(argument)); }
  UiBinding bind_probe(const std::string& call, OperationArgument argument = {}) {
    return bind_to(probe_object, "Probe." + call, std::move(argument));
  }
  static UiBinding bind_to(GameObject* target, const std::string& call, OperationArgument argument = {}) {
    UiBinding b;
    b.target = Handle<GameObject>(target);
    b.call = call;
    b.argument = std::move(argument);
    return b;
  }
  // Screen pixels of a canvas point on the 1920×1080 screen.
  static Vec2 screen(Vec2 canvas_point) { return {960 + canvas_point.x, 540 - canvas_point.y}; }
  void frame() { engine.tick(1.0 / 60); }

  std::vector<std::string> calls;  // outlives the engine (its end runs hooks)
  Engine engine;
  Input* input = nullptr;
  UiSystem* ui = nullptr;
  GameObject* probe_object = nullptr;
  Probe* probe = nullptr;
};

}  // namespace offroad::test
