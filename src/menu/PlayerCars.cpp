/*
 * Loads the vehicle list on first use into one cached object and answers ownership questions from
 * the price, the stored key and marks held in memory. GrantTrial writes the same stored key as
 * MarkOwned, so within a run the kept set tells a lent vehicle from an owned one. A stored list of
 * open trials carries that knowledge into the next run, where loading the catalogue ends them.
 */
#include "menu/PlayerCars.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/json_limits.h"
#include "platform/core/log.h"
#include "progress/progress.h"

namespace offroad {

namespace {

// A null pointer means nothing is loaded yet; Instance() tests for it.
std::unique_ptr<PlayerCars>& cached() {
  static std::unique_ptr<PlayerCars> catalogue;
  return catalogue;
}

// An absent field gives the fallback, but one of the wrong type throws, which makes Read reject
// the whole file. A JSON null counts as a wrong type here, while text_or takes it as absent.
float number_or(const nlohmann::json& record, const char* field, float fallback) {
  auto it = record.find(field);
  if (it == record.end()) return fallback;
  if (!it->is_number()) throw std::runtime_error(fmt::format("'{}' is not a number", field));
  return it->get<float>();
}

std::string text_or(const nlohmann::json& record, const char* field) {
  auto it = record.find(field);
  if (it == record.end() || it->is_null()) return {};
  if (!it->is_string()) throw std::runtime_error(fmt::format("'{}' is not a text", field));
  return it->get<std::string>();
}

}  // namespace

bool PlayerCars::Read(const std::string& path, PlayerCars& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: cannot be opened", path);
    return false;
  }
  // Filled locally and moved to the caller at the very end, so a failed read leaves `out`
  // untouched.
  PlayerCars catalogue;
  try {
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json document = parse_json_checked(text);
    if (!document.is_object()) throw std::runtime_error("the file is not a JSON object");
    catalogue.bombedVehicleForBombMode = text_or(document, "bombedVehicleForBombMode");
    auto list = document.find("cars");
    if (list == document.end() || !list->is_array()) throw std::runtime_error("'cars' is not a list");
    for (size_t i = 0; i < list->size(); ++i) {
      const nlohmann::json& record = (*list)[i];
      try {
        if (!record.is_object()) throw std::runtime_error("not an object");
        Cars car;
        car.playerCar = text_or(record, "playerCar");
        car.playerCarShowcase = text_or(record, "playerCarShowcase");
        if (car.playerCarShowcase.empty()) throw std::runtime_error("'playerCarShowcase' is missing");
        car.maxSpeed = number_or(record, "maxSpeed", car.maxSpeed);
        car.maxHandling = number_or(record, "maxHandling", car.maxHandling);
        car.maxBraking = number_or(record, "maxBraking", car.maxBraking);
        // The price passes through float and the cast drops any fraction: 99.9 becomes 99.
        car.price = static_cast<int>(number_or(record, "price", static_cast<float>(car.price)));
        catalogue.cars.push_back(std::move(car));
      } catch (const std::exception& e) {
        // Adds the record's position, and the outer handler then adds the path, giving "<path>:
        // vehicle 3: 'price' is not a number".
        throw std::runtime_error(fmt::format("vehicle {}: {}", i, e.what()));
      }
    }
  } catch (const std::exception& e) {
    error = fmt::format("{}: {}", path, e.what());
    return false;
  }
  out = std::move(catalogue);
  return true;
}

PlayerCars& PlayerCars::Instance(Engine& engine) {
  std::unique_ptr<PlayerCars>& catalogue = cached();
  if (!catalogue) {
    catalogue = std::make_unique<PlayerCars>();
    const std::string path = (engine.app().shipped_data_path / "data" / "PlayerCars.json").string();
    std::string error;
    // After a failed read the empty catalogue stays cached, so the error is logged once and the
    // file is not tried again until Forget().
    if (!Read(path, *catalogue, error)) log_error(fmt::format("The vehicle catalogue is not usable: {}", error));
    catalogue->TakeBackTrialsOfAnEarlierRun(engine);
  }
  return *catalogue;
}

namespace {

// Skips items that are not plain digits: "3,,x,12" gives 3 and 12. The limit of nine digits keeps
// std::stoi within the range of int.
std::vector<int> parse_indices(const std::string& text) {
  std::vector<int> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, end - start);
    if (!item.empty() && item.size() < 10 && std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
      out.push_back(std::stoi(item));
    start = end + 1;
  }
  return out;
}

}  // namespace

void PlayerCars::RecordOpenTrial(const Engine& engine, int index, bool open) {
  if (!progress::store(engine)) return;
  std::vector<int> list = parse_indices(progress::get_string(engine, keys::TrialVehicles));
  // Removing the index first keeps it in the list at most once. From "2,5", opening 2 gives "5,2"
  // and closing 2 gives "5".
  list.erase(std::remove(list.begin(), list.end(), index), list.end());
  if (open) list.push_back(index);
  progress::set_string(engine, keys::TrialVehicles, fmt::format("{}", fmt::join(list, ",")));
}

void PlayerCars::TakeBackTrialsOfAnEarlierRun(const Engine& engine) {
  if (!progress::store(engine)) return;
  const std::vector<int> left_open = parse_indices(progress::get_string(engine, keys::TrialVehicles));
  if (left_open.empty()) return;
  for (int index : left_open)
    if (valid(index) && !IsFree(index)) progress::set_int(engine, keys::vehicle_owned(CopyName(index)), 0);
  progress::set_string(engine, keys::TrialVehicles, "");
  log(fmt::format("GG >> trial vehicles of an earlier run taken back: {}", fmt::join(left_open, ",")));
}

// Destroys the previous catalogue, as Forget() does, so a reference obtained earlier from
// Instance() must not be used afterwards. The kept set is replaced along with the records.
void PlayerCars::Use(PlayerCars catalogue) { cached() = std::make_unique<PlayerCars>(std::move(catalogue)); }

void PlayerCars::Forget() { cached().reset(); }

std::string PlayerCars::CopyName(int index) const {
  return valid(index) ? cars[static_cast<size_t>(index)].playerCarShowcase + "(Clone)" : std::string();
}

bool PlayerCars::IsFree(int index) const { return valid(index) && cars[static_cast<size_t>(index)].price <= 0; }

bool PlayerCars::IsOwned(const Engine& engine, int index) const {
  const PrefsStore* prefs = progress::store(engine);
  // Without a preference store no vehicle counts as owned, though free ones still count as
  // unlocked.
  return prefs && valid(index) && progress::vehicle_owned(*prefs, CopyName(index));
}

bool PlayerCars::IsUnlocked(const Engine& engine, int index) const {
  return valid(index) && (IsFree(index) || cars[static_cast<size_t>(index)].unlocked || IsOwned(engine, index));
}

void PlayerCars::MarkOwned(const Engine& engine, int index) {
  if (!valid(index)) return;
  progress::set_int(engine, keys::vehicle_owned(CopyName(index)), 1);
  cars[static_cast<size_t>(index)].unlocked = true;
  // From here on TakeBackTrial refuses this vehicle, even if a trial of it was already running.
  kept_.insert(index);
  RecordOpenTrial(engine, index, false);  // owned for good now
}

void PlayerCars::GrantTrial(const Engine& engine, int index) {
  // A vehicle owned for good before this trial (an earlier run's purchase) must survive
  // the reset that ends the trial.
  const bool tried_before = std::find(Constants::triedvehicleindexs.begin(), Constants::triedvehicleindexs.end(),
                                      index) != Constants::triedvehicleindexs.end();
  // This must come before the index joins the tried list and before the key is written. After a
  // first trial the key already reads 1, so without the tried_before test a second trial would
  // look like a purchase and the vehicle would be kept for good.
  if (valid(index) && !tried_before && (IsOwned(engine, index) || IsFree(index))) kept_.insert(index);
  Constants::triedvehicleindexs.push_back(index);
  if (valid(index)) progress::set_int(engine, keys::vehicle_owned(CopyName(index)), 1);
  // A kept vehicle stays off the stored list, because the next run sets the key of each listed
  // vehicle that has a price back to 0.
  if (valid(index) && !Kept(index)) RecordOpenTrial(engine, index, true);
}

bool PlayerCars::TakeBackTrial(const Engine& engine, int index) {
  // The stored entry goes even when the vehicle is kept, so the next run does not reset it. The
  // in-memory tried list is left as it is.
  if (valid(index)) RecordOpenTrial(engine, index, false);  // this trial is over either way
  if (!valid(index) || Kept(index) || IsFree(index)) return false;
  progress::set_int(engine, keys::vehicle_owned(CopyName(index)), 0);
  cars[static_cast<size_t>(index)].unlocked = false;
  return true;
}

}  // namespace offroad
