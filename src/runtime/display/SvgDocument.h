// A parsed vector drawing (SVG), ready to draw at any scale. Colour variables let one drawing
// serve several colourings: every `var(--name)` in the source (in attributes or style) is
// replaced with the value given for `name`, or with the fallback written as
// `var(--name, #rrggbb)`, before the drawing is parsed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Geometry.h"

typedef struct _cairo cairo_t;

namespace rt {

using ColorVariables = std::map<std::string, std::string, std::less<>>;

class SvgDocument {
 public:
  /// The largest drawing source accepted, in bytes.
  static constexpr size_t MAX_BYTES = 4 << 20;

  /// Parses the drawing; throws std::runtime_error naming `source` when it is damaged, too
  /// large or not a drawing.
  static std::shared_ptr<SvgDocument> Parse(std::string_view svg, const std::string& source,
                                            const ColorVariables& variables = {});
  ~SvgDocument();
  /// The names of the colour variables that the source refers to, each once, in name order: a
  /// colouring differs for this drawing only in these.
  static std::vector<std::string> VariableNames(std::string_view svg);

  /// The drawing's own box (its viewBox, or its width and height), in drawing units.
  Rect ViewBox() const { return view_box_; }
  /// The painted area, in drawing units.
  Rect InkBounds() const { return ink_; }
  const std::string& Source() const { return source_; }
  /// Whether the drawing is a single shape painted in one colour, with nothing that varies
  /// across it: no gradient, pattern, picture, filter, mask, clip, text or reuse.
  bool OneFlatShape() const { return one_flat_shape_; }
  /// Draws the drawing with its view box's origin at the current user-space origin.
  void Render(cairo_t* cr) const;
  /// True when a painted pixel lies at the point.
  bool Hit(Point p) const;

  /// While one is held, the drawings let go wait on their thread to be freed, and what of them it
  /// has begun waits too: the loop's thread taking a screen down has the heap to itself, where
  /// the two would take turns at its lock. Held only for a call of the loop's thread.
  class HoldFreeing {
   public:
    HoldFreeing();
    ~HoldFreeing();
    HoldFreeing(const HoldFreeing&) = delete;
    HoldFreeing& operator=(const HoldFreeing&) = delete;

   private:
    bool held_;
  };

 private:
  SvgDocument() = default;
  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::string source_;
  Rect view_box_;
  Rect ink_;
  bool one_flat_shape_ = false;
};

}  // namespace rt
