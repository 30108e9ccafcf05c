#pragma once
// The showroom's vehicle catalogue: one record per vehicle in showroom order, read once
// from assets/data/PlayerCars.json and kept for the whole run. The position of a record is
// the vehicle index everywhere: the showroom, "SelectedPlayerCarIndex", the drive scenes'
// vehicle lists, the tried list and the daily-reward unlocks.
//
// Ownership lives in the preference store under the showroom copy's name + "Owned" (1 =
// owned). A vehicle can be owned for real (bought, free, awarded) or for one drive (a trial
// paid with a rewarded video). Trials are taken back when the showroom opens after the
// drive; a vehicle the player bought or was awarded in the meantime is kept: MarkOwned()
// records it, and TakeBackTrial() leaves such a vehicle owned.
#include <set>
#include <string>
#include <vector>

namespace offroad {

class Engine;

class PlayerCars {
 public:
  struct Cars {
    std::string playerCar;          // the drive scenes' vehicle template
    std::string playerCarShowcase;  // the template copied into the showroom
    float maxSpeed = 200;           // display statistics (the stats panel)
    float maxHandling = 4;
    float maxBraking = 4;
    bool unlocked = false;  // seen owned in this run; cleared when a trial is taken back
    int price = 25000;      // coins; 0 or less is free
  };

  std::string bombedVehicleForBombMode;  // read from the file; nothing uses it
  std::vector<Cars> cars;

  // The catalogue, read from the shipped data folder of `engine` on first use. A missing or
  // broken file logs one error and gives an empty catalogue (the showroom then shows none).
  static PlayerCars& Instance(Engine& engine);
  // Replaces the cached catalogue (tests, a reload); Forget() drops it so that the next
  // Instance() reads the file again.
  static void Use(PlayerCars catalogue);
  static void Forget();
  // Reads a catalogue file; false with `error` set when it cannot be used.
  static bool Read(const std::string& path, PlayerCars& out, std::string& error);

  int count() const { return static_cast<int>(cars.size()); }
  bool valid(int index) const { return index >= 0 && index < count(); }
  // The showroom copy's name: the template name + "(Clone)".
  std::string CopyName(int index) const;
  bool IsFree(int index) const;
  // The ownership key reads 1.
  bool IsOwned(const Engine& engine, int index) const;
  // Owned, free or marked unlocked in this run: what the trial offer leaves out.
  bool IsUnlocked(const Engine& engine, int index) const;

  // Owned for good (bought, awarded by the daily rewards or a level): the ownership key is
  // written 1, the record marked unlocked, and a later trial reset keeps it.
  void MarkOwned(const Engine& engine, int index);
  // Owned for the next drive: the index joins the tried list (Constants.triedvehicleindexs)
  // and the ownership key is written 1. A vehicle already owned for good stays kept.
  void GrantTrial(const Engine& engine, int index);
  // Takes one tried vehicle back (ownership 0, unlocked cleared) unless it was bought or
  // awarded since; returns whether it was taken back.
  bool TakeBackTrial(const Engine& engine, int index);
  bool Kept(int index) const { return kept_.count(index) != 0; }

 private:
  // The trials still open are also kept in the preference store ("TrialVehicles"): the first
  // catalogue of a run takes back those a previous run left open (the game was quit during a
  // trial, so the showroom never took it back).
  void RecordOpenTrial(const Engine& engine, int index, bool open);
  void TakeBackTrialsOfAnEarlierRun(const Engine& engine);

  std::set<int> kept_;  // vehicles owned for good in this run, never taken back
};

}  // namespace offroad
