/*
 * Undoes the entry zone when the player enters this trigger: puts the remembered height back,
 * rests the trigger for 3 s and re-enables the drag surface.
 */
#include "camera/CameraAngleColliderExit.h"

#include "camera/CustomCamera.h"
#include "camera/UIDrag.h"
#include "camera/camera_support.h"
#include "camera/CameraHeightMemory.h"
#include "platform/physics/collider.h"

namespace offroad {

void CameraAngleColliderExit::on_trigger_enter(Collider& other) {
  if (!camera_support::is_player(other)) return;
  // Without a CameraHeightMemory to ask, the height stays as it is.
  if (auto* cam = engine().find_object_of_type<CustomCamera>())
    if (auto* memory = engine().find_object_of_type<CameraHeightMemory>()) cam->TPSHeight = memory->remembered_camera_height();
  if (auto* trigger = get_component<Collider>()) {
    trigger->set_enabled(false);
    // The handle reads null if the collider is gone when the timer fires.
    Handle<Collider> keep(trigger);
    invoke([keep] { if (Collider* c = keep.get()) c->set_enabled(true); }, 3.0f, "EnableTrigger");
  }
  // The drag surface was disabled by the entry zone: find it among inactive ones too.
  if (auto* drag = engine().find_object_of_type<UIDrag>(true)) drag->set_enabled(true);
}

}  // namespace offroad
