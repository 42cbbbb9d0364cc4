#include "runtime/loop/Loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <utility>

namespace rt {

namespace {

std::function<void(const std::string&)>& ErrorObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}
Loop* current = nullptr;
/// How often a loop that waits on descriptors looks whether work handed out has finished.
constexpr int64_t WORK_WATCH_MS = 5;

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

struct Timer::Entry {
  std::function<void()> fn;
  int64_t interval = 0;  // 0 for a one-shot timer
  bool cancelled = false;
};

struct Loop::Queued {
  int64_t due;
  uint64_t order;
  std::shared_ptr<Timer::Entry> entry;
  // std::push_heap keeps the largest on top; the earliest must be there.
  bool operator<(const Queued& o) const { return due != o.due ? due > o.due : order > o.order; }
};

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    Cancel();
    entry_ = std::move(other.entry_);
  }
  return *this;
}

void Timer::Cancel() {
  if (entry_) {
    entry_->cancelled = true;
    entry_->fn = nullptr;
    entry_.reset();
  }
}

bool Timer::Active() const { return entry_ && !entry_->cancelled; }

Loop::Loop(Clock& clock, uint64_t seed) : clock_(clock), random_(seed) {
  if (current) throw std::logic_error("a second loop was created while one exists");
  current = this;
  next_frame_ms_ = static_cast<double>(clock_.NowMs());
}

Loop::~Loop() {
  current = nullptr;
  doomed_.clear();
  // Each worker is waited for; what it made is dropped with its delivery.
  work_.clear();
}

Loop& Loop::Current() {
  if (!current) throw std::logic_error("no loop exists");
  return *current;
}

bool Loop::HasCurrent() { return current != nullptr; }

Timer Loop::After(int64_t ms, std::function<void()> fn) {
  auto entry = std::make_shared<Timer::Entry>(Timer::Entry{std::move(fn), 0, false});
  timers_.push_back({clock_.NowMs() + std::max<int64_t>(ms, 0), armed_++, entry});
  std::push_heap(timers_.begin(), timers_.end());
  return Timer(entry);
}

Timer Loop::Every(int64_t ms, std::function<void()> fn) {
  ms = std::max<int64_t>(ms, 1);
  auto entry = std::make_shared<Timer::Entry>(Timer::Entry{std::move(fn), ms, false});
  timers_.push_back({clock_.NowMs() + ms, armed_++, entry});
  std::push_heap(timers_.begin(), timers_.end());
  return Timer(entry);
}

void Loop::Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

void Loop::AfterNextFrame(std::function<void()> fn) {
  auto once = std::make_shared<Connection>();
  *once = AddFrameListener([this, once, fn = std::move(fn)]() mutable {
    once->Disconnect();
    Post(std::move(fn));
  });
}

void Loop::DestroyLater(std::shared_ptr<void> object) { doomed_.push_back(std::move(object)); }

void Loop::StartWork(std::function<void()> work, std::function<void()> deliver) {
  work_.push_back({std::async(std::launch::async, std::move(work)), std::move(deliver), frames_, turns_});
}

void Loop::DeliverFinishedWork() {
  const bool virtual_clock = clock_.IsVirtual();
  while (!work_.empty()) {
    Work& next = work_.front();
    if (virtual_clock) {
      // The loop waited for the work before this turn: this wait is only for turns run by hand.
      // Like the wait between turns it is no frame's work, and it is left out of the frame's time:
      // on the real clock the loop would go on showing frames meanwhile.
      if (next.frame >= frames_ || next.turn >= turns_) return;
      const auto start = std::chrono::steady_clock::now();
      next.finished.wait();
      if (!frame_timed_.Empty()) waited_ms_ += MsSince(start);
    } else if (next.finished.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      return;
    }
    Work done = std::move(work_.front());
    work_.pop_front();
    try {
      done.finished.get();
    } catch (...) {
      ReportException(std::current_exception());
      continue;
    }
    Protect(done.deliver);
  }
}

void Loop::SetFrameRate(double fps) {
  fps_ = std::clamp(fps, 1.0, 240.0);
  next_frame_ms_ = static_cast<double>(clock_.NowMs()) + 1000.0 / fps_;
}

void Loop::AddSource(LoopSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void Loop::RemoveSource(LoopSource* source) { std::erase(sources_, source); }

void Loop::Protect(const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    ReportException(std::current_exception());
  }
}

void Loop::SetErrorObserver(std::function<void(const std::string&)> observer) { ErrorObserver() = std::move(observer); }

void Loop::ReportException(std::exception_ptr error) {
  std::string what = "unknown exception";
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  if (const auto& observer = ErrorObserver()) observer(what);
  if (on_error_) {
    try {
      on_error_(what);
      return;
    } catch (...) {
      what += " (and the error handler failed)";
    }
  }
  std::fprintf(stderr, "error: %s\n", what.c_str());
}

void Loop::FireDueTimers() {
  const int64_t now = clock_.NowMs();
  // Timers armed while firing wait for the next turn, so a zero-delay timer cannot starve it.
  const uint64_t armed_before = armed_;
  while (!timers_.empty() && timers_.front().due <= now && timers_.front().order < armed_before) {
    std::pop_heap(timers_.begin(), timers_.end());
    Queued q = std::move(timers_.back());
    timers_.pop_back();
    if (q.entry->cancelled) continue;
    if (q.entry->interval > 0) {
      // A late repeating timer fires once and keeps its rhythm from now on.
      timers_.push_back({std::max(q.due + q.entry->interval, now + 1), armed_++, q.entry});
      std::push_heap(timers_.begin(), timers_.end());
    } else {
      q.entry->cancelled = true;
    }
    auto fn = q.entry->fn;  // the callback may cancel its own timer
    if (fn) Protect(fn);
  }
}

void Loop::RunFrameIfDue() {
  const double now = static_cast<double>(clock_.NowMs());
  if (now < next_frame_ms_) return;
  const double interval = 1000.0 / fps_;
  next_frame_ms_ += interval;
  if (next_frame_ms_ <= now) next_frame_ms_ = now + interval;  // dropped frames are not caught up
  ++frames_;
  if (frame_timed_.Empty()) {
    Protect([this] { frame_.Emit(); });
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  Protect([this] { frame_.Emit(); });
  const double took = work_ms_ + MsSince(start);
  work_ms_ = 0;
  Protect([this, took] { frame_timed_.Emit(took); });
}

void Loop::RunPosted() {
  auto batch = std::move(posted_);
  posted_.clear();
  for (auto& fn : batch) Protect(fn);
}

void Loop::Turn() {
  ++turns_;
  // What the turn does besides the frame event counts towards the next frame's time: a frame
  // waits for all of it.
  const bool timed = !frame_timed_.Empty();
  const auto start = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  for (LoopSource* source : std::vector<LoopSource*>(sources_)) {
    if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) Protect([source] { source->Poll(); });
  }
  FireDueTimers();
  if (timed) work_ms_ += MsSince(start);
  RunFrameIfDue();
  const auto after = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  DeliverFinishedWork();
  RunPosted();
  doomed_.clear();
  if (timed) work_ms_ += MsSince(after) - std::exchange(waited_ms_, 0);
}

int64_t Loop::NextDueMs() const {
  if (!posted_.empty()) return clock_.NowMs();
  int64_t due = static_cast<int64_t>(std::ceil(next_frame_ms_));
  if (!timers_.empty()) due = std::min(due, timers_.front().due);
  return due;
}

void Loop::WaitUntil(int64_t due_ms) {
  if (auto* virt = dynamic_cast<VirtualClock*>(&clock_)) {
    // The work takes none of the clock's time, however long it took.
    for (const Work& work : work_) work.finished.wait();
    virt->Advance(due_ms - virt->NowMs());
    return;
  }
  int64_t wait = due_ms - clock_.NowMs();
  std::vector<pollfd> wakers;
  for (LoopSource* source : sources_) {
    wait = std::min(wait, source->MaxSleepMs());
    if (const int fd = source->WakeDescriptor(); fd >= 0) wakers.push_back({fd, POLLIN, 0});
  }
  if (wait <= 0) return;
  if (!work_.empty()) {
    // Finished work wakes the loop: its result is not left waiting for the next frame. The
    // descriptors are then looked at between short waits for it.
    if (wakers.empty()) {
      work_.front().finished.wait_for(std::chrono::milliseconds(wait));
      return;
    }
    wait = std::min(wait, WORK_WATCH_MS);
  }
  if (wakers.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    return;
  }
  // A signal that cuts the wait short only brings the next turn sooner.
  if (::poll(wakers.data(), wakers.size(), static_cast<int>(wait)) < 0 && errno != EINTR)
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
}

int Loop::Run() {
  quitting_ = false;
  while (!quitting_) {
    Turn();
    if (!quitting_) WaitUntil(NextDueMs());
  }
  return exit_code_;
}

void Loop::Quit(int code) {
  quitting_ = true;
  exit_code_ = code;
}

bool Loop::RunUntil(const std::function<bool()>& done, int64_t timeout_ms) {
  const int64_t end = clock_.NowMs() + timeout_ms;
  while (true) {
    Turn();
    if (done()) return true;
    if (clock_.NowMs() >= end) return false;
    WaitUntil(std::min(NextDueMs(), end));
  }
}

void Loop::RunFor(int64_t ms) {
  const int64_t end = clock_.NowMs() + ms;
  RunUntil([this, end] { return clock_.NowMs() >= end; }, ms);
}

}  // namespace rt
