// Turns a symbol's record into the frames of a clip: resolves what it extends, gives each child
// its placement (a named child that stands on consecutive key frames keeps its identity), lays
// the key frames out frame by frame, and moves eased children between their key frames.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/display/Timeline.h"
#include "runtime/module/ModuleDef.h"

namespace rt {

class SymbolBuilder {
 public:
  /// A symbol with what it extends folded in. A symbol that extends none is read where its
  /// module's record holds it, which must outlive the flat (nearly every symbol: a copy of each
  /// would hold its children twice); one that extends another holds the merged children.
  struct Flat {
    std::string name;
    bool stretch_grid = false;
    std::span<const ElementDef> below;
    std::span<const KeyFrameDef> frames;
    std::span<const ElementDef> above;
    struct Merged {
      std::vector<ElementDef> below;
      std::vector<KeyFrameDef> frames;
      std::vector<ElementDef> above;
    };
    std::shared_ptr<const Merged> merged;
  };
  /// Gives the symbol of a full name; throws when there is none.
  using Finder = std::function<const SymbolDef&(const std::string& reference, const std::string& home)>;
  /// What makes the object of a child, and the frame of its own it stands on (0: its first).
  struct Child {
    Placement placement;
    int frame = 0;
    std::vector<Filter> filters;  ///< filters that come with it (a text style's outline), under its own
  };
  using MakerFor = std::function<Child(const ElementDef&)>;
  /// Gives the box that a child's `size` stretches (its natural bounds).
  using Measure = std::function<Rect(const ElementDef&)>;

  /// The base's children come first; a child of the same name replaces the base's, and a key
  /// frame with a label of the base adds to that key frame. Throws ModuleError past `depth`.
  static Flat Flatten(const SymbolDef& symbol, const Finder& find, int depth = 0);
  static std::shared_ptr<Timeline> Build(const Flat& flat, const MakerFor& maker, const Measure& measure);
  /// The frame a label of a flattened symbol starts on; 0 for none.
  static int FrameOfLabel(const Flat& flat, const std::string& label);
};

}  // namespace rt
