#include "runtime/loop/Workers.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace rt {

namespace {

/// The pool's threads besides the caller's: enough to share out the pictures of a new screen,
/// few enough to leave the machine's other cores to the rest of the system.
constexpr unsigned MAX_THREADS = 4;

/// The cores this process may run on: those of the machine, unless it was started on fewer of
/// them or given a set of its own, where more threads than cores would only wait on one another.
unsigned UsableCores() {
  cpu_set_t usable;
  CPU_ZERO(&usable);
  if (sched_getaffinity(0, sizeof usable, &usable) == 0 && CPU_COUNT(&usable) > 0) return unsigned(CPU_COUNT(&usable));
  return std::max(1u, std::thread::hardware_concurrency());
}

class Pool {
 public:
  Pool() {
    const unsigned cores = UsableCores();
    const unsigned threads = std::min(MAX_THREADS, cores - 1);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Serve(); });
  }

  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  size_t Width() const { return threads_.size() + 1; }

  void ForEach(size_t count, const std::function<void(size_t)>& job) {
    if (count == 0) return;
    // One batch at a time: a second caller, or a job that splits itself, works on its own.
    if (threads_.empty() || count == 1 || busy_.exchange(true)) return Alone(count, job);
    struct Release {
      std::atomic<bool>& busy;
      ~Release() { busy = false; }
    } release{busy_};
    {
      std::lock_guard lock(mutex_);
      job_ = &job;
      count_ = count;
      next_ = 0;
      left_ = count;
      failure_ = nullptr;
      ++batch_;
    }
    wake_.notify_all();
    Take();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return left_ == 0; });
    job_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

 private:
  static void Alone(size_t count, const std::function<void(size_t)>& job) {
    std::exception_ptr failure;
    for (size_t i = 0; i < count; ++i) {
      try {
        job(i);
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    if (failure) std::rethrow_exception(failure);
  }

  void Serve() {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || (batch_ != seen && job_); });
        if (stopping_) return;
        seen = batch_;
      }
      Take();
    }
  }

  // Runs pieces of the batch until none is left to start.
  void Take() {
    for (;;) {
      size_t index = 0;
      const std::function<void(size_t)>* job = nullptr;
      {
        std::lock_guard lock(mutex_);
        if (!job_ || next_ >= count_) return;
        index = next_++;
        job = job_;
      }
      std::exception_ptr failure;
      try {
        (*job)(index);
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard lock(mutex_);
      if (failure && !failure_) failure_ = failure;
      if (--left_ == 0) done_.notify_all();
    }
  }

  std::vector<std::thread> threads_;
  std::atomic<bool> busy_{false};
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(size_t)>* job_ = nullptr;
  size_t count_ = 0, next_ = 0, left_ = 0;
  uint64_t batch_ = 0;
  std::exception_ptr failure_;
  bool stopping_ = false;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

void Workers::ForEach(size_t count, const std::function<void(size_t)>& job) { ThePool().ForEach(count, job); }

size_t Workers::Width() { return ThePool().Width(); }

}  // namespace rt
