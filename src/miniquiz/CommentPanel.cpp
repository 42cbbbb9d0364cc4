/*
 * Draws the page chosen by `currentpagenumber_` on one of two layout frames and wires its buttons
 * to the `MiniQuiz` controller. `SetPage` only stores the number, so it has to come before `Show`
 * or `Draw`. On the verdict page `Choose` keeps the choice in `currentwrongmode_` and switches the
 * text input to match, and `SendVerdict` turns both into a rating. `Hide` undoes what `Show` set
 * up, including a slide still running.
 */
#include "miniquiz/CommentPanel.h"

#include "components/ButtonComponent.h"
#include "miniquiz/Fields.h"
#include "miniquiz/MiniQuiz.h"
#include "runtime/codec/PercentEncoding.h"
#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/WidgetText.h"

namespace miniquiz {

using components::ButtonComponent;
using syscode::Imitation;
using syscode::Lang;
using syscode::Util;

namespace {

constexpr double SLIDE_SECONDS = 0.5;
constexpr double SLIDE_DELAY = 0.301;

std::shared_ptr<ButtonComponent> ButtonIn(const rt::Container& parent, const char* name) {
  return parent.Child<ButtonComponent>(name);
}

void ShowChild(const rt::Container& parent, const char* name, bool shown) {
  if (auto child = parent.ChildByName(name)) child->SetVisible(shown);
}

}  // namespace

void CommentPanel::Show(bool anim) {
  Util::StopAllChildrenMov(this);
  active = true;
  SetVisible(true);
  // Each showing starts from the first choice, whatever was picked the last time.
  currentwrongmode_ = 1;
  Draw();
  if (!anim) return;
  SetAlpha(0);
  // The slide starts transparent, one panel width to the left of its resting place at 0.
  SetX(-Width());
  rt::Tween::To(SharedAs<rt::DisplayObject>(), SLIDE_SECONDS, {{"alpha", 1}, {"x", 0}, {"y", 0}},
                {.ease = rt::Ease::QuintOut, .delay = SLIDE_DELAY});
}

void CommentPanel::Draw() {
  // The frame is set first, because the draw methods look up their children by name afterwards.
  Imitation::GotoFrame(*this, currentpagenumber_ == VERDICT ? VERDICT_FRAME : WORDS_FRAME);
  Imitation::CollectChildrenAll(this);
  if (currentpagenumber_ == VERDICT) {
    DrawVerdict();
  } else {
    DrawWords();
  }
}

void CommentPanel::DrawWords() {
  const bool welcome = currentpagenumber_ == WELCOME;
  WriteField(*this, "TXT_INFO", Lang::Get(welcome ? "qprgame_info" : "qprgame_thank_you"));
  ShowChild(*this, "BACK", false);
  // Both pages of words share a frame, so each part is switched on or off explicitly; otherwise it
  // would keep the state of the page drawn before.
  ShowChild(*this, "PANEL_WELCOME", welcome);
  ShowChild(*this, "BTN_CLOSE", !welcome);
  if (!welcome) {
    if (auto close = ButtonIn(*this, "BTN_CLOSE")) {
      close->SetSkin("OK");
      // The window is looked up when the button is pressed, not when it is drawn, as it may be
      // gone by then.
      close->SetLangAndClick("close", rt::Bind(this, [] {
                               if (MiniQuiz::mc) MiniQuiz::mc->Hide();
                             }));
    }
    return;
  }
  auto panel = uibase::PartOf(*this, "PANEL_WELCOME");
  if (!panel) return;
  WriteField(*panel, "TXT_QUESTION", Lang::Get("qprgame_are_you_ready", QUIZ_LENGTH));
  if (auto play = ButtonIn(*panel, "BTN_PLAY")) {
    play->SetSkin("OK");
    play->SetLangAndClick("qprgame_play", [](syscode::TouchEvent&) { MiniQuiz::OnLoadGameState(); });
  }
  if (auto skip = ButtonIn(*panel, "BTN_SKIP")) {
    skip->SetFontSize("MEDIUM");
    skip->SetLangAndClick("skip_today", [](syscode::TouchEvent&) { MiniQuiz::OnSendAbort(); });
  }
  if (auto never = ButtonIn(*panel, "BTN_NEVER")) {
    never->SetSkin("CANCEL");
    never->SetFontSize("MEDIUM");
    never->SetLangAndClick("qprgame_nevershow", rt::Bind(this, &CommentPanel::OnNever));
  }
}

void CommentPanel::OnNever() {
  // The flag is added to those already set and the whole value is sent, so the player's other
  // flags are kept.
  syscode::Sys::mydata.flags |= syscode::Config::UF_NOQPRGAME;
  syscode::Comm::SendCommand("SETDATA", {{"FLAGS", int64_t(syscode::Sys::mydata.flags)}});
  MiniQuiz::AskNeverShow();
}

void CommentPanel::DrawVerdict() {
  WriteField(*this, "TXT_INFO", Lang::Get("did_you_find_question_errors"));
  WriteField(*this, "TXT_DESCRIPTON", Lang::Get("description") + "\u00a0:");
  // In the order of the panels: the first means no errors, the other two name a kind of error and
  // call for a description.
  const char* choices[CHOICES] = {"no_question_errors", "wrq_subcode_1", "wrq_subcode_2"};
  for (int k = 1; k <= CHOICES; ++k) {
    auto panel = uibase::PartOf(*this, "PANEL_" + std::to_string(k));
    if (!panel) continue;
    WriteField(*panel, "TXT", Lang::Get(choices[k - 1]));
    // Both children of a panel carry the same click, each bound to this panel's number.
    for (const char* target : {"RB", "HIT"})
      if (auto hit = panel->ChildByName(target))
        Imitation::AddEventClick(*hit, rt::Bind(this, &CommentPanel::Choose, k));
  }
  if (auto ok = ButtonIn(*this, "BTN_OK")) {
    ok->SetSkin("OK");
    ok->SetLangAndClick("okay", rt::Bind(this, &CommentPanel::SendVerdict));
  }
  if (auto input = uibase::LabelIn(*this, "INPUT_D")) {
    input->SetType(rt::TextType::Input);
    input->SetMultiline(true);
    input->SetWordWrap(true);
  }
  // Comes last, so that the check marks and the input agree with the default choice once
  // everything is in place.
  Choose(1);
}

void CommentPanel::Choose(int choice) {
  // Numbers out of range are pulled to the nearest choice: 0 becomes 1 and 5 becomes 3.
  currentwrongmode_ = std::clamp(choice, 1, CHOICES);
  for (int k = 1; k <= CHOICES; ++k)
    if (auto panel = uibase::PartOf(*this, "PANEL_" + std::to_string(k)))
      if (auto rb = uibase::PartOf(*panel, "RB")) ShowChild(*rb, "CHECK", k == currentwrongmode_);
  SetInput(currentwrongmode_ > 1);
}

void CommentPanel::SetInput(bool on) {
  // The frame around the input is only dimmed when off, while the field itself is hidden.
  if (auto frame = ChildByName("MC_INPUT")) frame->SetAlpha(on ? 1 : INPUT_OFF_ALPHA);
  Imitation::EnableInput(*this, on);
  auto input = uibase::LabelIn(*this, "INPUT_D");
  if (auto holder = ChildByName("INPUT_D")) holder->SetVisible(on);
  if (on && input) {
    Util::RTLEditSetup(*input);
    Imitation::SetFocus(*input);
  }
}

void CommentPanel::SendVerdict() {
  std::string comment;
  // Text typed for an error is left out if the player went back to the first choice before
  // pressing OK.
  if (currentwrongmode_ > 1)
    if (auto input = uibase::LabelIn(*this, "INPUT_D")) comment = Util::GetRTLEditText(*input);
  // Disabled before sending, so that a second tap does not send the rating again.
  if (auto ok = ButtonIn(*this, "BTN_OK")) ok->SetEnabled(false);
  // Choices count from 1 but are sent from 0: the third choice goes out as 2.
  MiniQuiz::OnSendRating(questionid, MiniQuiz::RATING_WANTED, currentwrongmode_ - 1, comment);
  if (MiniQuiz::mc && MiniQuiz::mc->CurrentPage()) MiniQuiz::mc->CurrentPage()->Hide();
  MiniQuiz::HideCommentPanel();
}

void CommentPanel::Hide() {
  // A slide started by `Show` would otherwise go on moving the hidden panel.
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  Imitation::EnableInput(*this, false);
  SetVisible(false);
  active = false;
}

}  // namespace miniquiz
