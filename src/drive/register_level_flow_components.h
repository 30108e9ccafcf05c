#pragma once
namespace offroad {
class TypeRegistry;
// The level flow's component types: GameManager, GameDialogs, LevelComplete, FinishConfetti,
// CollisionDetection and the course components. Called by register_drive_components.
void register_level_flow_components(TypeRegistry& registry);
}  // namespace offroad
