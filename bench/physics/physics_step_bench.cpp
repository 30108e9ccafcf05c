// One physics step of a drive scene as it grows: a vehicle circling on a 257×257 height
// field among n static boxes and n trigger volumes (twelve of them gates on its path),
// through our world (vehicle controller, sync, Bullet step, write-back, trigger and
// collision events), and the same scene built and stepped with Bullet alone
// (btRaycastVehicle, no events) in the same process. Both are stepped in alternating
// blocks, so that what else runs on the machine hits both alike; the counters are the
// medians per step and their ratio.
#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"

namespace offroad {
namespace {

constexpr int kResolution = 257;
constexpr float kTerrainSize = 500;
constexpr float kTerrainHeight = 30;
constexpr float kStep = 0.02f;
constexpr int kGates = 12;
constexpr float kCircle = 14;  // radius of the vehicle's path, metres

struct Placement {
  Vec3 position;
  Vec3 size;
};

std::vector<float> make_heights() {
  Engine scratch;
  GameObject& o = scratch.create_object("T");
  auto* t = o.add_component<Terrain>();
  t->resolution = kResolution;
  t->size = {kTerrainSize, kTerrainHeight, kTerrainSize};
  t->noise_amplitude = 0.15f;
  t->noise_scale = 90;
  t->build_heights();
  return t->heights;
}

// The same heights and object places for both worlds.
struct SceneData {
  std::vector<float> heights;  // normalised
  std::vector<Placement> obstacles, triggers;
  explicit SceneData(int n) {
    static const std::vector<float> shared_heights = make_heights();
    heights = shared_heights;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spot(20, kTerrainSize - 20);
    auto clear_of_path = [&] {
      // Keeps the circle the vehicle drives free of rocks.
      Vec3 p;
      do p = {spot(rng), 0, spot(rng)};
      while (glm::length(Vec2(p.x, p.z) - Vec2(kTerrainSize / 2)) < 3 * kCircle);
      return p;
    };
    for (int i = 0; i < n; ++i) obstacles.push_back({clear_of_path(), {2, 2, 2}});
    for (int i = 0; i < n; ++i) {
      if (i < kGates) {
        // Gates across the circle the vehicle drives.
        float a = static_cast<float>(i) * 6.2832f / kGates;
        triggers.push_back({{kTerrainSize / 2 + std::cos(a) * kCircle, 0, kTerrainSize / 2 + std::sin(a) * kCircle}, {6, 4, 0.2f}});
      } else {
        triggers.push_back({clear_of_path(), {6, 4, 6}});
      }
    }
  }
  float height_at(float x, float z) const {
    float cell = kTerrainSize / (kResolution - 1);
    int ix = std::clamp(static_cast<int>(x / cell), 0, kResolution - 1);
    int iz = std::clamp(static_cast<int>(z / cell), 0, kResolution - 1);
    return heights[static_cast<size_t>(iz) * kResolution + ix] * kTerrainHeight;
  }
};

const SceneData& scene_data(int n) {
  static std::map<int, SceneData> by_size;
  auto it = by_size.find(n);
  if (it == by_size.end()) it = by_size.emplace(n, SceneData(n)).first;
  return it->second;
}

// --- Through our engine -------------------------------------------------------------------

struct OurScene {
  Engine engine;
  PhysicsWorld* world = nullptr;
  VehicleController* car = nullptr;
  explicit OurScene(int n) {
    const SceneData& d = scene_data(n);
    register_physics_components(engine.registry());
    register_vehicle_components(engine.registry());
    install_vehicle_services(engine);
    world = PhysicsWorld::find(engine);
    GameObject& ground = engine.create_object("Terrain");
    auto* t = ground.add_component<Terrain>();
    t->resolution = kResolution;
    t->size = {kTerrainSize, kTerrainHeight, kTerrainSize};
    t->set_heights(d.heights, kResolution);
    ground.add_component<TerrainCollider>();
    for (const auto& p : d.obstacles) {
      GameObject& o = engine.create_object("Rock");
      o.transform().set_position(p.position + Vec3(0, d.height_at(p.position.x, p.position.z), 0));
      o.add_component<BoxCollider>()->size = p.size;
    }
    for (const auto& p : d.triggers) {
      GameObject& o = engine.create_object("Zone");
      o.transform().set_position(p.position + Vec3(0, d.height_at(p.position.x, p.position.z) + 1, 0));
      auto* box = o.add_component<BoxCollider>();
      box->size = p.size;
      box->is_trigger = true;
    }
    const float cx = kTerrainSize / 2 + kCircle, cz = kTerrainSize / 2;
    GameObject& v = engine.create_object("Car");
    v.transform().set_position({cx, t->sample_height(cx, cz) + 0.3f, cz});
    car = v.add_component<VehicleController>();
    car->start_engine();
    car->automatic_input = false;
    car->input.throttle = 0.6f;
    car->input.steer = -0.6f;
    car->handling.max_speed = 30;  // a steady circle
    engine.run_frames(600);  // settled and circling
  }
  void step() {
    car->fixed_update();
    world->step(kStep);
  }
};

// --- Bullet alone -------------------------------------------------------------------------

struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<float> samples;
  std::unique_ptr<btHeightfieldTerrainShape> terrain_shape;
  btBoxShape rock_shape{btVector3(1, 1, 1)};
  std::vector<std::unique_ptr<btBoxShape>> zone_shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  btBoxShape chassis_box{btVector3(0.95f, 0.45f, 2.15f)};
  btCompoundShape chassis_shape;
  std::unique_ptr<btRigidBody> chassis;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;

  explicit RawScene(int n) {
    const SceneData& d = scene_data(n);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    samples.resize(d.heights.size());
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = d.heights[i] * kTerrainHeight;
    auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
    terrain_shape = std::make_unique<btHeightfieldTerrainShape>(kResolution, kResolution, samples.data(), *lo, *hi, 1, false);
    const float cell = kTerrainSize / (kResolution - 1);
    terrain_shape->setLocalScaling(btVector3(cell, 1, cell));
    terrain_shape->buildAccelerator();
    auto add_static = [&](btCollisionShape* shape, const btVector3& at) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
      auto b = std::make_unique<btRigidBody>(info);
      b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
      world.addRigidBody(b.get());
      bodies.push_back(std::move(b));
    };
    add_static(terrain_shape.get(), btVector3(kTerrainSize / 2, (*lo + *hi) / 2, kTerrainSize / 2));
    for (const auto& p : d.obstacles)
      add_static(&rock_shape, btVector3(p.position.x, d.height_at(p.position.x, p.position.z), p.position.z));
    for (const auto& p : d.triggers) {
      zone_shapes.push_back(std::make_unique<btBoxShape>(btVector3(p.size.x / 2, p.size.y / 2, p.size.z / 2)));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(zone_shapes.back().get());
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                       btVector3(p.position.x, d.height_at(p.position.x, p.position.z) + 1, p.position.z)));
      // Static volumes: Bullet pairs them with moving things only.
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      o->forceActivationState(ISLAND_SLEEPING);
      objects.push_back(std::move(o));
    }
    chassis_shape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.45f, -0.05f)), &chassis_box);
    btVector3 inertia;
    chassis_shape.calculateLocalInertia(1500, inertia);
    const float cx = kTerrainSize / 2 + kCircle, cz = kTerrainSize / 2;
    btRigidBody::btRigidBodyConstructionInfo info(1500, nullptr, &chassis_shape, inertia);
    chassis = std::make_unique<btRigidBody>(info);
    chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(cx, d.height_at(cx, cz) + 0.8f, cz)));
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(chassis.get());
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 26;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_frictionSlip = 1.1f;
    tuning.m_maxSuspensionForce = 60000;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    const float wx = 0.8f, wz = 1.4f;
    for (int i = 0; i < 4; ++i) {
      btVector3 at((i % 2) ? wx : -wx, 0.05f, i < 2 ? wz : -wz);
      vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.4f, tuning, i < 2);
    }
    world.addAction(vehicle.get());
    vehicle->setSteeringValue(-0.35f, 0);
    vehicle->setSteeringValue(-0.35f, 1);
    for (int i = 0; i < 500; ++i) step();
  }
  void step() {
    // Holds about 30 km/h, as the other vehicle's speed limit does.
    float force = vehicle->getCurrentSpeedKmHour() < 30 ? 1200.f : 0.f;
    for (int i = 0; i < 4; ++i) vehicle->applyEngineForce(force, i);
    world.stepSimulation(kStep, 0);
  }
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Our step and Bullet's alone on the same scene of `n` boxes and `n` triggers. The reported
// time is ours; the counters are the median microseconds per step of each and their ratio.
void BM_PhysicsStepScaling(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  constexpr int kBlock = 10;  // steps per timed block
  OurScene ours(n);
  RawScene raw(n);
  std::vector<double> ours_us, raw_us;
  using Clock = std::chrono::steady_clock;
  auto per_step_us = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count() / kBlock;
  };
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBlock; ++i) ours.step();
    const auto t1 = Clock::now();
    for (int i = 0; i < kBlock; ++i) raw.step();
    const auto t2 = Clock::now();
    ours_us.push_back(per_step_us(t0, t1));
    raw_us.push_back(per_step_us(t1, t2));
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count() / kBlock);
  }
  const double a = median(ours_us), b = median(raw_us);
  state.counters["ours_us"] = a;
  state.counters["bullet_us"] = b;
  state.counters["ratio"] = b > 0 ? a / b : 0;
  // Both vehicles should be circling on the ground, not stuck or asleep.
  state.counters["ours_kmh"] = ours.car->forward_speed_kmh;
  state.counters["bullet_kmh"] = raw.vehicle->getCurrentSpeedKmHour();
}
BENCHMARK(BM_PhysicsStepScaling)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->Arg(6400)
    ->Iterations(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_OurEngineFrame(benchmark::State& state) {
  // A whole engine frame of one fixed step: the fixed update, the step, the frame update.
  OurScene scene(100);
  for (auto _ : state) scene.engine.tick(kStep);
}
BENCHMARK(BM_OurEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace offroad
