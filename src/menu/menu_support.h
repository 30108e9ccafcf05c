#pragma once
// Small helpers the menu components share.
#include <string_view>

#include "platform/core/core.h"

namespace offroad {

// Switches an object when the reference is set (a missing optional panel is skipped).
inline void set_panel(const Handle<GameObject>& panel, bool active) {
  if (GameObject* o = panel.get()) o->set_active(active);
}

// Calls a registered operation (no argument) on the first component of `object` that has
// it. The ad manager's start-up calls go through here, so the menu and the first scene
// need not know the ad manager's type. Returns whether some component ran it.
bool call_operation_on(Engine& engine, GameObject* object, std::string_view operation);

// The ad manager's object, kept across scene loads by the first scene ("AdsManager").
GameObject* ads_manager_object(const Engine& engine);

}  // namespace offroad
