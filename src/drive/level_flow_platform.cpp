/*
 * Gives the level flow plain functions over the vehicle, input, UI, audio and physics components,
 * and holds no state of its own. Functions that take the engine look up their target anew on each
 * call, while those that take a vehicle object reach its controller through vehicle_of. When the
 * target is missing, setters do nothing and queries give null, false, 0 or an empty list.
 */
#include "drive/level_flow_platform.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/vehicle/mobile_input_provider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/wheel_collider.h"

namespace offroad::level_flow {

// The scene manager's active vehicle wins; the search by type is a fallback for when there is no
// manager or no active vehicle.
VehicleController* player_vehicle(Engine& engine) {
  if (VehicleSceneManager* registry = VehicleSceneManager::find(engine))
    if (VehicleController* vehicle = registry->active_player_vehicle()) return vehicle;
  return engine.find_object_of_type<VehicleController>();
}

// False means no vehicle was found, so nothing was started.
bool start_vehicle_engine(Engine& engine) {
  VehicleController* vehicle = player_vehicle(engine);
  if (!vehicle) return false;
  vehicle->start_engine();
  vehicle->auto_start_on_throttle = true;
  return true;
}

// Searches from the object upwards, so a child part of the vehicle can be passed as well as its
// root.
VehicleController* vehicle_of(GameObject& vehicle) { return vehicle.get_component_in_parent<VehicleController>(); }

void set_vehicle_max_power(GameObject& vehicle, float power) {
  if (VehicleController* controller = vehicle_of(vehicle)) controller->motor.max_power = power;
}

void hold_vehicle(GameObject& vehicle) {
  VehicleController* controller = vehicle_of(vehicle);
  if (!controller) return;
  // Held for the rest of the scene: the player's controls no longer reach it.
  controller->automatic_input = false;
  controller->input.throttle = 0;
  controller->input.handbrake = 1;
}

// Null only when neither the scene manager nor the input provider has a canvas to give.
GameObject* controls_canvas(Engine& engine) {
  if (VehicleSceneManager* registry = VehicleSceneManager::find(engine))
    if (GameObject* canvas = registry->controls_canvas()) return canvas;
  if (MobileInputProvider* provider = MobileInputProvider::find(engine)) return provider->canvas.get();
  return nullptr;
}

void set_driving_controls_enabled(Engine& engine, bool enabled) {
  if (MobileInputProvider* provider = MobileInputProvider::find(engine)) provider->set_canvas_enabled(enabled);
}

bool brake_button_held(Engine& engine) {
  MobileInputProvider* provider = MobileInputProvider::find(engine);
  return provider && provider->brake_button_held;
}

// The old values are overwritten and not kept, so a caller that wants to restore the grip must
// save them first.
void set_wheel_grip(const Handle<WheelCollider>& wheel, float forward, float side) {
  if (WheelCollider* w = wheel.get()) {
    w->forward_friction = forward;
    w->side_friction = side;
  }
}

std::vector<Handle<WheelCollider>> vehicle_wheels(GameObject& vehicle) {
  VehicleController* controller = vehicle_of(vehicle);
  return controller ? controller->wheels() : std::vector<Handle<WheelCollider>>{};
}

// The tag may sit on the collider's own object or on the object of its rigid body, so an untagged
// child collider still counts when the body that carries it is tagged.
bool is_player(const Collider& collider) {
  if (collider.game_object().compare_tag("Player")) return true;
  Rigidbody* body = collider.attached_rigidbody();
  return body && body->game_object().compare_tag("Player");
}

// Looks on the object itself, not its children.
Collider* box_collider(GameObject& object) { return object.get_component<BoxCollider>(); }

void set_text(const Handle<Text>& text, std::string value) {
  if (Text* t = text.get()) t->set_text(std::move(value));
}

void set_sprite(const Handle<Image>& image, const std::string& sprite) {
  if (Image* i = image.get()) i->sprite = sprite;
}

void set_canvas_enabled(const Handle<Canvas>& canvas, bool enabled) {
  if (Canvas* c = canvas.get()) c->set_enabled(enabled);
}

namespace {
// The meter's image, drawn by its fill. (A scene file cannot set an Image's own "type" field,
// whose name is taken by the component's type, so the meter is made Filled here.)
Image* meter_image(const Handle<GameObject>& object) {
  GameObject* o = object.get();
  Image* image = o ? o->get_component<Image>() : nullptr;
  if (image && image->type != ImageType::Filled) image->type = ImageType::Filled;
  return image;
}
}  // namespace

// Returns the fill read back from the image rather than the computed sum, so the caller gets what
// the image really holds. A fill of 0.5 and an amount of -0.25 ask for 0.25; a missing image also
// gives 0.
float add_fill(const Handle<GameObject>& object, float amount) {
  Image* image = meter_image(object);
  if (!image) return 0;
  image->set_fill_amount(image->fill_amount() + amount);
  return image->fill_amount();
}

void set_fill(const Handle<GameObject>& object, float fill) {
  if (Image* image = meter_image(object)) image->set_fill_amount(fill);
}

}  // namespace offroad::level_flow

namespace offroad::level_flow {

void play(const Handle<AudioSource>& source) {
  if (AudioSource* s = source.get()) s->Play();
}

// Works through the listener for the whole engine, not on a single source as play does.
void set_audio_paused(Engine& engine, bool paused) { AudioListener::set_pause(engine, paused); }

}  // namespace offroad::level_flow
