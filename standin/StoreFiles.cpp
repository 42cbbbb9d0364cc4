/*
 * Replaces store files at once, or queues them for a worker while an AsideWrites lives on the
 * saving thread. Each save is counted in saved_ and each finished write, good or failed, in
 * written_; an answer waits until written_ reaches the saved_ it was given. Only one job is out at
 * a time, so Written both releases the answers now due and starts the next job.
 */
#include "standin/StoreFiles.h"

#include <utility>

#include "runtime/codec/Bytes.h"
#include "runtime/device/AtomicFile.h"
#include "runtime/loop/Loop.h"

namespace standin {

namespace {
thread_local AsideWrites* aside = nullptr;
}  // namespace

bool StoreFiles::Write(const std::filesystem::path& file, std::string bytes) {
  if (aside) {
    aside->Write(file, std::move(bytes));
    return true;
  }
  return rt::AtomicFile::Write(file, rt::AsBytes(bytes));
}

AsideWrites::AsideWrites(rt::Loop& loop, Log log) : loop_(loop), log_(std::move(log)), previous_(aside) {
  aside = this;
}

AsideWrites::~AsideWrites() {
  // Puts back the one that was set before, so nested lifetimes must end in reverse order.
  aside = previous_;
  // After the write under way, if any; the answers still held go nowhere now.
  const std::lock_guard lock(*disk_);
  for (const Job& job : jobs_) rt::AtomicFile::Write(job.file, rt::AsBytes(job.bytes));
}

AsideWrites* AsideWrites::OfThisThread() { return aside; }

void AsideWrites::Write(std::filesystem::path file, std::string bytes) {
  ++saved_;
  jobs_.push_back({std::move(file), std::move(bytes)});
  StartNext();
}

void AsideWrites::StartNext() {
  if (writing_ || jobs_.empty()) return;
  writing_ = true;
  auto job = std::make_shared<Job>(std::move(jobs_.front()));
  jobs_.pop_front();
  loop_.Offload<bool>(
      [job, disk = disk_] {
        const std::lock_guard lock(*disk);
        return rt::AtomicFile::Write(job->file, rt::AsBytes(job->bytes));
      },
      rt::Bind(this, [this, job](bool ok) { Written(job->file, ok); }));
}

void AsideWrites::Written(const std::filesystem::path& file, bool ok) {
  // Cleared before Release, because a send run there may call Write, which then starts the next
  // job itself; the StartNext at the end finds it under way and returns.
  writing_ = false;
  ++written_;
  if (ok) {
    failed_.erase(file);
  } else {
    failed_.insert(file);
    if (log_) log_(file.string() + ": cannot write the store; its next save writes it whole");
  }
  Release();
  StartNext();
}

void AsideWrites::AfterWrites(std::function<void()> send, std::function<void()> fail) {
  if (waiting_.empty() && written_ == saved_) return failed_.empty() ? send() : fail();
  waiting_.push_back({saved_, std::move(send), std::move(fail)});
}

void AsideWrites::Release() {
  // A send may save again, or ask for another: each is taken off the list before it runs.
  while (!waiting_.empty() && waiting_.front().after <= written_) {
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    if (failed_.empty()) {
      next.send();
    } else {
      next.fail();
    }
  }
}

}  // namespace standin
