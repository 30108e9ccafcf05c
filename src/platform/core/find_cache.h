#pragma once
// Answers to scene-wide searches (by name, tag or component type), kept by the engine until
// the hierarchy changes. Headless frames ask the same questions every frame — the audio
// listener, the level's players by tag, managers by type — and walking every object of the
// level for each of them cost more than the physics.
#include <cstdint>
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace offroad {

class GameObject;

struct FindCache {
  using TypeKey = std::pair<std::type_index, bool>;  // the type, and whether inactive objects count
  uint64_t version = 0;
  std::map<TypeKey, void*> first_of_type;  // each a T* of its key's type
  std::map<TypeKey, std::vector<void*>> all_of_type;
  std::map<std::string, GameObject*, std::less<>> by_name;
  std::map<std::string, GameObject*, std::less<>> first_with_tag;
  std::map<std::string, std::vector<GameObject*>, std::less<>> all_with_tag;

  void clear() {
    first_of_type.clear();
    all_of_type.clear();
    by_name.clear();
    first_with_tag.clear();
    all_with_tag.clear();
  }
};

}  // namespace offroad
