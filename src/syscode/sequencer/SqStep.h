// One step of a sequencer: a record that the sequencer starts when the step before it has
// ended. The code that appends a step says what its start does and how it ends: at once through
// Next(), or later, on a tick, a tween's completion, a sound's end or a frame of a clip.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace syscode {

class SqControl;

class SqStep : public std::enable_shared_from_this<SqStep> {
 public:
  SqStep(SqControl& owner, std::string id);
  virtual ~SqStep() = default;
  SqStep(const SqStep&) = delete;
  SqStep& operator=(const SqStep&) = delete;

  /// The sequencer that owns the step. Not owned; a step that outlives it ends nothing.
  SqControl* sqc;
  /// What the step is, such as "DELAY" or "CALLBACK2"; ids need not be unique.
  std::string animid;
  /// Runs when the step becomes current; it ends the step at once with Next() or arranges for
  /// it to end later. A step without one is skipped.
  std::function<void()> Start;
  /// Called on every tick of the sequencer while the step is current; may be empty.
  std::function<void()> Step;
  /// Milliseconds of the loop's clock when the step became current.
  int64_t starttime = 0;
  /// Delay steps only: the wait in milliseconds.
  double delayms = 0;

  /// Ends the step and starts the next one, whichever step is current.
  void Next();
  /// True from the moment the step becomes current until it ends or its sequencer is cleared.
  bool IsCurrent() const { return static_cast<bool>(current_); }
  /// A token that lives while the step is current. The step's own completions (a tween, a
  /// sound's end, a frame of a clip) are bound to it, so that one arriving after the step was
  /// cleared away ends nothing.
  std::weak_ptr<void> CurrentLife() const { return current_; }

 protected:
  /// Called when the step stops being current: it lets go of what it was waiting for.
  virtual void Left() {}

 private:
  friend class SqControl;
  void Enter();
  void Leave();

  std::weak_ptr<void> sqc_life_;
  std::shared_ptr<char> current_;
};

}  // namespace syscode
