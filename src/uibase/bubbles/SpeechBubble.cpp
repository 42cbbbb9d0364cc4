/*
 * Types a text word by word into a frame that is resized to fit, then waits and reports. SetMe
 * starts a timer, OnTick adds the words, Ready starts the final wait and OnWaitFinished ends it;
 * each stage is told to the owner through one callback. Right-to-left languages skip the typing
 * and show the whole text at once. StopMe and HideMe take the bubble off its parent, at once or
 * after a tween.
 */
#include "uibase/bubbles/SpeechBubble.h"

#include <cmath>

#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

using syscode::Imitation;

namespace {

/// Halves go up, as everywhere in the game.
double Round(double value) { return std::floor(value + 0.5); }

/// The tail's turn and place for each direction; the place is computed from the frame.
enum class Side { Left, Right, Top, Bottom, BottomLeft, BottomRight };

// Leaves `side` unset for an unknown direction, so callers must check the result before using it.
bool SideOf(const std::string& direction, Side& side) {
  static const std::pair<const char*, Side> SIDES[] = {
      {"left", Side::Left},     {"right", Side::Right},           {"top", Side::Top},
      {"bottom", Side::Bottom}, {"bottomleft", Side::BottomLeft}, {"bottomright", Side::BottomRight}};
  for (const auto& [name, value] : SIDES) {
    if (direction == name) {
      side = value;
      return true;
    }
  }
  return false;
}

const rt::SymbolClasses::Registration<SpeechBubble> REGISTRATION(SpeechBubble::SYMBOL);

}  // namespace

void SpeechBubble::Init() {
  field_ = LabelField(ChildByName("FIELD"));
  // Keeps the empty frame invisible until SetMe or the first word shows it.
  SetAlpha(0);
}

std::string SpeechBubble::PrepareText(std::string text, const std::string& name) {
  const size_t newline = text.find_first_of("\r\n");
  if (newline != std::string::npos) text.erase(newline, 1);
  // The name goes in before the text is split, so a name with blanks is typed as several words.
  return syscode::Lang::WithName(text, name);
}

// Two blanks in a row give an empty word, which keeps the spacing when the words are joined again.
// Even an empty text gives one (empty) word, so OnTick always gets to the last word and to Ready.
std::vector<std::string> SpeechBubble::SplitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ', start)) {
    words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  words.push_back(text.substr(start));
  return words;
}

void SpeechBubble::SetMe(const std::string& text, double x, double y, const std::string& pipe, double width,
                         int64_t wordtime, int64_t wait, EventCallback callback) {
  finishWait = wait;
  callBack = std::move(callback);
  time = wordtime;
  actText = PrepareText(text, syscode::Sys::mydata.name);
  textArray = SplitWords(actText);
  SetPosition(Round(x), Round(y));
  pipeDir = pipe;
  if (field_) {
    field_->SetWidth(width);
    field_->SetMultiline(true);
    field_->SetWordWrap(true);
    field_->SetAutoSize(rt::AutoSize::Left);
  }
  nextword_ = 0;
  // The whole text is visible from the start here, so a single delay stands in for the typing time
  // before Ready.
  if (syscode::Config::rtl) {
    SetAlpha(1);
    if (field_) syscode::Util::SetText(*field_, actText);
    SizeFrame();
    state_ = State::Typing;
    ttimer_ = rt::Loop::Current().After(RTL_READY_MS, rt::Bind(this, &SpeechBubble::Ready));
  } else {
    // The frame is first sized for the complete text and the field is then emptied for typing;
    // OnTick sizes the frame again with each word.
    if (field_) field_->SetText(actText);
    SizeFrame();
    if (field_) field_->SetText("");
    state_ = State::Typing;
    ttimer_ = rt::Loop::Current().Every(time, rt::Bind(this, &SpeechBubble::OnTick));
  }
  Imitation::FreeBitmapAll(this);
  Imitation::UpdateAll(this);
  // Sent last, so that the callback finds the bubble set up with its timer running and may stop
  // it.
  Send(BUBBLE_START);
}

void SpeechBubble::OnTick() {
  // Ignores a tick that comes after the last word.
  if (nextword_ >= textArray.size()) return;
  SetAlpha(1);
  // The blank goes before each word except while the field is still empty.
  if (field_) field_->AppendText((field_->Text().empty() ? "" : " ") + textArray[nextword_]);
  ++nextword_;
  SizeFrame();
  if (nextword_ == textArray.size()) Ready();
}

void SpeechBubble::Ready() {
  SizeFrame();
  state_ = State::Waiting;
  // The wait is started before the event is sent, so a callback that calls StopMe cancels this
  // timer too.
  ttimer_ = rt::Loop::Current().After(finishWait, rt::Bind(this, &SpeechBubble::OnWaitFinished));
  Send(BUBBLE_WRITE_END);
}

void SpeechBubble::OnWaitFinished() {
  ttimer_.Cancel();
  state_ = State::Finished;
  Send(BUBBLE_WAIT_FINISHED);
}

void SpeechBubble::Send(const char* event) {
  // A copy: the callback may stop this bubble, or give it another callback.
  if (EventCallback callback = callBack) callback(event);
}

rt::DisplayObject* SpeechBubble::Piece(const char* name) const { return ChildByName(name).get(); }

// Fits the background, corners and edge lines to the field's rounded size. Pieces missing from the
// layout are skipped.
void SpeechBubble::SizeFrame() {
  if (!field_) return;
  const double w = Round(field_->Width());
  const double h = Round(field_->Height());
  if (auto* bg = Piece("BG")) {
    bg->SetWidth(w);
    bg->SetHeight(h);
  }
  // The right and bottom pieces overlap the background by one pixel: with a width of 300 they
  // stand at 299.
  if (auto* tr = Piece("TR")) tr->SetX(w - 1);
  if (auto* bl = Piece("BL")) bl->SetY(h - 1);
  if (auto* br = Piece("BR")) br->SetPosition(w - 1, h - 1);
  if (auto* tline = Piece("TLINE")) tline->SetWidth(w);
  if (auto* bline = Piece("BLINE")) {
    bline->SetWidth(w);
    bline->SetY(h - 1);
  }
  if (auto* lline = Piece("LLINE")) lline->SetHeight(h);
  if (auto* rline = Piece("RLINE")) {
    rline->SetX(w - 1);
    rline->SetHeight(h);
  }
  // Has to come last, because the tail is placed from the edge lines just moved.
  PlacePipe(w, h);
}

void SpeechBubble::PlacePipe(double w, double h) {
  rt::DisplayObject* pipe = Piece("PIPE");
  Side side;
  // An unknown direction leaves the tail as it is.
  if (!pipe || !SideOf(pipeDir, side)) return;
  const rt::DisplayObject* lline = Piece("LLINE");
  const rt::DisplayObject* rline = Piece("RLINE");
  const rt::DisplayObject* tline = Piece("TLINE");
  const rt::DisplayObject* bline = Piece("BLINE");
  // The lower edge of the bottom line, or the frame's height if the layout has no such line.
  const double below = bline ? bline->Y() + bline->Height() : h;
  switch (side) {
    case Side::Left:
      pipe->SetRotation(0);
      pipe->SetPosition(Round(lline ? lline->X() : 0), Round(h / 2));
      break;
    case Side::Right:
      pipe->SetRotation(180);
      pipe->SetPosition(Round(rline ? rline->X() + rline->Width() : w), Round(h / 2));
      break;
    case Side::Top:
      pipe->SetRotation(90);
      pipe->SetPosition(Round(w / 2), Round(tline ? tline->Y() : 0));
      break;
    case Side::Bottom:
      pipe->SetRotation(-90);
      pipe->SetPosition(Round(w / 2), Round(below));
      break;
    case Side::BottomLeft:
      pipe->SetRotation(-90);
      pipe->SetPosition(Round(w / 4), Round(below));
      break;
    case Side::BottomRight:
      pipe->SetRotation(-90);
      // Three quarters along the bottom, as the mirror of BottomLeft: a width of 300 gives 150 +
      // 75 = 225, against 75 on the left.
      pipe->SetPosition(Round(w / 2) + Round(w / 4), Round(below));
      break;
  }
}

// Ends the bubble without sending an event. The timer and tweens are stopped before the removal,
// so neither calls back into a removed bubble.
void SpeechBubble::StopMe() {
  ttimer_.Cancel();
  rt::Tween::KillTweensOf(this);
  state_ = State::Stopped;
  if (const auto parent = ParentPtr()) parent->RemoveChild(this);
}

// Fades and shrinks the bubble; it stays a child of its parent until the tween completes.
void SpeechBubble::HideMe() {
  rt::Tween::To(SharedAs<rt::DisplayObject>(), HIDE_SECONDS, {{"alpha", 0}, {"scaleX", 0}, {"scaleY", 0}},
                {.onComplete = rt::Bind(this, &SpeechBubble::HideComplete)});
}

void SpeechBubble::HideComplete() {
  // The bubble may have left its parent while the tween ran, so its place there is checked first.
  if (const auto parent = ParentPtr(); parent && parent->ChildIndex(this) >= 0) parent->RemoveChild(this);
}

}  // namespace uibase
