/*
 * Runs a repeating fireworks cycle as a small state machine inside update(). start() sizes the
 * per-target arrays and picks the first burst points; update() launches a volley when slot 0 holds
 * no tracer, moves each rocket, and bursts it once it reaches its point's height. When no slot is
 * in flight a timer runs, and Restart() empties the slots, which makes the next update() launch
 * again. The arrays share one index per target.
 */
#include "drive/particle_controller.h"

#include <random>

#include "platform/render/particle_system.h"

namespace offroad {

namespace {

// A random integer in [-range, range) (0 when the range is empty), as a float offset.
float random_offset(std::mt19937& rng, int range) {
  // uniform_int_distribution needs its lower bound no greater than its upper one, so an empty
  // range returns early; range 3 draws from -3 to 2.
  if (range <= 0) return 0;
  std::uniform_int_distribution<int> pick(-range, range - 1);
  return static_cast<float>(pick(rng));
}

GameObject* spawn(Engine& engine, const Handle<GameObject>& original, const Vec3& position, const Quat& rotation) {
  GameObject* source = original.get();
  if (!source) return nullptr;
  GameObject* copy = engine.instantiate(*source, position, rotation);
  if (copy) copy->set_active(true);  // templates may sit inactive in the scene
  return copy;
}

}  // namespace

void particle_controller::start() {
  amount = static_cast<int>(targets.size());
  targetPoints.assign(static_cast<size_t>(amount), Vec3(0, 0, 0));
  tracers.assign(static_cast<size_t>(amount), Handle<GameObject>());
  explosions.assign(static_cast<size_t>(amount), Handle<GameObject>());
  inFlight.assign(static_cast<size_t>(amount), false);
  if (GameObject* s = startpos.get()) startPosition = s->transform().position();
  GenerateTargets();
}

void particle_controller::GenerateTargets() {
  auto& rng = rng_;
  // The second bound makes a call before start() do nothing, as targetPoints is still empty.
  for (size_t i = 0; i < targets.size() && i < targetPoints.size(); ++i) {
    GameObject* target = targets[i].get();
    Vec3 base = target ? target->transform().position() : Vec3(0, 0, 0);
    Vec3 offset(random_offset(rng, rangeOfRandom), random_offset(rng, rangeOfRandom), random_offset(rng, rangeOfRandom));
    targetPoints[i] = base + offset;
  }
}

void particle_controller::update() {
  if (amount <= 0) return;
  const float dt = time().delta_time;

  if (!tracers[0]) {
    GameObject* s = startpos.get();
    Vec3 position = s ? s->transform().position() : startPosition;
    Quat rotation = s ? s->transform().rotation() : quat_identity;
    for (int i = 0; i < amount; ++i) {
      tracers[static_cast<size_t>(i)] = spawn(engine(), preftracer, position, rotation);
      inFlight[static_cast<size_t>(i)] = true;
    }
  }

  for (size_t i = 0; i < static_cast<size_t>(amount); ++i) {
    GameObject* tracer = tracers[i].get();
    if (!tracer) continue;
    const Vec3& point = targetPoints[i];
    // Arrival is judged by height alone: a point at or below the start bursts without any flight.
    if (point.y > tracer->transform().position().y) {
      tracer->transform().look_at(point);
      // Each flying rocket adds its own step, so at speed 0.1 five rockets add 0.5 a second and
      // reach t = 1 after 4 s with timeToLerp 2.
      timeLerped += dt * speed;  // one shared progress for every rocket
      float t = timeToLerp > 0 ? timeLerped / timeToLerp : 1.f;
      tracer->transform().set_position(lerp(startPosition, point, t));
    } else {
      if (auto* particles = tracer->get_component<ParticleSystem>()) particles->Stop();
      // The tracer is kept until Restart(), so this branch runs every frame; the flag limits the
      // burst to one.
      if (inFlight[i]) {
        if (!PrefOfExpl.empty()) {
          GameObject* first = targets.empty() ? nullptr : targets[0].get();
          Quat rotation = first ? first->transform().rotation() : quat_identity;
          explosions[i] = spawn(engine(), PrefOfExpl[static_cast<size_t>(currentExplosion) % PrefOfExpl.size()], point, rotation);
        }
        inFlight[i] = false;
      }
    }
  }

  bool all_done = true;
  for (bool flying : inFlight) all_done = all_done && !flying;
  if (!all_done) return;
  timer += dt;
  if (timer >= 4) Restart();
}

void particle_controller::Restart() {
  if (GameObject* s = startpos.get()) startPosition = s->transform().position();
  for (auto& e : explosions)
    if (GameObject* o = e.get()) engine().destroy(o);
  for (auto& t : tracers)
    if (GameObject* o = t.get()) engine().destroy(o);
  for (auto& e : explosions) e.reset();
  for (auto& t : tracers) t.reset();
  for (size_t i = 0; i < inFlight.size(); ++i) inFlight[i] = true;
  timer = 0;
  timeLerped = 0;
  // Replaces the configured duration from the second volley on.
  timeToLerp = 2;
  GenerateTargets();
  if (!PrefOfExpl.empty()) currentExplosion = (currentExplosion + 1) % static_cast<int>(PrefOfExpl.size());
}

}  // namespace offroad
