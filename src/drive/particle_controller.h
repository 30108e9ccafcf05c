#pragma once
// Fireworks: rockets (tracer effects) fly from a start point to random points around their
// targets, burst into explosions, and start again 4 s after the last burst with the next
// explosion template.
#include <random>
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class particle_controller : public Component {
 public:
  std::vector<Handle<GameObject>> targets;
  Handle<GameObject> startpos;
  Handle<GameObject> preftracer;               // tracer effect template
  std::vector<Handle<GameObject>> PrefOfExpl;  // explosion templates, used in turn
  float speed = 0.1f;
  int rangeOfRandom = 0;
  float timeToLerp = 2;

  // Run-time state.
  int amount = 0;
  std::vector<Vec3> targetPoints;
  std::vector<Handle<GameObject>> tracers;
  std::vector<Handle<GameObject>> explosions;
  std::vector<bool> inFlight;
  Vec3 startPosition{0, 0, 0};
  float timeLerped = 0;
  float timer = 0;
  int currentExplosion = 0;

  void start() override;
  void update() override;

  void GenerateTargets();

 private:
  void Restart();
  std::mt19937 rng_{std::random_device{}()};
};

}  // namespace offroad
