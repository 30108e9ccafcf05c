/*
 * Serves typed preference reads from an in-memory map and passes each change on to the SQLite
 * database. The map is filled once, when a store is opened, and reads never go back to the disk. A
 * change reaches the map even when the database refuses it, so the bool results tell only whether
 * the disk took it. Without a database the store works in memory alone, and changes and flush()
 * return false.
 */
#include "platform/prefs/prefs_store.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs_database.h"

namespace offroad {

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const std::filesystem::path& data_dir) {
  std::vector<PrefEntry> rows;
  // The result may be null while rows still holds entries from a file that can be read but not
  // written, so the map is filled either way.
  database_ = PrefsDatabase::open(data_dir, rows);
  values_.reserve(rows.size());
  for (PrefEntry& row : rows) values_.insert_or_assign(std::move(row.key), std::move(row.value));
}

std::unique_ptr<PrefsStore> PrefsStore::open(const std::filesystem::path& data_dir) {
  return std::make_unique<PrefsStore>(data_dir);
}

std::unique_ptr<PrefsStore> PrefsStore::read_only(const std::filesystem::path& data_dir, std::string& why) {
  std::vector<PrefEntry> rows;
  // A missing file is no failure here: it gives an empty store, and only an unreadable one gives
  // null with the reason in why.
  if (PrefsDatabase::read_only(data_dir, rows, why) == PrefsDatabase::ReadOutcome::Unreadable) return nullptr;
  auto store = std::make_unique<PrefsStore>();
  for (PrefEntry& row : rows) store->values_.insert_or_assign(std::move(row.key), std::move(row.value));
  return store;
}

PrefsStore::~PrefsStore() = default;
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;

const PrefValue* PrefsStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

const PrefValue* PrefsStore::find_typed(std::string_view key, PrefType type) const {
  const PrefValue* value = find(key);
  // A missing key returns null silently. Types are not converted: an int 3 read through get_float
  // gives the default, not 3.0.
  if (!value || pref_type_of(*value) == type) return value;
  // emplace succeeds only the first time for a key, so repeated mismatched reads log one warning.
  if (type_warned_.emplace(key).second)
    log_warning(fmt::format("Preferences: \"{}\" is stored as {} but read as {}; the default is used",
                            printable_pref_text(key, 60), pref_type_name(pref_type_of(*value)),
                            pref_type_name(type)));
  return nullptr;
}

std::int32_t PrefsStore::get_int(std::string_view key, std::int32_t default_value) const {
  const PrefValue* value = find_typed(key, PrefType::Int);
  return value ? std::get<std::int32_t>(*value) : default_value;
}

float PrefsStore::get_float(std::string_view key, float default_value) const {
  const PrefValue* value = find_typed(key, PrefType::Float);
  return value ? std::get<float>(*value) : default_value;
}

std::string PrefsStore::get_string(std::string_view key, std::string_view default_value) const {
  const PrefValue* value = find_typed(key, PrefType::String);
  return value ? std::get<std::string>(*value) : std::string(default_value);
}

bool PrefsStore::has_key(std::string_view key) const { return find(key) != nullptr; }

bool PrefsStore::set(std::string_view key, PrefValue value) {
  // A write the disk refuses (logged there) still holds in memory for the rest of the run.
  const bool saved = database_ && database_->write(key, value);
  // The database has already taken its copy of value, so it can be moved from now.
  if (auto it = values_.find(key); it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
  return saved;
}

bool PrefsStore::set_int(std::string_view key, std::int32_t value) { return set(key, value); }
bool PrefsStore::set_float(std::string_view key, float value) { return set(key, value); }
bool PrefsStore::set_string(std::string_view key, std::string_view value) {
  return set(key, std::string(value));
}

bool PrefsStore::delete_key(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  // Runs even when the map lacks the key, since the load may have skipped a row that is still in
  // the file. Deleting an absent key counts as success.
  return database_ && database_->erase(key);
}

bool PrefsStore::delete_all() {
  values_.clear();
  return database_ && database_->erase_all();
}

bool PrefsStore::flush() { return database_ && database_->checkpoint(); }

std::vector<PrefEntry> PrefsStore::entries() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back({key, value});
  std::sort(out.begin(), out.end(),
            [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return out;
}

std::filesystem::path PrefsStore::database_path() const {
  return database_ ? database_->path() : std::filesystem::path();
}

}  // namespace offroad
