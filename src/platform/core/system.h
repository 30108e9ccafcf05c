#pragma once
// An engine system takes part in every frame at fixed points: input and UI at the start,
// physics in each fixed step, camera and rendering after the late updates.
namespace offroad {

class Engine;
class Scene;

class System {
 public:
  virtual ~System() = default;
  virtual void begin_frame(Engine&) {}   // after the clocks advance, before any update
  virtual void fixed_step(Engine&) {}    // after the components' fixed updates
  virtual void late_frame(Engine&) {}    // after late updates and end-of-frame waits: draw here
  virtual void end_frame(Engine&) {}     // after destroys and scene loads
  virtual void scene_unloading(Engine&, Scene&) {}  // before a scene's objects go
};

}  // namespace offroad
