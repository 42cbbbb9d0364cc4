// A few threads kept for work that one thread splits into pieces and waits for: pieces that
// read nothing another thread changes meanwhile, such as drawings painted or parsed side by side
// within one turn of the loop.
#pragma once

#include <cstddef>
#include <functional>

namespace rt {

class Workers {
 public:
  Workers() = delete;

  /// Runs `job(0)` to `job(count - 1)` on the pool's threads and the caller's, in no given order,
  /// and returns once all have run. A job that throws does not stop the others; the first
  /// exception is thrown again here. A call made while another runs, or from inside a job, runs
  /// its jobs on its own thread, one after the other.
  static void ForEach(size_t count, const std::function<void(size_t)>& job);
  /// How many jobs may run at once, the caller's thread among them.
  static size_t Width();
};

}  // namespace rt
