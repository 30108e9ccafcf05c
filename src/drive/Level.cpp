/*
 * Converts level records to and from JSON: a Level holds objectives, and an Objective holds
 * associated objects. Reading, writing and remapping each pass down that nesting through the
 * vector traits. Missing keys are tolerated, while a wrong shape or type number throws FieldError.
 */
#include "drive/Level.h"

namespace offroad {

namespace {

void require_object(const nlohmann::json& j, const char* what) {
  if (!j.is_object()) throw FieldError(std::string("expected ") + what + " object, found " + j.dump());
}

// Reads one key of a record when present, naming the key in a failure.
template <class T>
void read_key(T& value, const nlohmann::json& j, const char* key, const FieldReader& reader) {
  auto it = j.find(key);
  // An absent key leaves the value as it was, so defaults survive a partial record.
  if (it == j.end()) return;
  try {
    FieldTraits<T>::read(value, *it, reader);
  } catch (const FieldError& e) {
    // Adds the key in front at each level on the way out, so the message reads as a path to the
    // bad value.
    throw FieldError(std::string(key) + ": " + e.what());
  }
}

}  // namespace

void FieldTraits<AssociatedObject>::read(AssociatedObject& v, const nlohmann::json& j, const FieldReader& reader) {
  require_object(j, "an associated-object");
  read_key(v.DisableOnNext, j, "DisableOnNext", reader);
  read_key(v.AObject, j, "AObject", reader);
  read_key(v.AobjectPosition, j, "AobjectPosition", reader);
  read_key(v.ResetPosition, j, "ResetPosition", reader);
  read_key(v.bonus, j, "bonus", reader);
}

// The key names must match those in read, or a saved value would be skipped on loading without an
// error.
nlohmann::json FieldTraits<AssociatedObject>::write(const AssociatedObject& v) {
  return {{"DisableOnNext", v.DisableOnNext},
          {"AObject", FieldTraits<Handle<GameObject>>::write(v.AObject)},
          {"AobjectPosition", FieldTraits<Handle<GameObject>>::write(v.AobjectPosition)},
          {"ResetPosition", FieldTraits<Handle<GameObject>>::write(v.ResetPosition)},
          {"bonus", v.bonus}};
}

// Only the three object handles refer to other objects; the flag and the bonus need no remapping.
void FieldTraits<AssociatedObject>::remap(AssociatedObject& v, const ReferenceMap& map) {
  FieldTraits<Handle<GameObject>>::remap(v.AObject, map);
  FieldTraits<Handle<GameObject>>::remap(v.AobjectPosition, map);
  FieldTraits<Handle<GameObject>>::remap(v.ResetPosition, map);
}

void FieldTraits<Objective>::read(Objective& v, const nlohmann::json& j, const FieldReader& reader) {
  require_object(j, "an objective");
  // Starts from the current type, so a record without the key keeps it.
  int type = static_cast<int>(v.type);
  read_key(type, j, "type", reader);
  // Checked before the cast, so a 3 throws and v.type keeps its old value instead of holding one
  // outside the enum.
  if (type < 0 || type > 2) throw FieldError("type: expected 0 (Secure), 1 (Kill) or 2 (Rescue), found " + std::to_string(type));
  v.type = static_cast<ObjectiveTypes>(type);
  read_key(v.AsociatedObjects, j, "AsociatedObjects", reader);
}

nlohmann::json FieldTraits<Objective>::write(const Objective& v) {
  return {{"type", static_cast<int>(v.type)}, {"AsociatedObjects", FieldTraits<std::vector<AssociatedObject>>::write(v.AsociatedObjects)}};
}

void FieldTraits<Objective>::remap(Objective& v, const ReferenceMap& map) {
  FieldTraits<std::vector<AssociatedObject>>::remap(v.AsociatedObjects, map);
}

void FieldTraits<Level>::read(Level& v, const nlohmann::json& j, const FieldReader& reader) {
  require_object(j, "a level");
  read_key(v.Name, j, "Name", reader);
  read_key(v.All, j, "All", reader);
}

nlohmann::json FieldTraits<Level>::write(const Level& v) {
  return {{"Name", v.Name}, {"All", FieldTraits<std::vector<Objective>>::write(v.All)}};
}

// Name holds no reference; the handles are reached through the objectives and their associated
// objects.
void FieldTraits<Level>::remap(Level& v, const ReferenceMap& map) { FieldTraits<std::vector<Objective>>::remap(v.All, map); }

}  // namespace offroad
