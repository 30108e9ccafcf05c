#pragma once
// Pulses a colour between two values: its own UI image (isText) or its own renderer's
// material. The blend runs with PingPong(game time since start, time), so `time` is both
// the length of one swing and the blend reached at its top (blends above 1 hold EndColor).
#include "platform/core/core.h"

namespace offroad {

class Graphic;
class MeshRenderer;

class LerpColor : public Component {
 public:
  Color StartColor{1, 1, 1, 1};
  Color EndColor{1, 1, 1, 1};
  float time = 1;
  bool isText = true;

  void start() override;
  void update() override;

  // Mathf-style PingPong: runs from 0 up to `length` and back again as t grows.
  static float PingPong(float t, float length);
  // The colour shown `elapsed` seconds after start.
  Color ColorAt(float elapsed) const;

 private:
  void apply_color();
  Handle<Graphic> image_;
  Handle<MeshRenderer> renderer_;
  double start_time_ = 0;
};

}  // namespace offroad
