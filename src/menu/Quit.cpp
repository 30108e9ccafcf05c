/*
 * Checks for Escape on each update and either quits or runs the exit flow.
 */
#include "menu/Quit.h"

#include "platform/input/input.h"

namespace offroad {

void Quit::awake() { check_bindings(engine(), exit_flow, game_object(), "exit_flow"); }

void Quit::update() {
  const Input* input = engine().services().get<Input>();
  if (!input || !input->get_key_down("Escape")) return;
  GameObject* panel = exit_panel.get();
  // A panel that no longer resolves counts as closed, so the flow runs again.
  if (exit_flow.empty() || (panel && panel->active_in_hierarchy())) {
    engine().app().quit();
    return;
  }
  invoke_bindings(engine(), exit_flow, game_object());
}

}  // namespace offroad
