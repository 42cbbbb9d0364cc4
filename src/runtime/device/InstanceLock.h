// Keeps a second copy of the program off the folders that a running one uses: a lock on a file
// in them, held for as long as the object lives and let go by the system when the process ends,
// however it ends.
#pragma once

#include <filesystem>
#include <memory>

namespace rt {

class InstanceLock {
 public:
  enum class Outcome {
    Taken,
    /// Another process holds the lock.
    HeldElsewhere,
    /// The file cannot be made or locked: the folder is not writable, or the system has no locks.
    Unavailable,
  };

  /// Takes the lock on `file` (made, mode 0600, with its folder when missing); `outcome` says
  /// how that went. Null unless it was taken.
  static std::unique_ptr<InstanceLock> Take(const std::filesystem::path& file, Outcome& outcome);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace rt
