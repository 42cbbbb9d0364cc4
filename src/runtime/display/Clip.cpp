/*
 * Moves a clip between frames and brings its authored children into line. Jumps, steps and the
 * ticker's advance all end in ShowFrame, which removes, makes and restyles children by comparing
 * frames, then runs the new frame's action. Playing is a flag mirrored in FrameTicker, so Play and
 * Stop change both together. Labels are first turned into frame numbers; frames count from 1,
 * which leaves 0 free to mean an unknown label.
 */
#include "runtime/display/Clip.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/FrameTicker.h"

namespace rt {

int Timeline::FrameOfLabel(const std::string& label) const {
  for (const auto& [name, frame] : labels) {
    if (name == label) return frame;
  }
  return 0;
}

Clip::Clip() = default;

Clip::~Clip() = default;

void Clip::SetTimeline(std::shared_ptr<const Timeline> timeline) {
  timeline_ = std::move(timeline);
  // No frame has number 0, so ShowFrame(1) gets past its same-frame test and makes the first
  // children.
  current_ = 0;
  ShowFrame(1);
}

int Clip::TotalFrames() const { return timeline_ ? std::max<int>(1, static_cast<int>(timeline_->frames.size())) : 1; }

std::string Clip::CurrentLabel() const {
  if (!timeline_) return "";
  std::string best;
  int best_frame = 0;
  for (const auto& [name, frame] : timeline_->labels) {
    // The latest label not after the current frame wins, and a tie goes to the later entry: with
    // labels on 1, 5 and 9, frame 7 gives the one on 5.
    if (frame <= current_ && frame >= best_frame) best = name, best_frame = frame;
  }
  return best;
}

std::string Clip::CurrentFrameLabel() const {
  if (!timeline_) return "";
  for (const auto& [name, frame] : timeline_->labels) {
    if (frame == current_) return name;
  }
  return "";
}

int Clip::FrameOfLabel(const std::string& label) const { return timeline_ ? timeline_->FrameOfLabel(label) : 0; }

void Clip::Play() {
  if (playing_ || TotalFrames() <= 1) return;
  playing_ = true;
  FrameTicker::Instance().SetPlaying(*this, true);
}

void Clip::Stop() {
  if (!playing_) return;
  playing_ = false;
  FrameTicker::Instance().SetPlaying(*this, false);
}

bool Clip::GotoAndStop(int frame) {
  // Stopping comes first, so an action on the target frame that calls Play leaves the clip
  // playing.
  Stop();
  ShowFrame(frame);
  return true;
}

bool Clip::GotoAndStop(const std::string& label) {
  const int f = FrameOfLabel(label);
  if (f == 0) return false;
  return GotoAndStop(f);
}

bool Clip::GotoAndPlay(int frame) {
  ShowFrame(frame);
  Play();
  return true;
}

bool Clip::GotoAndPlay(const std::string& label) {
  const int f = FrameOfLabel(label);
  if (f == 0) return false;
  return GotoAndPlay(f);
}

void Clip::NextFrame() { GotoAndStop(std::min(current_ + 1, TotalFrames())); }

void Clip::PrevFrame() { GotoAndStop(std::max(current_ - 1, 1)); }

void Clip::SetFrameAction(int frame, std::function<void()> action) {
  if (action)
    actions_[frame] = std::move(action);
  else
    actions_.erase(frame);
}

void Clip::AdvanceFrame() { ShowFrame(current_ >= TotalFrames() ? 1 : current_ + 1); }

void Clip::ShowFrame(int frame) {
  frame = std::clamp(frame, 1, TotalFrames());
  // Going to the frame already shown neither restyles children nor runs its action again.
  if (frame == current_) return;
  auto pin = weak_from_this().lock();  // a frame action may drop the last reference to the clip
  const int previous = current_;
  current_ = frame;
  ChildListChanged();  // the children that change tell the stage where by themselves
  if (timeline_ && !timeline_->frames.empty()) {
    const FrameDef& now = timeline_->frames[static_cast<size_t>(frame - 1)];
    // Right after SetTimeline `previous` is 0, so there is no frame to compare with and every
    // state is applied.
    const FrameDef* before = previous >= 1 && previous <= static_cast<int>(timeline_->frames.size())
                                 ? &timeline_->frames[static_cast<size_t>(previous - 1)]
                                 : nullptr;
    // Children whose placement is gone from this frame leave.
    for (auto it = placed_.begin(); it != placed_.end();) {
      const bool stays = std::any_of(now.items.begin(), now.items.end(),
                                     [&](const PlacedState& s) { return s.placement == it->first; });
      if (!stays) {
        // Only a child still under this clip is removed; one that has died or moved to another
        // parent is just forgotten.
        if (auto child = it->second.lock(); child && child->Parent() == this) RemoveChild(child.get());
        it = placed_.erase(it);
      } else {
        ++it;
      }
    }
    // The frame's children, bottom to top; code-made children keep their place above the
    // authored ones below them.
    int index = 0;
    for (const PlacedState& s : now.items) {
      if (s.placement < 0 || s.placement >= static_cast<int>(timeline_->placements.size())) continue;
      const Placement& p = timeline_->placements[static_cast<size_t>(s.placement)];
      auto child = placed_.count(s.placement) ? placed_[s.placement].lock() : nullptr;
      const PlacedState* old = nullptr;
      if (before) {
        for (const PlacedState& b : before->items) {
          if (b.placement == s.placement) old = &b;
        }
      }
      // A living child counts as known even if code has moved it elsewhere: it still gets state
      // changes but is not added back.
      const bool fresh = !child;
      if (fresh) {
        child = p.make ? p.make() : nullptr;
        if (!child) continue;
        if (!p.name.empty()) child->SetName(p.name);
        placed_[s.placement] = child;
      }
      // An unchanged state leaves what code did to the child alone.
      if (fresh || !old || !(*old == s)) {
        child->SetMatrix(s.matrix);
        child->SetAlpha(s.alpha);
        child->SetVisible(s.visible);
        child->SetColorTransform(s.color);
        child->SetFilters(s.filters);
        if (s.child_frame > 0) {
          if (auto* c = dynamic_cast<Clip*>(child.get())) c->GotoAndStop(s.child_frame);
        }
      }
      // `index` stays just above the last authored child handled. With A kept at 0 and a code-made
      // X at 1, a new B goes in at 1 and X moves up to 2.
      if (child->Parent() == this) {
        index = std::max(index, ChildIndex(child.get()) + 1);
      } else if (fresh) {
        AddChildAt(child, index++);
        if (!p.name.empty()) RememberName(p.name, child);
      }
    }
  }
  auto action = actions_.find(frame);
  if (action != actions_.end() && !in_action_) {
    in_action_ = true;  // an action that jumps to another frame does not recurse into actions
    // The copy keeps the running function alive if the action replaces or erases itself through
    // SetFrameAction.
    auto fn = action->second;
    fn();
    in_action_ = false;
  }
}

bool Clip::GetProperty(std::string_view name, double& value) const {
  if (name == "frame") {
    value = current_;
    return true;
  }
  return Sprite::GetProperty(name, value);
}

bool Clip::SetProperty(std::string_view name, double value) {
  if (name == "frame") {
    // Fractions round to the nearest frame, halves away from zero, so 2.5 shows frame 3; ShowFrame
    // then clamps the result.
    GotoAndStop(static_cast<int>(std::lround(value)));
    return true;
  }
  return Sprite::SetProperty(name, value);
}

}  // namespace rt
