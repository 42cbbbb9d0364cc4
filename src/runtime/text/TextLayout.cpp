/*
 * Lays out text with Pango and answers where characters, lines and carets stand. Build turns the
 * characters into UTF-8, hands Pango the text with its formats and reads the resulting lines into
 * lines_; Align then gives each line its horizontal place, which the measuring and drawing methods
 * rely on. Callers count in characters and Pango in bytes, and char_bytes_ translates between the
 * two. It must therefore always belong to the text last built, as must lines_, which is walked in
 * step with Pango's own list.
 */
#include "runtime/text/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "runtime/codec/Utf8.h"
#include "runtime/text/FontRegistry.h"

namespace rt {

namespace {
/// Fonts tried, in order, for characters the chosen font lacks.
constexpr const char* FALLBACK_FAMILIES = ",Noto Sans,Noto Sans Arabic,Noto Naskh Arabic,DejaVu Sans";
// Pango reads a width of -1 as no wrapping, so a width used up by margins must stay positive: 10 -
// 8 - 8 = -6 becomes 1.
constexpr double SMALLEST_WRAP = 1;
constexpr double SMALLEST_SIZE = 1, LARGEST_SIZE = 1000;
constexpr double LARGEST_SPACING = 1000;
constexpr double LARGEST_WIDTH =
    1e6;  // well inside Pango's integer units  // for leading, letter spacing, margins and indent
// 255 × 257 = 65535, so full brightness stays full and 0 stays 0.
constexpr uint16_t CHANNEL = 257;  // 8-bit colour channel to Pango's 16-bit

double FromPango(int v) { return static_cast<double>(v) / PANGO_SCALE; }
// Pango counts in units of 1/1024, so 1.5 becomes 1536; rounding to the nearest unit keeps small
// values from drifting down.
int ToPango(double v) { return static_cast<int>(std::lround(v * PANGO_SCALE)); }

// One context for every field: unhinted, with unrounded glyph positions, so that a layout
// measures the same at any scale it is drawn at.
PangoContext* SharedContext() {
  // Made once, at first use, and kept until the process ends. The context holds its own reference
  // to the font map, so the local one can be dropped.
  static PangoContext* context = [] {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* c = pango_font_map_create_context(map);
    g_object_unref(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(c, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(c, FALSE);
    pango_cairo_context_set_resolution(c, 72);
    return c;
  }();
  return context;
}

// NaN fails every comparison and would pass through clamp unchanged, hence the separate test.
double Bounded(double v, double low, double high) { return std::isfinite(v) ? std::clamp(v, low, high) : low; }

// A format whose numbers the layout can use: finite and within sane bounds.
TextFormat Sane(TextFormat f) {
  // Size is bounded first because the limits of leading and letter spacing depend on it: at size
  // 20, a letter spacing of -30 becomes -20.
  f.size = Bounded(f.size, SMALLEST_SIZE, LARGEST_SIZE);
  f.leading = Bounded(f.leading, -f.size, LARGEST_SPACING);
  f.letterSpacing = Bounded(f.letterSpacing, -f.size, LARGEST_SPACING);
  f.leftMargin = Bounded(f.leftMargin, 0, LARGEST_SPACING);
  f.rightMargin = Bounded(f.rightMargin, 0, LARGEST_SPACING);
  f.indent = Bounded(f.indent, -LARGEST_SPACING, LARGEST_SPACING);
  return f;
}

constexpr const char* LINING_FIGURES = "lnum";

struct Face {
  std::string family;
  int weight = PANGO_WEIGHT_NORMAL;
};

// "Vollkorn ExtraBold" names a family and a weight; "Cabin" a family alone.
Face ParseFace(const std::string& font) {
  static const std::pair<std::string_view, int> WEIGHTS[] = {
      {"Thin", PANGO_WEIGHT_THIN},      {"ExtraLight", PANGO_WEIGHT_ULTRALIGHT}, {"Light", PANGO_WEIGHT_LIGHT},
      {"Regular", PANGO_WEIGHT_NORMAL}, {"Medium", PANGO_WEIGHT_MEDIUM},         {"SemiBold", PANGO_WEIGHT_SEMIBOLD},
      {"Bold", PANGO_WEIGHT_BOLD},      {"ExtraBold", PANGO_WEIGHT_ULTRABOLD},   {"Black", PANGO_WEIGHT_HEAVY}};
  const size_t space = font.rfind(' ');
  if (space != std::string::npos) {
    const std::string_view last = std::string_view(font).substr(space + 1);
    for (const auto& [name, weight] : WEIGHTS) {
      if (last == name) return {font.substr(0, space), weight};
    }
  }
  return {font};
}

// The caller must free the result. The fallback families follow the chosen one in a single list,
// which Pango searches in order for each missing character.
PangoFontDescription* Describe(const TextFormat& f) {
  PangoFontDescription* d = pango_font_description_new();
  const Face face = ParseFace(FontRegistry::Resolve(f.font));
  const std::string families = face.family + FALLBACK_FAMILIES;
  pango_font_description_set_family(d, families.c_str());
  // Bold only ever raises the weight: "Light" becomes bold, while "Black" stays heavier than bold.
  const int weight = f.bold ? std::max<int>(face.weight, PANGO_WEIGHT_BOLD) : face.weight;
  pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(d, f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // An absolute size is in device units, so the font's size does not depend on the resolution.
  pango_font_description_set_absolute_size(d, f.size * PANGO_SCALE);
  return d;
}

// Puts a run's format on its range of bytes. The list takes ownership of each attribute inserted,
// but the font attribute copies its description, which is why that is freed here.
void AddRun(PangoAttrList* list, const LayoutRun& run, int begin_byte, int end_byte) {
  auto add = [&](PangoAttribute* a) {
    a->start_index = static_cast<guint>(begin_byte);
    a->end_index = static_cast<guint>(end_byte);
    pango_attr_list_insert(list, a);
  };
  const TextFormat f = Sane(run.format);
  PangoFontDescription* d = Describe(f);
  add(pango_attr_font_desc_new(d));
  pango_font_description_free(d);
  add(pango_attr_foreground_new(((f.color >> 16) & 255) * CHANNEL, ((f.color >> 8) & 255) * CHANNEL,
                                (f.color & 255) * CHANNEL));
  // Text being composed is underlined whatever its format says.
  if (f.underline || run.composing) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (f.letterSpacing != 0) add(pango_attr_letter_spacing_new(ToPango(f.letterSpacing)));
}
}  // namespace

// The object owns one reference to its Pango layout, given back in the destructor; the context
// behind it is shared.
TextLayout::TextLayout() : layout_(pango_layout_new(SharedContext())) {}

TextLayout::~TextLayout() { g_object_unref(layout_); }

void TextLayout::Build(const std::u32string& chars, const std::vector<LayoutRun>& runs, const TextFormat& paragraph,
                       double area_width, bool wrap) {
  paragraph_ = Sane(paragraph);
  std::string bytes;
  // Holds the byte offset of each character and, last, that of the end, so it has one entry more
  // than the text: "aé" gives 0, 1, 3. It must be complete before the runs below are translated
  // with ByteOf.
  char_bytes_.assign(1, 0);
  for (char32_t c : chars) {
    Utf8::Append(bytes, c);
    char_bytes_.push_back(static_cast<int>(bytes.size()));
  }
  pango_layout_set_text(layout_, bytes.c_str(), static_cast<int>(bytes.size()));
  PangoAttrList* list = pango_attr_list_new();
  // Figures stand as high as capitals in every face: the title face's own figures are
  // old-style, and its 1 reads as a small I beside a word.
  pango_attr_list_insert(list, pango_attr_font_features_new(LINING_FIGURES));
  for (const LayoutRun& r : runs) AddRun(list, r, ByteOf(r.begin), ByteOf(r.end));
  pango_layout_set_attributes(layout_, list);
  pango_attr_list_unref(list);
  // The paragraph's font serves text that no run covers, and gives an empty text its line height.
  PangoFontDescription* d = Describe(paragraph_);
  pango_layout_set_font_description(layout_, d);
  pango_font_description_free(d);
  const double wrap_width = area_width - paragraph_.leftMargin - paragraph_.rightMargin;
  // The upper bound times 1024 is about 1.02 billion, which still fits Pango's int.
  pango_layout_set_width(layout_, wrap ? ToPango(Bounded(wrap_width, SMALLEST_WRAP, LARGEST_WIDTH)) : -1);
  pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_indent(layout_, ToPango(paragraph_.indent));
  pango_layout_set_justify(layout_, wrap && paragraph_.align == TextAlign::Justify);
  // Pango always sets lines to the left; Align places them, so centring and right alignment work
  // without a wrap width too.
  pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT);
  ReadLines(runs);
}

// Copies Pango's lines into lines_, stacking them from top 0. Every line gets x = 0 here, so Align
// must follow before positions are used.
void TextLayout::ReadLines(const std::vector<LayoutRun>& runs) {
  lines_.clear();
  double top = 0;
  TextFormat paragraph = paragraph_;
  // The format of the paragraph that starts at `index`.
  auto format_at = [&](int index) {
    for (const LayoutRun& r : runs) {
      if (r.begin <= index && index < r.end) return Sane(r.format);
    }
    // An empty last line starts at the end of the text, inside no run, and takes the paragraph
    // format.
    return paragraph_;
  };
  for (GSList* l = pango_layout_get_lines_readonly(layout_); l; l = l->next) {
    auto* pl = static_cast<PangoLayoutLine*>(l->data);
    PangoRectangle logical;
    pango_layout_line_get_extents(pl, nullptr, &logical);
    Line line;
    // Pango leaves the break character out of its line, so after a typed break the next line
    // begins one beyond this end.
    line.begin = IndexOfByte(pl->start_index);
    line.end = IndexOfByte(pl->start_index + pl->length);
    // Pango measures from the baseline with y pointing down: y = -12 and height 16 give an ascent
    // of 12 and a descent of 4.
    line.ascent = -FromPango(logical.y);
    line.descent = FromPango(logical.height + logical.y);
    line.paragraphStart = pango_layout_line_is_paragraph_start(pl);
    // Wrapped lines keep the leading and alignment of the line that began their paragraph, even if
    // a differently formatted run starts on them.
    if (line.paragraphStart) paragraph = format_at(line.begin);
    line.leading = paragraph.leading;
    line.align = paragraph.align;
    line.width = FromPango(logical.width);
    line.x = line.origin = 0;
    line.top = top;
    line.rightToLeft = pango_layout_line_get_resolved_direction(pl) == PANGO_DIRECTION_RTL;
    top += line.Height();
    lines_.push_back(line);
  }
}

void TextLayout::Align(double area_width) {
  GSList* l = pango_layout_get_lines_readonly(layout_);
  for (Line& line : lines_) {
    auto* pl = static_cast<PangoLayoutLine*>(l->data);
    l = l->next;
    PangoRectangle logical;
    pango_layout_line_get_extents(pl, nullptr, &logical);
    const double indent = line.paragraphStart ? paragraph_.indent : 0;
    const double base = paragraph_.leftMargin + indent;
    const double room = area_width - base - paragraph_.rightMargin;
    double left = base;
    if (line.align == TextAlign::Center) left = base + (room - line.width) / 2;
    if (line.align == TextAlign::Right) left = base + room - line.width;
    // A line wider than its room starts at the margin and runs over on the right, so its beginning
    // stays in reach.
    line.x = std::max(base, left);
    // x is where the line's box begins, origin where Pango's own zero lies; the two differ by the
    // box's offset within the line.
    line.origin = line.x - FromPango(logical.x);
  }
}

// Measured from the area's left edge, so left margin, indent and the shift of alignment count, but
// not the right margin.
double TextLayout::Width() const {
  double w = 0;
  for (const Line& line : lines_) w = std::max(w, line.x + line.width);
  return w;
}

double TextLayout::Height() const { return lines_.empty() ? 0 : lines_.back().top + lines_.back().Height(); }

int TextLayout::ByteOf(int index) const { return char_bytes_[static_cast<size_t>(std::clamp(index, 0, Length()))]; }

// A byte inside a character gives the character after it: with offsets 0, 1, 3, byte 2 gives index
// 2, as byte 3 does.
int TextLayout::IndexOfByte(int byte) const {
  auto it = std::lower_bound(char_bytes_.begin(), char_bytes_.end(), byte);
  return static_cast<int>(it - char_bytes_.begin());
}

int TextLayout::LineOfIndex(int index) const {
  for (size_t i = 1; i < lines_.size(); ++i) {
    if (index < lines_[i].begin) return static_cast<int>(i) - 1;
  }
  return static_cast<int>(lines_.size()) - 1;
}

// A y above the text gives the first line and one below it the last, so a point outside still
// finds a line.
int TextLayout::LineAtY(double y) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (y < lines_[i].top + lines_[i].Height()) return static_cast<int>(i);
  }
  return static_cast<int>(lines_.size()) - 1;
}

// Sets line to the caret's line as well as returning its x. There must be at least one line; Pango
// makes one even for empty text.
double TextLayout::CaretX(int index, int& line) const {
  int x = 0;
  pango_layout_index_to_line_x(layout_, ByteOf(index), FALSE, &line, &x);
  line = std::clamp(line, 0, static_cast<int>(lines_.size()) - 1);
  const Line& l = lines_[static_cast<size_t>(line)];
  // The end of a right-to-left paragraph lies at its left edge.
  if (l.rightToLeft && index >= l.end) return l.x;
  return l.origin + FromPango(x);
}

int TextLayout::IndexAtX(int line, double x) const {
  PangoLayoutLine* pl = pango_layout_get_line_readonly(layout_, line);
  if (!pl) return 0;
  int byte = 0, trailing = 0;
  const Line& l = lines_[static_cast<size_t>(line)];
  pango_layout_line_x_to_index(pl, ToPango(x - l.origin), &byte, &trailing);
  // Pango names the character hit and, in trailing, how many characters to go on when x lies in
  // its further half. A hit there on character 1 gives 1 + 1 = 2, the gap nearest to x.
  return std::clamp(IndexOfByte(byte) + trailing, l.begin, l.end);
}

// Unlike IndexAtX, finds the character under x rather than the nearest gap, and gives -1 outside
// the line.
int TextLayout::CharAtX(int line, double x) const {
  PangoLayoutLine* pl = pango_layout_get_line_readonly(layout_, line);
  if (!pl) return -1;
  const Line& l = lines_[static_cast<size_t>(line)];
  if (x < l.x || x >= l.x + l.width) return -1;
  int byte = 0, trailing = 0;
  if (!pango_layout_line_x_to_index(pl, ToPango(x - l.origin), &byte, &trailing)) return -1;
  const int index = IndexOfByte(byte);
  return index < l.end ? index : -1;
}

// One range of characters may be several stretches on screen where left-to-right and right-to-left
// text mix, so a list is returned.
std::vector<std::pair<double, double>> TextLayout::Spans(int line, int begin, int end) const {
  std::vector<std::pair<double, double>> spans;
  PangoLayoutLine* pl = pango_layout_get_line_readonly(layout_, line);
  if (!pl || end <= begin) return spans;
  int* ranges = nullptr;
  int n = 0;
  // Pango allocates n pairs of numbers, which must be freed here with g_free.
  pango_layout_line_get_x_ranges(pl, ByteOf(begin), ByteOf(end), &ranges, &n);
  const double origin = lines_[static_cast<size_t>(line)].origin;
  for (int i = 0; i < n; ++i)
    spans.emplace_back(origin + FromPango(ranges[2 * i]), origin + FromPango(ranges[2 * i + 1]));
  g_free(ranges);
  return spans;
}

Rect TextLayout::CharBox(int index) const {
  if (index < 0 || index >= Length()) return {};
  const int line = LineOfIndex(index);
  const Line& l = lines_[static_cast<size_t>(line)];
  const auto spans = Spans(line, index, index + 1);
  // A character that covers no stretch of the line gets a box without width at the line's end.
  if (spans.empty()) return {l.x + l.width, l.top, 0, l.Height()};
  const double left = std::min(spans.front().first, spans.front().second);
  const double right = std::max(spans.front().first, spans.front().second);
  return {left, l.top, right - left, l.ascent + l.descent};
}

int TextLayout::StepVisually(int index, int direction) const {
  int byte = 0, trailing = 0;
  // Moves by what is seen, so in right-to-left text a step to the left raises the index. Pango
  // answers -1 before the start of the text and G_MAXINT beyond its end.
  pango_layout_move_cursor_visually(layout_, TRUE, ByteOf(index), 0, direction, &byte, &trailing);
  if (byte < 0) return 0;
  if (byte == G_MAXINT) return Length();
  int to = IndexOfByte(byte);
  // A trailing edge stands after the whole cluster.
  while (trailing-- > 0 && to < Length()) ++to;
  return to;
}

bool TextLayout::IsCaretStop(int index) const {
  int n = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout_, &n);
  // Pango keeps one entry per character, not per byte, and one more for the end, so n - 1 is the
  // text's length. Both ends count as stops without a look at the array, which also keeps the
  // index within it.
  return index <= 0 || index >= n - 1 || attrs[index].is_cursor_position;
}

bool TextLayout::IsWordStart(int index) const {
  int n = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout_, &n);
  // Counting both ends of the text as word edges gives the searches in the text field a sure place
  // to stop.
  return index <= 0 || index >= n - 1 || attrs[index].is_word_start;
}

bool TextLayout::IsWordEnd(int index) const {
  int n = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout_, &n);
  return index <= 0 || index >= n - 1 || attrs[index].is_word_end;
}

// top and bottom bound the visible strip in the layout's own space, while x and y shift the
// drawing. For a strip from 20 to 60, a line from 10 to 25 is drawn whole and one starting at 60
// is left out.
void TextLayout::Draw(cairo_t* cr, double x, double y, double top, double bottom) const {
  GSList* l = pango_layout_get_lines_readonly(layout_);
  for (const Line& line : lines_) {
    auto* pl = static_cast<PangoLayoutLine*>(l->data);
    // Advance before the test below can skip the line, or Pango's list would fall behind lines_.
    l = l->next;
    if (line.top >= bottom || line.top + line.Height() <= top) continue;
    // Pango draws a line from its baseline, hence the ascent added to its top.
    cairo_move_to(cr, x + line.origin, y + line.top + line.ascent);
    pango_cairo_show_layout_line(cr, pl);
  }
}

}  // namespace rt

// GCC says that the address checker is on by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define RT_ADDRESS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in an #if of its own because a compiler without __has_feature could not
// parse the call beside the defined test.
#define RT_ADDRESS_CHECKED 1
#endif
#endif

#if defined(RT_ADDRESS_CHECKED)
// Fontconfig keeps its caches until the process ends and frees them through no call that the
// font map makes; under the leak checker they are expected, not faults of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
