// One game per data folder: a second writer is refused with a message naming the holder, and
// a holder that dies, however it dies, leaves the folder free.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/prefs/data_folder_lock.h"
#include "temp_dir.h"

namespace offroad {
namespace {

TEST(DataFolderLock, ASecondWriterIsRefusedWhileTheFirstHoldsTheFolder) {
  test::prefs::TempDir dir;
  std::string why;
  auto first = DataFolderLock::acquire(dir / "data", why);  // the folder is made
  ASSERT_TRUE(first) << why;
  EXPECT_FALSE(DataFolderLock::acquire(dir / "data", why));
  EXPECT_EQ(why, fmt::format("another copy of the game (process {}) is using the data folder {}", ::getpid(),
                             (dir / "data").string()));
  first.reset();
  EXPECT_TRUE(DataFolderLock::acquire(dir / "data", why));
}

TEST(DataFolderLock, AKilledHolderLeavesTheFolderFree) {
  test::prefs::TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string why;
    auto lock = DataFolderLock::acquire(dir.path(), why);
    const char held = lock ? 1 : 0;
    [[maybe_unused]] auto n = ::write(ready[1], &held, 1);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 1);
  std::string why;
  EXPECT_FALSE(DataFolderLock::acquire(dir.path(), why));
  EXPECT_NE(why.find(fmt::format("(process {})", child)), std::string::npos) << why;
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(DataFolderLock::acquire(dir.path(), why)) << why;
}

}  // namespace
}  // namespace offroad
