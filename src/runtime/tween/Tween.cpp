/*
 * Runs one tween over an object's properties and filters, or over time alone when there is no
 * object. The factories go through Launch, which registers the tween with TweenEngine; Begin turns
 * the wanted properties into tracks with fixed start and end values, at once or when the delay is
 * over. Advance converts the time into a run and a progress, eases it, writes the values through
 * Render and closes with End. The object is held weakly, and state_ is checked again after
 * onStart, onRepeat and onUpdate because a callback may end the tween.
 */
#include "runtime/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/display/Clip.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/tween/TweenEngine.h"

namespace rt {
namespace {

// A tween far behind (after a long stall) reports at most this many repeats in one frame.
constexpr int64_t MAX_REPEAT_CALLS_PER_FRAME = 100;
constexpr char FRAME_PROPERTY[] = "frame";
constexpr char VISIBLE_PROPERTY[] = "visible";
constexpr char ALPHA_PROPERTY[] = "alpha";

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Mixes the three low bytes separately and leaves the top byte 0. Halfway from 0xFF0000 to
// 0x0000FF is 0x800080, as 127.5 rounds to 128. The clamp matters when t overshoots [0, 1], where
// a channel could spill into its neighbour.
uint32_t MixColor(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double channel = Lerp((a >> shift) & 0xFF, (b >> shift) & 0xFF, t);
    out |= static_cast<uint32_t>(std::clamp(std::lround(channel), 0L, 255L)) << shift;
  }
  return out;
}

Filter MixFilter(const Filter& a, const Filter& b, double t) {
  // Fields not mixed below, the kind among them, come from the end filter. The blur radii are held
  // at 0 or more because an overshooting ease could make them negative.
  Filter f = b;
  f.blurX = std::max(0.0, Lerp(a.blurX, b.blurX, t));
  f.blurY = std::max(0.0, Lerp(a.blurY, b.blurY, t));
  f.alpha = Lerp(a.alpha, b.alpha, t);
  f.strength = Lerp(a.strength, b.strength, t);
  f.distance = Lerp(a.distance, b.distance, t);
  f.angle = Lerp(a.angle, b.angle, t);
  f.color = MixColor(a.color, b.color, t);
  for (size_t i = 0; i < f.matrix.size(); ++i) f.matrix[i] = Lerp(a.matrix[i], b.matrix[i], t);
  return f;
}

// The look of a filter that is not there yet: the target filter with nothing of it showing, a
// shadow lying right under its object.
Filter Unshown(const Filter& target) {
  Filter f = target;
  f.blurX = f.blurY = 0;
  f.distance = 0;
  if (f.kind != Filter::Kind::Blur) f.alpha = 0;
  f.matrix = Filter{}.matrix;
  return f;
}

int FilterIndex(const std::vector<Filter>& filters, Filter::Kind kind) {
  for (size_t i = 0; i < filters.size(); ++i) {
    if (filters[i].kind == kind) return static_cast<int>(i);
  }
  return -1;
}

const TweenProp* FindProp(const TweenProps& props, const std::string& name) {
  for (const TweenProp& p : props) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

bool InScope(const DisplayObject& root, const DisplayObject* target, Tween::Scope scope) {
  switch (scope) {
    case Tween::Scope::Object: return target == &root;
    case Tween::Scope::Subtree: return root.IsAncestorOf(target);
    case Tween::Scope::Descendants: return target != &root && root.IsAncestorOf(target);
  }
  return false;
}

}  // namespace

// The delays are read from options_, since the parameter has been moved from by then; options_
// must therefore stay declared before them in the class. Negative times become 0. has_target_
// records whether there was an object at all, which an expired weak pointer can no longer tell.
Tween::Tween(Mode mode, const std::shared_ptr<DisplayObject>& target, double seconds, TweenProps from, TweenProps to,
             TweenOptions options)
    : mode_(mode),
      target_(target),
      raw_target_(target.get()),
      has_target_(target != nullptr),
      from_(std::move(from)),
      to_(std::move(to)),
      options_(std::move(options)),
      duration_ms_(std::max(0.0, seconds) * MS_PER_SECOND),
      delay_ms_(std::max(0.0, options_.delay) * MS_PER_SECOND),
      repeat_delay_ms_(std::max(0.0, options_.repeatDelay) * MS_PER_SECOND) {}

Tween::Ref Tween::To(const std::shared_ptr<DisplayObject>& target, double seconds, TweenProps to,
                     TweenOptions options) {
  return Launch(std::make_shared<Tween>(Mode::To, target, seconds, TweenProps{}, std::move(to), std::move(options)));
}

Tween::Ref Tween::From(const std::shared_ptr<DisplayObject>& target, double seconds, TweenProps from,
                       TweenOptions options) {
  return Launch(
      std::make_shared<Tween>(Mode::From, target, seconds, std::move(from), TweenProps{}, std::move(options)));
}

Tween::Ref Tween::FromTo(const std::shared_ptr<DisplayObject>& target, double seconds, TweenProps from, TweenProps to,
                         TweenOptions options) {
  return Launch(
      std::make_shared<Tween>(Mode::FromTo, target, seconds, std::move(from), std::move(to), std::move(options)));
}

// With no target there are no tracks; the eased value reaches the caller through onUpdate.
Tween::Ref Tween::Progression(double seconds, TweenOptions options) {
  return Launch(std::make_shared<Tween>(Mode::To, nullptr, seconds, TweenProps{}, TweenProps{}, std::move(options)));
}

// A tween of zero duration and no target: the first Advance at or past the delay finds it
// finished, and End calls fn.
Tween::Ref Tween::DelayedCall(double seconds, std::function<void()> fn) {
  TweenOptions options{.delay = seconds, .onComplete = std::move(fn)};
  return Launch(std::make_shared<Tween>(Mode::To, nullptr, 0, TweenProps{}, TweenProps{}, std::move(options)));
}

Tween::Ref Tween::Launch(Ref tween) {
  TweenEngine& engine = TweenEngine::Instance();
  engine.Add(tween);
  tween->created_ms_ = engine.NowMs();
  // Without a delay the start values show at once, before the first frame is drawn.
  auto object = tween->target_.lock();
  // Begin runs here, so Start will not repeat it, but onStart waits for the first Advance or
  // Complete. A delayed tween leaves the object untouched until its delay is over, even in From
  // mode.
  if (tween->delay_ms_ <= 0 && object) {
    tween->Begin(*object);
    tween->state_ = State::Running;
    tween->Render(*object, 0, false);
  }
  return tween;
}

// ---- Queries over all tweens ----

bool Tween::IsTweening(const DisplayObject* object) {
  // Asked for many objects a frame by the debug overlay: no copies, no locking.
  if (!object) return false;
  const auto& all = TweenEngine::Instance().All();
  return std::any_of(all.begin(), all.end(),
                     [object](const Ref& t) { return t->Active() && t->raw_target_ == object; });
}

std::vector<Tween::Ref> Tween::TweensOf(const DisplayObject* object) {
  std::vector<Ref> found;
  if (!object) return found;
  for (Ref& t : TweenEngine::Instance().Live()) {
    if (t->Target().get() == object) found.push_back(std::move(t));
  }
  return found;
}

void Tween::KillTweensOf(const DisplayObject* object, Scope scope, Finish finish) {
  if (!object) return;
  for (const Ref& t : TweenEngine::Instance().Live()) {
    auto target = t->Target();
    // Skips tweens whose object is gone or absent, and those marked handleOnly, which can be ended
    // only through their own reference.
    if (!target || t->options_.handleOnly || !InScope(*object, target.get(), scope)) continue;
    if (finish == Finish::Complete)
      t->Complete();
    else
      t->Kill();
  }
  TweenEngine::Instance().Compact();
}

void Tween::PauseAll() { TweenEngine::Instance().Pause(); }
void Tween::ResumeAll() { TweenEngine::Instance().Resume(); }
bool Tween::AllPaused() { return TweenEngine::Instance().Paused(); }
size_t Tween::Count() { return TweenEngine::Instance().Live().size(); }

// ---- Setting up ----

std::optional<double> Tween::ValueOf(const DisplayObject& object, const TweenProp& prop) const {
  // A plain number passes through. A label is valid only for the frame property of a Clip and
  // resolves to its frame number; otherwise there is no value, and AddTrack falls back on the
  // object's present one.
  if (prop.label.empty()) return prop.value;
  const auto* clip = dynamic_cast<const Clip*>(&object);
  if (prop.name != FRAME_PROPERTY || !clip) return std::nullopt;
  const int frame = clip->FrameOfLabel(prop.label);
  if (frame <= 0) return std::nullopt;
  return frame;
}

// Reads the object's present values for whatever side the caller left out, so the moment of the
// call matters: after a delay it sees the values of that time. The order of the loops matters too,
// because AddTrack keeps the first track for a name.
void Tween::Begin(DisplayObject& object) {
  tracks_.clear();
  auto value = [&](const TweenProps& props, const std::string& name) -> std::optional<double> {
    const TweenProp* p = FindProp(props, name);
    return p ? ValueOf(object, *p) : std::nullopt;
  };
  if (mode_ != Mode::From) {
    for (const TweenProp& p : to_) AddTrack(object, p.name, value(from_, p.name), ValueOf(object, p));
  }
  if (mode_ != Mode::To) {
    for (const TweenProp& p : from_) {
      // In FromTo mode a property named only in from_ runs from there to its present value; those
      // also in to_ already have their track.
      if (mode_ == Mode::From || !FindProp(to_, p.name)) AddTrack(object, p.name, ValueOf(object, p), std::nullopt);
    }
  }
  // A property that only the path names goes out along it and comes back.
  for (const auto* points : {&options_.bezierThrough, &options_.bezier}) {
    for (const TweenProps& point : *points) {
      for (const TweenProp& p : point) AddTrack(object, p.name, std::nullopt, std::nullopt);
    }
  }
  AddFilters(object);
}

void Tween::AddTrack(DisplayObject& object, const std::string& name, std::optional<double> from,
                     std::optional<double> to) {
  double now = 0;
  if (!object.GetProperty(name, now)) return;  // a name the object does not have is left out
  for (Track& t : tracks_) {
    if (t.name == name) return;
  }
  // A missing side takes the present value. The path is added last because it is built from the
  // track's start and end.
  Track track{name, from.value_or(now), to.value_or(now), std::nullopt};
  AddPath(track);
  tracks_.push_back(std::move(track));
}

// Gathers this property's values from the path points, in order. Points that do not name it are
// skipped, so {x: 10, y: 5}, {x: 20} gives x two values and y one. Points to pass through win over
// control points if both name the property.
void Tween::AddPath(Track& track) const {
  auto object = target_.lock();
  auto collect = [&](const std::vector<TweenProps>& points) {
    std::vector<double> values;
    for (const TweenProps& point : points) {
      const TweenProp* p = FindProp(point, track.name);
      if (auto v = p && object ? ValueOf(*object, *p) : std::nullopt) values.push_back(*v);
    }
    return values;
  };
  if (auto through = collect(options_.bezierThrough); !through.empty())
    track.path = BezierPath::Through(track.start, through, track.end);
  else if (auto controls = collect(options_.bezier); !controls.empty())
    track.path = BezierPath::Controlled(track.start, controls, track.end);
}

void Tween::AddFilters(DisplayObject& object) {
  filters_.clear();
  if (options_.filters.empty()) return;
  auto list = object.Filters();
  for (const FilterTween& ft : options_.filters) {
    const int index = FilterIndex(list, ft.to.kind);
    // A filter kind the object lacks is added in its unshown state, so it can grow from nothing.
    // An existing one starts from its present look.
    if (index < 0) list.push_back(Unshown(ft.to));
    filters_.push_back({index < 0 ? list.back() : list[index], ft.to, ft.remove});
  }
  object.SetFilters(std::move(list));
}

// ---- Running ----

void Tween::Render(DisplayObject& object, double eased, bool at_end) {
  for (const Track& t : tracks_) {
    double value = t.path ? t.path->At(eased) : Lerp(t.start, t.end, eased);
    // Steps count from the start value, not from zero: start 3, step 5 and value 9 give 3 +
    // round(1.2) * 5 = 8. At the end the exact end value is used, which need not lie on a step.
    if (options_.step > 0 && std::isfinite(options_.step))
      value = at_end ? t.end : t.start + std::round((value - t.start) / options_.step) * options_.step;
    // Visibility does not fade: it keeps its start value until the run reaches its end.
    if (t.name == VISIBLE_PROPERTY) value = at_end ? t.end : t.start;
    object.SetProperty(t.name, value);
    // Tests the value just written, so an alpha rounded down to 0 by the step also hides the
    // object.
    if (options_.autoHide && t.name == ALPHA_PROPERTY) object.SetVisible(value > 0);
  }
  RenderFilters(object, eased);
}

void Tween::RenderFilters(DisplayObject& object, double eased) const {
  if (filters_.empty()) return;
  // The list is read afresh each time and matched by kind, so other filters on the object survive,
  // and one taken off meanwhile is put back.
  auto list = object.Filters();
  for (const FilterTrack& ft : filters_) {
    Filter f = MixFilter(ft.start, ft.end, eased);
    const int index = FilterIndex(list, f.kind);
    if (index < 0)
      list.push_back(f);
    else
      list[index] = f;
  }
  object.SetFilters(std::move(list));
}

// Maps the time since the delay ended, which must not be negative, to a run and a progress within
// it. With a duration of 1000, a repeat delay of 500 and 2 repeats, t = 1700 is run 1 at 0.2, and
// the tween finishes at t = 4000. A negative repeat count never finishes unless the period is 0.
Tween::Position Tween::PositionAt(double t) const {
  const double period = duration_ms_ + repeat_delay_ms_;
  const int64_t repeat = period > 0 ? options_.repeat : 0;  // a tween of no time runs once
  Position at;
  at.run = period > 0 ? static_cast<int64_t>(std::floor(t / period)) : 0;
  at.finished = repeat >= 0 && (at.run > repeat || (at.run == repeat && t - at.run * period >= duration_ms_));
  // After a long stall the run may lie past the last one; pulling it back keeps the repeat count
  // and the yoyo direction right.
  if (at.finished) at.run = repeat;
  // During the repeat delay the time is held at the duration, so the last value of the run stays.
  const double local = at.finished ? duration_ms_ : std::min(t - at.run * period, duration_ms_);
  at.raw = duration_ms_ > 0 ? local / duration_ms_ : 1;
  // Odd runs go backwards, so they end at progress 0, not 1.
  if (options_.yoyo && at.run % 2 == 1) at.raw = 1 - at.raw;
  return at;
}

// Makes the tween ready on first use and reports onStart once. Returns false if the tween is over,
// for instance because onStart killed it; the caller must then stop.
bool Tween::Start(DisplayObject* object) {
  if (state_ == State::Waiting) {
    if (object) Begin(*object);
    state_ = State::Running;
  }
  if (!start_called_) {
    // Set before the call, so a callback that completes the tween does not get onStart a second
    // time.
    start_called_ = true;
    if (options_.onStart) options_.onStart();
  }
  return state_ != State::Done;
}

// Calls onRepeat once for each run boundary crossed since the last report, up to the limit.
// Returns false when a callback ended the tween.
bool Tween::ReportRepeats(int64_t run) {
  if (run <= run_) return true;
  const int64_t crossed = std::min(run - run_, MAX_REPEAT_CALLS_PER_FRAME);
  // Stored before the callbacks and in full: after 250 crossed runs, 100 are reported and the
  // other 150 are dropped, not carried over.
  run_ = run;
  for (int64_t i = 0; i < crossed && options_.onRepeat; ++i) {
    options_.onRepeat();
    if (state_ == State::Done) return false;
  }
  return true;
}

void Tween::Advance(double now_ms) {
  // Keeps the tween alive to the end of this call, even if a callback lets go of the last other
  // reference.
  const Ref pin = shared_from_this();
  const auto object = target_.lock();
  if (has_target_ && !object) {
    state_ = State::Done;  // the object is gone: its tweens end without a word
    return;
  }
  const double t = now_ms - created_ms_ - delay_ms_;
  if (t < 0 || !Start(object.get())) return;
  const Position at = PositionAt(t);
  // Repeats are reported before the new run's first values are written.
  if (!ReportRepeats(at.run)) return;
  eased_ = ApplyEase(options_.ease, at.raw);
  if (object) Render(*object, eased_, at.raw >= 1);
  if (options_.onUpdate) {
    options_.onUpdate(eased_);
    // A tween killed by onUpdate must not go on to End, which would call onComplete.
    if (state_ == State::Done) return;
  }
  if (at.finished) End(object.get());
}

void Tween::End(DisplayObject* object) {
  // Set before the callbacks, so calling Complete from onComplete does nothing.
  state_ = State::Done;
  if (object) {
    auto list = object->Filters();
    const size_t before = list.size();
    for (const FilterTrack& ft : filters_) {
      if (!ft.remove) continue;
      if (int index = FilterIndex(list, ft.end.kind); index >= 0) list.erase(list.begin() + index);
    }
    // Writes the list back only when a filter was really removed.
    if (list.size() != before) object->SetFilters(std::move(list));
  }
  // onComplete runs first, then the listeners of completed_.
  if (options_.onComplete) options_.onComplete();
  completed_.Emit();
}

// ---- Control of one tween ----

void Tween::Kill() { state_ = State::Done; }

// Silences the tween without stopping it: the values go on changing to the end.
void Tween::DropCallbacks() {
  options_.onStart = nullptr;
  options_.onUpdate = nullptr;
  options_.onRepeat = nullptr;
  options_.onComplete = nullptr;
  completed_.Clear();
}

// Jumps to the final state and ends the tween, skipping the remaining runs without onRepeat or
// onUpdate. Does nothing on a tween already done.
void Tween::Complete() {
  if (state_ == State::Done) return;
  const Ref pin = shared_from_this();
  const auto object = target_.lock();
  if (has_target_ && !object) {
    state_ = State::Done;
    return;
  }
  // A tween still waiting gets its tracks here and reports onStart before it completes.
  if (!Start(object.get())) return;
  // A yoyo that makes an odd number of further runs ends where it started.
  const bool back = options_.yoyo && options_.repeat > 0 && options_.repeat % 2 == 1;
  eased_ = ApplyEase(options_.ease, back ? 0 : 1);
  if (object) Render(*object, eased_, !back);
  End(object.get());
}

// Gives the tween new end values while it keeps its timing. Before the start they just replace
// those in to_. Afterwards a straight track gets a new start that avoids a jump: at eased 0.4 with
// the value at 40 and a new end of 200, the start becomes (40 - 80) / 0.6, about -66.7, and mixing
// at 0.4 gives 40 again. At eased 1 that would divide by zero, so the start is the end.
void Tween::Retarget(const TweenProps& to) {
  if (state_ == State::Done) return;
  if (state_ == State::Waiting) {
    // Begin ignores to_ in From mode, so the mode has to change for the new ends to count.
    if (mode_ == Mode::From) mode_ = Mode::FromTo;
    for (const TweenProp& p : to) {
      // The older entry must go, because lookups by name take the first match.
      std::erase_if(to_, [&](const TweenProp& old) { return old.name == p.name; });
      to_.push_back(p);
    }
    return;
  }
  const auto object = target_.lock();
  if (!object) return;
  for (const TweenProp& p : to) {
    const auto end = ValueOf(*object, p);
    double now = 0;
    // An unresolved label or unknown property is skipped; the rest are still retargeted.
    if (!end || !object->GetProperty(p.name, now)) continue;
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.name == p.name; });
    // A property not tweened so far joins at its present value. The iterator is taken from insert
    // because the vector may have moved its elements.
    if (it == tracks_.end()) it = tracks_.insert(tracks_.end(), Track{p.name, now, now, std::nullopt});
    if (it->path) {
      it->path->SetEnd(*end);
      continue;
    }
    // Choose a start such that the present progress gives the present value.
    it->start = eased_ < 1 ? (now - *end * eased_) / (1 - eased_) : *end;
    it->end = *end;
  }
}

}  // namespace rt
