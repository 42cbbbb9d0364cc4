// Events of the display tree: a type name, a target, and the three phases of a dispatch
// (capture from the root down, the target, bubbling back up).
#pragma once

#include <memory>
#include <string>

namespace rt {

class EventDispatcher;

/// Names of the events that the runtime itself sends.
namespace events {
inline constexpr const char* ADDED = "added";                  ///< bubbles
inline constexpr const char* REMOVED = "removed";              ///< bubbles
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";  ///< to each object of the subtree
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr const char* ENTER_FRAME = "enterFrame";  ///< to every object that listens, each frame
inline constexpr const char* FRAME_CONSTRUCTED = "frameConstructed";
inline constexpr const char* RESIZE = "resize";          ///< on the stage
inline constexpr const char* ACTIVATE = "activate";      ///< on the stage
inline constexpr const char* DEACTIVATE = "deactivate";  ///< on the stage
inline constexpr const char* CHANGE = "change";
inline constexpr const char* COMPLETE = "complete";
}  // namespace events

enum class EventPhase { None, Capturing, AtTarget, Bubbling };

class Event {
 public:
  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
  virtual ~Event() = default;
  Event(const Event&) = default;

  const std::string& Type() const { return type_; }
  bool Bubbles() const { return bubbles_; }
  bool Cancelable() const { return cancelable_; }
  EventPhase Phase() const { return phase_; }
  /// The object the event was sent to, and the one whose listener runs now.
  EventDispatcher* Target() const { return target_; }
  EventDispatcher* CurrentTarget() const { return current_; }

  void StopPropagation() { stopped_ = true; }
  void StopImmediatePropagation() { stopped_ = stopped_now_ = true; }
  void PreventDefault() {
    if (cancelable_) prevented_ = true;
  }
  bool DefaultPrevented() const { return prevented_; }

 private:
  friend class EventDispatcher;
  std::string type_;
  bool bubbles_;
  bool cancelable_;
  EventPhase phase_ = EventPhase::None;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* current_ = nullptr;
  bool stopped_ = false;
  bool stopped_now_ = false;
  bool prevented_ = false;
};

}  // namespace rt
