#include "drive/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "camera/CustomCamera.h"
#include "drive/CollisionDetection.h"
#include "drive/DriveSceneSetup.h"
#include "drive/GameManager.h"
#include "drive/ObjectiveHandler.h"
#include "drive/RoutePoint.h"
#include "drive/TimeController.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace offroad {

namespace {
constexpr float kRadians = 0.01745329f;

float flat_distance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
// Distance to a way point with height counted double: where the road passes over itself (a
// bridge over its own run-up) the way point of the level being driven is the near one.
float route_distance(const Vec3& a, const Vec3& b) { return std::hypot(flat_distance(a, b), 2.f * (a.y - b.y)); }
constexpr int kForwardSearch = 12;  // way points ahead searched for the nearest one
float heading_of(const Vec3& from, const Vec3& to) { return std::atan2(to.x - from.x, to.z - from.z) / kRadians; }
}  // namespace

float Autopilot::PursuitSteer(const Vec3& local_target, float wheelbase, float max_steer_degrees) {
  const float distance = std::hypot(local_target.x, local_target.z);
  if (distance < 0.01f || max_steer_degrees <= 0) return 0;
  const float alpha = std::atan2(local_target.x, local_target.z);
  // Behind the vehicle: full lock toward it.
  if (std::fabs(alpha) > 1.4f) return alpha > 0 ? 1.f : -1.f;
  const float wheel_angle = std::atan(2.f * wheelbase * std::sin(alpha) / distance);
  return std::clamp(wheel_angle / (max_steer_degrees * kRadians), -1.f, 1.f);
}

float Autopilot::BendSpeed(float turn_degrees, float distance, float lateral_grip, float slowest, float fastest) {
  const float turn = std::fabs(turn_degrees) * kRadians;
  if (turn < 1e-3f || distance <= 0) return fastest;
  const float radius = distance / turn;
  return std::clamp(std::sqrt(lateral_grip * radius), slowest, fastest);
}

void Autopilot::SetEnabled(bool on) {
  if (Enabled == on) return;
  Enabled = on;
  stuck_time_ = reverse_time_ = since_reverse_ = 0;
  reverse_count_ = 0;
  if (!on) release();
  log(on ? "GG >> autopilot on" : "GG >> autopilot off");
}

void Autopilot::DriveTo(GameObject* target) {
  detour_ = target;
  stuck_time_ = reverse_time_ = 0;
  if (target) log(fmt::format("GG >> autopilot heads for {}", target->name()));
}

void Autopilot::drive_to_detour(VehicleController& vehicle, const Vec3& goal) {
  const Transform& car = vehicle.transform();
  const Vec3 local = car.inverse_transform_point(goal);
  Inputs in;
  in.steer = PursuitSteer(local, vehicle.wheelbase(), vehicle.max_steer_angle());
  // Off the road and across country: slow enough to turn in, never stopping short.
  const float wanted = std::fabs(std::atan2(local.x, local.z)) / kRadians > 35.f ? CornerSpeed : 10.f;
  const float speed = vehicle.forward_speed();
  if (speed < wanted) in.throttle = std::clamp(0.4f + (wanted - speed) * 0.2f, 0.f, 1.f);
  else if (speed > wanted + 2.f) in.brake = 0.5f;
  drive(vehicle, in);
}

void Autopilot::press_start_buttons() {
  // The engine start first (shown once the intro ends), then the mission's PLAY.
  const CustomCamera* camera = engine().find_object_of_type<CustomCamera>();
  if (tap(camera ? camera->EngineOnButton.get() : nullptr, "the engine start")) return;
  GameManager* manager = GameManager::instance.get();
  if (!tap(manager ? manager->PlayButton.get() : nullptr, "PLAY")) refused_.clear();
}

bool Autopilot::tap(GameObject* button, std::string_view name) {
  if (!button || !button->active_in_hierarchy()) return false;
  auto* ui = engine().services().get<UiSystem>();
  if (!ui) return false;
  const std::string why = ui->click(*button);
  if (why.empty()) {
    log(fmt::format("GG >> autopilot pressed {}", name));
  } else if (why != refused_) {
    refused_ = why;  // covered for a moment (an overlay): tried again next frame
    log(fmt::format("GG >> autopilot cannot press {} yet: {}", name, why));
  }
  return true;
}

void Autopilot::release() {
  if (VehicleController* vehicle = driven_.get()) {
    vehicle->external_controller = false;
    vehicle->input.throttle = 0;
    vehicle->input.brake = 0;
    vehicle->input.steer = 0;
    vehicle->input.handbrake = 0;
  }
  driven_.reset();
}

void Autopilot::drive(VehicleController& vehicle, const Inputs& in) {
  if (driven_.get() != &vehicle) {
    release();
    driven_ = &vehicle;
  }
  // An externally driven vehicle takes its inputs from code and the on-screen panel leaves
  // it alone: the same inputs a player's controls set, written directly.
  vehicle.external_controller = true;
  vehicle.input.throttle = in.throttle;
  vehicle.input.brake = in.brake;
  vehicle.input.steer = in.steer;
  vehicle.input.handbrake = in.handbrake;
  vehicle.input.boost = 0;
}

void Autopilot::refresh_route() {
  DriveSceneSetup* setup = DriveSceneSetup::Instance.get();
  GameObject* group = nullptr;
  if (setup && setup->Level_Index >= 0 && static_cast<size_t>(setup->Level_Index) < setup->LevelsObjects.size())
    group = setup->LevelsObjects[setup->Level_Index].get();
  if (group == route_group_.get() && (group == nullptr || !route_.empty())) return;
  route_group_ = group;
  route_.clear();
  speeds_.clear();
  route_index_ = 0;
  if (!group) return;
  if (GameObject* route = group->find("Route"))
    for (const auto& point : route->children()) {
      route_.push_back(point->transform().position());
      const RoutePoint* hint = point->get_component<RoutePoint>();
      speeds_.push_back(hint ? hint->speed : 0.f);
    }
  // The level's jumps: taken straight and not too fast.
  ramps_.clear();
  for (GameObject* ramp : engine().find_objects_with_tag("Ramp"))
    if (ramp->is_child_of(*group)) ramps_.push_back(target_route_index(ramp->transform().position()));
}

int Autopilot::nearest_route_index(const Vec3& position) {
  if (route_.empty()) return -1;
  int best = route_index_;
  float best_distance = 1e30f;
  const int from = std::max(0, route_index_ - 5);
  const int to = std::min(static_cast<int>(route_.size()) - 1, route_index_ + kForwardSearch);
  for (int i = from; i <= to; ++i) {
    const float d = route_distance(route_[i], position);
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  // Far from where we were (a respawn): search the whole route.
  if (best_distance > 40.f) {
    for (int i = 0; i < static_cast<int>(route_.size()); ++i) {
      const float d = route_distance(route_[i], position);
      if (d < best_distance) {
        best_distance = d;
        best = i;
      }
    }
  }
  route_index_ = best;
  return best;
}

float Autopilot::HintedSpeed(float wanted, const std::vector<Vec3>& route, const std::vector<float>& speeds,
                             const Vec3& position, int here) {
  const int size = static_cast<int>(std::min(route.size(), speeds.size()));
  if (here < 0 || here >= size) return wanted;
  int current = here;
  // the nearest way point may lie just ahead: the stretch driven starts at the one behind
  if (current > 0 && current < size - 1) {
    const Vec3 along = route[current + 1] - route[current - 1];
    const Vec3 to_car = position - route[current];
    if (along.x * to_car.x + along.z * to_car.z < 0) --current;
  }
  if (speeds[current] > 0) wanted = speeds[current];
  // Slower stretches ahead: brake in time for them.
  for (int j = current + 1; j < std::min(size, current + 8); ++j)
    if (speeds[j] > 0) wanted = std::min(wanted, std::sqrt(speeds[j] * speeds[j] + 2.f * kHintBraking * flat_distance(route[j], position)));
  return wanted;
}

int Autopilot::target_route_index(const Vec3& target) const {
  int best = -1;
  float best_distance = 1e30f;
  for (int i = 0; i < static_cast<int>(route_.size()); ++i) {
    const float d = route_distance(route_[i], target);
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

void Autopilot::update() {
  if (!Enabled) return;
  VehicleSceneManager* manager = VehicleSceneManager::find(engine());
  VehicleController* vehicle = manager ? manager->active_player_vehicle() : nullptr;
  if (!vehicle) return;
  const float dt = time().delta_time;
  if (dt <= 0) return;  // paused
  press_start_buttons();

  ObjectiveHandler* objectives = ObjectiveHandler::instance.get();
  GameObject* target = objectives ? objectives->GetCurrentLevelAssociatedTargetObject() : nullptr;
  TimeController* timer = TimeController::instance.get();
  const bool time_up = timer && timer->Timeup;
  const float speed = vehicle->forward_speed();
  Inputs in;
  if (!target || time_up) {
    // Done (or out of time): stop and hold.
    in.brake = speed > 0.5f ? 1.f : 0.f;
    in.handbrake = 1;
    drive(*vehicle, in);
    return;
  }

  if (GameObject* detour = detour_.get()) {
    drive_to_detour(*vehicle, detour->transform().position());
    return;
  }

  refresh_route();
  const Transform& car = vehicle->transform();
  // On its side or roof for a while: the reset button, as a player would.
  if (car.up().y < 0.35f) {
    upside_down_ += dt;
    if (upside_down_ > 2.5f) {
      upside_down_ = 0;
      if (CollisionDetection* current = CollisionDetection::Current.get()) current->RespawnCar();
      return;
    }
  } else {
    upside_down_ = 0;
  }
  const Vec3 position = car.position();
  const Vec3 goal = target->transform().position();

  // The point to steer for: along the route, a little ahead, never past the target.
  const float look_ahead = std::clamp(7.f + 0.7f * std::fabs(speed), 8.f, 22.f);
  Vec3 aim = goal;
  float bend = 0;
  const int here = nearest_route_index(position);
  const int goal_index = target_route_index(goal);
  if (here >= 0 && goal_index >= 0 && flat_distance(route_[here], position) < 30.f) {
    const int last = std::min(static_cast<int>(route_.size()) - 1, goal_index + 1);
    int i = here;
    while (i < last && flat_distance(route_[i], position) < look_ahead) ++i;
    aim = i >= goal_index ? goal : route_[i];
    // How much the road turns over the next 40 m decides the speed.
    const int a = std::min(here + 1, static_cast<int>(route_.size()) - 1);
    const int b = std::min(a + 2, static_cast<int>(route_.size()) - 1);
    const int c = std::min(a + 4, static_cast<int>(route_.size()) - 1);
    if (b > a && c > b) bend = std::fabs(std::remainder(heading_of(route_[b], route_[c]) - heading_of(route_[a], route_[b]), 360.f));
  }
  Vec3 local = car.inverse_transform_point(aim);
  float steer = PursuitSteer(local, vehicle->wheelbase(), vehicle->max_steer_angle());

  // Time in hand: press on harder when the countdown is short for what is left.
  float cruise = CruiseSpeed, corner = CornerSpeed;
  if (timer && timer->timeToCompleteLevel > 0 && here >= 0 && !route_.empty()) {
    const float left = static_cast<float>(route_.size() - here) * 10.f;
    const float needed = left / timer->timeToCompleteLevel;
    if (needed > 0.6f * cruise) {
      cruise = std::min(cruise * 1.35f, needed / 0.6f);
      corner *= 1.2f;
    }
  }
  float wanted = BendSpeed(bend, 20.f, LateralGrip, corner, cruise);
  const float off_line = std::fabs(std::atan2(local.x, local.z)) / kRadians;
  if (off_line > 35.f) wanted = std::min(wanted, corner);
  if (flat_distance(goal, position) < 15.f) wanted = std::min(wanted, std::max(corner, 10.f));
  for (int ramp : ramps_)
    if (here >= 0 && ramp >= here - 1 && ramp <= here + 5) wanted = std::min(wanted, RampSpeed);
  wanted = HintedSpeed(wanted, route_, speeds_, position, here);
  // In the air the wheels do nothing: keep them straight for the landing.
  if (vehicle->grounded_wheel_count() == 0) {
    in.steer = 0;
    drive(*vehicle, in);
    return;
  }

  // Stuck: throttle without motion. Back out with the wheels the other way.
  if (reverse_time_ > 0) {
    reverse_time_ -= dt;
    in.brake = 1;  // held at a standstill it reverses
    in.steer = -steer;
    drive(*vehicle, in);
    return;
  }
  since_reverse_ += dt;
  if (since_reverse_ > 20.f) reverse_count_ = 0;
  if (std::fabs(speed) < StuckSpeed && vehicle->engine_running) {
    stuck_time_ += dt;
  } else {
    stuck_time_ = 0;
  }
  if (stuck_time_ > StuckSeconds) {
    stuck_time_ = 0;
    since_reverse_ = 0;
    if (++reverse_count_ > 3) {
      // Backing out has not helped: the reset button, as a player would.
      reverse_count_ = 0;
      if (CollisionDetection* current = CollisionDetection::Current.get()) current->RespawnCar();
      return;
    }
    reverse_time_ = ReverseSeconds;
    return;
  }

  in.steer = steer;
  if (speed < wanted - 0.5f) {
    in.throttle = std::clamp(0.35f + (wanted - speed) * 0.25f, 0.f, 1.f);
  } else if (speed > wanted + 2.f) {
    in.brake = std::clamp((speed - wanted) * 0.15f, 0.f, 1.f);
  } else {
    in.throttle = 0.25f;
  }
  drive(*vehicle, in);
}

}  // namespace offroad
