#pragma once
// The engine's preference store: a flat map from string key to a 32-bit int, a float or a
// string, kept in the data folder between launches (prefs.db, see prefs_database.h).
//
// - Reads come from memory. Reading an absent key, or a key last written with another type,
//   gives the default passed in (as the common engines' player preferences do); the second
//   case is logged once per key, since a later write of the expected type replaces it.
// - Every write is committed to the database before the call returns: a crash of the game
//   right after a write loses nothing. flush() additionally makes everything written so far
//   survive a power loss (the daily reward and the decal choice ask for it).
// - Keys and string values are byte strings: any content, including quotes, UTF-8 and NULs.
// - Nothing here throws on bad files: a damaged database is moved aside and a fresh one
//   started; a data folder that cannot be written leaves the store working in memory only.
//   Both are logged.
//
// Single-threaded: the store belongs to the game's main thread (all game logic runs there).
// Other threads hand their work to the main-thread queue instead of touching it.
// Other processes (the "prefs" command) may change the file while the game runs; the
// running game does not see those changes and its own later writes win for their keys.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/prefs/prefs_value.h"

namespace offroad {

class PrefsDatabase;

class PrefsStore {
 public:
  // A store that keeps its values in memory only (tests, or when no folder can be used).
  PrefsStore();
  // The store of a data folder: opens or creates data_dir/prefs.db (the folder is created
  // when missing). Falls back to memory when the folder cannot hold a database.
  explicit PrefsStore(const std::filesystem::path& data_dir);
  static std::unique_ptr<PrefsStore> open(const std::filesystem::path& data_dir);
  // A memory-only copy of what data_dir/prefs.db holds, read without creating, moving or
  // changing any file (an absent file gives an empty store). Null with `why` set when the
  // file is there but cannot be read.
  static std::unique_ptr<PrefsStore> read_only(const std::filesystem::path& data_dir, std::string& why);

  ~PrefsStore();
  PrefsStore(PrefsStore&&) noexcept;
  PrefsStore& operator=(PrefsStore&&) noexcept;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  std::int32_t get_int(std::string_view key, std::int32_t default_value = 0) const;
  float get_float(std::string_view key, float default_value = 0.f) const;
  std::string get_string(std::string_view key, std::string_view default_value = {}) const;
  // Each write returns whether it reached the database (false for a memory-only store or
  // when the disk refused, which is logged); the value holds in memory either way.
  bool set_int(std::string_view key, std::int32_t value);
  bool set_float(std::string_view key, float value);
  bool set_string(std::string_view key, std::string_view value);

  bool has_key(std::string_view key) const;
  // The stored value with its type, or null when absent.
  const PrefValue* find(std::string_view key) const;
  bool delete_key(std::string_view key);
  // Debug tools only: the game itself never deletes keys.
  bool delete_all();
  // Makes every write so far durable against power loss. Returns false when the disk
  // refused (logged) or the store is memory-only; the values stay in memory either way.
  bool flush();

  // Every entry, sorted by key (the prefs command, debug tools).
  std::vector<PrefEntry> entries() const;
  std::size_t size() const { return values_.size(); }

  // False when the store runs in memory only and nothing will outlive the process.
  bool is_persistent() const { return database_ != nullptr; }
  // data_dir/prefs.db, or empty for a memory-only store.
  std::filesystem::path database_path() const;

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  using Map = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;

  bool set(std::string_view key, PrefValue value);
  // The stored value when it has the asked-for type; a value of another type is logged
  // (once per key) and gives null, so the caller's default is used.
  const PrefValue* find_typed(std::string_view key, PrefType type) const;

  Map values_;
  mutable std::unordered_set<std::string> type_warned_;
  std::unique_ptr<PrefsDatabase> database_;
};

}  // namespace offroad
