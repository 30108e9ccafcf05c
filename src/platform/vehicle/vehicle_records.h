#pragma once
// The settings records of a vehicle (fields of VehicleController; in a scene file each is
// a JSON object, keys left out keep their defaults). Units: metres, kilograms, seconds,
// newtons, newton-metres, kilowatts, km/h where the name says so, degrees for angles.
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/record_fields.h"

namespace offroad {

struct ChassisSettings {
  float mass = 1500;
  Vec3 size{1.9f, 0.9f, 4.3f};          // the body box made when the vehicle has no collider
  Vec3 center{0, 0.95f, 0};             // its centre, object-local (the origin is on the ground)
  Vec3 center_of_mass{0, 0.5f, 0.05f};  // object-local; low keeps the vehicle on its wheels
  float drag = 0;                       // linear damping of the body, 1/s (air_drag is the air)
  float angular_drag = 0.1f;
  float air_drag = 0.35f;               // aerodynamic drag force per (m/s)²
};

enum class DriveType { AllWheel = 0, RearWheel = 1, FrontWheel = 2 };

struct EngineSettings {
  float max_power = 160;         // kW
  float max_torque = 0;          // Nm at the crank; 0 = worked out from max_power
  float idle_rpm = 900;
  float peak_power_rpm = 5500;
  float max_rpm = 6500;          // rev limiter
  float engine_braking = 0.12f;  // share of the torque that slows the wheels off throttle
  float rpm_response = 8;        // how fast the revs follow (1/s)
};

struct TransmissionSettings {
  bool automatic = true;
  std::vector<float> gear_ratios{3.6f, 2.2f, 1.5f, 1.12f, 0.88f};
  float reverse_ratio = 3.4f;
  float final_drive = 4.1f;
  float efficiency = 0.88f;
  float shift_up_rpm = 5600;
  float shift_down_rpm = 2400;
  float shift_time = 0.25f;      // seconds without drive while a gear changes
  DriveType drive = DriveType::AllWheel;
};

struct BrakeSettings {
  float brake_torque = 2800;      // Nm per wheel at full brake
  float handbrake_torque = 5000;  // Nm per rear wheel
  float front_bias = 0.6f;        // share of braking on the front axle
};

struct SteeringSettings {
  float max_angle = 34;           // degrees at standstill
  float high_speed_angle = 10;    // degrees at high_speed and above
  float high_speed = 130;         // km/h
  float steer_speed = 160;        // degrees per second the wheels turn
  float return_speed = 220;       // degrees per second back to centre
  bool ackermann = true;          // the inner wheel turns more
};

struct HandlingSettings {
  float max_speed = 165;          // km/h the engine drives up to
  float tyre_grip = 0.28f;        // grip per unit of wheel friction (friction 4 ≈ 1.1 g)
  float anti_roll = 9000;         // N per metre of left/right compression difference
  float downforce = 1.2f;         // N per (m/s)²
  float rolling_resistance = 0.015f;
  float air_control = 0.6f;       // 0..1: steer/throttle turn the vehicle in the air
  float max_air_spin = 4;         // rad/s the body may spin at in the air
  bool self_righting = true;      // a vehicle stuck on its side or roof is turned back up
  float self_righting_delay = 2;  // seconds stuck before it happens
  float stability = 0.3f;         // 0..1: damps yaw and aligns the motion with the heading
  float roll_influence = 0.4f;    // 0..1: how much cornering forces roll the body
  float rest_speed = 0.08f;       // m/s below which a vehicle without input settles to sleep
};

struct BoostSettings {
  float torque_multiplier = 1.6f; // torque at full boost
  float extra_speed = 35;         // km/h above max_speed at full boost
  float capacity = 6;             // seconds of full boost in the tank
  float refill_rate = 0.25f;      // tank shares per second while not boosting
};

template <class V>
void visit_record(ChassisSettings& s, V&& v) {
  v("mass", s.mass);
  v("size", s.size);
  v("center", s.center);
  v("center_of_mass", s.center_of_mass);
  v("drag", s.drag);
  v("angular_drag", s.angular_drag);
  v("air_drag", s.air_drag);
}
template <class V>
void visit_record(EngineSettings& s, V&& v) {
  v("max_power", s.max_power);
  v("max_torque", s.max_torque);
  v("idle_rpm", s.idle_rpm);
  v("peak_power_rpm", s.peak_power_rpm);
  v("max_rpm", s.max_rpm);
  v("engine_braking", s.engine_braking);
  v("rpm_response", s.rpm_response);
}
template <class V>
void visit_record(TransmissionSettings& s, V&& v) {
  v("automatic", s.automatic);
  v("gear_ratios", s.gear_ratios);
  v("reverse_ratio", s.reverse_ratio);
  v("final_drive", s.final_drive);
  v("efficiency", s.efficiency);
  v("shift_up_rpm", s.shift_up_rpm);
  v("shift_down_rpm", s.shift_down_rpm);
  v("shift_time", s.shift_time);
  v("drive", s.drive);
}
template <class V>
void visit_record(BrakeSettings& s, V&& v) {
  v("brake_torque", s.brake_torque);
  v("handbrake_torque", s.handbrake_torque);
  v("front_bias", s.front_bias);
}
template <class V>
void visit_record(SteeringSettings& s, V&& v) {
  v("max_angle", s.max_angle);
  v("high_speed_angle", s.high_speed_angle);
  v("high_speed", s.high_speed);
  v("steer_speed", s.steer_speed);
  v("return_speed", s.return_speed);
  v("ackermann", s.ackermann);
}
template <class V>
void visit_record(HandlingSettings& s, V&& v) {
  v("max_speed", s.max_speed);
  v("tyre_grip", s.tyre_grip);
  v("anti_roll", s.anti_roll);
  v("downforce", s.downforce);
  v("rolling_resistance", s.rolling_resistance);
  v("air_control", s.air_control);
  v("max_air_spin", s.max_air_spin);
  v("self_righting", s.self_righting);
  v("self_righting_delay", s.self_righting_delay);
  v("stability", s.stability);
  v("roll_influence", s.roll_influence);
  v("rest_speed", s.rest_speed);
}
template <class V>
void visit_record(BoostSettings& s, V&& v) {
  v("torque_multiplier", s.torque_multiplier);
  v("extra_speed", s.extra_speed);
  v("capacity", s.capacity);
  v("refill_rate", s.refill_rate);
}

// One driving input. It reads and writes as a float; a write from game code is noticed, so
// that with automatic input on the written value holds for the rest of that frame even
// though the input providers set the others (a finished level holding the handbrake).
class InputAxis {
 public:
  InputAxis() = default;
  InputAxis(float v) : value_(v) {}  // NOLINT: reads as a float on purpose
  InputAxis& operator=(float v) {
    value_ = v;
    written_ = true;
    return *this;
  }
  operator float() const { return value_; }  // NOLINT
  float value() const { return value_; }

 private:
  friend class VehicleController;
  float value_ = 0;
  bool written_ = false;
};

// What the driver asks of the vehicle.
struct DriverInput {
  InputAxis throttle;   // 0..1
  InputAxis brake;      // 0..1 (held at a standstill it reverses)
  InputAxis steer;      // -1 (left) .. +1 (right)
  InputAxis handbrake;  // 0..1
  InputAxis boost;      // 0..1
};

}  // namespace offroad
