#include "drive/CollisionDetection.h"

#include "camera/CustomCamera.h"
#include "drive/CheckPoint.h"
#include "drive/DriveSceneSetup.h"
#include "drive/EnableHurdle.h"
#include "drive/FinishConfetti.h"
#include "drive/GameManager.h"
#include "drive/LookAtTarget.h"
#include "drive/ObjectiveHandler.h"
#include "drive/level_flow_platform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "progress/game_prefs.h"

namespace offroad {

namespace {

void show(const Handle<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->set_active(active);
}

void copy_into_scene(Engine& engine, const Handle<GameObject>& original) {
  GameObject* source = original.get();
  if (!source) return;
  if (GameObject* copy = engine.instantiate(*source)) copy->set_active(true);
}

}  // namespace

void CollisionDetection::awake() { Current = this; }

void CollisionDetection::start() {
  if (progress::selected_mode(engine()) == GameMode::Stunt && shouldChangeValue)
    level_flow::set_vehicle_max_power(game_object(), newPower);
  DriveSceneSetup* setup = DriveSceneSetup::Instance.get();
  if (setup && setup->isRespawn) {
    // A vehicle spawned by a respawn starts its engine by itself.
    if (GameManager* manager = GameManager::instance.get()) manager->StartEngine();
    isInStunts = true;
  }
  Scene* scene = engine().scenes().active_scene();
  if (scene && scene->name() == "StuntMode") show(Arrow, false);
}

void CollisionDetection::update() {
  if (isCompleted) level_flow::hold_vehicle(game_object());
}

void CollisionDetection::on_trigger_enter(Collider& other) {
  GameObject& hit = other.game_object();
  if (hit.compare_tag("CheckPoint")) {
    // Several colliders of the vehicle may touch the checkpoint in the same step: only the
    // first contact counts. (The checkpoint's own CheckPoint may already have switched it
    // off for this same contact, so that is no sign of a second one.)
    if (last_checkpoint_ == &hit) return;
    last_checkpoint_ = &hit;
    copy_into_scene(engine(), SFX);
    if (Collider* trigger = level_flow::box_collider(hit)) trigger->set_enabled(false);
    hit.set_active(false);
    if (ObjectiveHandler* objectives = ObjectiveHandler::instance.get()) objectives->Progressed();
    GameManager* manager = GameManager::instance.get();
    if (!manager || manager->success) {
      DoThis();  // the checkpoint was the last objective, which has declared the success
    } else if (LookAtTarget* arrow = LookAtTarget::instance.get()) {
      arrow->GoToNextPoint();
    }
    return;
  }
  if (hit.compare_tag("Ramp")) {
    if (auto* hurdle = hit.get_component<EnableHurdle>()) hurdle->EnableNextHurdle();
    return;
  }
  if (hit.compare_tag("Coin")) {
    if (!other.enabled()) return;
    other.set_enabled(false);
    if (auto* renderer = hit.get_component<MeshRenderer>()) renderer->set_enabled(false);
    if (GameObject* effect = hit.child(0)) effect->set_active(true);
  }
}

void CollisionDetection::on_collision_enter(const Collision& collision) {
  GameObject* other = collision.collider ? &collision.collider->game_object() : collision.game_object;
  if (!other || !other->compare_tag("FinishCollider")) return;
  GameManager* manager = GameManager::instance.get();
  if (!manager || manager->success) return;  // the finish fires once
  manager->OnSuccessAfter();
  DoThis();
}

void CollisionDetection::DoThis() {
  // The label stays on its own canvas: the driving controls' canvas, where it would
  // otherwise go, is switched off two lines below and would hide it at once.
  if (GameObject* finish_text = FinishText.get()) finish_text->set_active(true);
  invoke([this] { CarEngineOff(); }, 1.f, "CarEngineOff");
  level_flow::set_driving_controls_enabled(engine(), false);
  show(Arrow, false);
  if (GameManager* manager = GameManager::instance.get()) level_flow::play(manager->jashanSound);
  if (auto* confetti = engine().find_object_of_type<FinishConfetti>()) confetti->EnableConfetti();
}

void CollisionDetection::CarEngineOff() {
  if (game_object().get_component<Rigidbody>()) {
    isCompleted = true;  // held with the handbrake from now on
    if (auto* confetti = engine().find_object_of_type<FinishConfetti>()) confetti->OnVictoryGirl();
  }
  if (auto* camera = engine().find_object_of_type<CustomCamera>()) {
    camera->TPSOffsetY = 0.25f;
    camera->TPSDistance = 9.5f;
    camera->TPSHeight = 0.9f;
    camera->TPSPitchAngle = 3.03f;
    camera->TPSOffsetX = 0.09f;
  }
}

void CollisionDetection::RespawnCar() {
  if (DriveSceneSetup* setup = DriveSceneSetup::Instance.get()) {
    setup->OnPressResetVehicle();
    setup->isRespawn = true;
  }
}

void CollisionDetection::EnginOff() {
  if (GameObject* sound = game_object().child(kEngineSoundChild)) sound->set_active(false);
}

void CollisionDetection::EnginOn() {
  if (GameObject* sound = game_object().child(kEngineSoundChild)) sound->set_active(true);
}

}  // namespace offroad
