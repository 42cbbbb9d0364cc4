/*
 * Drives the quiz as a loop of queries and pages. OnLoadGameState asks for the state,
 * OnGameStateResult stores the next question and draws its page, OnAnswerResult hands the right
 * answer to that page and starts its evaluation, and the reply to a rating goes back into
 * OnGameStateResult for the next round. The reply handlers are static and reach the window through
 * mc, which they check because a reply can come after the window has gone. Panels laid over a page
 * turn it into a still image until they are hidden.
 */
#include "miniquiz/MiniQuiz.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "components/ButtonComponent.h"
#include "miniquiz/CommentPanel.h"
#include "miniquiz/GuessQuestionWindow.h"
#include "miniquiz/MCQuestionWindow.h"
#include "runtime/codec/PercentEncoding.h"
#include "runtime/tween/Tween.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/dialogs/MessageWin.h"
#include "uibase/widgets/ErrorPanel.h"
#include "uibase/widgets/WidgetText.h"

namespace miniquiz {

// Three symbols cover all four page numbers, since the welcome and finish pages are both a
// CommentPanel.
const std::array<const char*, 3> MiniQuiz::MAKES = {CommentPanel::SYMBOL, MCQuestionWindow::SYMBOL,
                                                    GuessQuestionWindow::SYMBOL};

using syscode::Config;
using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;
using syscode::WinMgr;

namespace {

/// The sound set of the question pages' clock, right answer and arrow.
constexpr const char* SOUND_SET = "velmora";

// Only an error number above zero is a failure; zero and negative numbers pass as success.
bool Failed(const rt::Value& result) { return Util::NumberVal(result["error"]) > 0; }

const rt::Value& Data(const rt::Value& result) { return result["data"]; }

/// The back end writes its refusals for the player; a request that never reached it carries the
/// query layer's own technical text, which the player is spared.
std::string Message(const rt::Value& result) {
  if (syscode::JsQuery::NoAnswer(result["error"])) return Lang::Get("qprgame_error_connection");
  return Util::StringVal(result["errormsg"]);
}

// The constructor of this one static object does the registering during static initialisation, so
// no other code has to call it.
const struct Registration {
  Registration() {
    syscode::WinRegistration<MiniQuiz> window(MiniQuiz::SYMBOL);
    rt::SymbolClasses::Register(MCQuestionWindow::SYMBOL, [] { return std::make_shared<MCQuestionWindow>(); });
    rt::SymbolClasses::Register(GuessQuestionWindow::SYMBOL, [] { return std::make_shared<GuessQuestionWindow>(); });
    rt::SymbolClasses::Register(CommentPanel::SYMBOL, [] { return std::make_shared<CommentPanel>(); });
    rt::SymbolClasses::Register(MiniQuiz::ERROR_PANEL_SYMBOL, [] { return std::make_shared<uibase::ErrorPanel>(); });
  }
} REGISTRATION;

}  // namespace

rt::Owner& QuizOwner() {
  static rt::Owner owner;
  return owner;
}

void MiniQuiz::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  Util::StopAllChildrenMov(this);
  if (properties) properties->waitfordata = false;
  syscode::Sounds::LoadSounds(SOUND_SET);
  // A new window's page number is -1 and a closed one's is NONE, so this call is never taken for a
  // repeat and builds the page.
  Draw(WELCOME);
}

void MiniQuiz::AfterClose() {
  // The back key closes the window in any state: a question still taking its answer stops, and
  // the panels over it go with it.
  if (currentpage_) currentpage_->Hide();
  currentpage_ = nullptr;
  currentpagenumber_ = NONE;
  if (commentpanel_) commentpanel_->Hide();
  commentpanel_ = nullptr;
  if (errorpanel_) errorpanel_->Drop();
  errorpanel_ = nullptr;
}

std::shared_ptr<rt::Container> MiniQuiz::Holder(const char* name) const {
  return std::dynamic_pointer_cast<rt::Container>(ChildByName(name));
}

void MiniQuiz::Draw(int number) {
  if (number == currentpagenumber_) return;
  // Recorded before the page is made, so if the holder is missing or the creation fails, a second
  // call with the same number returns at once. To force a new page, set the number to NONE first,
  // as OnGameStateResult does.
  currentpagenumber_ = number;
  rt::Tween::KillTweensOf(this);
  if (currentpage_) currentpage_->Hide();
  currentpage_ = nullptr;
  auto holder = Holder("PAGE");
  if (!holder) return;
  Util::RemoveChildren(holder.get());
  std::shared_ptr<QuizPage> page;
  if (number == WELCOME || number == FINISH) {
    auto panel = std::dynamic_pointer_cast<CommentPanel>(syscode::ClassSpace::Create(CommentPanel::SYMBOL));
    if (panel) panel->SetPage(number == WELCOME ? CommentPanel::WELCOME : CommentPanel::FINISH);
    page = panel;
  } else if (number == MC) {
    page = std::dynamic_pointer_cast<QuizPage>(syscode::ClassSpace::Create(MCQuestionWindow::SYMBOL));
  } else if (number == GUESS) {
    page = std::dynamic_pointer_cast<QuizPage>(syscode::ClassSpace::Create(GuessQuestionWindow::SYMBOL));
  }
  // A number that matches no page, such as 0 or 7, ends here with the old page hidden and the
  // holder empty.
  if (!page) return;
  currentpage_ = page;
  holder->AddChild(page);
  Imitation::CollectChildrenAll(holder.get());
  page->Show();
}

void MiniQuiz::Hide() {
  rt::Tween::KillTweensOf(this);
  if (currentpage_) currentpage_->Hide();
  currentpage_ = nullptr;
  // Back to NONE, so that a later Draw of the same number is not skipped as already shown.
  currentpagenumber_ = NONE;
  WinMgr::CloseWindow(this);
}

void MiniQuiz::CombinePage(bool on) {
  // Panels can also open while no page is shown; there is then nothing to combine.
  if (!currentpage_) return;
  // The still image is taken now: fades still running under the panel (the reports, the keypad,
  // the rating strip) end first, or the image would keep them half done.
  if (on) rt::Tween::KillTweensOf(currentpage_.get(), rt::Tween::Scope::Subtree, rt::Tween::Finish::Complete);
  Imitation::Combine(*currentpage_, on);
}

// ---- Queries ----

std::string MiniQuiz::QueryPath(const std::vector<std::pair<std::string, std::string>>& pairs) {
  return std::string(Config::MINIQUIZ_PHP) + rt::PercentEncoding::Query(pairs);
}

int32_t MiniQuiz::WholeNumber(const rt::Value& value) {
  double number = 0;
  if (value.IsNumber()) {
    number = value.Number();
  } else if (value.IsText()) {
    const std::string& text = value.Text();
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number: "12a" gives 0, not 12, and so does " 7", because from_chars
    // skips no leading space.
    if (ec != std::errc() || end != text.data() + text.size()) number = 0;
  }
  // from_chars accepts "inf" and "nan", so these can get this far; neither may reach the cast
  // below.
  if (!std::isfinite(number)) return 0;
  constexpr double LOW = std::numeric_limits<int32_t>::min();
  constexpr double HIGH = std::numeric_limits<int32_t>::max();
  // Clamped while still a double, because casting a value outside the 32-bit range is undefined;
  // "1e12" becomes 2147483647.
  return static_cast<int32_t>(std::clamp(std::floor(number + 0.5), LOW, HIGH));
}

// The handler is a plain function pointer, so it can't capture a window, and it is bound to
// QuizOwner, so closing the window does not cancel it. A reply without arguments reaches the
// handler as an empty record.
void MiniQuiz::Get(const std::vector<std::pair<std::string, std::string>>& pairs,
                   void (*answer)(const rt::Value& result)) {
  syscode::JsQuery::Load(
      rt::Bind(&QuizOwner(),
               [answer](rt::Value& args) { answer(args.Size() > 0 ? args[0] : rt::Value::MakeRecord()); }),
      rt::Value::MakeList(), QueryPath(pairs));
}

void MiniQuiz::OnLoadGameState() {
  WinMgr::ShowLoadWait();
  Get({{"act", "getgamestate"}, {"stoc", Config::stoc}}, &MiniQuiz::OnGameStateResult);
}

void MiniQuiz::OnGameStateResult(const rt::Value& result) {
  WinMgr::HideLoadWait();
  // A failed load shows no message and leaves the present page as it is.
  if (Failed(result)) return;
  const rt::Value& state = Data(result)["GAMESTATE"];
  if (!state.IsRecord()) {
    if (mc) mc->Draw(FINISH);
    return;
  }
  // The static state is updated even with no window open; mc is checked only where something is
  // drawn.
  gameid = Util::StringVal(state["GAMEID"]);
  questioncounter = WholeNumber(state["QCNT"]);
  openquestioncounter = WholeNumber(state["OPENQCNT"]);
  const rt::Value& next = state["NEXTQUESTION"];
  if (!next.IsRecord()) {
    // Comes after gameid has been stored, since OnCloseGame sends that value.
    OnCloseGame();
    if (mc) mc->Draw(FINISH);
    return;
  }
  const int32_t type = WholeNumber(next["QTYPE"]);
  // The question must be in its class's static before Draw, because the page reads it from there.
  // The type then serves as the page number: 1 draws the multiple-choice page, 2 the guess page.
  if (type == MC) MCQuestionWindow::question = next;
  if (type == GUESS) GuessQuestionWindow::question = next;
  if (!mc) return;
  // A fresh page even when two questions of one kind follow each other.
  mc->currentpagenumber_ = NONE;
  mc->Draw(type);
}

void MiniQuiz::OnSendAnswer(int32_t answer, const std::string& id, int32_t milliseconds) {
  Get({{"act", "questionanswer"},
       {"stoc", Config::stoc},
       {"qid", id},
       {"answer", std::to_string(answer)},
       {"atime", std::to_string(milliseconds)}},
      &MiniQuiz::OnAnswerResult);
}

void MiniQuiz::OnAnswerResult(const rt::Value& result) {
  WinMgr::HideLoadWait();
  if (!mc) return;
  if (Failed(result)) {
    // A failed answer ends the quiz: the window closes once the player has dismissed the message.
    ShowErrorPanel(Message(result), rt::Bind(mc.get(), &MiniQuiz::Hide));
    return;
  }
  const std::string good = Util::StringVal(Data(result)["GOODANSWER"]);
  // The reply is matched to its page by the active flag, not by the question's id; when the
  // multiple-choice page is not active, the answer goes to the guess page.
  if (MCQuestionWindow::active) {
    MCQuestionWindow::goodanswer = good;
  } else {
    GuessQuestionWindow::goodanswer = good;
  }
  // Must follow the assignment above, because the multiple-choice page reads goodanswer as soon as
  // it queues its evaluation.
  if (mc->currentpage_) mc->currentpage_->PlayEvaluationAnim();
}

void MiniQuiz::OnSendRating(const std::string& id, unsigned rating, int32_t wrongmark, const std::string& comment) {
  Get({{"act", "questionrating"},
       {"stoc", Config::stoc},
       {"qid", id},
       {"rating", std::to_string(rating)},
       {"wrmark", std::to_string(wrongmark)},
       {"comment", comment}},
      &MiniQuiz::OnRatingResult);
}

void MiniQuiz::OnRatingResult(const rt::Value& result) {
  WinMgr::HideLoadWait();
  if (Failed(result)) {
    if (mc) ShowErrorPanel(Message(result), rt::Bind(mc.get(), &MiniQuiz::Hide));
    return;
  }
  // The reply to a rating carries the next game state in the same form as getgamestate, so the
  // next question needs no query of its own.
  OnGameStateResult(result);
}

void MiniQuiz::OnSendAbort() {
  Get({{"act", "abortgame"}, {"stoc", Config::stoc}, {"gameid", gameid}}, &MiniQuiz::OnAbortResult);
}

// The result is ignored, so the window closes even when the abort was refused or never arrived.
void MiniQuiz::OnAbortResult(const rt::Value&) {
  WinMgr::HideLoadWait();
  if (mc) mc->Hide();
}

void MiniQuiz::AskNeverShow() {
  // Bound to QuizOwner rather than to the window, so the confirmation still sends the abort if the
  // quiz window has closed meanwhile.
  uibase::MessageWin::Show(Lang::Get("qprgame_title"), Lang::Get("qprgame_turnback_info"),
                           rt::Bind(&QuizOwner(), [] { OnSendAbort(); }));
}

void MiniQuiz::OnCloseGame() {
  rt::Value query = rt::Value::MakeRecord();
  const std::string path = std::string(Config::MINIQUIZ_PHP) + Sys::FormatGetParamsStoc(&query, true);
  // Nothing waits for this reply, hence the empty callback. Unlike the queries sent through Get,
  // the command and the game's id travel in the record passed last, not in the path.
  syscode::JsQuery::Load(syscode::JsQuery::Callback([](rt::Value&) {}), rt::Value::MakeList(), path,
                         rt::Value::MakeRecord({{"cmd", "close_game"}, {"gameid", gameid}}));
}

// ---- Panels ----

void MiniQuiz::ShowCommentPanel(bool anim) {
  if (!mc || mc->commentpanel_) return;
  auto holder = mc->Holder("COMMENT");
  auto panel = std::dynamic_pointer_cast<CommentPanel>(syscode::ClassSpace::Create(CommentPanel::SYMBOL));
  // Checked before commentpanel_ is set; otherwise a failed creation would count as an open panel
  // and block later calls.
  if (!holder || !panel) return;
  panel->SetPage(CommentPanel::VERDICT);
  mc->commentpanel_ = panel;
  holder->AddChild(panel);
  Imitation::CollectChildrenAll(holder.get());
  panel->Show(anim);
  mc->CombinePage(true);
}

void MiniQuiz::HideCommentPanel() {
  if (!mc || !mc->commentpanel_) return;
  mc->commentpanel_->Hide();
  // The page goes live again before the panel is removed, and commentpanel_ is cleared last, as it
  // marks the panel as shown.
  mc->CombinePage(false);
  if (auto holder = mc->Holder("COMMENT")) Util::RemoveChildren(holder.get());
  mc->commentpanel_ = nullptr;
}

void MiniQuiz::ShowErrorPanel(const std::string& message, std::function<void()> callback, bool anim) {
  if (!mc || mc->errorpanel_) return;
  auto holder = mc->Holder("ERROR");
  if (!holder) return;
  // The panel is taken down before the callback runs, so the callback may close the window or open
  // another error panel without being stopped by the check on errorpanel_.
  auto gone = [callback = std::move(callback)] {
    HideErrorPanel();
    if (callback) callback();
  };
  auto panel = uibase::ErrorPanel::Open(*holder, ERROR_PANEL_SYMBOL, message, std::move(gone), anim);
  if (!panel) return;
  mc->errorpanel_ = panel;
  // The quiz's OK button wears the skin of its question pages.
  if (auto box = uibase::PartOf(*panel, "PANEL")) {
    if (auto ok = box->Child<components::ButtonComponent>("BTN_OK")) ok->SetSkin("OK");
  }
  mc->CombinePage(true);
}

void MiniQuiz::HideErrorPanel() {
  // Calling this with no error panel open changes nothing, so the page's still image is left
  // alone.
  if (!mc || !mc->errorpanel_) return;
  mc->CombinePage(false);
  if (auto holder = mc->Holder("ERROR")) Util::RemoveChildren(holder.get());
  mc->errorpanel_ = nullptr;
}

}  // namespace miniquiz
