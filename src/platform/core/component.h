#pragma once
// A component is the game's code on an object. It overrides only the hooks it needs; the
// engine calls them with the usual rules: awake and on-enable when its object is created
// active (or first becomes active), start once before its first update, updates only while
// its object is active in the hierarchy and it is enabled, on-disable before on-destroy,
// destruction at the end of the frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace offroad {

class Engine;
class GameObject;
class Transform;
struct Time;
struct TypeInfo;
class Collider;   // physics
struct Collision; // physics

// Which frame hooks a component type overrides, found at compile time so that the frame
// loop only visits components that do something there.
enum ComponentHook : uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& game_object() const { return *game_object_; }
  Transform& transform() const;
  const std::string& name() const override;
  Engine& engine() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool is_active_and_enabled() const;
  bool started() const { return started_; }

  // The registered type (null for a type the registry does not know).
  const TypeInfo* type() const { return type_; }
  std::string_view type_name() const;

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void fixed_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_trigger_enter(Collider& /*other*/) {}
  virtual void on_trigger_stay(Collider& /*other*/) {}
  virtual void on_trigger_exit(Collider& /*other*/) {}
  virtual void on_collision_enter(const Collision& /*collision*/) {}
  virtual void on_application_pause(bool /*paused*/) {}
  virtual void on_application_quit() {}

  // Timed calls of a registered operation of this component, in game time. They keep
  // running while the component is disabled and end with the component.
  void invoke(std::string_view operation, float delay_seconds);
  void invoke_repeating(std::string_view operation, float delay_seconds, float rate_seconds);
  // A timed call of code; `name` lets cancel_invoke / is_invoking find it.
  void invoke(std::function<void()> call, float delay_seconds, std::string name = {});
  void cancel_invoke();
  void cancel_invoke(std::string_view name);
  bool is_invoking() const;
  bool is_invoking(std::string_view name) const;

  // Delayed sequences (coroutines). A sequence runs at once up to its first wait. All of a
  // component's sequences stop when it is destroyed or its object is deactivated.
  SequenceId start_sequence(Sequence sequence);
  void stop_sequence(SequenceId id);
  void stop_all_sequences();

  // Shorthands for the object's components.
  template <class T>
  T* get_component() const;
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;

  template <class T>
  static constexpr uint32_t hooks_of() {
    uint32_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::late_update), void (Component::*)()>) hooks |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>) hooks |= kHookFixedUpdate;
    return hooks;
  }

 private:
  friend class GameObject;
  friend class Engine;
  friend class TypeRegistry;

  GameObject* game_object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint32_t hooks_ = 0;
  int32_t slots_[3] = {-1, -1, -1};  // positions in the engine's update lists
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool start_queued_ = false;
  bool enable_called_ = false;  // on_enable ran and on_disable has not yet
  bool destroy_pending_ = false;
};

}  // namespace offroad
