#include "runtime/module/SvgOpacity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

namespace rt {

namespace {

/// What a shape inherits of the paint from the elements around it.
struct Paint {
  std::string fill = "black";
  std::string stroke = "none";
  double fill_opacity = 1;
  double stroke_opacity = 1;
  double stroke_width = 1;
  bool known = true;  ///< false when a value on the way could not be read
};

/// An axis-aligned box that a shape may paint, stroke included.
struct Box {
  double left, top, right, bottom;
  bool Meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

constexpr const char* SHAPES[] = {"rect", "circle", "ellipse", "path", "polygon", "polyline", "line"};
/// Elements whose content is not painted where it stands, or is painted with the paint of the
/// place that uses it.
constexpr const char* NOT_PAINTED_HERE[] = {"defs",   "clipPath", "mask",           "pattern",        "marker",
                                            "symbol", "filter",   "linearGradient", "radialGradient", "style"};
/// Attributes that make a part more than its plain paint.
constexpr const char* EFFECTS[] = {"filter", "mask", "marker-start", "marker-mid", "marker-end"};

bool NameIn(const pugi::xml_node& node, const auto& names) {
  return std::any_of(std::begin(names), std::end(names),
                     [&](const char* name) { return std::string_view(node.name()) == name; });
}

std::optional<double> Number(const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text) return std::nullopt;
  while (*end == ' ') ++end;
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool Painted(const std::string& paint) {
  const auto first = paint.find_first_not_of(" \t");
  return first != std::string::npos && paint.compare(first, 4, "none") != 0;
}

bool HasEffects(const pugi::xml_node& node) {
  return std::any_of(std::begin(EFFECTS), std::end(EFFECTS), [&](const char* name) { return node.attribute(name); });
}

/// Reads a number attribute kept within [low, high] into `into` where the node has it; `known`
/// falls when it cannot be read.
void ReadNumber(const pugi::xml_node& node, const char* name, double low, double high, double& into, bool& known) {
  if (const auto attribute = node.attribute(name)) {
    const auto value = Number(attribute.value());
    if (value) into = std::clamp(*value, low, high);
    known = known && value.has_value();
  }
}

Paint Inherit(Paint paint, const pugi::xml_node& node) {
  if (const auto fill = node.attribute("fill")) paint.fill = fill.value();
  if (const auto stroke = node.attribute("stroke")) paint.stroke = stroke.value();
  ReadNumber(node, "fill-opacity", 0, 1, paint.fill_opacity, paint.known);
  ReadNumber(node, "stroke-opacity", 0, 1, paint.stroke_opacity, paint.known);
  ReadNumber(node, "stroke-width", 0, HUGE_VAL, paint.stroke_width, paint.known);
  return paint;
}

std::optional<double> OwnOpacity(const pugi::xml_node& node) {
  double opacity = 1;
  bool known = true;
  ReadNumber(node, "opacity", 0, 1, opacity, known);
  return known ? std::optional<double>(opacity) : std::nullopt;
}

std::string Format(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

void SetAttribute(pugi::xml_node node, const char* name, const std::string& value) {
  auto attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  attribute.set_value(value.c_str());
}

/// The opacity attribute that a shape's whole opacity folds into, or nothing when it paints both
/// its fill and its stroke (whose overlap the opacity would show), or neither.
const char* FoldTarget(const pugi::xml_node& shape, const Paint& paint) {
  if (!NameIn(shape, SHAPES) || shape.first_child().type() == pugi::node_element || HasEffects(shape) || !paint.known)
    return nullptr;
  const bool fills = std::string_view(shape.name()) != "line" && Painted(paint.fill);
  const bool strokes = Painted(paint.stroke);
  if (fills == strokes) return nullptr;
  return fills ? "fill-opacity" : "stroke-opacity";
}

/// Folds `factor` into the shape's paint, the shape's own opacity with it.
void FoldInto(pugi::xml_node shape, const Paint& above, double factor) {
  const Paint paint = Inherit(above, shape);
  const char* target = FoldTarget(shape, paint);
  const double own = *OwnOpacity(shape);
  const double base = std::string_view(target) == "fill-opacity" ? paint.fill_opacity : paint.stroke_opacity;
  SetAttribute(shape, target, Format(base * own * factor));
  shape.remove_attribute("opacity");
}

std::optional<double> Attribute(const pugi::xml_node& node, const char* name) {
  const auto attribute = node.attribute(name);
  return attribute ? Number(attribute.value()) : std::optional<double>(0.0);
}

/// The box a plain shape paints in its parent's space, or nothing for any other shape.
std::optional<Box> ShapeBox(const pugi::xml_node& shape, const Paint& paint) {
  if (shape.attribute("transform")) return std::nullopt;
  const std::string_view name = shape.name();
  const double reach = Painted(paint.stroke) ? paint.stroke_width / 2 : 0;
  auto box = [reach](double x, double y, double w, double h) -> std::optional<Box> {
    if (w < 0 || h < 0) return std::nullopt;
    return Box{x - reach, y - reach, x + w + reach, y + h + reach};
  };
  if (name == "rect") {
    const auto x = Attribute(shape, "x"), y = Attribute(shape, "y");
    const auto w = Attribute(shape, "width"), h = Attribute(shape, "height");
    if (!x || !y || !w || !h) return std::nullopt;
    return box(*x, *y, *w, *h);
  }
  if (name == "circle" || name == "ellipse") {
    const auto cx = Attribute(shape, "cx"), cy = Attribute(shape, "cy");
    const auto rx = Attribute(shape, name == "circle" ? "r" : "rx"),
               ry = Attribute(shape, name == "circle" ? "r" : "ry");
    if (!cx || !cy || !rx || !ry) return std::nullopt;
    return box(*cx - *rx, *cy - *ry, 2 * *rx, 2 * *ry);
  }
  return std::nullopt;
}

std::vector<pugi::xml_node> ElementChildren(const pugi::xml_node& node) {
  std::vector<pugi::xml_node> children;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) children.push_back(child);
  return children;
}

/// Passes a group's opacity down to its children where that looks the same: to a single child,
/// or to plain shapes that each paint one thing and lie apart. Whether it did.
bool PushDown(pugi::xml_node group, const Paint& above) {
  const auto opacity = OwnOpacity(group);
  const auto children = ElementChildren(group);
  if (!opacity || HasEffects(group) || children.empty()) return false;
  const Paint paint = Inherit(above, group);
  if (children.size() > 1) {
    std::vector<Box> boxes;
    for (const pugi::xml_node& child : children) {
      const Paint own = Inherit(paint, child);
      const auto box = FoldTarget(child, own) && OwnOpacity(child) ? ShapeBox(child, own) : std::nullopt;
      if (!box) return false;
      for (const Box& other : boxes)
        if (box->Meets(other)) return false;
      boxes.push_back(*box);
    }
  } else if (!OwnOpacity(children.front())) {
    return false;
  }
  for (pugi::xml_node child : children) {
    const double own = *OwnOpacity(child);
    SetAttribute(child, "opacity", Format(own * *opacity));
  }
  group.remove_attribute("opacity");
  return true;
}

void Walk(pugi::xml_node node, const Paint& above, bool& changed) {
  if (NameIn(node, NOT_PAINTED_HERE)) return;
  if (node.attribute("opacity")) {
    if (std::string_view(node.name()) == "g") {
      changed = PushDown(node, above) || changed;
    } else if (FoldTarget(node, Inherit(above, node)) && OwnOpacity(node)) {
      FoldInto(node, above, 1);
      changed = true;
    }
  }
  const Paint here = Inherit(above, node);
  for (pugi::xml_node child : ElementChildren(node)) Walk(child, here, changed);
}

/// Whether the paint of an element can be known from its attributes and those around it alone.
bool PaintReadable(const pugi::xml_node& root) {
  bool readable = true;
  struct Check : pugi::xml_tree_walker {
    bool* readable;
    bool for_each(pugi::xml_node& node) override {
      const std::string_view name = node.name();
      if (name == "style" || name == "use" || node.attribute("style") || node.attribute("class")) *readable = false;
      return *readable;
    }
  } check;
  check.readable = &readable;
  pugi::xml_node walked = root;
  walked.traverse(check);
  return readable;
}

}  // namespace

std::string SvgOpacity::Fold(std::string_view svg) {
  pugi::xml_document doc;
  constexpr unsigned PARSE = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;
  if (!doc.load_buffer(svg.data(), svg.size(), PARSE, pugi::encoding_utf8)) return std::string(svg);
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "svg" || !PaintReadable(root)) return std::string(svg);
  bool changed = false;
  Walk(root, Paint{}, changed);
  if (!changed) return std::string(svg);
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

}  // namespace rt
