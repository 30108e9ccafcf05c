/*
 * DemoWorld sets up an engine with the UI and input components, a preference store and two scenes,
 * "Demo" and "Empty". Loading "Demo" runs build(), which creates the object tree and ties each
 * button to operations by their registered names. A click on a level thus reaches
 * DemoMenu::SelectLevel through a string, and those strings must match the names given to the
 * registry.
 */
#pragma once
// A two-panel menu for the automation tests, built in code: a main panel whose Play
// button switches to a level panel; level buttons store the choice in the preferences
// and show it in the title; Back returns to the main panel half a second later.
#include <memory>
#include <string>

#include "app/automation/script_driver.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/input/register_input_components.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui.h"

namespace offroad::test {

// The handles must be set before an operation runs, since the operations use them unchecked;
// build() fills them right after adding the component.
struct DemoMenu : Component {
  Handle<GameObject> Main;
  Handle<GameObject> Levels;
  Handle<GameObject> Title;
  void SelectLevel(int level) {
    engine().services().get<PrefsStore>()->set_int("DemoLevel", level);
    Title->get_component<Text>()->text = "Level " + std::to_string(level);
  }
  // Names the method in a string, so renaming ShowMain means changing it here and in the
  // registration. The level panel stays active during the half second.
  void Back() { invoke("ShowMain", 0.5f); }
  void ShowMain() {
    Levels->set_active(false);
    Main->set_active(true);
  }
};

class DemoWorld {
 public:
  DemoWorld() {
    register_ui_components(engine.registry());
    register_input_components(engine.registry());
    engine.registry()
        .add<DemoMenu>("DemoMenu")
        .field("Main", &DemoMenu::Main)
        .field("Levels", &DemoMenu::Levels)
        .field("Title", &DemoMenu::Title)
        .operation("SelectLevel", &DemoMenu::SelectLevel)
        .operation("Back", &DemoMenu::Back)
        .operation("ShowMain", &DemoMenu::ShowMain);
    engine.services().add(std::make_unique<PrefsStore>());
    UiSystem::install(engine);
    // The builder captures this, so a DemoWorld must stay at its address while its engine can load
    // the scene.
    engine.scenes().register_scene("Demo", [this](Scene& scene, std::string&) {
      build(scene);
      return true;
    });
    engine.scenes().register_scene("Empty", [](Scene&, std::string&) { return true; });
  }

  Engine engine;

 private:
  // Adds an Image to whatever it makes; build() relies on that when it fetches the panels' images
  // without a check.
  GameObject& element(Scene& scene, const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject& o = scene.create_object(name, parent);
    auto* rt = o.add_component<RectTransform>();
    rt->anchored_position = at;
    rt->size_delta = size;
    o.add_component<Image>();
    return o;
  }
  void label(Scene& scene, GameObject& parent, const std::string& text) {
    // The name is fixed, so both panels have a "Title" child and only the path through the parent
    // tells them apart.
    GameObject& o = scene.create_object("Title", &parent);
    auto* rt = o.add_component<RectTransform>();
    rt->anchored_position = {0, 400};
    rt->size_delta = {800, 100};
    o.add_component<Text>()->text = text;
  }
  // A null target leaves the binding with just the operation's name, as the Back button does.
  static UiBinding call(GameObject* target, std::string what, OperationArgument arg = {}) {
    UiBinding b;
    b.target = Handle<GameObject>(target);
    b.call = std::move(what);
    b.argument = std::move(arg);
    return b;
  }
  void build(Scene& scene) {
    GameObject& canvas = scene.create_object("Canvas");
    canvas.add_component<Canvas>();
    GameObject& main = element(scene, "Main", &canvas, {0, 0}, {1920, 1080});
    // The panel spans 1920 by 1080; taking its image out of raycasts leaves pointer hits to the
    // buttons.
    main.get_component<Image>()->raycast_target = false;
    label(scene, main, "Main Menu");
    GameObject& levels = element(scene, "Levels", &canvas, {0, 0}, {1920, 1080});
    levels.get_component<Image>()->raycast_target = false;
    label(scene, levels, "Pick a level");
    levels.set_active(false);

    GameObject& manager = scene.create_object("Menu");
    auto* menu = manager.add_component<DemoMenu>();
    menu->Main = Handle<GameObject>(&main);
    menu->Levels = Handle<GameObject>(&levels);
    // Looked up below the level panel, so SelectLevel changes that title and not the main one.
    menu->Title = Handle<GameObject>(levels.find("Title"));

    auto* play = element(scene, "Play", &main, {0, 0}, {300, 120}).add_component<Button>();
    // Switches panels at once through the GameObject operation, without DemoMenu or its delay.
    play->on_click = {call(&main, "GameObject.set_active", false), call(&levels, "GameObject.set_active", true)};
    for (int i = 1; i <= 2; ++i) {
      // Centres the buttons at x = -200 for i = 1 and 200 for i = 2. With Level3 at 600 they are
      // 400 apart, and a width of 300 leaves gaps of 100.
      auto* level = element(scene, "Level" + std::to_string(i), &levels, {i * 400.f - 600, 0}, {300, 120}).add_component<Button>();
      level->on_click = {call(&manager, "DemoMenu.SelectLevel", i)};
    }
    auto* locked = element(scene, "Level3", &levels, {600, 0}, {300, 120}).add_component<Button>();
    locked->on_click = {call(&manager, "DemoMenu.SelectLevel", 3)};
    // Its click is wired like the others, so a stored DemoLevel of 3 would show that the disabled
    // button had fired.
    locked->set_interactable(false);
    auto* back = element(scene, "Back", &levels, {-800, -450}, {200, 100}).add_component<Button>();
    back->on_click = {call(nullptr, "DemoMenu.Back")};
  }
};

}  // namespace offroad::test
