/*
 * Swaps the chase camera's height for the zone's own when the player enters, after storing the old
 * one for CameraAngleColliderExit, and switches the drag surface off.
 */
#include "camera/CameraAngleColliderEnter.h"

#include "camera/CustomCamera.h"
#include "camera/UIDrag.h"
#include "camera/camera_support.h"
#include "camera/CameraHeightMemory.h"
#include "platform/physics/collider.h"

namespace offroad {

void CameraAngleColliderEnter::on_trigger_enter(Collider& other) {
  if (!camera_support::is_player(other)) return;
  if (auto* cam = engine().find_object_of_type<CustomCamera>()) {
    // Saved before the next line overwrites it; the other order would remember the zone's height.
    if (auto* memory = engine().find_object_of_type<CameraHeightMemory>()) memory->remember_camera_height(cam->TPSHeight);
    cam->TPSHeight = CameraAngle;
  }
  // One trip through the zone counts once: the trigger rests for 3 s.
  if (auto* trigger = get_component<Collider>()) {
    trigger->set_enabled(false);
    // A handle, since the collider may be destroyed within the 3 s.
    Handle<Collider> keep(trigger);
    invoke([keep] { if (Collider* c = keep.get()) c->set_enabled(true); }, 3.0f, "EnableTrigger");
  }
  if (auto* drag = engine().find_object_of_type<UIDrag>()) drag->set_enabled(false);
}

}  // namespace offroad
