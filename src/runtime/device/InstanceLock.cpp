/*
 * Holds an flock through an open descriptor: Take opens the file and locks it, and the
 * destructor's close gives the lock up.
 */
#include "runtime/device/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/device/UserFolders.h"

namespace rt {

std::unique_ptr<InstanceLock> InstanceLock::Take(const std::filesystem::path& file, Outcome& outcome) {
  outcome = Outcome::Unavailable;
  if (file.has_parent_path() && !UserFolders::Ensure(file.parent_path())) return nullptr;
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  // LOCK_NB makes a held lock fail at once; errno is read before close, which may change it.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) outcome = Outcome::HeldElsewhere;
    close(fd);
    return nullptr;
  }
  outcome = Outcome::Taken;
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() { close(fd_); }

}  // namespace rt
