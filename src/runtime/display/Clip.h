// A container with frames: the authored children change from frame to frame, the clip plays
// through its frames on the frame event or stops on one, and code may run on a frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/display/Sprite.h"
#include "runtime/display/Timeline.h"

namespace rt {

class Clip : public Sprite {
 public:
  Clip();
  ~Clip() override;

  /// Gives the clip its frames and shows frame 1. Done once, by whoever builds the clip.
  void SetTimeline(std::shared_ptr<const Timeline> timeline);
  const Timeline* GetTimeline() const { return timeline_.get(); }

  int CurrentFrame() const { return current_; }
  int TotalFrames() const;
  /// The label of the current frame or of the nearest labelled frame before it; "" for none.
  std::string CurrentLabel() const;
  /// The label of the current frame itself; "" when it has none.
  std::string CurrentFrameLabel() const;
  /// The frame of a label, or 0 when the clip has no such label.
  int FrameOfLabel(const std::string& label) const;
  bool HasLabel(const std::string& label) const { return FrameOfLabel(label) > 0; }

  bool IsPlaying() const { return playing_; }
  void Play();
  void Stop();
  /// Frames are clamped to the valid range; an unknown label leaves the clip where it is and
  /// returns false.
  bool GotoAndStop(int frame);
  bool GotoAndStop(const std::string& label);
  bool GotoAndPlay(int frame);
  bool GotoAndPlay(const std::string& label);
  void NextFrame();
  void PrevFrame();

  /// Runs `action` each time the clip enters `frame` (replacing an earlier action there).
  void SetFrameAction(int frame, std::function<void()> action);
  /// Called by the frame ticker while playing: the next frame, wrapping at the end.
  void AdvanceFrame();

  bool GetProperty(std::string_view name, double& value) const override;
  bool SetProperty(std::string_view name, double value) override;

 private:
  void ShowFrame(int frame);
  std::shared_ptr<const Timeline> timeline_;
  std::map<int, std::weak_ptr<DisplayObject>> placed_;  // placement → the child made for it
  std::map<int, std::function<void()>> actions_;
  int current_ = 1;
  bool playing_ = false;
  bool in_action_ = false;
};

}  // namespace rt
