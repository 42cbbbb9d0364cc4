/*
 * Turns the files of a module into one ModuleDef. Drawings are taken over as text, and each symbol
 * file is loaded as XML and walked by a parser object of its own. These objects add to the same
 * ModuleDef, so a symbol, style or root given twice is caught across files as well. The walk goes
 * from root to symbol to frame to item, and a repetition re-enters the item step for each copy
 * with its own variables. The first mistake throws ModuleError with the file and line; whether
 * references lead anywhere is not decided here.
 */
#include "runtime/module/ModuleParser.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>
#include <utility>

#include "runtime/module/ModuleError.h"

namespace rt {

namespace {

constexpr std::string_view XML_SUFFIX = ".xml";
// No position, size or factor of a layout comes near this; beyond it is a typo.
constexpr double MAX_NUMBER = 1e7;
constexpr std::string_view SVG_SUFFIX = ".svg";

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Turns byte offsets of one file into line numbers.
class LineIndex {
 public:
  // Only the offsets of line breaks are kept, in rising order as lower_bound needs; the text
  // itself is not held.
  explicit LineIndex(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') breaks_.push_back(static_cast<ptrdiff_t>(i));
    }
  }
  int Line(ptrdiff_t offset) const {
    return static_cast<int>(std::lower_bound(breaks_.begin(), breaks_.end(), offset) - breaks_.begin()) + 1;
  }

 private:
  std::vector<ptrdiff_t> breaks_;
};

// Parses the symbol files of a module, one file at a time.
class FileParser {
 public:
  FileParser(ModuleDef& module, std::string path, const std::string& text)
      : module_(module), path_(std::move(path)), lines_(text) {}

  void ParseRoot(const pugi::xml_node& root) {
    // A file may hold one bare symbol with no module element around it; such a file can set
    // neither root nor styles.
    if (std::string_view(root.name()) == "symbol") return ParseSymbol(root);
    if (std::string_view(root.name()) != "module") Fail(root, root.name(), "the file must hold <module> or <symbol>");
    CheckAttributes(root, {"name", "root"});
    // The name is optional and can only confirm the one the caller passed in; it never renames the
    // module.
    if (auto n = root.attribute("name"); n && module_.name != n.value())
      Fail(root, n.value(), fmt::format("the file belongs to module '{}'", module_.name));
    if (auto r = root.attribute("root")) {
      if (!module_.root.empty()) Fail(root, r.value(), "the module's root is named twice");
      // Stored in full form, "Main" in module "demo" as "demo.Main", because symbols are keyed
      // that way. Whether the symbol exists cannot be told yet, since later files may define it.
      module_.root = std::string(r.value()).find('.') == std::string::npos ? module_.name + "." + r.value() : r.value();
      module_.root_pos = Pos(root);
    }
    for (const pugi::xml_node& child : root.children()) {
      if (child.type() != pugi::node_element) continue;
      const std::string_view tag = child.name();
      if (tag == "symbol")
        ParseSymbol(child);
      else if (tag == "style")
        ParseStyle(child);
      else
        Fail(child, child.name(), "unknown element");
    }
  }

 private:
  using Vars = std::map<std::string, int>;

  SourcePos Pos(const pugi::xml_node& node) const { return {path_, lines_.Line(node.offset_debug())}; }

  [[noreturn]] void Fail(const pugi::xml_node& node, std::string_view name, std::string_view why) const {
    throw ModuleError(fmt::format("{}:{}: {}: {}", path_, lines_.Line(node.offset_debug()), name, why));
  }

  // An unknown attribute is an error, so that a misspelt one does not quietly leave a default in
  // place. Each element passes its own list, and a new attribute must be added there as well as
  // read.
  void CheckAttributes(const pugi::xml_node& node, std::initializer_list<std::string_view> allowed) const {
    for (const pugi::xml_attribute& a : node.attributes()) {
      if (std::find(allowed.begin(), allowed.end(), std::string_view(a.name())) == allowed.end())
        Fail(node, a.name(), fmt::format("unknown attribute of <{}>", node.name()));
    }
  }

  // from_chars skips no blanks, hence the trimming, and stops at the first character it cannot
  // use, hence the test that it reached the end: "12px" fails. It also accepts infinity and NaN in
  // words, which isfinite turns away. Empty text fails too, so an empty attribute is not read as
  // zero.
  double Number(const pugi::xml_node& node, const char* attribute, std::string_view text) const {
    double v = 0;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
      Fail(node, attribute, fmt::format("'{}' is not a number", text));
    if (std::abs(v) > MAX_NUMBER) Fail(node, attribute, fmt::format("'{}' is out of range", text));
    return v;
  }

  std::vector<double> Numbers(const pugi::xml_node& node, const char* attribute, size_t count) const {
    const std::string_view text = node.attribute(attribute).value();
    std::vector<double> out;
    size_t start = 0;
    // Commas and blanks both separate, and empty pieces between them are passed over: "10, 20"
    // yields "10", an empty piece and "20", so two numbers. A missing attribute yields none and
    // fails on the count.
    while (start <= text.size()) {
      size_t end = text.find_first_of(", ", start);
      if (end == std::string_view::npos) end = text.size();
      if (end > start) out.push_back(Number(node, attribute, text.substr(start, end - start)));
      start = end + 1;
    }
    if (out.size() != count) Fail(node, attribute, fmt::format("takes {} numbers", count));
    return out;
  }

  Point Pair(const pugi::xml_node& node, const char* attribute) const {
    const auto v = Numbers(node, attribute, 2);
    return {v[0], v[1]};
  }

  bool Flag(const pugi::xml_node& node, const char* attribute, bool fallback) const {
    const pugi::xml_attribute a = node.attribute(attribute);
    // Absence gives the fallback, but a present attribute must have one of the six spellings, in
    // lower case; an empty one is an error.
    if (!a) return fallback;
    const std::string_view v = a.value();
    if (v == "true" || v == "1" || v == "yes") return true;
    if (v == "false" || v == "0" || v == "no") return false;
    Fail(node, attribute, "takes true or false");
  }

  uint32_t Color(const pugi::xml_node& node, const char* attribute) const {
    std::string_view v = node.attribute(attribute).value();
    uint32_t rgb = 0;
    if (v.size() == 7 && v[0] == '#') {
      const auto [end, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), rgb, 16);
      if (ec == std::errc() && end == v.data() + v.size()) return rgb;
    }
    Fail(node, attribute, fmt::format("'{}' is not a colour #rrggbb", v));
  }

  // Replaces {i} (from 0) and {n} (from 1) in a text written inside a repetition.
  static std::string Expand(std::string_view text, const Vars& vars) {
    // Whatever vars holds is replaced, so {x} and {y} of a repetition work too. With i at 2,
    // "slot{n}" gives "slot3". An unknown name or an unclosed brace is copied as it stands, and
    // inserted numbers are not scanned again.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '{') {
        const size_t close = text.find('}', i);
        if (close != std::string_view::npos) {
          auto it = vars.find(std::string(text.substr(i + 1, close - i - 1)));
          if (it != vars.end()) {
            out += std::to_string(it->second);
            i = close;
            continue;
          }
        }
      }
      out += text[i];
    }
    return out;
  }

  std::string Text(const pugi::xml_node& node, const char* attribute, const Vars& vars) const {
    return Expand(node.attribute(attribute).value(), vars);
  }

  void ParseStyle(const pugi::xml_node& node) {
    CheckAttributes(
        node, {"name", "font", "size", "color", "bold", "italic", "align", "leading", "spacing", "outline", "shadow"});
    TextStyle style;
    style.name = node.attribute("name").value();
    style.pos = Pos(node);
    if (style.name.empty()) Fail(node, "style", "a style needs a name");
    if (module_.styles.count(style.name)) Fail(node, style.name, "style defined twice");
    TextFormat& f = style.format;
    if (auto a = node.attribute("font")) f.font = a.value();
    if (node.attribute("size")) f.size = Number(node, "size", node.attribute("size").value());
    if (node.attribute("color")) f.color = Color(node, "color");
    f.bold = Flag(node, "bold", false);
    f.italic = Flag(node, "italic", false);
    if (node.attribute("align")) f.align = Align(node);
    if (node.attribute("leading")) f.leading = Number(node, "leading", node.attribute("leading").value());
    if (node.attribute("spacing")) f.letterSpacing = Number(node, "spacing", node.attribute("spacing").value());
    if (node.attribute("outline")) style.outline = Color(node, "outline");
    style.shadow = Flag(node, "shadow", false);
    // Runs whether or not a size was written, so the default of TextFormat is held to the same
    // range.
    if (!(f.size > 0 && f.size < 1000)) Fail(node, style.name, "size out of range");
    module_.styles[style.name] = style;
  }

  // Has no answer for a missing attribute, so callers test for it first; for a label that leaves
  // align empty.
  TextAlign Align(const pugi::xml_node& node) const {
    const std::string_view v = node.attribute("align").value();
    if (v == "left") return TextAlign::Left;
    if (v == "center") return TextAlign::Center;
    if (v == "right") return TextAlign::Right;
    if (v == "justify") return TextAlign::Justify;
    Fail(node, "align", "takes left, center, right or justify");
  }

  VerticalAlign VAlign(const pugi::xml_node& node) const {
    const std::string_view v = node.attribute("valign").value();
    if (v.empty() || v == "top") return VerticalAlign::Top;
    if (v == "middle") return VerticalAlign::Middle;
    if (v == "bottom") return VerticalAlign::Bottom;
    Fail(node, "valign", "takes top, middle or bottom");
  }

  std::string QualifiedName(const pugi::xml_node& node) const {
    std::string name = node.attribute("name").value();
    if (name.empty()) Fail(node, "symbol", "a symbol needs a name");
    if (name.find('.') == std::string::npos) return module_.name + "." + name;
    // The comparison takes in the dot, so in module "demo" a symbol "demo2.Icon" is refused and
    // not taken for one of its own.
    if (name.compare(0, module_.name.size() + 1, module_.name + ".") != 0)
      Fail(node, name, fmt::format("a symbol of module '{}' must be named {}.Name", module_.name, module_.name));
    return name;
  }

  void ParseSymbol(const pugi::xml_node& node) {
    CheckAttributes(node, {"name", "extends", "stretch"});
    SymbolDef symbol;
    symbol.name = QualifiedName(node);
    symbol.pos = Pos(node);
    symbol.extends = node.attribute("extends").value();
    if (auto s = node.attribute("stretch")) {
      if (std::string_view(s.value()) != "grid") Fail(node, "stretch", "takes grid");
      symbol.stretch_grid = true;
    }
    if (module_.symbols.count(symbol.name)) Fail(node, symbol.name, "symbol defined twice");
    // State that ParseItem uses for the whole symbol: the name for its error, and the count of
    // children, which starts anew here.
    symbol_ = symbol.name;
    children_ = 0;
    bool framed = false;
    for (const pugi::xml_node& child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (std::string_view(child.name()) == "frame") {
        framed = true;
        symbol.frames.push_back(ParseFrame(child));
      } else {
        // The place in the file decides the layer: items before the first frame go below, and
        // items after it go above, even those between two frames.
        ParseItem(child, framed ? symbol.above : symbol.below, {});
      }
    }
    // Checked once the body is read, as above may still grow after the last frame. With 2 fixed
    // children, a frame of length 10 holding 3 items and one of length 5 holding none give 15
    // frames and 10 * 5 + 5 * 2 = 60 states.
    long total = 0, states = 0;
    const long always = static_cast<long>(symbol.below.size() + symbol.above.size());
    for (const KeyFrameDef& k : symbol.frames) {
      total += k.length;
      states += k.length * (always + static_cast<long>(k.items.size()));
    }
    if (total > ModuleParser::MAX_FRAMES) Fail(node, symbol.name, "too many frames");
    if (states > ModuleParser::MAX_FRAME_STATES) Fail(node, symbol.name, "too many children on too many frames");
    // The module's record is kept for the whole run: its lists hold no room to grow.
    symbol.below.shrink_to_fit();
    symbol.frames.shrink_to_fit();
    symbol.above.shrink_to_fit();
    // std::move is only a cast, so symbol.name is still whole when the key is taken; the record
    // moves in the assignment.
    module_.symbols[symbol.name] = std::move(symbol);
  }

  KeyFrameDef ParseFrame(const pugi::xml_node& node) {
    CheckAttributes(node, {"label", "length", "ease"});
    KeyFrameDef frame;
    frame.pos = Pos(node);
    frame.label = node.attribute("label").value();
    if (node.attribute("length")) {
      const double n = Number(node, "length", node.attribute("length").value());
      // The range is tested before the comparison with the cast value, which refuses fractions:
      // 2.5 becomes 2 and differs.
      if (n < 1 || n > ModuleParser::MAX_FRAMES || n != static_cast<int>(n))
        Fail(node, "length", "takes a whole number from 1");
      frame.length = static_cast<int>(n);
    }
    if (auto e = node.attribute("ease")) {
      const std::string_view v = e.value();
      if (v == "linear")
        frame.ease = Ease::Linear;
      else if (v == "in")
        frame.ease = Ease::QuadIn;
      else if (v == "out")
        frame.ease = Ease::QuadOut;
      else if (v == "inout")
        frame.ease = Ease::QuadInOut;
      else
        Fail(node, "ease", "takes linear, in, out or inout");
    }
    for (const pugi::xml_node& child : node.children()) {
      if (child.type() == pugi::node_element) ParseItem(child, frame.items, {});
    }
    frame.items.shrink_to_fit();  // kept for the whole run, and grown by doubling
    return frame;
  }

  void ParseItem(const pugi::xml_node& node, std::vector<ElementDef>& out, const Vars& vars) {
    const std::string_view tag = node.name();
    // A repetition leaves no element of its own; its children land in the same list, in order.
    if (tag == "repeat") return ParseRepeat(node, out, vars);
    if (tag == "frame") Fail(node, "frame", "frames lie directly inside a symbol");
    ElementDef e;
    if (tag == "place") {
      e.kind = ElementKind::Place;
      CheckAttributes(node, {"name", "symbol", "at", "size", "scale", "rotation", "alpha", "visible", "frame", "vars",
                             "cache", "mask", "text"});
      e.symbol = Text(node, "symbol", vars);
      if (e.symbol.empty()) Fail(node, "place", "names no symbol");
      e.frame = Text(node, "frame", vars);
      e.text = Text(node, "text", vars);
    } else if (tag == "draw") {
      e.kind = ElementKind::Draw;
      CheckAttributes(node, {"name", "file", "at", "size", "scale", "rotation", "alpha", "visible", "vars", "grid",
                             "cache", "mask"});
      e.file = Text(node, "file", vars);
      if (e.file.empty()) Fail(node, "draw", "names no file");
      if (node.attribute("grid")) {
        const auto g = Numbers(node, "grid", 4);
        e.grid = Rect{g[0], g[1], g[2], g[3]};
      }
    } else if (tag == "label") {
      e.kind = ElementKind::Label;
      CheckAttributes(node, {"name", "style", "at", "size", "scale", "rotation", "alpha", "visible", "text", "wrap",
                             "html", "align", "valign", "cache", "mask"});
      e.style = node.attribute("style").value();
      if (e.style.empty()) Fail(node, "label", "names no style");
      // The attribute wins over text between the tags; both go through Expand.
      e.text = node.attribute("text") ? Text(node, "text", vars) : Expand(node.child_value(), vars);
      e.wrap = Flag(node, "wrap", false);
      e.html = Flag(node, "html", false);
      if (node.attribute("align")) e.align = Align(node);
      e.valign = VAlign(node);
      if (!node.attribute("size")) Fail(node, e.style, "a label needs a size");
    } else {
      Fail(node, node.name(), "unknown element");
    }
    e.pos = Pos(node);
    e.home = module_.name;
    e.name = Text(node, "name", vars);
    ParseLooks(node, e, vars);
    if (e.kind != ElementKind::Label) ParseFilters(node, e);
    // Counts over the whole symbol, with below, frames and above together, and counts each
    // repeated copy: 3 items repeated 50 times add 150. Testing before the push keeps the lists
    // within the limit.
    if (++children_ > ModuleParser::MAX_CHILDREN)
      Fail(node, symbol_, fmt::format("more than {} children", ModuleParser::MAX_CHILDREN));
    out.push_back(std::move(e));
  }

  void ParseLooks(const pugi::xml_node& node, ElementDef& e, const Vars& vars) const {
    if (node.attribute("at")) e.at = Pair(node, "at");
    // The offset of the enclosing repetitions is added to the written position, or to the default
    // one when at is missing.
    if (auto it = vars.find("x"); it != vars.end()) e.at.x += it->second;
    if (auto it = vars.find("y"); it != vars.end()) e.at.y += it->second;
    if (node.attribute("size")) {
      e.size = Pair(node, "size");
      if (!(e.size->x > 0 && e.size->y > 0 && e.size->x < 1e5 && e.size->y < 1e5))
        Fail(node, "size", "takes two positive numbers");
    }
    if (auto a = node.attribute("scale")) {
      const bool two = std::string_view(a.value()).find_first_of(", ") != std::string_view::npos;
      // One number scales both axes; two, set apart by a comma or blank, scale x and y.
      e.scale = two ? Pair(node, "scale") : Point{Number(node, "scale", a.value()), Number(node, "scale", a.value())};
    }
    if (node.attribute("rotation")) e.rotation = Number(node, "rotation", node.attribute("rotation").value());
    if (node.attribute("alpha")) e.alpha = std::clamp(Number(node, "alpha", node.attribute("alpha").value()), 0.0, 1.0);
    e.visible = Flag(node, "visible", true);
    e.cache = Flag(node, "cache", false);
    e.mask = node.attribute("mask").value();
    if (auto a = node.attribute("vars")) e.vars = ParseVars(node, a.value());
  }

  // "body=#c0392b; trim=#fff8e4"
  ColorVariables ParseVars(const pugi::xml_node& node, std::string_view text) const {
    ColorVariables vars;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find(';', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view item = text.substr(start, end - start);
      start = end + 1;
      while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
      while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
      if (item.empty()) continue;
      // The split is at the first =, and only the ends of the item were trimmed, so blanks around
      // the = stay in the name or value.
      const size_t eq = item.find('=');
      if (eq == std::string_view::npos || eq == 0) Fail(node, "vars", fmt::format("'{}' is not name=value", item));
      const std::string_view value = item.substr(eq + 1);
      // A value goes into the drawing's text: keep it to what a colour can be.
      if (value.empty() || value.find_first_of("<>\"'&;()") != std::string_view::npos)
        Fail(node, "vars", fmt::format("'{}' is not a colour", value));
      vars[std::string(item.substr(0, eq))] = std::string(value);
    }
    return vars;
  }

  // Each child element becomes one filter, in the order written. The tag picks the attribute list,
  // and the shared attributes read further down can be present only where that list allowed them.
  void ParseFilters(const pugi::xml_node& node, ElementDef& e) const {
    for (const pugi::xml_node& f : node.children()) {
      if (f.type() != pugi::node_element) continue;
      const std::string_view tag = f.name();
      Filter filter;
      if (tag == "glow" || tag == "shadow") {
        const bool shadow = tag == "shadow";
        if (shadow)
          CheckAttributes(f, {"color", "alpha", "blur", "strength", "inner", "quality", "distance", "angle"});
        else
          CheckAttributes(f, {"color", "alpha", "blur", "strength", "inner", "quality"});
        filter.kind = shadow ? Filter::Kind::DropShadow : Filter::Kind::Glow;
        filter.color = f.attribute("color") ? Color(f, "color") : 0x33200f;
        // A glow never gets here with distance or angle, as its attribute list refuses both.
        if (f.attribute("distance")) filter.distance = Number(f, "distance", f.attribute("distance").value());
        if (f.attribute("angle")) filter.angle = Number(f, "angle", f.attribute("angle").value());
        if (f.attribute("strength")) filter.strength = Number(f, "strength", f.attribute("strength").value());
        filter.inner = Flag(f, "inner", false);
      } else if (tag == "blur") {
        // Sets no kind: a blur relies on the kind a new Filter starts with.
        CheckAttributes(f, {"blur", "quality"});
      } else if (tag == "colormatrix") {
        CheckAttributes(f, {"values"});
        filter.kind = Filter::Kind::ColorMatrix;
        const auto v = Numbers(f, "values", filter.matrix.size());
        std::copy(v.begin(), v.end(), filter.matrix.begin());
      } else {
        Fail(f, f.name(), "unknown element (filters are glow, shadow, blur and colormatrix)");
      }
      if (f.attribute("alpha")) filter.alpha = std::clamp(Number(f, "alpha", f.attribute("alpha").value()), 0.0, 1.0);
      if (f.attribute("blur")) {
        const bool two = std::string_view(f.attribute("blur").value()).find_first_of(", ") != std::string_view::npos;
        const Point b = two ? Pair(f, "blur") : Point{Number(f, "blur", f.attribute("blur").value()), 0};
        filter.blurX = b.x, filter.blurY = two ? b.y : b.x;
      }
      // Clamped to 1 to 3, then cut to a whole number: 9 gives 3 and 2.7 gives 2.
      if (f.attribute("quality"))
        filter.quality = static_cast<int>(std::clamp(Number(f, "quality", f.attribute("quality").value()), 1.0, 3.0));
      e.filters.push_back(filter);
    }
  }

  // Reads the body afresh for each copy, so names and texts can expand differently each time. With
  // a count of 0 the body is not read at all and raises no errors.
  void ParseRepeat(const pugi::xml_node& node, std::vector<ElementDef>& out, const Vars& outer) {
    CheckAttributes(node, {"count", "step"});
    const double count = Number(node, "count", node.attribute("count").value());
    if (count < 0 || count > ModuleParser::MAX_REPEAT || count != static_cast<int>(count))
      Fail(node, "count", fmt::format("takes a whole number from 0 to {}", ModuleParser::MAX_REPEAT));
    const Point step = node.attribute("step") ? Pair(node, "step") : Point{};
    // Nested counts multiply, and a repetition without items adds nothing to children_, so the
    // depth has a bound of its own.
    if (++repeat_depth_ > ModuleParser::MAX_REPEAT_NESTING)
      Fail(node, "repeat", fmt::format("repetitions nest at most {} deep", ModuleParser::MAX_REPEAT_NESTING));
    for (int i = 0; i < static_cast<int>(count); ++i) {
      // Starting from a copy keeps the outer offsets for the sums below, while the inner i and n
      // hide the outer ones.
      Vars vars = outer;
      vars["i"] = i;
      vars["n"] = i + 1;
      // The multiple is rounded, not the step, so errors do not add up: a step of 7.5 gives 0, 8,
      // 15, 23. The outer x is added, so nested steps can form a grid.
      vars["x"] = (outer.count("x") ? outer.at("x") : 0) + static_cast<int>(std::lround(step.x * i));
      vars["y"] = (outer.count("y") ? outer.at("y") : 0) + static_cast<int>(std::lround(step.y * i));
      for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element) ParseItem(child, out, vars);
      }
    }
    --repeat_depth_;
  }

  ModuleDef& module_;
  std::string symbol_;  // the symbol being read
  int children_ = 0;
  int repeat_depth_ = 0;
  std::string path_;
  LineIndex lines_;
};

}  // namespace

ModuleDef ModuleParser::Parse(const std::string& module, std::map<std::string, std::string> files,
                              const std::string& folder) {
  ModuleDef def;
  def.name = module;
  def.source = folder;
  // The map hands files over in name order, so which of two duplicates is reported does not depend
  // on the order of the folder.
  for (auto& [name, bytes] : files) {
    const std::string path = folder + "/" + name;
    if (EndsWith(name, SVG_SUFFIX)) {
      def.drawings[name] = std::move(bytes);
      continue;
    }
    // Suffixes are matched exactly, so a stray note or an upper-case .XML stops the whole module.
    if (!EndsWith(name, XML_SUFFIX)) throw ModuleError(fmt::format("{}: not a symbol file or drawing", path));
    pugi::xml_document doc;
    // load_buffer parses a copy of its own and leaves bytes unchanged, which LineIndex needs to
    // turn offsets into lines.
    const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
    if (!result) {
      const int line = LineIndex(bytes).Line(result.offset);
      throw ModuleError(fmt::format("{}:{}: {}", path, line, result.description()));
    }
    FileParser parser(def, path, bytes);
    parser.ParseRoot(doc.document_element());
  }
  return def;
}

}  // namespace rt
