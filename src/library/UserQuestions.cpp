/*
 * Runs the list page: the tab picks a subject, CurrentQuestions finds its list, and Draw hands
 * that to the list widget with DrawRow and OnRowClick as callbacks. The tab and the selected row
 * are statics, so they outlast the page object, and the editor shares the tab. A row click or an
 * add button fills the editor's statics first and switches the page afterwards, because the editor
 * reads them as it is shown.
 */
#include "library/UserQuestions.h"

#include "library/Library.h"
#include "library/UserQuestionEdit.h"
#include "library/WarningPanel.h"
#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/sound/Sounds.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"

namespace library {

using syscode::Imitation;
using syscode::Lang;
using syscode::Util;

namespace {

constexpr int STATE_WAITING = 11;
constexpr int STATE_QUALIFYING = 21;
constexpr int STATE_QUALIFYING_SHORT = 31;
constexpr int STATE_FINAL = 41;
constexpr int STATE_INGAME_FIRST = 61;
constexpr int STATE_INGAME_LAST = 62;
constexpr int SHORT_RUN_FIRST = 31;
constexpr int SHORT_RUN_LAST = 39;
constexpr int RATINGS_SHORT = 3;
constexpr int RATINGS_LONG = 5;
constexpr int STATE_PROCESSING_FIRST = 2;
constexpr int STATE_PROCESSING_LAST = 4;
constexpr int QUESTION_LINES = 2;
constexpr const char* ELLIPSIS = "…";
constexpr const char* CLICK_SOUND = "click";

/// The text on at most two lines: a longer one loses its last words to an ellipsis.
void ShowShortened(rt::TextField& field, const std::string& text) {
  // The full text goes in first, since the lines can only be counted once the field holds it.
  Util::SetText(field, text);
  std::string shown = text;
  while (field.NumLines() > QUESTION_LINES) {
    // Each round drops the last word: "one two three" becomes "one two…", then "one…". The
    // ellipsis is never added to `shown` itself, so the next search sees plain words. A text with
    // no blank left to cut at stays as it is, even if it still takes more than two lines.
    const size_t blank = shown.find_last_of(' ');
    if (blank == std::string::npos || blank == 0) break;
    shown.erase(blank);
    Util::SetText(field, shown + ELLIPSIS);
  }
}

}  // namespace

// Tab 1 is the default subject's, and -1 means that no row is selected.
void UserQuestions::InitPage() {
  currentpos = -1;
  currenttab = 1;
}

// Gives a language key, which DrawRow turns into text. States 61 and 62 both count as in the game,
// and a state not listed here, such as 32, falls through to not qualified.
std::string UserQuestions::StateText(int qstate) {
  if (qstate == STATE_WAITING) return "usq_state_waiting";
  if (qstate == STATE_QUALIFYING || qstate == STATE_QUALIFYING_SHORT) return "usq_state_qualifying";
  if (qstate == STATE_FINAL) return "usq_state_final";
  if (qstate >= STATE_INGAME_FIRST && qstate <= STATE_INGAME_LAST) return "usq_state_ingame";
  return "usq_state_notqualified";
}

int UserQuestions::RatingsNeeded(int qstate) {
  return qstate >= SHORT_RUN_FIRST && qstate <= SHORT_RUN_LAST ? RATINGS_SHORT : RATINGS_LONG;
}

// The average is held back until enough ratings are in. In state 21, four ratings still show "-"
// and five show the average; in state 31, three are enough.
std::string UserQuestions::RatingText(const rt::Value& question) {
  const int qstate = syscode::IntVal(question["QSTATE"]);
  if (Util::NumberVal(question["RATINGCOUNT"]) < RatingsNeeded(qstate)) return "-";
  return Util::StringVal(question["AVGRATING"]);
}

// The result is a frame label of the tab clip. State 1 on the current tab gives "ACTIVE_SENDING",
// state 3 on another gives "INACTIVE_PROCESSING"; since 1 lies outside 2 to 4, a label never gets
// both endings.
std::string UserQuestions::TabLabel(bool current, int state) {
  std::string label = current ? "ACTIVE" : "INACTIVE";
  if (state == Library::STATE_SENDING) label += "_SENDING";
  if (state >= STATE_PROCESSING_FIRST && state <= STATE_PROCESSING_LAST) label += "_PROCESSING";
  return label;
}

// The reference points into the shared subject table, so fetch it anew and don't keep it past a
// change of that table.
const rt::Value& UserQuestions::CurrentQuestions() {
  return Library::themes[Library::PAGE_THEMES[currenttab]]["questions"];
}

// The button clicks are attached here and not in Draw, which runs again on each change of tab.
// ArriveData comes last, when the page is drawn and can be used.
void UserQuestions::Show() {
  Util::StopAllChildrenMov(this);
  SetVisible(true);
  active = true;
  refresh = true;
  Draw();
  if (auto mc = Part<uibase::VuzoButton>("BTN_NEWMC"))
    mc->AddEventClick(rt::Bind(this, [this] { OnNewQuestion(UserQuestionEdit::MC); }));
  if (auto guess = Part<uibase::VuzoButton>("BTN_NEWGUESS"))
    guess->AddEventClick(rt::Bind(this, [this] { OnNewQuestion(UserQuestionEdit::GUESS); }));
  if (auto stats = Part<uibase::VuzoButton>("BTN_STATS"))
    stats->AddEventClick(rt::Bind(this, [] {
      if (Library::mc) Library::mc->Draw(Library::USER_QUESTION_STATS);
    }));
  Library::ArriveData();
}

void UserQuestions::Draw() {
  Imitation::CollectChildrenAll(this);
  DrawTabs();
  const int theme = Library::PAGE_THEMES[currenttab];
  Write("TXT_CSUBJECT", Lang::Get("library_subject+:"));
  Write("TXT_SUBJECT", Lang::Get("question_subject_" + std::to_string(theme)));
  Util::RTLSwap("library_list_subject", Part("TXT_CSUBJECT").get(), Part("TXT_SUBJECT").get());
  Write("TXT_HEADER_SUBMIT", Lang::Get("send_date_short"));
  Write("TXT_HEADER_QUESTION", Lang::Get("question"));
  Write("TXT_HEADER_STATE", Lang::Get("state"));
  Write("TXT_HEADER_RATING", Lang::Get("rating"));
  ShowPart("TXT_CREMAINING", false);
  ShowPart("TXT_REMAINING", false);
  const rt::Value& questions = CurrentQuestions();
  ShowPart("TXT_EMPTY", questions.Size() == 0);
  if (questions.Size() == 0) Write("TXT_EMPTY", Lang::Get("library_no_questions"));
  if (auto list = Part<uibase::List>("LIST.LINES")) {
    // Anything but a list is replaced by an empty one, so the widget is always given a list.
    list->Set("LINE_", questions.IsList() ? questions : rt::Value::MakeList(), ROW_HEIGHT, 1,
              rt::Bind(this, &UserQuestions::OnRowClick), rt::Bind(this, &UserQuestions::DrawRow),
              Part("LIST.MASK_LINES"), Part<uibase::ScrollBarMov>("LIST.SB"));
  }
  // The bar is needed only when the rows together are taller than the mask they show through.
  if (auto bar = Part("LIST.SB"); bar && Part("LIST.MASK_LINES"))
    bar->SetVisible(static_cast<double>(questions.Size()) * ROW_HEIGHT > Part("LIST.MASK_LINES")->Height());
  for (const char* button : {"BTN_NEWGUESS", "BTN_NEWMC"})
    if (auto b = Part<uibase::VuzoButton>(button)) b->SetLang("add");
  if (auto stats = Part<uibase::VuzoButton>("BTN_STATS")) stats->SetLang("show_statistics");
}

void UserQuestions::DrawTabs() {
  for (int i = 1; i <= Library::THEME_COUNT; ++i) {
    const std::string tab = "TAB_" + std::to_string(i);
    auto clip = Part<rt::Clip>(tab);
    if (!clip) continue;
    const int state = Library::TabState(i);
    Imitation::GotoFrame(*clip, TabLabel(i == currenttab, state));
    Frame(tab + ".ICON", Library::PAGE_THEMES[i]);
    ShowPart(tab + ".IND", state == Library::STATE_SENDING);
    Imitation::AddEventClick(*clip, rt::Bind(this, [this, i] {
      syscode::Sounds::PlayEffect(CLICK_SOUND);
      currenttab = i;
      // The selected row is an index into the former subject's list and would mark an unrelated
      // question in the new one.
      currentpos = -1;
      Draw();
    }));
  }
}

// Fills one row from the record at its index. A row without a record is hidden, which is why a
// filled one has to be made visible again at the end.
void UserQuestions::DrawRow(rt::Clip& row, int index) {
  const rt::Value& question = CurrentQuestions()[index];
  if (!question.IsRecord()) {
    row.SetVisible(false);
    return;
  }
  auto write = [&row](const char* name, const std::string& text) {
    if (auto field = Util::FieldOf(row.ChildByName(name))) Util::SetText(*field, text);
  };
  write("DATE", Util::FormatLocalDate(question["SENDTIME"]));
  if (auto field = Util::FieldOf(row.ChildByName("QUESTION")))
    ShowShortened(*field, Util::StringVal(question["QUESTION"]));
  write("STATEINFO", Lang::Get(StateText(syscode::IntVal(question["QSTATE"]))));
  if (auto state = row.ChildByName("STATEINFO")) {
    auto field = Util::FieldOf(state);
    // Measured after the text is written, because a state name that wraps needs another Y than one
    // on a single line.
    const bool wrapped = field && field->NumLines() > 1;
    state->SetY(wrapped ? STATE_TOP_WRAPPED : STATE_TOP);
  }
  write("RATING", RatingText(question));
  if (auto layer = row.ChildByName("LAYER")) layer->SetVisible(index == currentpos);
  row.SetVisible(true);
}

void UserQuestions::OnRowClick(rt::Clip& row, int index) {
  const rt::Value& question = CurrentQuestions()[index];
  if (!question.IsRecord()) return;
  syscode::Sounds::PlayEffect(CLICK_SOUND);
  // Set before the list is redrawn, because DrawRow compares each index with it to show or hide
  // the highlight.
  currentpos = index;
  if (auto list = Part<uibase::List>("LIST.LINES")) list->Draw(false);
  if (auto layer = row.ChildByName("LAYER")) layer->SetVisible(true);
  // The editor works on a copy: what the player types there reaches this list only once the
  // back end has stored it.
  UserQuestionEdit::question = question;
  // Only a QTYPE of 2 opens as a tip question; any other value opens as multiple choice.
  UserQuestionEdit::type =
      Util::NumberVal(question["QTYPE"]) == UserQuestionEdit::GUESS ? UserQuestionEdit::GUESS : UserQuestionEdit::MC;
  UserQuestionEdit::editable = Util::NumberVal(question["QSTATE"]) == STATE_WAITING;
  if (Library::mc) Library::mc->Draw(Library::USER_QUESTION_EDIT);
}

// The editor's statics are set before either way into it. The first time in a run, the notice
// comes up and its callback opens the editor; after that the editor opens directly. The null
// question makes the editor create one for the current tab's subject.
void UserQuestions::OnNewQuestion(int type) {
  UserQuestionEdit::question = nullptr;
  UserQuestionEdit::editable = true;
  UserQuestionEdit::type = type;
  if (!Library::firstwarningshwon) {
    Library::firstwarningshwon = true;
    Library::ShowWarningPanel(Lang::Get("question_sending_info"), WarningPanel::WARNING, [] {
      if (Library::mc) Library::mc->Draw(Library::USER_QUESTION_EDIT);
    });
    return;
  }
  if (Library::mc) Library::mc->Draw(Library::USER_QUESTION_EDIT);
}

// The tab and the selected row are left alone, so coming back from the editor or the statistics
// finds the same subject.
void UserQuestions::Hide() {
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  Imitation::DeleteEventGroup(*this);
  SetVisible(false);
  active = false;
  refresh = true;
}

}  // namespace library
