// Property animation of display objects: a tween moves named properties of one object from
// their values at its start to given values (To), from given values to the present ones (From)
// or between two records (FromTo), over a time, on an easing curve, with delay, repeats and
// yoyo. Tweens advance on the loop's frame event and read the loop's clock, so they run on the
// virtual clock in tests.
//
// A tween holds its object weakly: an object that is destroyed ends its tweens silently. A
// callback may start or kill any tween, its own included, and may hold its own tween's handle:
// the callbacks of an ended tween are let go on the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/loop/Signal.h"
#include "runtime/tween/BezierPath.h"
#include "runtime/tween/TweenOptions.h"

namespace rt {

class DisplayObject;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Ref = std::shared_ptr<Tween>;

  /// Which tweens a kill or a completion reaches.
  enum class Scope {
    Object,       ///< those of the object itself
    Subtree,      ///< those of the object and of everything below it
    Descendants,  ///< those of everything below the object, not its own
  };
  /// What becomes of a tween that is taken away.
  enum class Finish {
    Stop,      ///< it stays where it is; no callback
    Complete,  ///< it jumps to its end values and calls its completion callback
  };

  /// Tweens the object's properties from their values at the start to `to`. The engine keeps
  /// the tween until it ends; the returned handle is only needed to control it.
  static Ref To(const std::shared_ptr<DisplayObject>& target, double seconds, TweenProps to, TweenOptions options = {});
  /// Tweens from `from` to the values the properties have at the start.
  static Ref From(const std::shared_ptr<DisplayObject>& target, double seconds, TweenProps from,
                  TweenOptions options = {});
  /// Tweens from `from` to `to`; a property named in only one of them keeps its present value
  /// at the other end.
  static Ref FromTo(const std::shared_ptr<DisplayObject>& target, double seconds, TweenProps from, TweenProps to,
                    TweenOptions options = {});
  /// Calls `fn` once after `seconds` of tween time: it waits while tweens are paused, and no
  /// kill by object reaches it, so it should check the state it acts on when it fires.
  static Ref DelayedCall(double seconds, std::function<void()> fn);
  /// A tween of no object, for values that are no display object's property: its onUpdate
  /// receives the eased progress. Only its handle stops it.
  static Ref Progression(double seconds, TweenOptions options);

  // ---- All tweens ----
  /// True while a tween of the object runs or waits for its delay.
  static bool IsTweening(const DisplayObject* object);
  /// The live tweens of the object, in the order they were made.
  static std::vector<Ref> TweensOf(const DisplayObject* object);
  /// Kills or completes the tweens that `scope` reaches from the object, in the order they were
  /// made, but those made `handleOnly`; tweens that their completion callbacks start are left
  /// running.
  static void KillTweensOf(const DisplayObject* object, Scope scope = Scope::Object, Finish finish = Finish::Stop);
  /// Halts every tween and delayed call where it stands; ResumeAll goes on as if no time had
  /// passed in between.
  static void PauseAll();
  static void ResumeAll();
  static bool AllPaused();
  /// The number of live tweens and delayed calls.
  static size_t Count();

  // ---- One tween ----
  /// Ends the tween where it stands, without callbacks.
  void Kill();
  /// Ends the tween at its end values and calls its completion callback.
  void Complete();
  /// Adds a listener called when the tween completes, after its own completion callback (a
  /// killed tween never completes). Keep the connection to stop listening.
  Connection AddCompleteListener(std::function<void()> fn) { return completed_.Add(std::move(fn)); }
  /// Gives running properties new end values while keeping their present values, so the
  /// motion bends towards the new ends over the remaining time; new names join the tween.
  void Retarget(const TweenProps& to);
  /// True until the tween ends, is killed or loses its object.
  bool Active() const { return state_ != State::Done && (!has_target_ || !target_.expired()); }
  /// The object tweened, or null (for a delayed call, or once it is gone).
  std::shared_ptr<DisplayObject> Target() const { return target_.lock(); }
  double Seconds() const { return duration_ms_ / MS_PER_SECOND; }
  /// The eased progress of the current run, 0 to 1.
  double Progress() const { return eased_; }

  /// Moves the tween to engine time `now_ms`. Called by the engine on each frame.
  void Advance(double now_ms);

  /// Made through To, From, FromTo, DelayedCall and Progression only; public for make_shared.
  enum class Mode { To, From, FromTo };
  Tween(Mode mode, const std::shared_ptr<DisplayObject>& target, double seconds, TweenProps from, TweenProps to,
        TweenOptions options);

 private:
  enum class State { Waiting, Running, Done };
  struct Track {
    std::string name;
    double start = 0, end = 0;
    std::optional<BezierPath> path;
  };
  struct FilterTrack {
    Filter start, end;
    bool remove = false;
  };
  /// Where a tween stands at a time after its delay.
  struct Position {
    int64_t run = 0;  // index of the run
    double raw = 0;   // progress through its values before easing, 0 to 1
    bool finished = false;
  };
  static constexpr double MS_PER_SECOND = 1000;

  friend class TweenEngine;
  static Ref Launch(Ref tween);
  /// Once the tween has ended and none of its callbacks runs: breaks any cycle through a
  /// callback that holds the tween's own handle.
  void DropCallbacks();
  void Begin(DisplayObject& object);
  void AddTrack(DisplayObject& object, const std::string& name, std::optional<double> from, std::optional<double> to);
  void AddPath(Track& track) const;
  void AddFilters(DisplayObject& object);
  void Render(DisplayObject& object, double eased, bool at_end);
  void RenderFilters(DisplayObject& object, double eased) const;
  Position PositionAt(double t) const;
  /// Takes the start values and calls onStart once; false when that callback killed the tween.
  bool Start(DisplayObject* object);
  /// Calls onRepeat for each run begun since the last frame; false when it killed the tween.
  bool ReportRepeats(int64_t run);
  void End(DisplayObject* object);
  std::optional<double> ValueOf(const DisplayObject& object, const TweenProp& prop) const;

  Mode mode_;
  std::weak_ptr<DisplayObject> target_;
  const DisplayObject* raw_target_;  // for comparisons only, while `target_` lives
  bool has_target_;
  TweenProps from_, to_;
  TweenOptions options_;
  double created_ms_ = 0;
  double duration_ms_, delay_ms_, repeat_delay_ms_;
  State state_ = State::Waiting;
  bool start_called_ = false;
  int64_t run_ = 0;  // index of the current run
  double eased_ = 0;
  std::vector<Track> tracks_;
  std::vector<FilterTrack> filters_;
  Signal<> completed_;
};

}  // namespace rt
