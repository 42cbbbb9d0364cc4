/*
 * Draws a push button from one shared shape clip and lays a caption, and perhaps an icon, over it.
 * Setup builds the parts under CONTAINER, so that scaling this one sprite presses the whole
 * button. Draw picks the shape's frame first and then lays out the caption, whose room is measured
 * from the shape as drawn. The mouse handlers switch the frame by suffixes on the base label that
 * Draw stored, and run the press tween. The setters of caption and layout use CAPTION directly and
 * so need Setup to have run.
 */
#include "components/ButtonComponent.h"

#include <algorithm>

#include "runtime/display/Sprite.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/sound/Sounds.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/WidgetText.h"

namespace components {

namespace {
constexpr const char* BOLD_FONT = "aabasefontbold";
constexpr const char* RTL_BOLD_FONT = "aarabicafontbold";
/// What the caption is written in when no bold font was registered.
constexpr const char* FALLBACK_FONT = "Vollkorn ExtraBold";
constexpr uint32_t CAPTION_COLOUR = 0xffffff;

/// The side margins of the caption, the room an icon takes, and where it stands.
constexpr double CAPTION_MARGIN = 24;
constexpr double ICON_ROOM = 32;
// Measured from the left edge of the shape.
constexpr double ICON_X = 28;
constexpr double ICON_RAISE = 2;
constexpr double MIN_CAPTION_WIDTH = 20;
// Added to the measured text width before it is compared with the room.
constexpr double TEXT_PADDING = 8;
constexpr double CAPTION_PADDING = 6;
// The layout halves this, so the caption stands 2 units above the middle.
constexpr double CAPTION_RAISE = 4;

/// Box widths from which each size class starts, smallest first.
struct SizeClass {
  double from;
  const char* suffix;
};
// Must stay in ascending order, as BaseLabel keeps the last entry that the width reaches.
constexpr SizeClass SIZE_CLASSES[] = {{0, "_XS"}, {60, "_S"}, {90, "_M"}, {130, "_L"}, {200, "_EUL"}, {220, "_XL"}};
constexpr double BIG_MIN_WIDTH = 90;
constexpr double BIG_MIN_HEIGHT = 60;
}  // namespace

// The lower bounds are inclusive: skin "NORMAL" at 90 × 60 gives "NORMAL_MBIG", at 89 × 60
// "NORMAL_S". State suffixes are appended later, so each result needs matching frames in the shape
// clip.
std::string ButtonComponent::BaseLabel(const std::string& skin, double width, double height) {
  const char* suffix = SIZE_CLASSES[0].suffix;
  for (const SizeClass& size : SIZE_CLASSES)
    if (width >= size.from) suffix = size.suffix;
  std::string label = uibase::AsciiUpper(skin) + suffix;
  if (width >= BIG_MIN_WIDTH && height >= BIG_MIN_HEIGHT) label += "BIG";
  return label;
}

// Any unknown name, the empty one included, gives the big size.
double ButtonComponent::FontSize(const std::string& fontsize) {
  if (fontsize == "MEDIUM") return MEDIUM_SIZE;
  if (fontsize == "SMALL") return SMALL_SIZE;
  return BIG_SIZE;
}

void ButtonComponent::Setup() {
  if (FONT.empty()) {
    const std::string name = syscode::Config::rtl ? RTL_BOLD_FONT : BOLD_FONT;
    // A name that resolves to itself counts as not registered. FONT is static, so whichever name
    // is chosen here, the fallback too, stays for all later buttons.
    if (rt::FontRegistry::Resolve(name) != name) {
      FONT = name;
    } else {
      Log("PANIC: fontclass not found!!!!");
      FONT = FALLBACK_FONT;
    }
  }
  focusEnabled = false;
  baselabel_ = BaseLabel(skin_, Width(), Height());
  CONTAINER = rt::Make<rt::Sprite>();
  CONTAINER->SetName("CONTAINER");
  SHAPE = std::dynamic_pointer_cast<rt::Clip>(NewInstance("uibase", SHAPE_CLASS));
  if (SHAPE) {
    SHAPE->SetName("SHAPE");
    SHAPE->Stop();
    CONTAINER->AddChild(SHAPE);
  }
  CAPTION = rt::Make<rt::TextField>();
  CAPTION->SetName("CAPTION");
  CAPTION->SetText("no caption");
  CONTAINER->AddChild(CAPTION);
  AddChild(CONTAINER);
  Activate();
  // Draw clears the flag, so this does nothing when a setter or the base's own deferred draw came
  // first.
  rt::Tween::DelayedCall(0, rt::Bind(this, [this] {
                           if (needfirstdraw_) Draw();
                         }));
}

void ButtonComponent::Draw() {
  needfirstdraw_ = false;
  StopPressTween();
  baselabel_ = BaseLabel(skin_, Width(), Height());
  ShowShape(btnenabled ? baselabel_ : baselabel_ + DISABLED_SUFFIX);
  if (SHAPE) {
    const double w = SHAPE->Width(), h = SHAPE->Height();
    // Centres the shape on the container's origin and moves the container back by the same half,
    // so a press shrinks towards the middle. A shape of 200 × 60 stands at (-100, -30) in a
    // container at (100, 30).
    SHAPE->SetPosition(-w / 2, -h / 2);
    CONTAINER->SetPosition(w / 2, h / 2);
  }
  LayoutCaption();
}

void ButtonComponent::DrawNow() { Draw(); }

void ButtonComponent::ShowShape(const std::string& label) {
  if (!SHAPE) return;
  SHAPE->GotoAndStop(label);
  syscode::Imitation::FreeBitmapAll(this);
}

rt::Rect ButtonComponent::ShapeBox() const {
  if (!SHAPE) return {};
  return {SHAPE->X(), SHAPE->Y(), SHAPE->Width(), SHAPE->Height()};
}

// Works in the container's coordinates, where the shape's left edge is at minus half its width. A
// shape 200 wide leaves 176 for the words, centred at 100 from that edge; an icon cuts this to 144
// and moves the centre to 116.
void ButtonComponent::LayoutCaption() {
  const rt::Rect shape = ShapeBox();
  rt::TextFormat format;
  format.font = FONT;
  format.size = FontSize(fontsize_);
  format.bold = true;
  format.align = rt::TextAlign::Center;
  format.color = CAPTION_COLOUR;
  double available = shape.width - CAPTION_MARGIN;
  double centre = shape.width / 2;
  if (!icon_.empty()) {
    if (!ICON) {
      ICON = std::dynamic_pointer_cast<rt::Clip>(NewInstance("uibase", ICON_CLASS));
      if (ICON) CONTAINER->AddChild(ICON);
    }
    if (ICON) {
      ICON->GotoAndStop(ICON->HasLabel(icon_) ? icon_ : UNKNOWN_ICON);
      ICON->SetPosition(shape.x + ICON_X, shape.y + shape.height / 2 - ICON_RAISE);
    }
    // The room is given up whenever an icon is named, even if its clip could not be made.
    available -= ICON_ROOM;
    centre += ICON_ROOM / 2;
  } else if (ICON) {
    CONTAINER->RemoveChild(ICON.get());
    ICON.reset();
  }
  // With an icon this holds for shapes narrower than 76, since 76 - 24 - 32 = 20.
  if (ICON && available < MIN_CAPTION_WIDTH) {
    // Too narrow for words: the icon alone, in the middle.
    CAPTION->SetVisible(false);
    ICON->SetX(shape.x + shape.width / 2);
    CAPTION->SetScaleX(1);
    CAPTION->SetWidth(1);
    CAPTION->SetPosition(shape.x, shape.y);
    return;
  }
  CAPTION->SetVisible(true);
  // A squeeze from an earlier layout stays on the field, so without this reset a short caption
  // would remain narrow after a long one.
  CAPTION->SetScaleX(1);
  CAPTION->SetWidth(std::max(1.0, available));
  CAPTION->SetAlpha(btnenabled ? 1 : DISABLED_CAPTION_ALPHA);
  CAPTION->SetSelectable(false);
  CAPTION->SetWordWrap(wordwrap_);
  CAPTION->SetMultiline(wordwrap_);
  // Cream letters on an ink edge, as every button of the game writes them.
  CAPTION->SetFilters({rt::Filter::Glow(0x33200f, 1, 2, 2, 6), rt::Filter::DropShadow(1, 45, 0x33200f, 0.7, 1.5, 1.5)});
  if (livepreview) CAPTION->SetText(testcaption_);
  CAPTION->SetDefaultFormat(format);
  CAPTION->SetTextFormat(rt::TextFormatChange{
      .font = format.font, .size = format.size, .color = format.color, .bold = format.bold, .align = format.align});
  // Measured only after text, format and wrapping are set, since all three decide the height.
  CAPTION->SetHeight(CAPTION->TextHeight() + CAPTION_PADDING);
  double boxwidth = std::max(1.0, available);
  const double textwidth = CAPTION->TextWidth() + TEXT_PADDING;
  // Too long a caption is squeezed sideways, not cut: a text width of 200 in a room of 176 gives a
  // field 200 wide at scale 0.88. With no room at all the step is skipped, which keeps the scale
  // above zero.
  if (textwidth > available && available > 0) {
    boxwidth = textwidth;
    CAPTION->SetWidth(textwidth);
    CAPTION->SetScaleX(available / textwidth);
  }
  CAPTION->SetPosition(shape.x + centre - boxwidth * CAPTION->ScaleX() / 2,
                       shape.y + (shape.height - CAPTION_RAISE) / 2 - CAPTION->Height() / 2);
  syscode::Imitation::FreeBitmapAll(this);
}

void ButtonComponent::SetSkin(const std::string& skin) {
  skin_ = skin;
  DrawNow();
}

// Only the caption depends on this, so the shape keeps its frame, whereas a new skin needs a full
// draw.
void ButtonComponent::SetFontSize(const std::string& fontsize) {
  fontsize_ = fontsize;
  LayoutCaption();
}

void ButtonComponent::SetIconParam(const std::string& icon) {
  icon_ = icon;
  LayoutCaption();
}

void ButtonComponent::SetWordWrap(bool wordwrap) {
  wordwrap_ = wordwrap;
  LayoutCaption();
}

void ButtonComponent::SetCaption(const std::string& text) {
  syscode::Util::SetText(*CAPTION, text);
  DrawNow();
}

void ButtonComponent::SetLang(const std::string& id) { SetLang(id, {}, {}, {}, {}); }

void ButtonComponent::SetLang(const std::string& id, const rt::Value& p1, const rt::Value& p2, const rt::Value& p3,
                              const rt::Value& p4) {
  syscode::Lang::Set(CAPTION, id, p1, p2, p3, p4);
  DrawNow();
}

// The full draw swaps the shape to or from its disabled frame and fades or restores the caption.
void ButtonComponent::SetEnabled(bool enabled) {
  btnenabled = enabled;
  SetMouseEnabled(enabled);
  DrawNow();
}

void ButtonComponent::Activate() {
  if (livepreview) return;
  using syscode::Imitation;
  Imitation::AddEventMouseOver(*this, rt::Bind(this, &ButtonComponent::OnRollOver));
  Imitation::AddEventMouseOut(*this, rt::Bind(this, &ButtonComponent::OnRollOut));
  Imitation::AddEventMouseDown(*this, rt::Bind(this, &ButtonComponent::OnMouseDown));
  Imitation::AddEventMouseUp(*this, rt::Bind(this, &ButtonComponent::OnMouseUp));
  Imitation::AddEventClick(*this, rt::Bind(this, &ButtonComponent::OnMouseClick));
}

void ButtonComponent::InActivate() {
  if (!livepreview) syscode::Imitation::RemoveEvents(this);
}

// Stopping the press tween leaves the container at whatever scale it had reached; this brings it
// back to full size at once.
void ButtonComponent::ResetPos() {
  CONTAINER->SetScaleX(1);
  CONTAINER->SetScaleY(1);
}

// The tween runs on CONTAINER, a child of this button, hence the scope that takes in descendants.
void ButtonComponent::StopPressTween() { rt::Tween::KillTweensOf(this, rt::Tween::Scope::Descendants); }

void ButtonComponent::PlaySound(const std::string& id) {
  // A sound that fails is only logged, so the press still goes through.
  try {
    syscode::Sounds::PlayEffect(id, CLICK_SOUND_START);
  } catch (const std::exception&) {
    syscode::Util::DebugConsole("Sounds error ButtonComponentFace OnMouseDown");
  }
}

void ButtonComponent::Log(const std::string& text) {
  syscode::Util::DebugConsole("[ButtonComponent] " + text);
  if (logfunc) logfunc(text);
}

void ButtonComponent::OnRollOver(syscode::TouchEvent& event) {
  StopPressTween();
  // Comes before the enabled check, so a button disabled in the middle of a press still regains
  // its full size.
  ResetPos();
  if (!btnenabled) return;
  ShowShape(baselabel_ + OVER_SUFFIX);
  CallHandler("mouseover", event);
}

void ButtonComponent::OnRollOut(syscode::TouchEvent& event) {
  StopPressTween();
  ResetPos();
  if (!btnenabled) return;
  ShowShape(baselabel_);
  CallHandler("mouseout", event);
}

void ButtonComponent::OnMouseDown(syscode::TouchEvent& event) {
  StopPressTween();
  if (!btnenabled) return;
  CallHandler("mousedown", event);
  ShowShape(baselabel_ + OVER_SUFFIX);
  // Each press starts from full size, even when it interrupts the tween of the last release.
  ResetPos();
  rt::Tween::To(CONTAINER, PRESS_SECONDS, {{"scaleX", PRESSED_SCALE}, {"scaleY", PRESSED_SCALE}},
                {.ease = rt::Ease::Linear});
  PlaySound(CLICK_SOUND);
}

void ButtonComponent::OnMouseUp(syscode::TouchEvent& event) {
  StopPressTween();
  if (!btnenabled) return;
  CallHandler("mouseup", event);
  ShowShape(baselabel_);
  // Grows from the scale reached so far, so a quick release does not jump to the fully pressed
  // size first.
  rt::Tween::To(CONTAINER, PRESS_SECONDS, {{"scaleX", 1}, {"scaleY", 1}}, {.ease = rt::Ease::Linear});
}

void ButtonComponent::OnMouseClick(syscode::TouchEvent& event) { CallHandler("click", event); }

}  // namespace components
