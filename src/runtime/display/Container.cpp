#include "runtime/display/Container.h"

#include <algorithm>

#include "runtime/display/Stage.h"

namespace rt {

std::shared_ptr<DisplayObject> Container::ChildAt(int index) const {
  if (index < 0 || index >= NumChildren()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

std::shared_ptr<DisplayObject> Container::ChildByName(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->Name() == name) return c;
  }
  for (const auto& [n, weak] : remembered_) {
    if (n == name) return weak.lock();
  }
  return nullptr;
}

std::shared_ptr<DisplayObject> Container::Find(std::string_view path) const {
  const size_t dot = path.find('.');
  auto first = ChildByName(path.substr(0, dot));
  if (dot == std::string_view::npos || !first) return first;
  auto* inner = dynamic_cast<Container*>(first.get());
  return inner ? inner->Find(path.substr(dot + 1)) : nullptr;
}

std::shared_ptr<DisplayObject> Container::AddChild(std::shared_ptr<DisplayObject> child) {
  return AddChildAt(std::move(child), NumChildren());
}

std::shared_ptr<DisplayObject> Container::AddChildAt(std::shared_ptr<DisplayObject> child, int index) {
  if (!child || child.get() == this || child->IsAncestorOf(this)) return child;  // no cycles
  if (Container* old = child->Parent()) {
    if (old == this) {
      SetChildIndex(child.get(), index);
      return child;
    }
    old->RemoveChild(child.get());
  }
  index = std::clamp(index, 0, NumChildren());
  children_.insert(children_.begin() + index, child);
  child->parent_ = std::static_pointer_cast<Container>(shared_from_this());
  ChildListChanged();
  ChildrenChanged();
  Event added(events::ADDED, true);
  child->Dispatch(added);
  if (GetStage() && child->Parent() == this) {
    child->SetStageInSubtree(GetStage());
    GetStage()->NoteChange(*child);
  }
  return child;
}

bool Container::RemoveChild(const DisplayObject* child) {
  const int i = ChildIndex(child);
  if (i < 0) return false;
  Detach(i);
  return true;
}

std::shared_ptr<DisplayObject> Container::RemoveChildAt(int index) {
  auto child = ChildAt(index);
  if (child) Detach(index);
  return child;
}

void Container::Detach(int index) {
  auto child = children_[static_cast<size_t>(index)];  // pinned until the end of the call
  Event removed(events::REMOVED, true);
  child->Dispatch(removed);
  if (Stage* stage = child->GetStage()) {
    stage->NoteRemoval(*child);
    child->SetStageInSubtree(nullptr);
  }
  // A listener may have moved the child meanwhile; remove it only where it still is.
  const int now = ChildIndex(child.get());
  if (now < 0) return;
  children_.erase(children_.begin() + now);
  child->parent_.reset();
  ChildListChanged();
  ChildrenChanged();
}

void Container::RemoveChildren() {
  while (!children_.empty()) Detach(NumChildren() - 1);
}

int Container::ChildIndex(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

void Container::SetChildIndex(const DisplayObject* child, int index) {
  const int from = ChildIndex(child);
  if (from < 0) return;
  index = std::clamp(index, 0, NumChildren() - 1);
  if (from == index) return;
  auto c = children_[static_cast<size_t>(from)];
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, c);
  Invalidate();
  ChildrenChanged();
}

void Container::SwapChildren(int a, int b) {
  if (a < 0 || b < 0 || a >= NumChildren() || b >= NumChildren() || a == b) return;
  std::swap(children_[static_cast<size_t>(a)], children_[static_cast<size_t>(b)]);
  Invalidate();
  ChildrenChanged();
}

std::shared_ptr<DisplayObject> Container::ObjectUnderPoint(double x, double y) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    const auto& child = *it;
    if (!child->Visible() || child->IsMask()) continue;
    if (child->Mask() && !child->Mask()->HitTestPoint(x, y, true)) continue;
    auto* inner = dynamic_cast<Container*>(child.get());
    if (inner && inner->MouseChildren()) {
      if (auto hit = inner->ObjectUnderPoint(x, y)) return hit;
      const Point local = inner->GlobalToLocal({x, y});
      if (inner->MouseEnabled() && inner->ContentHit(local)) return child;
      continue;
    }
    if (child->MouseEnabled() && child->HitTestPoint(x, y, true)) return child;
  }
  return nullptr;
}

void Container::RememberName(const std::string& name, const std::shared_ptr<DisplayObject>& child) {
  for (auto& [n, weak] : remembered_) {
    if (n == name) {
      weak = child;
      return;
    }
  }
  remembered_.emplace_back(name, child);
}

}  // namespace rt
