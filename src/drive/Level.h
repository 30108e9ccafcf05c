#pragma once
// The objective data of a level: plain records filled in the scene file. A level is a list
// of objectives to complete in order; each objective names the objects that make it (in
// practice one checkpoint trigger), where to place them, where a vehicle respawns after it
// and the coins it pays.
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace offroad {

enum class ObjectiveTypes { Secure = 0, Kill = 1, Rescue = 2 };

struct AssociatedObject {
  bool DisableOnNext = false;            // deactivate AObject when the level is completed
  Handle<GameObject> AObject;            // the objective's object (a checkpoint trigger)
  Handle<GameObject> AobjectPosition;    // where AObject is placed when its objective is current
  Handle<GameObject> ResetPosition;      // respawn point once this objective was reached
  int bonus = 0;                         // coins added to "GamePlayBonus"
};

struct Objective {
  ObjectiveTypes type = ObjectiveTypes::Secure;
  std::vector<AssociatedObject> AsociatedObjects;  // the first one is the guidance target
};

struct Level {
  std::string Name;
  std::vector<Objective> All;  // in the order they must be completed
};

// Scene-file form: {"DisableOnNext": true, "AObject": "path", "AobjectPosition": "path",
// "ResetPosition": "path", "bonus": 20}; {"type": 0, "AsociatedObjects": [...]};
// {"Name": "Level 1", "All": [...]}. Absent keys keep their defaults.
template <>
struct FieldTraits<AssociatedObject> {
  static void read(AssociatedObject& v, const nlohmann::json& j, const FieldReader& reader);
  static nlohmann::json write(const AssociatedObject& v);
  static void remap(AssociatedObject& v, const ReferenceMap& map);
};
template <>
struct FieldTraits<Objective> {
  static void read(Objective& v, const nlohmann::json& j, const FieldReader& reader);
  static nlohmann::json write(const Objective& v);
  static void remap(Objective& v, const ReferenceMap& map);
};
template <>
struct FieldTraits<Level> {
  static void read(Level& v, const nlohmann::json& j, const FieldReader& reader);
  static nlohmann::json write(const Level& v);
  static void remap(Level& v, const ReferenceMap& map);
};

}  // namespace offroad
