// A display object with children, drawn in order: the last child is on top.
//
// Adding a child that has a parent moves it. A container sends "added" (bubbling) from the child
// when it joins and "removed" (bubbling) before it leaves; objects joining or leaving a stage
// get "addedToStage" and "removedFromStage" one by one.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace rt {

class Container : public DisplayObject {
 public:
  int NumChildren() const { return static_cast<int>(children_.size()); }
  /// The child at `index`, or null when out of range.
  std::shared_ptr<DisplayObject> ChildAt(int index) const;
  /// The first direct child of that name, or, failing that, the object this container last
  /// placed under that name, wherever it has moved since; null when neither exists.
  std::shared_ptr<DisplayObject> ChildByName(std::string_view name) const;
  template <class T>
  std::shared_ptr<T> Child(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(ChildByName(name));
  }
  /// The object at a path of names below this one ("PANEL.BTNOK"), or null.
  std::shared_ptr<DisplayObject> Find(std::string_view path) const;
  const std::vector<std::shared_ptr<DisplayObject>>& Children() const { return children_; }

  /// Adds (or moves) the child on top; returns it.
  std::shared_ptr<DisplayObject> AddChild(std::shared_ptr<DisplayObject> child);
  /// Adds (or moves) the child at `index` (clamped to the valid range); returns it.
  std::shared_ptr<DisplayObject> AddChildAt(std::shared_ptr<DisplayObject> child, int index);
  /// Removes the child; false when it is not a child of this container.
  bool RemoveChild(const DisplayObject* child);
  std::shared_ptr<DisplayObject> RemoveChildAt(int index);
  void RemoveChildren();
  /// The index of the child, or -1.
  int ChildIndex(const DisplayObject* child) const;
  void SetChildIndex(const DisplayObject* child, int index);
  void SwapChildren(int a, int b);
  bool Contains(const DisplayObject* object) const { return IsAncestorOf(object); }
  /// A plain container draws nothing of its own; a subclass that draws says it again.
  bool DrawsOnAnyThread() const override { return true; }

  /// The topmost object that takes the pointer at a point of the topmost ancestor's space: a
  /// visible, mouse-enabled object painted there and inside its masks, found among the
  /// descendants; a container that keeps the pointer from its children answers for them.
  /// Null when no such object lies there.
  std::shared_ptr<DisplayObject> ObjectUnderPoint(double x, double y) const;

  bool MouseChildren() const { return mouse_children_; }
  void SetMouseChildren(bool on) { mouse_children_ = on; }

  /// Remembers `child` under `name` for ChildByName even after it moves elsewhere.
  void RememberName(const std::string& name, const std::shared_ptr<DisplayObject>& child);

 protected:
  /// Called after the child list changed.
  virtual void ChildrenChanged() {}

 private:
  void Detach(int index);
  std::vector<std::shared_ptr<DisplayObject>> children_;
  std::vector<std::pair<std::string, std::weak_ptr<DisplayObject>>> remembered_;
  bool mouse_children_ = true;
};

}  // namespace rt
