#include "platform/prefs/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace offroad {

namespace {

// The process id the holder wrote into the lock file ("" when unknown).
std::string holder_of(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string pid(text, static_cast<std::size_t>(n));
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  for (char c : pid)
    if (c < '0' || c > '9') return {};
  return pid;
}

}  // namespace

std::optional<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& data_dir, std::string& why) {
  std::error_code error;
  std::filesystem::create_directories(data_dir, error);
  const std::filesystem::path file = data_dir / file_name;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder that takes no files cannot be shared by two writers either: nothing will be
  // saved there (the store says so). A lock the file system does not offer is no reason to
  // keep the player out. Only a lock held by another run refuses.
  if (fd < 0) return DataFolderLock(-1);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      ::close(fd);
      return DataFolderLock(-1);
    }
    const std::string holder = holder_of(fd);
    ::close(fd);
    why = fmt::format("another copy of the game{} is using the data folder {}",
                      holder.empty() ? "" : fmt::format(" (process {})", holder), data_dir.string());
    return std::nullopt;
  }
  const std::string pid = fmt::format("{}\n", ::getpid());
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return DataFolderLock(fd);
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

}  // namespace offroad
