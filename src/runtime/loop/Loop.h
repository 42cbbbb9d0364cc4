// The one loop of the program. Frame events, timers, window input and network events take
// turns on one thread; nothing blocks. The loop sleeps until the next thing is due, or, on a
// virtual clock, jumps straight to it. An exception that reaches the loop is reported and the
// program goes on. Long work that needs nothing of the game's state (a large picture painted
// from drawings) may run on a worker thread and hand its result back at a turn.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/loop/Calendar.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Random.h"
#include "runtime/loop/Signal.h"

namespace rt {

class Loop;

/// A pending one-shot or repeating timer. Destroying or cancelling the handle unregisters the
/// timer; a default-constructed handle holds none.
class Timer {
 public:
  Timer() = default;
  Timer(Timer&&) noexcept = default;
  Timer& operator=(Timer&& other) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { Cancel(); }

  void Cancel();
  /// True while the timer will still fire.
  bool Active() const;
  /// Leaves the timer registered when the handle dies: for fire-and-forget timers whose callback
  /// is owner-bound.
  void Release() { entry_.reset(); }

 private:
  friend class Loop;
  struct Entry;
  explicit Timer(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
  std::shared_ptr<Entry> entry_;
};

/// Something the loop polls at each turn: the window's input, sockets, HTTP transfers.
class LoopSource {
 public:
  virtual ~LoopSource() = default;
  /// Handles whatever has arrived, without blocking.
  virtual void Poll() = 0;
  /// The longest the loop may sleep while this source is registered, in milliseconds.
  virtual int64_t MaxSleepMs() const { return 10; }
  /// A descriptor whose readiness to be read wakes the loop from its sleep, so that the source
  /// need not be polled often while it waits for data; -1 for none. Give one only while the
  /// source will take what arrives at its next poll: a descriptor left readable would wake the
  /// loop at once, turn after turn.
  virtual int WakeDescriptor() const { return -1; }
};

class Loop : public Owner {
 public:
  /// Makes this loop the current one; only one loop exists at a time.
  explicit Loop(Clock& clock, uint64_t seed = 1);
  ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  /// The loop of the program. Calling it before a loop exists is a programming error.
  static Loop& Current();
  static bool HasCurrent();

  Clock& GetClock() const { return clock_; }
  int64_t NowMs() const { return clock_.NowMs(); }
  Date LocalDate() const { return Calendar::Local(clock_.EpochMs()); }
  Random& GetRandom() { return random_; }

  /// Calls `fn` once, `ms` milliseconds from now (at the earliest on the next turn).
  [[nodiscard]] Timer After(int64_t ms, std::function<void()> fn);
  /// Calls `fn` every `ms` milliseconds (at least 1) until the handle is cancelled.
  [[nodiscard]] Timer Every(int64_t ms, std::function<void()> fn);
  /// Calls `fn` on the next turn. Bind it to an owner when it may outlive one.
  void Post(std::function<void()> fn);
  /// Calls `fn` once, on the turn of the next frame event, after it: for work split over frames,
  /// each part in a frame of its own. Bind it to an owner when it may outlive one.
  void AfterNextFrame(std::function<void()> fn);
  /// Keeps `object` alive until the end of the current turn: close now, destroy at one point.
  void DestroyLater(std::shared_ptr<void> object);
  /// Runs `work` on a worker thread, then `done` with its result on this loop's thread, at the
  /// first turn after the work has finished; results come back in the order the work was handed
  /// out. `work` must use nothing that the loop's thread may touch meanwhile. An exception from
  /// `work` is reported as one from a turn, and `done` is then not called. On a virtual clock the
  /// loop waits for the work before its time moves on, and delivers it at a later turn than the
  /// one that handed it out, once a frame event has come since: in a frame of its own, as long
  /// work is in play, and the same one at every run. Bind `done` to an owner when it may outlive
  /// one.
  template <class Result>
  void Offload(std::function<Result()> work, std::function<void(Result)> done);
  /// True while work handed to a worker has not been delivered yet.
  bool Working() const { return !work_.empty(); }

  /// Frame events: `fps` frames a second (default 30).
  void SetFrameRate(double fps);
  double FrameRate() const { return fps_; }
  Connection AddFrameListener(std::function<void()> fn) { return frame_.Add(std::move(fn)); }
  uint64_t FrameCount() const { return frames_; }
  /// Called after each frame event with the wall-clock milliseconds of the loop's work for that
  /// frame, for the developer's measures: the event's listeners, and the sources, timers, posted
  /// calls and deferred destructions run since the previous frame event. No clock is read while
  /// nobody listens.
  Connection OnFrameTimed(std::function<void(double)> fn) { return frame_timed_.Add(std::move(fn)); }

  void AddSource(LoopSource* source);
  void RemoveSource(LoopSource* source);

  /// One turn: poll the sources, fire due timers, the frame event if due, posted calls, and the
  /// deferred destructions.
  void Turn();
  /// Turns until `Quit`; returns the exit code given to it.
  int Run();
  void Quit(int code = 0);
  bool Quitting() const { return quitting_; }
  /// Turns until `done` is true or `timeout_ms` of the loop's clock have passed; true when done.
  /// On a virtual clock time jumps from one due moment to the next.
  bool RunUntil(const std::function<bool()>& done, int64_t timeout_ms);
  /// Turns for `ms` milliseconds of the loop's clock.
  void RunFor(int64_t ms);

  /// Where errors caught at a turn go (default: standard error).
  void SetErrorHandler(std::function<void(const std::string&)> handler) { on_error_ = std::move(handler); }
  /// Sees every error that any loop of the process reports, besides that loop's own handler: the
  /// tests' runner fails the running test on one it was not told to expect. Empty: none.
  static void SetErrorObserver(std::function<void(const std::string&)> observer);
  /// Runs `fn`, reporting any exception instead of letting it through.
  void Protect(const std::function<void()>& fn);

 private:
  struct Queued;
  struct Work {
    std::future<void> finished;
    std::function<void()> deliver;
    uint64_t frame;  // the frame events and turns before it was handed out
    uint64_t turn;
  };
  void StartWork(std::function<void()> work, std::function<void()> deliver);
  void DeliverFinishedWork();
  void FireDueTimers();
  void RunFrameIfDue();
  void RunPosted();
  int64_t NextDueMs() const;
  void WaitUntil(int64_t due_ms);
  void ReportException(std::exception_ptr error);

  Clock& clock_;
  Random random_;
  std::vector<Queued> timers_;  // a binary heap ordered by due time, then by order of arming
  uint64_t armed_ = 0;
  std::vector<std::function<void()>> posted_;
  std::vector<std::shared_ptr<void>> doomed_;
  std::deque<Work> work_;  // in the order it was handed out
  std::vector<LoopSource*> sources_;
  Signal<> frame_;
  Signal<double> frame_timed_;
  double fps_ = 30;
  double next_frame_ms_ = 0;
  double work_ms_ = 0;    // timed work since the last frame event, while frames are timed
  double waited_ms_ = 0;  // of the current turn's time, the wait for a worker's result: no frame's work
  uint64_t frames_ = 0;
  uint64_t turns_ = 0;
  bool quitting_ = false;
  int exit_code_ = 0;
  std::function<void(const std::string&)> on_error_;
};

template <class Result>
void Loop::Offload(std::function<Result()> work, std::function<void(Result)> done) {
  auto result = std::make_shared<std::optional<Result>>();
  StartWork([work = std::move(work), result] { result->emplace(work()); },
            [done = std::move(done), result] {
              if (done && *result) done(std::move(**result));
            });
}

}  // namespace rt
