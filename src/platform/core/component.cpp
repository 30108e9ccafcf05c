/*
 * Switches a component on and off and passes its timed calls and sequences on to the engine's
 * scheduler. The engine is reached through the owning object, so most of these methods need a
 * component that is already attached to one. Switching runs hooks only on a live object that is
 * active in the hierarchy; elsewhere just the flag changes. Timed calls and sequences are filed
 * under the component's own pointer, which is how cancelling and stopping find them again.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace offroad {

Component::~Component() {
  // Freed without its end hooks (a scene file that failed half-way): leave no trace in
  // the engine's update lists.
  if (game_object_ && (slots_[0] >= 0 || slots_[1] >= 0 || slots_[2] >= 0)) game_object_->engine().unregister_component(*this);
}

Transform& Component::transform() const { return game_object_->transform(); }
const std::string& Component::name() const { return game_object_->name(); }
Engine& Component::engine() const { return game_object_->engine(); }
const Time& Component::time() const { return engine().time(); }

std::string_view Component::type_name() const { return type_ ? std::string_view(type_->name) : "Component"; }

bool Component::is_active_and_enabled() const {
  return enabled_ && !destroy_pending_ && game_object_ && game_object_->active_in_hierarchy_ && game_object_->live_;
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  engine().hierarchy_changed();  // searches that skip disabled components (cameras) look again
  GameObject& o = *game_object_;
  // The new flag is already stored by now, so a component on an inactive or not yet live object
  // keeps the choice and no hook runs here.
  if (!o.live_ || !o.active_in_hierarchy_ || destroy_pending_) return;
  Engine& e = engine();
  if (enabled) {
    if (!awoken_) {
      awoken_ = true;
      awake();
    }
    // Tested again because awake may have switched the component off, or off and on again; in the
    // second case the nested call has already run on_enable.
    if (enabled_ && !enable_called_) {
      enable_called_ = true;
      on_enable();
      e.queue_start(*this);
    }
  } else if (enable_called_) {
    // Cleared before the hook, so switching or destroying the component from inside on_disable
    // does not run the hook a second time.
    enable_called_ = false;
    on_disable();
  }
}

void Component::invoke(std::string_view operation, float delay) {
  Engine& e = engine();
  std::string op(operation);
  // The name is looked up when the call falls due, so a failed lookup is logged then and not
  // reported to the caller here.
  e.scheduler().add_timed_call(this, op, [this, op] {
    std::string error;
    if (!engine().registry().call(*this, op, {}, &error)) log_error(error, this);
  }, e.time().time + delay);
}

void Component::invoke_repeating(std::string_view operation, float delay, float rate) {
  Engine& e = engine();
  std::string op(operation);
  e.scheduler().add_timed_call(this, op, [this, op] {
    std::string error;
    if (!engine().registry().call(*this, op, {}, &error)) log_error(error, this);
  }, e.time().time + delay, rate);
}

void Component::invoke(std::function<void()> call, float delay, std::string name) {
  Engine& e = engine();
  e.scheduler().add_timed_call(this, std::move(name), std::move(call), e.time().time + delay);
}

void Component::cancel_invoke() { engine().scheduler().cancel_timed_calls(this); }
void Component::cancel_invoke(std::string_view name) { engine().scheduler().cancel_timed_calls(this, name); }
bool Component::is_invoking() const { return engine().scheduler().has_timed_call(this); }
bool Component::is_invoking(std::string_view name) const { return engine().scheduler().has_timed_call(this, name); }

SequenceId Component::start_sequence(Sequence sequence) {
  if (!game_object_->active_in_hierarchy_ || destroy_pending_) {
    // As in the common engines: an inactive object cannot run sequences.
    log_warning(fmt::format("Sequence not started: {} is inactive", game_object_->name()), this);
    return 0;
  }
  return engine().scheduler().start(this, std::move(sequence), engine().time());
}

void Component::stop_sequence(SequenceId id) { engine().scheduler().stop(id); }
void Component::stop_all_sequences() { engine().scheduler().stop_all(this); }

}  // namespace offroad
