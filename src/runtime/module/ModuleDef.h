// What a module file says, as plain records: its symbols with their children and frames, its
// named text styles and its drawings. The parser makes them, the checker and the library read
// them; nothing in them is ever run.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Filter.h"
#include "runtime/display/Geometry.h"
#include "runtime/display/SvgDocument.h"
#include "runtime/text/TextFormat.h"
#include "runtime/tween/Ease.h"

namespace rt {

/// Where something was written: "art/demo/energy.xml:12".
struct SourcePos {
  std::string file;
  int line = 0;
};

/// A named text style: the look of the labels that use it.
struct TextStyle {
  std::string name;
  SourcePos pos;
  TextFormat format;
  std::optional<uint32_t> outline;  ///< a hard ink edge around the letters
  bool shadow = false;              ///< a soft shadow below the letters
};

enum class ElementKind { Place, Draw, Label };

/// One child of a symbol or of a key frame.
struct ElementDef {
  ElementKind kind = ElementKind::Place;
  SourcePos pos;
  std::string home;  ///< the module it was written in, where its bare references point
  std::string name;
  std::string symbol;  ///< place: the symbol placed, as written
  std::string file;    ///< draw: the drawing in the module
  std::string style;   ///< label: the text style
  std::string text;    ///< label: its text; place: the text of the placed symbol's first label
  bool wrap = false;   ///< label: wrap lines inside the box
  bool html = false;   ///< label: the text is simple HTML (b, font, br, entities)
  std::optional<TextAlign> align;
  VerticalAlign valign = VerticalAlign::Top;  ///< label: where a text shorter than the box stands
  Point at;
  std::optional<Point> size;
  Point scale{1, 1};
  double rotation = 0;
  double alpha = 1;
  bool visible = true;
  std::string frame;  ///< place: the frame (number or label) the placed clip stands on
  ColorVariables vars;
  std::optional<Rect> grid;  ///< draw: nine-slice insets left, top, right, bottom (as x, y, width, height)
  std::vector<Filter> filters;
  bool cache = false;
  std::string mask;  ///< the name of a sibling that masks this child
};

/// A key frame: its children stand on `length` frames; with an ease, the children it shares
/// with the next key frame move towards their places there.
struct KeyFrameDef {
  SourcePos pos;
  std::string label;
  int length = 1;
  std::optional<Ease> ease;  ///< none: the children hold their places until the next key frame
  std::vector<ElementDef> items;
};

struct SymbolDef {
  std::string name;  ///< "module.Name"
  SourcePos pos;
  std::string extends;
  bool stretch_grid = false;      ///< sizing an instance stretches its nine-slice drawings
  std::vector<ElementDef> below;  ///< on every frame, under the key frames' children
  std::vector<KeyFrameDef> frames;
  std::vector<ElementDef> above;  ///< on every frame, over the key frames' children
};

struct ModuleDef {
  std::string name;
  std::string source;  ///< the module folder or file, for errors
  std::map<std::string, SymbolDef> symbols;
  std::map<std::string, TextStyle> styles;
  std::map<std::string, std::string> drawings;  ///< file name → drawing source
  std::string root;                             ///< the full name of the module's root symbol, "" for none
  SourcePos root_pos;
};

}  // namespace rt
