#include "Checks.h"

#include <deque>
#include <functional>

#include "runtime/display/Container.h"
#include "runtime/text/TextField.h"

namespace drive {

namespace {

/// A name matches itself; a pattern that ends in `*` matches every name that begins with the
/// rest (`S*`: each shield `S1`, `S2`…).
bool NameMatches(std::string_view name, std::string_view pattern) {
  if (!pattern.ends_with('*')) return name == pattern;
  pattern.remove_suffix(1);
  return name.starts_with(pattern);
}

/// Breadth-first below `from`, each level from the top of the drawing down.
std::shared_ptr<rt::DisplayObject> Below(const rt::Container& from, std::string_view name,
                                         const std::function<bool(const rt::DisplayObject&)>& accept) {
  std::deque<const rt::Container*> queue{&from};
  while (!queue.empty()) {
    const rt::Container* level = queue.front();
    queue.pop_front();
    const auto& children = level->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (NameMatches((*it)->Name(), name) && accept(**it)) return *it;
      if (const auto* inner = dynamic_cast<const rt::Container*>(it->get())) queue.push_back(inner);
    }
  }
  return nullptr;
}

/// What a password field shows of its text: a bullet for every character.
std::string Masked(const std::string& text) {
  constexpr const char* BULLET = "\u2022";
  std::string shown;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) shown += c == '\n' ? "\n" : BULLET;
  return shown;
}

/// The translation id that a text shows without wording, as the core shows it: ("id").
std::optional<std::string> IdIn(const std::string& text) {
  const size_t open = text.find("(\"");
  if (open == std::string::npos) return std::nullopt;
  const size_t close = text.find("\")", open + 2);
  if (close == std::string::npos) return std::nullopt;
  return text.substr(open + 2, close - open - 2);
}

void Walk(const rt::DisplayObject& object, const std::function<void(const rt::DisplayObject&)>& visit) {
  if (!object.Visible()) return;
  visit(object);
  if (const auto* container = dynamic_cast<const rt::Container*>(&object))
    for (const auto& child : container->Children()) Walk(*child, visit);
}

}  // namespace

bool Checks::Shown(const rt::DisplayObject& object, const rt::Container& root) {
  for (const rt::DisplayObject* o = &object; o && o != &root; o = o->Parent())
    if (!o->Visible() || o->Alpha() <= 0) return false;
  return true;
}

std::shared_ptr<rt::DisplayObject> Checks::Find(const rt::Container& root, std::string_view path) {
  const rt::Container* from = &root;
  std::shared_ptr<rt::DisplayObject> found;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (!from) return nullptr;
    found = Below(*from, name, [&](const rt::DisplayObject& o) { return Shown(o, root); });
    if (!found) found = Below(*from, name, [](const rt::DisplayObject&) { return true; });
    if (!found) return nullptr;
    from = dynamic_cast<const rt::Container*>(found.get());
  }
  return found;
}

std::vector<std::shared_ptr<rt::DisplayObject>> Checks::FindShown(const rt::Container& root, std::string_view name) {
  std::vector<std::shared_ptr<rt::DisplayObject>> found;
  std::function<void(const rt::Container&)> visit = [&](const rt::Container& level) {
    const auto& children = level.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (!(*it)->Visible()) continue;
      if (NameMatches((*it)->Name(), name) && Shown(**it, root)) found.push_back(*it);
      if (const auto* inner = dynamic_cast<const rt::Container*>(it->get())) visit(*inner);
    }
  };
  visit(root);
  return found;
}

std::optional<rt::Point> Checks::TapPoint(const rt::Container& root, const rt::DisplayObject& object,
                                          const rt::Rect& screen, std::string* error) {
  // A hit area is drawn at opacity 0 and takes a finger all the same: only its own opacity is
  // let pass, not that of what holds it.
  const rt::DisplayObject* holder = object.Parent();
  if (!object.Visible() || (holder && holder != &root && !Shown(*holder, root))) {
    *error = "is hidden";
    return std::nullopt;
  }
  const rt::Rect bounds = root.GetMatrix().ApplyRect(object.GetBounds(&root)).Intersection(screen);
  if (bounds.Empty()) {
    *error = "lies off the screen";
    return std::nullopt;
  }
  return rt::Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

std::vector<std::string> Checks::Texts(const rt::Container& root) {
  std::vector<std::string> texts;
  Walk(root, [&](const rt::DisplayObject& object) {
    if (const auto* field = dynamic_cast<const rt::TextField*>(&object); field && Shown(*field, root))
      texts.push_back(field->DisplayAsPassword() ? Masked(field->Text()) : field->Text());
  });
  return texts;
}

bool Checks::Shows(const rt::Container& root, std::string_view text) {
  for (const std::string& shown : Texts(root))
    if (shown.find(text) != std::string::npos) return true;
  return false;
}

std::optional<std::string> Checks::RawId(const rt::Container& root) {
  // This runs at every frame of a run: the shown fields are read where they stand, without a copy
  // of their texts, and a branch that is hidden or fully transparent is not entered.
  std::function<std::optional<std::string>(const rt::DisplayObject&)> look = [&](const rt::DisplayObject& object) {
    if (const auto* field = dynamic_cast<const rt::TextField*>(&object); field && !field->DisplayAsPassword())
      if (auto id = IdIn(field->Text())) return id;
    if (const auto* container = dynamic_cast<const rt::Container*>(&object))
      for (const auto& child : container->Children()) {
        if (!child->Visible() || child->Alpha() <= 0) continue;
        if (auto id = look(*child)) return id;
      }
    return std::optional<std::string>();
  };
  if (!root.Visible()) return std::nullopt;
  return look(root);
}

}  // namespace drive
