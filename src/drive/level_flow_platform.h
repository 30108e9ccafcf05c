#pragma once
// How the level flow's components reach the engine's vehicle, UI, audio and physics
// pieces: small helpers that skip what a scene does not have (a missing reference, a scene
// without a vehicle or without audio) instead of failing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class AudioSource;
class Canvas;
class Collider;
class Image;
class Text;
class VehicleController;
class WheelCollider;

namespace level_flow {

// --- Vehicles ---
// The vehicle the player drives now: the controller package's active player vehicle, else
// the first vehicle controller of the scene (null when there is none).
VehicleController* player_vehicle(Engine& engine);
// Ignition on and automatic start on throttle for the player vehicle; false without one.
bool start_vehicle_engine(Engine& engine);
// The vehicle on `vehicle` (or above it).
VehicleController* vehicle_of(GameObject& vehicle);
void set_vehicle_max_power(GameObject& vehicle, float power);
// After the finish: no throttle, full handbrake.
void hold_vehicle(GameObject& vehicle);
// The on-screen driving controls' canvas on or off.
void set_driving_controls_enabled(Engine& engine, bool enabled);
// The controls canvas object of the vehicle controller package (null when none).
GameObject* controls_canvas(Engine& engine);
// The on-screen brake button is held now.
bool brake_button_held(Engine& engine);
// The wheels of the vehicle on `vehicle` (empty when none).
std::vector<Handle<WheelCollider>> vehicle_wheels(GameObject& vehicle);
// Longitudinal and lateral grip of one wheel.
void set_wheel_grip(const Handle<WheelCollider>& wheel, float forward, float side);

// --- Physics ---
// Whether a collider belongs to the player vehicle: its own object or its rigid body's
// object is tagged "Player".
bool is_player(const Collider& collider);
// The object's box collider (a checkpoint's trigger), null when it has none.
Collider* box_collider(GameObject& object);

// --- UI ---
void set_text(const Handle<Text>& text, std::string value);
void set_sprite(const Handle<Image>& image, const std::string& sprite);
void set_canvas_enabled(const Handle<Canvas>& canvas, bool enabled);
// The fill amount of the Image on `object` raised by `amount` (clamped to 0..1); returns
// the new fill (0 when there is no image).
float add_fill(const Handle<GameObject>& object, float amount);
void set_fill(const Handle<GameObject>& object, float fill);

// --- Audio ---
void play(const Handle<AudioSource>& source);
// The global listener paused or running.
void set_audio_paused(Engine& engine, bool paused);

}  // namespace level_flow
}  // namespace offroad
