// Right-to-left text on the Arabic site: shaped field texts, mirrored pairs of objects and the
// hand-over of edit fields to the right-to-left editor.
#include <cmath>
#include <map>
#include <optional>

#include "runtime/display/Container.h"
#include "runtime/text/TextField.h"
#include "syscode/util/ArabicShaper.h"
#include "syscode/util/Util.h"
#include "syscode/util/UtilHost.h"

namespace syscode {

namespace {

/// Room kept free at the right of a shaped line.
constexpr double ARABIC_RIGHT_MARGIN = 4;
// AutoAlignText starts from this size without measuring it; its first probe is one step larger, at
// 14.
constexpr int AUTO_ALIGN_FIRST_SIZE = 12;
constexpr int AUTO_ALIGN_LAST_SIZE = 48;
constexpr int AUTO_ALIGN_STEP = 2;

// Where the two objects of a pair stood before their last swap. RTLSwap compares origx1 with the
// first object's present position to tell whether the pair has already been moved.
struct SwapRecord {
  double origx1 = 0;
  double origx2 = 0;
};

/// The format shared by every shaping call, made on first use.
std::optional<rt::TextFormat>& ArabicFormat() {
  static std::optional<rt::TextFormat> format;
  return format;
}

// Keyed by the id that the caller gives the pair, so two different pairs must not share an id. The
// map lives as long as the program.
std::map<std::string, SwapRecord, std::less<>>& SwapRecords() {
  static std::map<std::string, SwapRecord, std::less<>> records;
  return records;
}

bool RightToLeft() { return UtilHost::Current().rtl(); }

// Only Left and Right trade places; any other alignment comes back unchanged.
rt::TextAlign Mirrored(rt::TextAlign align) {
  if (align == rt::TextAlign::Left) return rt::TextAlign::Right;
  if (align == rt::TextAlign::Right) return rt::TextAlign::Left;
  return align;
}

/// The shared format with the size, colour, line spacing and alignment of the field.
rt::TextFormat& TakeFieldLook(const rt::TextField& field, bool round_size, bool mirror) {
  // This fills the optional on first use; dereferencing it while empty would be undefined
  // behaviour.
  Util::InitArabicUtils();
  // A reference to the one shared format, so the next call overwrites these four values. Callers
  // must use the result before anything else takes a field's look.
  rt::TextFormat& format = *ArabicFormat();
  const rt::TextFormat& own = field.DefaultFormat();
  format.size = round_size ? std::floor(Util::NumberVal(own.size) + 0.5) : own.size;  // halves up
  format.color = own.color;
  format.leading = own.leading;
  format.align = mirror ? Mirrored(own.align) : own.align;
  return format;
}

void SetFontSize(rt::TextField& field, double size) {
  rt::TextFormat format = field.DefaultFormat();
  format.size = size;
  field.SetDefaultFormat(format);
}

}  // namespace

// Later calls return at once, so the host's font is read a single time and must be set before the
// first Arabic text is shaped.
void Util::InitArabicUtils() {
  if (ArabicFormat()) return;
  rt::TextFormat format;
  format.font = UtilHost::Current().arabic_font;  // "" leaves the field's layout its own font
  format.bold = true;
  format.rightMargin = ARABIC_RIGHT_MARGIN;
  ArabicFormat() = format;
}

void Util::SetText(rt::TextField& field, const std::string& text, bool keeplayout) {
  if (RightToLeft()) {
    LoadArabicText(field, text, keeplayout);
  } else {
    field.SetText(text);
  }
}

// Without keeplayout the alignment is mirrored, so a left-aligned field gets right-aligned text.
// The size is rounded to a whole number first, for example 12.4 to 12.
void Util::LoadArabicText(rt::TextField& field, const std::string& text, bool keeplayout) {
  const rt::TextFormat& format = TakeFieldLook(field, true, !keeplayout);
  // Noted before the HTML goes in, so that a default format which comes out with another line
  // spacing can be put back below.
  const double leading = format.leading;
  field.SetHtmlText(ArabicShaper::Shape(text, field, format));
  rt::TextFormatChange margin;  // the simple HTML carries no margins
  margin.rightMargin = format.rightMargin;
  field.SetTextFormat(margin);
  if (field.DefaultFormat().leading != leading) {
    rt::TextFormat restored = field.DefaultFormat();
    restored.leading = leading;
    field.SetDefaultFormat(restored);
  }
}

// Returns the shaped HTML and leaves the field untouched. Unlike LoadArabicText it keeps the exact
// size and the field's own alignment.
std::string Util::FormatArabicText(const std::string& text, const rt::TextField& field) {
  return ArabicShaper::Shape(text, field, TakeFieldLook(field, false, false));
}

// Swaps two neighbours within the span they cover together. With the first at 10, 20 wide, and the
// second at 50, 30 wide, the gap is 20: the second goes to 10, the first to 10 + 30 + 20 = 60, and
// the span still ends at 80.
void Util::RTLSwap(const std::string& id, rt::DisplayObject* first, rt::DisplayObject* second, bool keeplayout) {
  if (!RightToLeft() || !first || !second) return;
  // Both bounds are measured in the first object's parent, and the new positions rely on the
  // second object sharing it.
  const rt::Container* space = first->Parent();
  const rt::Rect b1 = first->GetBounds(space);
  const rt::Rect b2 = second->GetBounds(space);
  auto& records = SwapRecords();
  const auto found = records.find(id);
  // An object standing at its recorded position again, for example after a layout reset, is
  // swapped anew.
  if (found != records.end() && first->X() != found->second.origx1) return;  // already mirrored
  records[id] = {first->X(), second->X()};
  // An object's X need not be its visible left edge. With X 15 and bounds starting at 10 the
  // offset is 5, so placing the edge at 60 means setting X to 65.
  const double offset1 = first->X() - b1.x;
  const double offset2 = second->X() - b2.x;
  if (b2.x > b1.x) {
    const double gap = b2.x - (b1.x + b1.width);
    second->SetX(b1.x + offset2);
    first->SetX(b1.x + b2.width + gap + offset1);
    auto* field = dynamic_cast<rt::TextField*>(second);
    if (field && !keeplayout) {
      rt::TextFormat format = field->DefaultFormat();
      format.align = Mirrored(format.align);
      field->SetDefaultFormat(format);
    }
  } else {
    // The same arithmetic with the roles exchanged, for a first object that stands to the right or
    // at the same left edge.
    const double gap = b1.x - (b2.x + b2.width);
    first->SetX(b2.x + offset1);
    second->SetX(b2.x + b1.width + gap + offset2);
  }
}

// Finds the largest caption size whose text is no taller than the clip, then centres the text
// vertically. A clip without a CAPTION field is left alone.
void Util::AutoAlignText(rt::Container& clip, const std::string& text) {
  const auto caption = clip.Child<rt::TextField>("CAPTION");
  if (!caption) return;
  const double height = clip.Height();
  int size = AUTO_ALIGN_FIRST_SIZE;
  // Each round tries the next size up, so on a break `size` is the last one that fitted: if 16 is
  // too tall, 14 remains. If every probe fits, the loop ends with 50, which the last round has
  // measured.
  for (; size <= AUTO_ALIGN_LAST_SIZE; size += AUTO_ALIGN_STEP) {
    SetFontSize(*caption, size + AUTO_ALIGN_STEP);
    SetText(*caption, text);
    if (caption->TextHeight() > height) break;
  }
  // After a break the field still carries the size that was too tall, so size and text are set
  // once more.
  SetFontSize(*caption, size);
  SetText(*caption, text);
  caption->SetY((height - caption->TextHeight()) / 2);
}

void Util::RTLEditSetup(rt::TextField& field) {
  RtlEditor* editor = UtilHost::Current().rtl_editor;
  if (RightToLeft() && editor) editor->Setup(field);
}

std::string Util::GetRTLEditText(rt::TextField& field) {
  RtlEditor* editor = UtilHost::Current().rtl_editor;
  return RightToLeft() && editor ? editor->GetText(field) : field.Text();
}

// The field gets the plain text in either case; on the right-to-left site the editor is then given
// the same text and has the last word.
void Util::SetRTLEditText(rt::TextField& field, const std::string& text) {
  field.SetText(text);
  RtlEditor* editor = UtilHost::Current().rtl_editor;
  if (RightToLeft() && editor) editor->SetText(field, text);
}

}  // namespace syscode
