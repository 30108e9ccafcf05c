#pragma once
// Holds the objectives of every level of the drive scene, places and activates the current
// objective's objects, advances when a checkpoint is passed, pays the objective bonuses into
// "GamePlayBonus" and declares the success when the last objective is reached.
#include <vector>

#include "drive/Level.h"
#include "platform/core/core.h"

namespace offroad {

class ObjectiveHandler : public Component {
 public:
  static inline Handle<ObjectiveHandler> instance;

  std::vector<Level> AllObjectives;      // index = level index (mode 2: modulo 10)
  int currentLevel = 0;
  int Progress = 0;                      // objectives completed; the current one is All[Progress]
  int Enemies = 0;                       // associated objects of a Kill objective
  std::vector<int> LevelsOrder;          // permutation applied to AllObjectives on creation
  std::vector<Level> AllObjectivesTemp;  // copy used while permuting
  bool ProgressStart = false;            // a first objective was completed

  void awake() override;
  void start() override;

  // A checkpoint was passed.
  void Progressed();
  // The guidance target: AObject of the current objective's first associated object, or null.
  GameObject* GetCurrentLevelAssociatedTargetObject() const;

  // The current level's objectives (null when the level index is out of range).
  const Level* current_level_data() const;

 private:
  void place_and_enable(const AssociatedObject& associated, bool activate);
};

}  // namespace offroad
