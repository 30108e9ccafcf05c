#pragma once
// The component registry: every component type by name, with its fields (so scene files
// can set them and copies of templates can copy them) and its operations (so a button in
// a scene file, a timed call or an automation script can call them by name).
//
//   registry.add<GameManager>("GameManager")
//       .field("PlayButton", &GameManager::PlayButton)
//       .operation("OnTapPause", &GameManager::OnTapPause);
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"

namespace offroad {

// The argument a binding or script passes to an operation.
using OperationArgument = std::variant<std::monostate, bool, int, float, std::string, Handle<GameObject>>;

enum class ArgumentKind { None, Bool, Int, Float, String, Object };
std::string_view argument_kind_name(ArgumentKind kind);

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, const FieldReader&)> read;
  std::function<nlohmann::json(const Component&)> write;
  std::function<void(const Component& from, Component& to, const ReferenceMap&)> copy;
};

struct OperationInfo {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  std::function<void(Component&, const OperationArgument&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  uint32_t hooks = 0;
  std::function<std::unique_ptr<Component>()> create;
  std::function<Component*(Component*)> cast;  // dynamic_cast to this type
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  // Looks here and then in the base types.
  const FieldInfo* find_field(std::string_view field) const;
  const OperationInfo* find_operation(std::string_view operation) const;
  bool is_a(const TypeInfo& other) const;
};

// Turns a scene or script argument into what the operation takes; throws
// std::invalid_argument naming what was expected.
OperationArgument convert_argument(const OperationArgument& given, ArgumentKind wanted);

template <class T>
class TypeBuilder;

class TypeRegistry {
 public:
  template <class T>
  TypeBuilder<T> add(std::string name);

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  template <class T>
  const TypeInfo* find() const {
    return find(std::type_index(typeid(T)));
  }
  std::vector<const TypeInfo*> all() const;

  // Calls an operation by name on a component (its type or a base type). Returns false
  // with `error` set when there is no such operation or the argument does not fit.
  bool call(Component& component, std::string_view operation, const OperationArgument& argument,
            std::string* error = nullptr) const;

 private:
  template <class T>
  friend class TypeBuilder;
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> by_name_;
  std::unordered_map<std::type_index, TypeInfo*> by_type_;
};

namespace detail {
template <class T, class Arg>
struct OperationAdapter;

template <class T>
ArgumentKind kind_of_argument();
template <>
inline ArgumentKind kind_of_argument<bool>() { return ArgumentKind::Bool; }
template <>
inline ArgumentKind kind_of_argument<int>() { return ArgumentKind::Int; }
template <>
inline ArgumentKind kind_of_argument<float>() { return ArgumentKind::Float; }
template <>
inline ArgumentKind kind_of_argument<std::string>() { return ArgumentKind::String; }
template <>
inline ArgumentKind kind_of_argument<GameObject*>() { return ArgumentKind::Object; }

template <class A>
A take_argument(const OperationArgument& a) {
  if constexpr (std::is_same_v<A, GameObject*>)
    return std::get<Handle<GameObject>>(a).get();
  else
    return std::get<A>(a);
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

  // Inherit the fields and operations of a registered base type.
  template <class Base>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<Base, T>);
    info_.base = registry_.template find<Base>();
    return *this;
  }

  // `member` may belong to a base class of T that is not registered itself.
  template <class M, class Owner>
  TypeBuilder& field(std::string name, M Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    FieldInfo f;
    f.name = name;
    f.read = [member, name](Component& c, const nlohmann::json& j, const FieldReader& reader) {
      FieldTraits<M>::read(static_cast<T&>(c).*member, j, reader);
    };
    f.write = [member](const Component& c) { return FieldTraits<M>::write(static_cast<const T&>(c).*member); };
    f.copy = [member](const Component& from, Component& to, const ReferenceMap& map) {
      static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
      FieldTraits<M>::remap(static_cast<T&>(to).*member, map);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& operation(std::string name, void (T::*method)()) {
    info_.operations.push_back(
        {std::move(name), ArgumentKind::None, [method](Component& c, const OperationArgument&) { (static_cast<T&>(c).*method)(); }});
    return *this;
  }
  template <class A, class Owner>
  TypeBuilder& operation(std::string name, void (Owner::*method)(A)) {
    static_assert(std::is_base_of_v<Owner, T>);
    using Arg = std::remove_cvref_t<A>;
    info_.operations.push_back({std::move(name), detail::kind_of_argument<Arg>(),
                                [method](Component& c, const OperationArgument& a) {
                                  (static_cast<T&>(c).*method)(detail::take_argument<Arg>(a));
                                }});
    return *this;
  }
  // Any callable taking (T&, argument) or (T&): for overloads and non-void returns.
  template <class Arg = void, class F>
  TypeBuilder& operation_fn(std::string name, F fn) {
    if constexpr (std::is_void_v<Arg>) {
      info_.operations.push_back({std::move(name), ArgumentKind::None,
                                  [fn](Component& c, const OperationArgument&) { fn(static_cast<T&>(c)); }});
    } else {
      info_.operations.push_back({std::move(name), detail::kind_of_argument<Arg>(),
                                  [fn](Component& c, const OperationArgument& a) {
                                    fn(static_cast<T&>(c), detail::take_argument<Arg>(a));
                                  }});
    }
    return *this;
  }

 private:
  TypeRegistry& registry_;
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::add(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = std::type_index(typeid(T));
  info->hooks = Component::hooks_of<T>();
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    info->create = [] { return std::make_unique<T>(); };
  info->cast = [](Component* c) -> Component* { return dynamic_cast<T*>(c); };
  TypeInfo& ref = *info;
  by_name_[name] = &ref;
  by_type_[info->type] = &ref;
  types_.push_back(std::move(info));
  return TypeBuilder<T>(*this, ref);
}

}  // namespace offroad
