/*
 * Drives a vehicle from its inputs to the torques, brakes and steering angles of its wheels.
 * Set-up finds or creates the body and wheels, and a VehicleDynamics action is added to the
 * physics world once the body exists there. Each physics step then refreshes mass and wheel loads,
 * reads the inputs, and runs drivetrain, steering and assists in that order, since later stages
 * use what earlier ones leave in the members. Results go into the WheelCollider objects, which
 * also supply the spin, slip and suspension length read here. The frame update only places the
 * wheel objects.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/mobile_input_provider.h"
#include "platform/vehicle/vehicle_dynamics.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/wheel_collider.h"

namespace offroad {

namespace {

// One turn is 2 pi radians, so this is about 9.55: 523.6 rad/s is 5000 rpm.
constexpr float kRpmPerRadPerSecond = 60.f / 6.28318530718f;
constexpr float kReverseDelay = 0.35f;  // seconds braking at a standstill before reverse engages
constexpr float kSleepDelay = 0.5f;     // seconds at rest before the body is put to sleep

// The finite test comes first because clamp would let a NaN through, and it would then spread into
// torques and forces. Infinity also becomes 0, not 1.
float unit(float v) { return std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f); }
float signed_unit(float v) { return std::clamp(std::isfinite(v) ? v : 0.f, -1.f, 1.f); }

}  // namespace

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() {
  // on_disable clears action_added_, so the action is taken out of the world here only if that has
  // not happened yet. It has to leave before dynamics_ is freed.
  if (dynamics_ && action_added_) {
    if (PhysicsWorld* world = &dynamics_->world()) world->remove_action(*dynamics_);
  }
}

// --- Set-up ---------------------------------------------------------------------------------

void VehicleController::awake() {
  Rigidbody* rb = get_component<Rigidbody>();
  if (!rb) rb = game_object().add_component<Rigidbody>();
  body_ = Handle<Rigidbody>(rb);
  apply_chassis_to_body();
  bool solid = false;
  // Triggers do not count as solid. A vehicle with nothing but triggers still gets the box below,
  // sized from the chassis.
  for (Collider* c : game_object().get_components_in_children<Collider>(true)) solid = solid || !c->is_trigger;
  if (!solid) {
    auto* box = game_object().add_component<BoxCollider>();
    box->size = chassis.size;
    box->center = chassis.center;
  }
  collect_wheels();
}

// Runs at set-up, in build and on every physics step, so chassis values changed during play take
// effect on the next step, and values set directly on the Rigidbody are overwritten. The lower
// limits keep mass at 1 or more and both drags from going negative.
void VehicleController::apply_chassis_to_body() {
  Rigidbody* rb = body_.get();
  if (!rb) return;
  rb->mass = std::max(1.f, chassis.mass);
  rb->drag = std::max(0.f, chassis.drag);
  rb->angular_drag = std::max(0.f, chassis.angular_drag);
  rb->automatic_center_of_mass = false;
  rb->center_of_mass = chassis.center_of_mass;
  rb->continuous_collision = true;
  rb->max_angular_velocity = 50;
  rb->sleep_threshold = 0;  // the vehicle decides when it sleeps (see update_assists)
}

void VehicleController::collect_wheels() {
  wheels_.clear();
  std::vector<WheelCollider*> found = game_object().get_components_in_children<WheelCollider>(true);
  if (found.empty()) {
    // Four wheels under the chassis box's corners, centres one radius above the ground.
    const float radius = 0.4f;
    // A chassis 1.8 wide and 4 long puts the wheels at x = 0.75 and z = 1.25 either side of the
    // origin. The minimums keep a tiny chassis from stacking its wheels on one spot.
    const float x = std::max(0.3f, chassis.size.x * 0.5f - 0.15f);
    const float z = std::max(0.5f, chassis.size.z * 0.5f - 0.75f);
    const struct {
      const char* name;
      float x, z;
    } corners[] = {{"Wheel FL", -x, z}, {"Wheel FR", x, z}, {"Wheel RL", -x, -z}, {"Wheel RR", x, -z}};
    for (const auto& corner : corners) {
      GameObject& o = engine().create_object(corner.name, &game_object());
      o.transform().set_local_position({corner.x, radius, corner.z});
      auto* w = o.add_component<WheelCollider>();
      w->radius = radius;
      found.push_back(w);
    }
  }
  const Transform& root = transform();
  float min_z = 1e9f, max_z = -1e9f;
  for (WheelCollider* w : found) {
    // Taken once per wheel. update_wheel_objects moves the wheel objects afterwards, so reading
    // the position again on a later call would take a steered, sprung position as the rest
    // position.
    if (!w->rest_captured_) {
      w->rest_position_ = root.inverse_transform_point(w->transform().position());
      w->rest_captured_ = true;
      const float travel = std::max(0.01f, w->suspension_distance);
      // Starts the spring at its target length: travel 0.3 with target_position 0.5 gives 0.15,
      // which update_wheel_objects draws exactly at the rest position.
      w->suspension_length_ = travel * (1 - std::clamp(w->target_position, 0.f, 1.f));
    }
    min_z = std::min(min_z, w->rest_position_.z);
    max_z = std::max(max_z, w->rest_position_.z);
    if (w->game_object().get_component<Collider>())
      log_warning(fmt::format("Wheel {} of {} has a collider; the wheel moves every frame, keep colliders off it",
                              w->game_object().name(), game_object().name()), this);
  }
  const float middle = (min_z + max_z) * 0.5f;
  for (WheelCollider* w : found) {
    w->vehicle_ = Handle<VehicleController>(this);
    // Auto wheels ahead of the midpoint between the foremost and rearmost wheels are front: with
    // wheels at z = 1.3 and -1.3 the midpoint is 0. If all wheels share one z, every Auto wheel
    // counts as front. An axle set by hand wins over the position. Steering then goes to the front
    // wheels and the handbrake to the others.
    w->front_ = w->axle == WheelAxle::Front || (w->axle == WheelAxle::Auto && (w->rest_position_.z > middle || min_z == max_z));
    w->left_ = w->rest_position_.x < 0;
    w->steered_ = w->front_;
    w->handbraked_ = !w->front_;
    wheels_.emplace_back(w);
  }
}

void VehicleController::update_com_local() {
  Rigidbody* rb = body_.get();
  if (!rb) return;
  const Transform& t = transform();
  // Undoes position and rotation but not scale, so the offset stays in world units along the
  // vehicle's axes.
  com_local_ = glm::inverse(t.rotation()) * (rb->world_center_of_mass() - t.position());
}

// Works out how much weight each wheel carries at rest, and on the way the wheelbase and track
// that the steering uses. Needs com_local_ up to date, so update_com_local runs before it.
void VehicleController::update_static_loads() {
  Rigidbody* rb = body_.get();
  PhysicsWorld* world = PhysicsWorld::find(engine());
  const float g = world ? glm::length(world->gravity()) : 9.81f;
  const float weight = (rb ? rb->mass : chassis.mass) * g;
  float front_z = 0, rear_z = 0, front_left_x = 0, front_right_x = 0, rear_left_x = 0, rear_right_x = 0;
  int fronts = 0, rears = 0, fl = 0, fr = 0, rl = 0, rr = 0;
  for (const auto& h : wheels_) {
    const WheelCollider* w = h.get();
    if (!w) continue;
    if (w->front_) {
      front_z += w->rest_position_.z;
      ++fronts;
      if (w->left_) front_left_x += w->rest_position_.x, ++fl;
      else front_right_x += w->rest_position_.x, ++fr;
    } else {
      rear_z += w->rest_position_.z;
      ++rears;
      if (w->left_) rear_left_x += w->rest_position_.x, ++rl;
      else rear_right_x += w->rest_position_.x, ++rr;
    }
  }
  float share_front = 0.5f;
  if (fronts && rears) {
    front_z /= static_cast<float>(fronts);
    rear_z /= static_cast<float>(rears);
    wheelbase_ = std::max(0.1f, front_z - rear_z);
    // Lever rule: with axles at z = 1.3 and -1.3 and the centre of mass at 0.2, the front carries
    // 1.5 / 2.6, about 58 percent. The clamp leaves each axle at least a tenth of the weight even
    // if the centre of mass lies beyond the wheels.
    share_front = std::clamp((com_local_.z - rear_z) / wheelbase_, 0.1f, 0.9f);
  }
  float tracks = 0;
  int axles = 0;
  // An axle counts only if it has wheels on both sides. Left wheels at x = -0.75 and right ones at
  // 0.75 give a track of 1.5, and two such axles are averaged. With no complete axle track_ keeps
  // its earlier value.
  if (fl && fr) tracks += front_right_x / static_cast<float>(fr) - front_left_x / static_cast<float>(fl), ++axles;
  if (rl && rr) tracks += rear_right_x / static_cast<float>(rr) - rear_left_x / static_cast<float>(rl), ++axles;
  if (axles) track_ = std::max(0.1f, tracks / static_cast<float>(axles));
  for (const auto& h : wheels_) {
    WheelCollider* w = h.get();
    if (!w) continue;
    // With only one axle there is no lever to split the weight by, so it is shared evenly.
    if (!fronts || !rears)
      w->static_load_ = weight / static_cast<float>(wheels_.size());
    else
      w->static_load_ = w->front_ ? weight * share_front / static_cast<float>(fronts)
                                  : weight * (1 - share_front) / static_cast<float>(rears);
  }
}

void VehicleController::build() {
  Rigidbody* rb = body_.get();
  PhysicsWorld* world = PhysicsWorld::find(engine());
  // Leaving here keeps built_ false, and fixed_update tries again on the next step until the body
  // is in the physics world.
  if (!rb || !world || !rb->in_world() || !rb->bullet_body()) return;
  apply_chassis_to_body();
  world->sync();  // the body's mass and centre of mass in place before the wheels hang on it
  update_com_local();
  update_static_loads();
  std::vector<WheelCollider*> list;
  for (const auto& h : wheels_)
    if (WheelCollider* w = h.get()) list.push_back(w);
  dynamics_ = std::make_unique<VehicleDynamics>(*this, *world, *rb->bullet_body(), std::move(list));
  world->add_action(*dynamics_);
  action_added_ = true;
  built_ = true;
  // Remembers the count as it stands now, so only teleports after the build reset the wheels in
  // fixed_update.
  seen_teleports_ = rb->teleport_count();
}

void VehicleController::on_enable() {
  provider_ = MobileInputProvider::find(engine());
  settings_ = VehicleSettings::find(engine());
  scene_manager_ = VehicleSceneManager::find(engine());
  if (scene_manager_) scene_manager_->register_vehicle(*this);
  // Matters when enabling again after on_disable. The first time dynamics_ is still null, and
  // build adds the action.
  if (dynamics_ && !action_added_) {
    dynamics_->world().add_action(*dynamics_);
    action_added_ = true;
  }
}

void VehicleController::start() {
  if (!built_) build();
}

void VehicleController::on_disable() {
  if (dynamics_ && action_added_) {
    dynamics_->world().remove_action(*dynamics_);
    action_added_ = false;
  }
  if (scene_manager_) scene_manager_->unregister_vehicle(*this);
}

void VehicleController::on_destroy() { dynamics_.reset(); }

// --- Engine and inputs -----------------------------------------------------------------------

void VehicleController::start_engine() {
  // Only a stopped engine is lifted to idle. Calling this while it runs leaves the revs alone.
  if (!engine_running) rpm_ = std::max(rpm_, motor.idle_rpm);
  engine_running = true;
  if (Rigidbody* rb = body_.get()) rb->wake_up();
}

void VehicleController::kill_engine() { engine_running = false; }

void VehicleController::shift_up() {
  if (transmission.automatic) return;
  // Gears run from -1 (reverse) through 0 (neutral) to the number of ratios, one step per call. An
  // empty ratio list still allows first gear, matching the single 1.0 ratio that update_drivetrain
  // falls back on.
  int top = std::max(1, static_cast<int>(transmission.gear_ratios.size()));
  if (gear_ < top) {
    gear_ = gear_ == -1 ? 0 : gear_ + 1;
    // Engine torque is cut in update_drivetrain until this timer runs out.
    shift_timer_ = transmission.shift_time;
  }
}

void VehicleController::shift_down() {
  if (transmission.automatic) return;
  if (gear_ > -1) {
    gear_ = gear_ == 0 ? -1 : gear_ - 1;
    shift_timer_ = transmission.shift_time;
  }
}

void VehicleController::give_inputs(float gas, float brake, float steer, float handbrake, float nos) {
  if (!can_control || external_controller) return;
  given_.throttle.value_ = unit(gas);
  given_.brake.value_ = unit(brake);
  given_.steer.value_ = signed_unit(steer);
  given_.handbrake.value_ = unit(handbrake);
  // The last argument is a multiplier, not a 0..1 amount: 1 means no boost, 1.75 half and 2.5
  // full.
  given_.boost.value_ = unit((nos - 1) / 1.5f);
  given_frame_ = time().frame_count;
}

// The small reserve stops boost before the tank is quite empty. It becomes available again as soon
// as refilling passes 2 percent.
bool VehicleController::can_use_boost() const { return use_boost && boost_tank_ > 0.02f; }

float VehicleController::speed_kmh() const {
  Rigidbody* rb = body_.get();
  return rb ? glm::length(rb->velocity()) * 3.6f : 0.f;
}

int VehicleController::grounded_wheel_count() const {
  int n = 0;
  for (const auto& w : wheels_) n += w && w->is_grounded();
  return n;
}

const DrivingBehavior& VehicleController::behavior() const {
  // Only 0 to 5 name a preset. Any other override falls through to the engine's settings, or to
  // the Custom preset when there are none.
  if (behavior_override >= 0 && behavior_override <= 5) return VehicleSettings::preset(behavior_override);
  if (settings_) return settings_->behavior();
  return VehicleSettings::preset(static_cast<int>(BehaviorType::Custom));
}

// Fills the five axes from given inputs and the provider, except those held by a direct write.
// Several physics steps can fall in one frame, so the first step of a frame replaces the held
// marks and later steps only add to them. Otherwise the second step would find the flags cleared
// and overwrite the written values.
void VehicleController::read_inputs() {
  InputAxis* axes[5] = {&input.throttle, &input.brake, &input.steer, &input.handbrake, &input.boost};
  const int64_t frame = time().frame_count;
  if (frame != input_frame_) {
    input_frame_ = frame;
    for (int i = 0; i < 5; ++i) {
      held_[i] = axes[i]->written_;
      axes[i]->written_ = false;
    }
  } else {
    for (int i = 0; i < 5; ++i)
      if (axes[i]->written_) {
        held_[i] = true;
        axes[i]->written_ = false;
      }
  }
  if (!automatic_input || external_controller) return;  // code drives
  float values[5] = {0, 0, 0, 0, 0};
  if (can_control) {
    // Given inputs count for the frame they were set in and the next one, then drop out, so a
    // caller has to repeat them.
    const bool given = frame - given_frame_ <= 1;
    float g[5] = {0, 0, 0, 0, 0};
    if (given) g[0] = given_.throttle, g[1] = given_.brake, g[2] = given_.steer, g[3] = given_.handbrake, g[4] = given_.boost;
    float p[5] = {0, 0, 0, 0, 0};
    if (provider_) p[0] = provider_->gas(), p[1] = provider_->brake(), p[2] = provider_->steer(), p[3] = provider_->handbrake(),
                   p[4] = provider_->boost();
    // The larger value wins for the pedals. Steering is signed, so a plain maximum would favour
    // the right: with -0.8 and 0.2 it is the -0.8 that must win. Without can_control the values
    // stay 0 and axes that are not held go to rest.
    for (int i = 0; i < 5; ++i) values[i] = std::max(g[i], p[i]);
    values[2] = std::abs(g[2]) > std::abs(p[2]) ? g[2] : p[2];  // steering: the stronger source
  }
  for (int i = 0; i < 5; ++i)
    if (!held_[i]) axes[i]->value_ = values[i];
}

// Torque curve capped by power. With 100 kW at 5000 rpm and no torque figure, peak torque is about
// 239 Nm at 3000 rpm. At 5000 rpm the curve gives about 201 Nm, but the power cap of 100000 /
// 523.6 holds it to 191.
float VehicleController::engine_torque(float rpm) const {
  const float power = std::max(0.f, motor.max_power) * 1000.f;
  const float peak_rpm = std::max(1000.f, motor.peak_power_rpm);
  const float peak_omega = peak_rpm / kRpmPerRadPerSecond;
  // Without a torque figure: the usual shape, peak torque a quarter above torque at peak power.
  const float peak_torque = motor.max_torque > 0 ? motor.max_torque : 1.25f * power / peak_omega;
  const float torque_rpm = 0.6f * peak_rpm;
  float x = (rpm - torque_rpm) / torque_rpm;
  float shape = std::clamp(1 - 0.35f * x * x, 0.55f, 1.f);
  float torque = peak_torque * shape;
  float omega = std::max(rpm, 1.f) / kRpmPerRadPerSecond;
  return std::min(torque, power / omega);
}

void VehicleController::update_drivetrain(float dt) {
  const DrivingBehavior& beh = behavior();
  const float v = forward_speed();
  const float throttle = unit(input.throttle);
  const float brake = unit(input.brake);
  const float handbrake = unit(input.handbrake);

  if (!engine_running && auto_start_on_throttle && throttle > 0.05f) start_engine();

  // Gear: the automatic drives forward, reverses after braking at a standstill, and shifts.
  const std::vector<float> fallback{1.f};
  const std::vector<float>& ratios = transmission.gear_ratios.empty() ? fallback : transmission.gear_ratios;
  const int top = static_cast<int>(ratios.size());
  if (transmission.automatic) {
    if (gear_ == 0) gear_ = 1;
    if (gear_ >= 1) {
      // Any throttle, movement or released brake restarts the count, so a normal stop does not
      // slip into reverse at once. With steps of 0.02 s it takes 18 steps in a row.
      if (brake > 0.1f && throttle < 0.05f && std::abs(v) < 0.5f)
        reverse_hold_ += dt;
      else
        reverse_hold_ = 0;
      if (reverse_hold_ >= kReverseDelay) {
        gear_ = -1;
        reverse_hold_ = 0;
      }
    } else if (throttle > 0.1f && v > -0.5f) {
      gear_ = 1;
    }
  }
  // Ratios can be edited during play. This keeps the gear inside the list before it is used as an
  // index.
  gear_ = std::clamp(gear_, -1, top);
  // In reverse the pedals swap: the brake pedal drives and the throttle brakes. Neutral passes no
  // drive but still brakes.
  drive_request_ = gear_ > 0 ? throttle : gear_ < 0 ? brake : 0.f;
  brake_request_ = gear_ >= 0 ? brake : throttle;

  // Which wheels the engine drives.
  std::vector<WheelCollider*> driven;
  float radius_sum = 0, omega_sum = 0;
  for (const auto& h : wheels_) {
    WheelCollider* w = h.get();
    if (!w) continue;
    const DriveType d = transmission.drive;
    // The second half compares two truths: with front drive the front wheels match, and with rear
    // drive the wheels that are not front match.
    w->powered_ = d == DriveType::AllWheel || (d == DriveType::FrontWheel) == w->front_;
    if (w->powered_) {
      driven.push_back(w);
      radius_sum += std::max(0.05f, w->radius);
      omega_sum += w->angular_velocity_;
    }
  }
  const float radius = driven.empty() ? 0.4f : radius_sum / static_cast<float>(driven.size());
  // With no driven wheel the speed over the ground stands in for wheel speed, so revs and shifts
  // still follow the motion.
  const float wheel_omega = driven.empty() ? std::abs(v) / radius : std::abs(omega_sum / static_cast<float>(driven.size()));
  const float ratio = (gear_ > 0 ? ratios[gear_ - 1] : gear_ < 0 ? transmission.reverse_ratio : 0.f) *
                      std::max(0.1f, transmission.final_drive);

  if (transmission.automatic && gear_ >= 1 && shift_timer_ <= 0) {
    // Gentle on the pedal, early shifts; flat out, up to the shift point.
    const float shift_up = std::max(transmission.shift_down_rpm * 1.2f,
                                    transmission.shift_up_rpm * (0.6f + 0.4f * drive_request_));
    float wheel_rpm = wheel_omega * kRpmPerRadPerSecond * ratio;
    if (wheel_rpm > shift_up && gear_ < top) {
      ++gear_;
      shift_timer_ = transmission.shift_time;
    } else if (wheel_rpm < transmission.shift_down_rpm && gear_ > 1) {
      // Down only when the lower gear would not at once want to shift up again.
      float lower = wheel_omega * kRpmPerRadPerSecond * ratios[gear_ - 2] * std::max(0.1f, transmission.final_drive);
      if (lower < shift_up * 0.92f) {
        --gear_;
        shift_timer_ = transmission.shift_time;
      }
    }
  }
  shift_timer_ = std::max(0.f, shift_timer_ - dt);

  // Revs: from the wheels once the clutch is in, held up by the throttle while it slips.
  const float idle = std::max(300.f, motor.idle_rpm);
  const float max_rpm = std::max(idle + 500, motor.max_rpm);
  float target_rpm = 0;
  if (engine_running) {
    float from_wheels = wheel_omega * kRpmPerRadPerSecond * std::abs(ratio);
    // Stands for a slipping clutch: with idle 800 and max 6500, full throttle holds at least 2925
    // rpm when pulling away, until the wheels turn the engine faster. In neutral the throttle can
    // rev all the way to max_rpm.
    float launch = idle + drive_request_ * (0.45f * max_rpm - idle);
    target_rpm = std::clamp(std::max({idle, from_wheels, ratio != 0 ? launch : idle + drive_request_ * (max_rpm - idle)}),
                            0.f, max_rpm);
  }
  float response = std::max(0.5f, motor.rpm_response);
  // Closes part of the gap each step. The limit of 1 stops a high response or a long step from
  // overshooting the target.
  rpm_ += (target_rpm - rpm_) * std::min(1.f, response * dt);

  // Boost: more torque and a higher top speed while the tank lasts.
  float boost_amount = 0;
  if (can_use_boost() && input.boost > 0.01f && drive_request_ > 0.01f) {
    boost_amount = unit(input.boost);
    // The tank is a fraction from 0 to 1 and capacity is in seconds of full boost: capacity 5
    // loses a fifth per second at full boost and a tenth at half. It refills whenever boost is not
    // being used.
    boost_tank_ = std::max(0.f, boost_tank_ - boost_amount * dt / std::max(0.1f, boost.capacity));
  } else {
    boost_tank_ = std::min(1.f, boost_tank_ + std::max(0.f, boost.refill_rate) * dt);
  }
  const float boost_multiplier = 1 + boost_amount * (std::max(1.f, boost.torque_multiplier) - 1);
  const float max_speed = std::max(1.f, handling.max_speed + boost_amount * boost.extra_speed);

  float engine_out = 0;
  if (engine_running && ratio != 0 && shift_timer_ <= 0) {
    engine_out = engine_torque(rpm_) * drive_request_ * beh.torque * boost_multiplier;
    if (rpm_ >= max_rpm * 0.995f) engine_out = 0;  // rev limiter
    // Eases off over the last 6 km/h below the top speed.
    float speed = std::abs(forward_speed_kmh);
    // With a top speed of 120 km/h, 117 leaves half the torque and 120 none. The fade avoids
    // torque switching on and off at the limit.
    engine_out *= std::clamp((max_speed - speed) / 6.f, 0.f, 1.f);
  }
  load_ = engine_running ? drive_request_ : 0.f;

  // Traction control: less drive while the driven wheels spin.
  if (beh.traction_control > 0 && !driven.empty()) {
    // The worst driven wheel decides for all. Slip up to 1 is left alone; slip 3 with
    // traction_control 1 halves the drive, and at least a quarter always remains so the vehicle
    // can still move.
    float spin = 0;
    for (WheelCollider* w : driven) spin = std::max(spin, w->forward_slip_);
    if (spin > 1) engine_out *= std::max(0.25f, 1 - beh.traction_control * std::min(1.f, (spin - 1) / 4));
  }

  float wheel_torque = engine_out * ratio * std::clamp(transmission.efficiency, 0.1f, 1.f);
  // Direction comes from the gear, so a positive reverse_ratio is what pushes backwards.
  if (gear_ < 0) wheel_torque = -wheel_torque;
  const float per_driven = driven.empty() ? 0.f : wheel_torque / static_cast<float>(driven.size());
  // Off the throttle in gear the engine holds the vehicle back a little.
  float engine_brake = 0;
  // Fades in over the first 3 m/s, so at 1.5 m/s half of it acts. It joins the brake torque of the
  // driven wheels below.
  if (engine_running && ratio != 0 && drive_request_ < 0.05f && !driven.empty())
    engine_brake = std::max(0.f, motor.engine_braking) * engine_torque(rpm_) * std::abs(ratio) *
                   std::min(1.f, std::abs(v) / 3) / static_cast<float>(driven.size());

  const float front_bias = std::clamp(brakes.front_bias, 0.f, 1.f);
  for (const auto& h : wheels_) {
    WheelCollider* w = h.get();
    if (!w) continue;
    w->drive_torque_ = w->powered_ ? per_driven : 0.f;
    // Doubling makes brake_torque the figure for one wheel at an even bias. A front_bias of 0.6
    // gives 1.2 times that on front wheels and 0.8 times on rear ones.
    float share = 2 * (w->front_ ? front_bias : 1 - front_bias);
    float torque = brake_request_ * std::max(0.f, brakes.brake_torque) * share;
    if (w->handbraked_) torque += handbrake * std::max(0.f, brakes.handbrake_torque);
    if (w->powered_) torque += engine_brake;
    w->brake_torque_ = torque;
    w->grip_scale_ = w->front_ ? beh.side_grip : beh.rear_side_grip;
  }
}

void VehicleController::update_steering(float dt) {
  const DrivingBehavior& beh = behavior();
  const float speed = std::abs(forward_speed_kmh);
  const float low = std::max(0.f, steering.max_angle) * beh.steer_angle;
  // Capped by the low-speed angle, so the steering range cannot widen with speed. With 35 and 10
  // degrees, high_speed 120 and neutral preset factors, 60 km/h allows 22.5.
  const float high = std::min(low, std::max(0.f, steering.high_speed_angle) * beh.high_speed_steer);
  const float t = std::clamp(speed / std::max(1.f, steering.high_speed), 0.f, 1.f);
  const float limit = low + (high - low) * t;
  float target = signed_unit(input.steer) * limit;

  // Counter-steer: turn into a slide by itself.
  Rigidbody* rb = body_.get();
  if (rb && beh.counter_steer > 0 && grounded_wheel_count() >= 2 && speed > 10) {
    Vec3 local = glm::inverse(transform().rotation()) * rb->velocity();
    if (local.z > 1) {
      // Sliding to the right gives a positive angle, which steers right, into the slide. The sum
      // is clamped to the low-speed angle rather than the speed limit, so a slide at speed may use
      // more lock than the driver gets. Rolling backwards is left out by the test above.
      float slip = glm::degrees(std::atan2(local.x, local.z));
      target = std::clamp(target + beh.counter_steer * slip, -low, low);
    }
  }
  // A target nearer to straight ahead uses return_speed. At 90 degrees per second and a 0.02 s
  // step the angle moves at most 1.8 degrees.
  float rate = (std::abs(target) < std::abs(steer_angle_) ? steering.return_speed : steering.steer_speed) * beh.steer_speed;
  float step = std::max(1.f, rate) * dt;
  steer_angle_ += std::clamp(target - steer_angle_, -step, step);

  // Ackermann: the inner wheel turns on the tighter circle.
  for (const auto& h : wheels_) {
    WheelCollider* w = h.get();
    if (!w) continue;
    if (!w->steered_) {
      w->steer_angle_ = 0;
      continue;
    }
    float angle = steer_angle_;
    if (steering.ackermann && std::abs(angle) > 0.1f) {
      // With wheelbase 2.6, track 1.5 and 20 degrees, the turning radius is about 7.14, so the
      // inner wheel gets about 22.1 degrees and the outer 18.2. Angles near zero skip this, as the
      // radius grows without bound when the tangent nears 0.
      float radius = wheelbase_ / std::tan(glm::radians(std::abs(angle)));
      bool inner = (angle > 0) != w->left_;  // turning right: the right wheel is inside
      float r = radius + (inner ? -0.5f : 0.5f) * track_;
      angle = std::copysign(glm::degrees(std::atan(wheelbase_ / std::max(0.1f, r))), angle);
    }
    w->steer_angle_ = angle;
  }
}

void VehicleController::update_assists(float dt) {
  Rigidbody* rb = body_.get();
  if (!rb) return;
  const DrivingBehavior& beh = behavior();
  const Transform& t = transform();
  const Vec3 up = t.up(), forward = t.forward(), right = t.right();
  const Vec3 v = rb->velocity();
  const float speed = glm::length(v);
  const int grounded = grounded_wheel_count();
  const int total = static_cast<int>(wheels_.size());

  // A sleeping vehicle gets no assist forces. Only a drive request wakes it here, and the forces
  // start on the following step; steering alone leaves it asleep.
  if (rb->is_sleeping()) {
    if (drive_request_ > 0.01f) {
      rb->wake_up();
      rest_time_ = 0;
    }
    return;
  }

  // Air resistance, and downforce while on the ground.
  if (speed > 0.5f) rb->add_force(-v * (std::max(0.f, chassis.air_drag) * speed));
  if (grounded > 0) rb->add_force(-up * (std::max(0.f, handling.downforce) * beh.downforce * speed * speed));

  // A negative preset value means the preset leaves it to the vehicle's own handling setting. Air
  // control below follows the same rule.
  const float stability = beh.stability >= 0 ? beh.stability : std::clamp(handling.stability, 0.f, 1.f);
  Vec3 w = rb->angular_velocity();
  if (grounded >= 2 && speed > 1) {
    // Pull the motion toward the heading and calm a yaw that runs away in a slide.
    float lateral = glm::dot(v, right);
    float along = glm::dot(v, forward);
    // Pushes against sideways motion only: 2 m/s sideways at stability 0.5 gives 1.5 m/s2. As an
    // acceleration it does not depend on mass.
    rb->add_force(-right * (lateral * stability * 1.5f), ForceMode::Acceleration);
    // Absolute values make driving straight backwards read as 0 degrees of slip rather than 180.
    float slip = glm::degrees(std::atan2(std::abs(lateral), std::abs(along)));
    if (slip > 8) {
      float yaw = glm::dot(w, up);
      rb->add_torque(-up * (yaw * stability * 2.f), ForceMode::Acceleration);
    }
  }

  // Spin limits: on the ground the preset's, in the air the vehicle's.
  float limit = grounded > 0 ? beh.max_angular_velocity : std::max(0.5f, handling.max_air_spin);
  // Scales the whole vector, so the spin slows but keeps its axis.
  if (glm::length(w) > limit) rb->set_angular_velocity(w * (limit / glm::length(w)));

  if (grounded == 0 && total > 0) {
    // Air control: throttle and brake pitch, steering turns, and the body levels its roll.
    float air = beh.air_control >= 0 ? beh.air_control : std::clamp(handling.air_control, 0.f, 1.f);
    if (air > 0) {
      float pitch = (unit(input.throttle) - unit(input.brake)) * air * 2.5f;
      float yaw = signed_unit(input.steer) * air * 2.f;
      // The first term pulls the right axis back to level, and the second damps the roll speed so
      // it settles instead of swinging.
      float roll = -right.y * air * 4.f - glm::dot(w, forward) * air * 0.8f;
      rb->add_torque(right * pitch + up * yaw + forward * roll, ForceMode::Acceleration);
    }
  }

  // Self-righting: on the side or the roof and not going anywhere for a while.
  const float tilt = glm::degrees(std::acos(std::clamp(up.y, -1.f, 1.f)));
  // All conditions must hold without a break: one step on two wheels, or above 2.5 m/s, starts the
  // count again.
  if (handling.self_righting && beh.self_righting && tilt > 70 && speed < 2.5f && grounded < 2)
    stuck_time_ += dt;
  else
    stuck_time_ = 0;
  if (stuck_time_ > std::max(0.2f, handling.self_righting_delay)) {
    stuck_time_ = 0;
    reset_upright();
    return;
  }

  // At rest with nothing asked of it: let the body sleep (no creeping, no jitter).
  if (total > 0 && grounded == total && speed < std::max(0.01f, handling.rest_speed) && glm::length(w) < 0.2f &&
      drive_request_ < 0.01f)
    rest_time_ += dt;
  else
    rest_time_ = 0;
  if (rest_time_ > kSleepDelay) {
    rb->sleep();
    rest_time_ = 0;
  }
}

void VehicleController::reset_upright() {
  Transform& t = transform();
  Vec3 heading = t.forward();
  heading.y = 0;
  // With the nose straight up or down nothing is left after flattening, and normalizing a zero
  // vector would give NaN, so the world's forward is used.
  if (glm::length(heading) < 1e-3f) heading = vec3::forward;
  Vec3 position = t.position() + Vec3(0, 1.2f, 0);
  // Stand on whatever is under it, not inside a slope.
  if (PhysicsWorld* world = PhysicsWorld::find(engine())) {
    // The ray starts 5 above the raised position, so ground that is higher than the vehicle is
    // still found. The first hit that is not the vehicle's own body decides.
    for (const RaycastHit& hit : world->raycast_all(position + Vec3(0, 5, 0), vec3::down, 50, layer_mask::all,
                                                    QueryTriggerInteraction::Ignore)) {
      if (hit.collider && hit.collider->attached_rigidbody() == body_.get()) continue;
      // Only ever raises. From y = 10 the start is 11.2: ground at 11 moves it to 11.5, while
      // ground at 9.8 leaves it at 11.2.
      position.y = std::max(position.y, hit.point.y + 0.5f);
      break;
    }
  }
  t.set_position(position);
  t.set_rotation(quat_look_rotation(glm::normalize(heading), vec3::up));
  if (Rigidbody* rb = body_.get()) {
    // Stops all motion, or the old fall and spin would carry on from the new pose.
    rb->set_velocity(Vec3(0));
    rb->set_angular_velocity(Vec3(0));
  }
}

// --- The step ----------------------------------------------------------------------------------

void VehicleController::fixed_update() {
  if (!built_) {
    build();
    if (!built_) return;
  }
  Rigidbody* rb = body_.get();
  if (!rb) return;
  const float dt = time().fixed_delta_time;
  // Signed, so negative when rolling backwards. Set before the drivetrain and steering, which both
  // read it for their speed limits.
  forward_speed_kmh = glm::dot(rb->velocity(), transform().forward()) * 3.6f;
  // The order counts: mass and centre of mass go to the body first, then com_local_ is read back,
  // then the loads are worked out from it.
  apply_chassis_to_body();
  update_com_local();
  update_static_loads();
  if (rb->teleport_count() != seen_teleports_) {
    // Put somewhere new (spawn, respawn): the wheels start afresh.
    seen_teleports_ = rb->teleport_count();
    for (const auto& h : wheels_)
      if (WheelCollider* w = h.get()) w->angular_velocity_ = 0;
    rest_time_ = stuck_time_ = 0;
    reverse_hold_ = 0;
  }
  // The drivetrain needs this step's inputs, and the assists need the drive_request_ it leaves
  // behind to decide on waking and resting.
  read_inputs();
  update_drivetrain(dt);
  update_steering(dt);
  update_assists(dt);
}

void VehicleController::update() { update_wheel_objects(); }

void VehicleController::update_wheel_objects() {
  const Transform& root = transform();
  const Quat root_rotation = root.rotation();
  for (const auto& h : wheels_) {
    WheelCollider* w = h.get();
    if (!w || !w->rest_captured_) continue;
    const float travel = std::max(0.01f, w->suspension_distance);
    const float ride = travel * (1 - std::clamp(w->target_position, 0.f, 1.f));
    // A shorter spring lifts the wheel: travel 0.3 with target 0.5 rides at 0.15, so a length of
    // 0.05 draws the wheel 0.10 above its rest position.
    Vec3 centre = w->rest_position_ + Vec3(0, ride - w->suspension_length_, 0);
    // The right-hand turn applies first: the wheel rolls about its own axle, then axle and wheel
    // steer together. Swapped, a steered wheel would wobble as it rolls.
    Quat local = quat_angle_axis(w->steer_angle_, vec3::up) * quat_angle_axis(glm::degrees(w->spin_), vec3::right);
    w->transform().set_position(root.transform_point(centre));
    w->transform().set_rotation(root_rotation * local);
  }
}

VehicleController* WheelCollider::vehicle() const { return vehicle_.get(); }

// Converts rad/s to turns per minute: 10 rad/s is about 95.5 rpm. The sign of the spin is kept.
float WheelCollider::rpm() const { return angular_velocity_ * 60.f / 6.28318530718f; }

}  // namespace offroad
