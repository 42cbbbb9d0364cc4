// Where the stand-in's stores write their files. A stand-in behind real ports writes each where it
// is saved, as a server does on its own machine. One that answers inside the client's process
// would hold the client's frames for the disk's syncs: there the files are written on a worker
// (`AsideWrites`), and what the stand-in sends waits for the writes saved before it.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "runtime/loop/Callback.h"

namespace rt {
class Loop;
}  // namespace rt

namespace standin {

class StoreFiles {
 public:
  /// Replaces the file whole (`rt::AtomicFile`), or hands it to the writes set aside on this
  /// thread; false when the write failed.
  static bool Write(const std::filesystem::path& file, std::string bytes);
};

/// While one lives, the store files saved on its thread are written on a worker, one after
/// another in the order of the saves, each whole. Its destruction writes what is still due.
class AsideWrites : public rt::Owner {
 public:
  using Log = std::function<void(const std::string&)>;

  AsideWrites(rt::Loop& loop, Log log);
  ~AsideWrites();
  AsideWrites(const AsideWrites&) = delete;
  AsideWrites& operator=(const AsideWrites&) = delete;

  void Write(std::filesystem::path file, std::string bytes);
  /// Calls `send` once every write handed over so far is done, at once when none is due, and
  /// in the order of the calls; calls `fail` instead where the last write of a file failed, so
  /// that no answer tells of a change that the disk does not hold.
  void AfterWrites(std::function<void()> send, std::function<void()> fail);

  /// The writes set aside on the calling thread, or null.
  static AsideWrites* OfThisThread();

 private:
  struct Job {
    std::filesystem::path file;
    std::string bytes;
  };
  struct Waiting {
    uint64_t after;
    std::function<void()> send;
    std::function<void()> fail;
  };
  void StartNext();
  void Written(const std::filesystem::path& file, bool ok);
  void Release();

  rt::Loop& loop_;
  Log log_;
  std::deque<Job> jobs_;
  bool writing_ = false;
  uint64_t saved_ = 0;
  uint64_t written_ = 0;
  /// The files whose last write failed: the next save of each writes it whole again.
  std::set<std::filesystem::path> failed_;
  std::deque<Waiting> waiting_;
  /// Held by the worker while it writes, so that the destruction writes what is left after it.
  std::shared_ptr<std::mutex> disk_ = std::make_shared<std::mutex>();
  AsideWrites* previous_ = nullptr;
};

}  // namespace standin
