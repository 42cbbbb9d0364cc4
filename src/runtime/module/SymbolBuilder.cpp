/*
 * Flatten resolves a symbol's chain of extended symbols into one set of children, and Build turns
 * that set into a Timeline. Build works in two passes. The first gives each child a placement
 * index, reusing the index when SameChild finds it on the key frame before. The second writes one
 * FrameDef per frame, with a PlacedState for each child that refers to its placement by index.
 * Those shared indices tie the passes together: easing moves a child only when both key frames
 * hold the same index.
 */
#include "runtime/module/SymbolBuilder.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "runtime/module/ModuleChecker.h"
#include "runtime/module/ModuleError.h"

namespace rt {

namespace {

// The first call has depth 0, so depth 16 still passes and 17 throws; this also ends a symbol that
// extends itself through others.
constexpr int MAX_EXTENDS = 16;

void Merge(std::vector<ElementDef>& into, const std::vector<ElementDef>& from) {
  for (const ElementDef& e : from) {
    // A replaced child keeps its position in the list, while unnamed and new ones go to the end.
    // The search also covers children just appended, so of two equal names in `from` the later
    // wins.
    auto same = std::find_if(into.begin(), into.end(),
                             [&](const ElementDef& x) { return !e.name.empty() && x.name == e.name; });
    if (same != into.end())
      *same = e;
    else
      into.push_back(e);
  }
}

// Where a child stands, in parts that can be eased between two key frames.
struct Pose {
  double x = 0, y = 0, sx = 1, sy = 1, rotation = 0, alpha = 1;
};

Pose PoseOf(const ElementDef& e, const SymbolBuilder::Measure& measure) {
  Pose p{e.at.x, e.at.y, e.scale.x, e.scale.y, e.rotation, e.alpha};
  // The size becomes a factor on the scale: a box 50 wide with a size of 100 doubles sx. An empty
  // box side leaves that scale as it was, which avoids dividing by zero.
  if (e.size && e.kind != ElementKind::Label) {
    const Rect box = measure(e);
    if (box.width > 0) p.sx *= e.size->x / box.width;
    if (box.height > 0) p.sy *= e.size->y / box.height;
  }
  return p;
}

// Rotation is mixed as a plain number, so going from 350 to 10 turns back through 340 degrees
// instead of forward through 20.
Pose Between(const Pose& a, const Pose& b, double t) {
  auto mix = [t](double u, double v) { return u + (v - u) * t; };
  return {mix(a.x, b.x),        mix(a.y, b.y), mix(a.sx, b.sx), mix(a.sy, b.sy), mix(a.rotation, b.rotation),
          mix(a.alpha, b.alpha)};
}

PlacedState StateOf(int placement, const ElementDef& e, const Pose& p, const SymbolBuilder::Child& child,
                    int child_frame) {
  PlacedState s;
  s.child_frame = child_frame;
  s.placement = placement;
  // The order matters: scaling and rotating come before the move, so both act about the child's
  // own origin and x and y stay unscaled.
  s.matrix = Matrix::Scaling(p.sx, p.sy)
                 .Then(Matrix::Rotation(p.rotation * std::numbers::pi / 180))
                 .Then(Matrix::Translation(p.x, p.y));
  s.alpha = p.alpha;
  s.visible = e.visible;
  s.filters = child.filters;
  s.filters.insert(s.filters.end(), e.filters.begin(), e.filters.end());
  return s;
}

// The same object may stand on two key frames when only its pose differs; anything that changes
// what it is made of (another drawing, other colours, another text, a label's box, which is no
// pose of it) makes a new one.
bool SameChild(const ElementDef& a, const ElementDef& b) {
  // Unnamed children never match, so each key frame makes them anew.
  return !a.name.empty() && a.name == b.name && a.kind == b.kind && a.symbol == b.symbol && a.file == b.file &&
         a.vars == b.vars && a.grid == b.grid && a.style == b.style && a.text == b.text && a.wrap == b.wrap &&
         a.html == b.html && a.align == b.align && a.valign == b.valign && a.cache == b.cache &&
         (a.kind != ElementKind::Label || a.size == b.size);
}

}  // namespace

SymbolBuilder::Flat SymbolBuilder::Flatten(const SymbolDef& symbol, const Finder& find, int depth) {
  if (depth > MAX_EXTENDS)
    throw ModuleError(
        fmt::format("{}:{}: {}: extends too deep or itself", symbol.pos.file, symbol.pos.line, symbol.name));
  Flat flat;
  flat.name = symbol.name;
  flat.stretch_grid = symbol.stretch_grid;
  if (symbol.extends.empty()) {
    flat.below = symbol.below;
    flat.frames = symbol.frames;
    flat.above = symbol.above;
    return flat;
  }
  const std::string home = ModuleChecker::ModuleOf(symbol.name, "");
  const Flat base = Flatten(find(symbol.extends, home), find, depth + 1);
  auto merged = std::make_shared<Flat::Merged>();
  // The base's children are copied because its spans may point into lists that are freed when
  // `base` goes out of scope.
  merged->below.assign(base.below.begin(), base.below.end());
  merged->frames.assign(base.frames.begin(), base.frames.end());
  merged->above.assign(base.above.begin(), base.above.end());
  // A stretch grid set anywhere along the chain stays set.
  flat.stretch_grid = base.stretch_grid || symbol.stretch_grid;
  Merge(merged->below, symbol.below);
  Merge(merged->above, symbol.above);
  for (const KeyFrameDef& k : symbol.frames) {
    // Key frames without a label never match and are appended after the base's. A matching one
    // adds its children and, if given, its ease; the base's length stays.
    auto same = std::find_if(merged->frames.begin(), merged->frames.end(),
                             [&](const KeyFrameDef& x) { return !k.label.empty() && x.label == k.label; });
    if (same == merged->frames.end()) {
      merged->frames.push_back(k);
    } else {
      Merge(same->items, k.items);
      if (k.ease) same->ease = k.ease;
    }
  }
  // The spans are taken only after all merging, since a growing vector may move its elements.
  // Sharing `merged` keeps them valid in copies of the flat.
  flat.below = merged->below;
  flat.frames = merged->frames;
  flat.above = merged->above;
  flat.merged = std::move(merged);
  return flat;
}

std::shared_ptr<Timeline> SymbolBuilder::Build(const Flat& flat, const MakerFor& maker, const Measure& measure) {
  auto timeline = std::make_shared<Timeline>();
  std::vector<Child> children;  // by placement, what comes with each besides its maker
  auto add = [&](const ElementDef& e) {
    Child child = maker(e);
    // The placement is moved out before the child is stored, so `children` serves only for frames
    // and filters, at the same index as `placements`.
    timeline->placements.push_back(std::move(child.placement));
    children.push_back(std::move(child));
    return static_cast<int>(timeline->placements.size()) - 1;
  };
  std::vector<std::pair<int, const ElementDef*>> below, above;
  for (const ElementDef& e : flat.below) below.emplace_back(add(e), &e);
  // Placements of each key frame's children, carried over by name from the key frame before.
  // A child carried over may show another frame of its clip on each key frame.
  std::vector<std::vector<int>> keyed(flat.frames.size()), shown(flat.frames.size());
  for (size_t k = 0; k < flat.frames.size(); ++k) {
    for (const ElementDef& e : flat.frames[k].items) {
      int placement = -1;
      if (k > 0) {
        // Only the key frame directly before is searched: a child that skips one key frame returns
        // as a new placement.
        const auto& before = flat.frames[k - 1].items;
        for (size_t j = 0; j < before.size(); ++j) {
          if (SameChild(before[j], e)) placement = keyed[k - 1][j];
        }
      }
      const bool carried = placement >= 0;
      if (!carried) placement = add(e);
      keyed[k].push_back(placement);
      // For a carried child that names a frame, the maker is called just to learn that frame, and
      // the rest of its result is dropped.
      shown[k].push_back(carried && !e.frame.empty() ? maker(e).frame : children[placement].frame);
    }
  }
  for (const ElementDef& e : flat.above) above.emplace_back(add(e), &e);

  auto fixed = [&](FrameDef& frame, const std::vector<std::pair<int, const ElementDef*>>& items) {
    for (const auto& [placement, e] : items)
      frame.items.push_back(
          StateOf(placement, *e, PoseOf(*e, measure), children[placement], children[placement].frame));
  };
  // A timeline is kept while objects use it: its lists are made to size rather than grown.
  const size_t keys = std::max<size_t>(1, flat.frames.size());
  size_t frames = 0;
  for (size_t k = 0; k < keys; ++k) frames += k < flat.frames.size() ? size_t(flat.frames[k].length) : 1;
  timeline->frames.reserve(frames);
  timeline->placements.shrink_to_fit();
  for (size_t k = 0; k < keys; ++k) {
    const KeyFrameDef* key = k < flat.frames.size() ? &flat.frames[k] : nullptr;
    const KeyFrameDef* next = k + 1 < flat.frames.size() ? &flat.frames[k + 1] : nullptr;
    // Frame numbers start at 1, and the list's size counts the frames already written: after a key
    // frame of length 5, the next label stands on frame 6.
    if (key && !key->label.empty())
      timeline->labels.emplace_back(key->label, static_cast<int>(timeline->frames.size()) + 1);
    const int length = key ? key->length : 1;
    for (int step = 0; step < length; ++step) {
      FrameDef frame;
      frame.items.reserve(below.size() + (key ? key->items.size() : 0) + above.size());
      fixed(frame, below);
      for (size_t i = 0; key && i < key->items.size(); ++i) {
        const ElementDef& e = key->items[i];
        Pose pose = PoseOf(e, measure);
        // Step 0 shows the key frame's own pose. With length 4 the later steps ease at 0.25, 0.5
        // and 0.75, and the next key frame supplies the end pose. The last key frame has no next,
        // so it holds still.
        if (next && key->ease && step > 0) {
          for (size_t j = 0; j < next->items.size(); ++j) {
            if (keyed[k + 1][j] != keyed[k][i]) continue;
            pose = Between(pose, PoseOf(next->items[j], measure), ApplyEase(*key->ease, double(step) / length));
          }
        }
        frame.items.push_back(StateOf(keyed[k][i], e, pose, children[keyed[k][i]], shown[k][i]));
      }
      fixed(frame, above);
      timeline->frames.push_back(std::move(frame));
    }
  }
  return timeline;
}

int SymbolBuilder::FrameOfLabel(const Flat& flat, const std::string& label) {
  // Adds up lengths as Build does, so both give the same number: after key frames of length 5 and
  // 3, the third starts on frame 9. The first of equal labels wins.
  int frame = 1;
  for (const KeyFrameDef& k : flat.frames) {
    if (k.label == label) return frame;
    frame += k.length;
  }
  return 0;
}

}  // namespace rt
