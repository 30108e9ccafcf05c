#pragma once
// A settings record (a plain struct of settings) as one field of a component: in a scene
// file it is a JSON object whose keys are the record's own fields, and keys left out keep
// their values. A record opts in by declaring, next to the struct,
//
//   template <class V> void visit_record(EngineSettings& s, V&& v) {
//     v("max_power", s.max_power);
//     v("max_torque", s.max_torque);
//   }
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/field_traits.h"

namespace offroad {

namespace detail {
struct RecordProbe {
  template <class M>
  void operator()(const char*, M&) {}
};
template <class T, class = void>
struct is_record : std::false_type {};
template <class T>
struct is_record<T, std::void_t<decltype(visit_record(std::declval<T&>(), std::declval<RecordProbe&>()))>>
    : std::true_type {};
}  // namespace detail

template <class T>
inline constexpr bool is_record_v = detail::is_record<T>::value;

template <class T>
struct FieldTraits<T, std::enable_if_t<is_record_v<T>>> {
  static void read(T& record, const nlohmann::json& j, const FieldReader& reader) {
    if (!j.is_object()) detail::field_type_error("an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      visit_record(record, [&](const char* name, auto& member) {
        if (known || it.key() != name) return;
        known = true;
        try {
          FieldTraits<std::remove_cvref_t<decltype(member)>>::read(member, it.value(), reader);
        } catch (const FieldError& e) {
          throw FieldError(std::string(name) + ": " + e.what());
        }
      });
      if (!known && it.key() != "comment") throw FieldError("unknown key '" + it.key() + "'");
    }
  }
  static nlohmann::json write(const T& record) {
    nlohmann::json out = nlohmann::json::object();
    visit_record(const_cast<T&>(record), [&](const char* name, auto& member) {
      out[name] = FieldTraits<std::remove_cvref_t<decltype(member)>>::write(member);
    });
    return out;
  }
  static void remap(T& record, const ReferenceMap& map) {
    visit_record(record, [&](const char*, auto& member) {
      FieldTraits<std::remove_cvref_t<decltype(member)>>::remap(member, map);
    });
  }
};

}  // namespace offroad
