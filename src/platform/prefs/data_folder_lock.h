#pragma once
// One game per data folder. Two runs on the same folder would each keep the saved values in
// memory and the last writer would win, so coins earned in one run vanish. The game holds
// this lock for as long as it runs; the "prefs set" command takes it for its one write, so it
// refuses while a game is running instead of writing a value the game then overwrites.
//
// The lock is an advisory flock(2) on data_dir/offroad.lock, which holds the holder's process
// id for the message. The kernel drops it when the process ends in any way (a crash or a
// SIGKILL too), so a stale lock file never keeps the game out.
#include <filesystem>
#include <optional>
#include <string>

namespace offroad {

class DataFolderLock {
 public:
  static constexpr const char* file_name = "offroad.lock";

  // Takes the lock (creating the folder and the lock file when missing). Nullopt when another
  // run holds it; `why` then says so in a sentence for the player. A folder where no lock
  // can be made (read-only, a full disk) gives a lock that holds nothing: nothing is saved
  // there anyway.
  static std::optional<DataFolderLock> acquire(const std::filesystem::path& data_dir, std::string& why);

  ~DataFolderLock();
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace offroad
