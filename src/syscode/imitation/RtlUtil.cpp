/*
 * Runs an edit field whose keys go to a hidden input and whose visible text is only a shaped copy.
 * A change in the hidden input is stored in realtext_ and shaped into the visible field, while the
 * frame handler moves and blinks the caret. The caret and marker_ are static, so editors share
 * them, and marker_ tells which hidden input currently owns the caret. Setup comes first: before
 * it the handlers find no field or input and do next to nothing.
 */
#include "syscode/imitation/RtlUtil.h"

#include <cmath>
#include <numbers>

#include "runtime/display/Container.h"
#include "runtime/display/Event.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "syscode/platform/Platform.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

/// The hidden input's font size: large, so that the device's own caret and text stay out of view.
constexpr double HIDDEN_FONT_SIZE = 1000;
/// The caret: its height before it is fitted, its stroke widths, and its blink of 44 frames.
constexpr double CARET_HEIGHT = 20;
constexpr double CARET_WIDTH = 1.5;
constexpr double CARET_SHADE_WIDTH = 1;
constexpr double CARET_SHADE_ALPHA = 0.5;
constexpr double BLINK_HALF_FRAMES = 22;
/// Pixels between the line's top and the caret.
constexpr double CARET_DROP = 4;

}  // namespace

RtlUtil::~RtlUtil() { Dispose(); }

void RtlUtil::Reset() {
  caret_shape_.reset();
  marker_ = nullptr;
}

void RtlUtil::InitArabicUtils() { Util::InitArabicUtils(); }

void RtlUtil::MakeCaret(rt::TextField& field) {
  // The shape is built once and keeps the text colour of the field that was set up first; later
  // setups only add it to their own field's parent.
  if (!caret_shape_) {
    caret_shape_ = rt::Make<rt::Shape>();
    rt::Graphics& g = caret_shape_->GetGraphics();
    g.SetLineStyle({CARET_WIDTH, field.DefaultFormat().color, 1});
    g.MoveTo(0, 0);
    g.LineTo(0, CARET_HEIGHT);
    g.SetLineStyle({CARET_SHADE_WIDTH, 0x000000, CARET_SHADE_ALPHA});
    g.MoveTo(0, 0);
    g.LineTo(0, CARET_HEIGHT);
    caret_shape_->SetMouseEnabled(false);
  }
  if (rt::Container* up = field.Parent()) up->AddChild(caret_shape_);
  caret_shape_->SetAlpha(0);
}

void RtlUtil::RTLEditSetup(rt::TextField& field) {
  if (!rtl_config) return;  // plain fields edit as they are
  // A repeated call leaves the editor and its typed text alone as long as the field is still
  // right-aligned.
  if (setup_ && field.DefaultFormat().align == rt::TextAlign::Right) return;
  tf_ = field.SharedAs<rt::TextField>();
  realtext_.clear();
  setup_ = true;
  MakeCaret(field);
  const double w = field.Width(), h = field.Height();
  input_ = Platform::CreateStageText(field.X() + 1, field.Y() + 1, w, h, field.Multiline(), HIDDEN_FONT_SIZE);
  if (!input_) input_ = OwnHiddenInput(field, w, h);
  if (input_) {
    input_->SetVisible(false);
    input_->SetRestrict(field.Restrict());
    input_->SetMaxChars(field.MaxChars());
  }
  connections_.push_back(field.AddListener(rt::events::ENTER_FRAME, rt::Bind(life_, [this] { OnFrame(); })));
  connections_.push_back(field.AddListener(rt::events::FOCUS_IN, rt::Bind(life_, [this] { OnFocusIn(); })));
  connections_.push_back(field.AddListener(rt::events::MOUSE_DOWN, rt::Bind(life_, [this] { OnClick(); })));
  if (input_) {
    connections_.push_back(input_->AddListener(rt::events::CHANGE, rt::Bind(life_, [this] { OnInputChange(); })));
    connections_.push_back(input_->AddListener(rt::events::FOCUS_OUT, rt::Bind(life_, [this] { OnInputFocusOut(); })));
  }
  // This empties the field, realtext_ and the hidden input together, which needs setup_ and input_
  // to be set already.
  SetRTLEditText("");
  rt::TextFormat format = field.DefaultFormat();
  format.align = rt::TextAlign::Right;
  field.SetDefaultFormat(format);
}

std::string RtlUtil::GetRTLEditText() const {
  if (!rtl_config) {
    rt::TextField* field = Field();
    return field ? field->Text() : std::string();
  }
  return setup_ ? realtext_ : std::string();
}

void RtlUtil::SetRTLEditText(const std::string& text) {
  if (rt::TextField* field = Field()) field->SetText(text);
  if (!rtl_config || !setup_) return;
  realtext_ = text;
  if (input_) input_->SetText(text);
  UpdateRTLEdit();
}

void RtlUtil::UpdateRTLEdit() {
  rt::TextField* field = Field();
  if (!field) return;
  LoadArabicText(realtext_, true);
  if (field->DefaultFormat().align != rt::TextAlign::Right) {
    rt::TextFormat format = field->DefaultFormat();
    format.align = rt::TextAlign::Right;
    field->SetDefaultFormat(format);
  }
}

void RtlUtil::LoadArabicText(const std::string& text, bool keeplayout) {
  rt::TextField* field = Field();
  if (!field) return;
  // The leading is saved here and put back if shaping has changed it, so line spacing stays as the
  // field had it.
  const double leading = field->DefaultFormat().leading;
  Util::LoadArabicText(*field, text, keeplayout);
  if (field->DefaultFormat().leading != leading) {
    rt::TextFormat format = field->DefaultFormat();
    format.leading = leading;
    field->SetDefaultFormat(format);
  }
}

std::shared_ptr<rt::TextField> RtlUtil::OwnHiddenInput(rt::TextField& field, double w, double h) {
  rt::Stage* stage = field.GetStage();
  if (!stage) return nullptr;
  auto input = rt::Make<rt::TextField>();
  input->SetType(rt::TextType::Input);
  input->SetMultiline(field.Multiline());
  input->SetPosition(field.X() + 1, field.Y() + 1);
  input->SetWidth(w);
  input->SetHeight(h);
  stage->AddChild(input);
  return input;
}

void RtlUtil::OnClick() {
  if (!input_) return;
  marker_ = input_.get();
  Platform::FocusStageText(input_);
  // The stage focus is set only if it is not already on the input.
  if (rt::Stage* stage = input_->GetStage(); stage && stage->Focus() != input_) stage->SetFocus(input_);
  Platform::SelectEndStageText(*input_);
}

void RtlUtil::OnFocusIn() {
  // An input that already holds the marker is not focused a second time.
  if (!input_ || marker_ == input_.get() || !rt::Loop::HasCurrent()) return;
  // One frame later, as the device's keyboard wants.
  focus_timer_ = rt::Loop::Current().After(0, rt::Bind(life_, [this] { OnClick(); }));
}

void RtlUtil::OnInputChange() {
  if (!input_ || !setup_) return;
  realtext_ = input_->Text();
  UpdateRTLEdit();
}

void RtlUtil::OnInputFocusOut() {
  // Another editor may have taken the marker meanwhile, so only this editor's own claim is
  // dropped.
  if (marker_ == input_.get()) marker_ = nullptr;
  if (caret_shape_) caret_shape_->SetAlpha(0);
}

void RtlUtil::OnFrame() {
  rt::TextField* field = Field();
  if (!field || !field->GetStage()) {
    if (frames_ > 0 && caret_shape_) caret_shape_->SetAlpha(0);
    ++frames_;
    return;
  }
  if (input_) Platform::SetStageTextPos(*input_, field->X(), field->Y());
  if (input_ && marker_ == input_.get() && caret_shape_) {
    // Selecting the end on every frame keeps typing at the end of the text, the one place where
    // the caret is drawn.
    Platform::SelectEndStageText(*input_);
    int line = 0;
    if (field->Multiline()) {
      // Trailing empty lines are skipped: with three lines and the last one empty, line goes from
      // 2 to 1. With no lines it starts at -1 and is raised to 0.
      for (line = field->NumLines() - 1; line > 0 && field->LineText(line).empty();) --line;
      line = std::max(line, 0);
    }
    const rt::LineMetrics m = field->GetLineMetrics(line);
    caret_shape_->SetX(field->X() + (m.x - 1) * field->ScaleX());
    caret_shape_->SetY(field->Y() + (line - field->ScrollV() + 1) * (m.ascent + m.descent) * field->ScaleY() +
                       CARET_DROP);
    caret_shape_->SetHeight(std::floor(field->DefaultFormat().size) * field->ScaleY());
    // Alpha swings between 0 and 1: 0.5 at frame 0, 1 at frame 11, 0 at frame 33, and again 0.5 at
    // frame 44.
    caret_shape_->SetAlpha(0.5 + 0.5 * std::sin(frames_ * std::numbers::pi / BLINK_HALF_FRAMES));
  }
  ++frames_;
}

void RtlUtil::Dispose() {
  if (caret_shape_) caret_shape_->SetAlpha(0);
  for (auto& c : connections_) c.Disconnect();
  connections_.clear();
  // A fresh token replaces the one the old callbacks were bound to, the delayed focus included,
  // and serves a later setup.
  life_ = std::make_shared<bool>(true);
  if (auto field = tf_.lock()) {
    if (rt::Container* up = field->Parent()) up->RemoveChild(field.get());
  }
  if (input_) Platform::DisposeStageText(*input_);
  if (input_ && input_->Parent()) input_->Parent()->RemoveChild(input_.get());
  // marker_ is a raw pointer, so it must be compared and cleared before input_ is released, or it
  // could be left dangling.
  if (marker_ == input_.get()) marker_ = nullptr;
  input_.reset();
  tf_.reset();
  setup_ = false;
}

}  // namespace syscode
