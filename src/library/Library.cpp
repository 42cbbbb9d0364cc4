/*
 * Runs a window that loads a player's questions by subject and shows them as one page at a time:
 * the list, the editor or the statistics. Preparing the window sends the list query. Its answer is
 * sorted into a table with one slot per subject plus a summary, and then the list page is drawn. A
 * sent question takes the same path again, since its success reloads the list. The table and tab
 * order are static and outlive a window, while the query handlers reach the open window through
 * mc, which may be null by the time an answer comes.
 */
#include "library/Library.h"

#include <cmath>

#include "library/QuestionQueries.h"
#include "library/UserQuestionEdit.h"
#include "library/UserQuestionStats.h"
#include "library/UserQuestions.h"
#include "library/WarningPanel.h"
#include "runtime/tween/Tween.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/VuzoButton.h"

namespace library {

using syscode::Imitation;
using syscode::JsQuery;
using syscode::Lang;
using syscode::Util;
using syscode::WinMgr;

namespace {

constexpr const char* LINES_SYMBOL = "library.Lines";
/// Codes from this one on are the query mechanism's own: no answer came from the back end.
constexpr int FIRST_TRANSPORT_ERROR = JsQuery::ERROR_IO;

// Constructing this object registers the classes during static initialization, before any window
// is asked for by its symbol.
const struct Registration {
  Registration() { Library::Register(); }
} REGISTRATION;

bool Refused(const rt::Value& result) { return Util::NumberVal(result["error"]) > 0; }

/// What the player reads for a failed query: the back end's own words, or ours when no answer
/// came (the query mechanism's message is meant for the log, not for the player).
std::string Message(const rt::Value& result) {
  const double error = Util::NumberVal(result["error"]);
  std::string text = Util::StringVal(result["errormsg"]);
  // An answer that reports an error without a text also gets our own words, so the panel is not
  // left blank.
  if (error >= FIRST_TRANSPORT_ERROR || text.empty()) return Lang::Get("library_error_connection");
  return text;
}

/// The whole-number subject of a record, 0 for anything else.
int ThemeOf(const rt::Value& value) {
  // A fraction such as 2.5 differs from its floor and gives 0, as does NaN, which equals nothing.
  // The range test comes before the cast, so the result can index the table.
  const double n = Util::NumberVal(value);
  return n == std::floor(n) && n >= 1 && n <= Library::THEME_COUNT ? static_cast<int>(n) : 0;
}

}  // namespace

// Query callbacks are bound to this owner rather than to a window, so they do not depend on one
// window's lifetime.
rt::Owner& LibraryOwner() {
  static rt::Owner owner;
  return owner;
}

void Library::Register() {
  syscode::WinRegistration<Library> registration(SYMBOL);
  rt::SymbolClasses::Register(UserQuestions::SYMBOL, [] { return std::make_shared<UserQuestions>(); });
  rt::SymbolClasses::Register(UserQuestionEdit::SYMBOL, [] { return std::make_shared<UserQuestionEdit>(); });
  rt::SymbolClasses::Register(UserQuestionStats::SYMBOL, [] { return std::make_shared<UserQuestionStats>(); });
  rt::SymbolClasses::Register(WarningPanel::SYMBOL, [] { return std::make_shared<WarningPanel>(); });
  rt::SymbolClasses::Register(LINES_SYMBOL, [] { return std::make_shared<uibase::List>(); });
}

// Both the zeroing and the summing in ProcessThemes run over this list, so a name added here is
// covered by both.
const std::array<const char*, 9>& Library::Counters() {
  static const std::array<const char*, 9> counters = {"CURW",  "CURQ", "CURF", "LASTQ", "LASTF",
                                                      "LASTG", "ALLQ", "ALLF", "ALLG"};
  return counters;
}

void Library::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  Util::StopAllChildrenMov(this);
  // Set before the query goes out, because ArriveData does nothing while the flag is clear.
  isdatawaiting = true;
  if (properties) properties->waitfordata = true;
  if (auto panel = Child<WarningPanel>("WARNING")) panel->Init();
  SetCloseBtn("X", rt::Bind(this, &Library::Hide));
  OnLoadQuestion();
}

void Library::Draw(int number) {
  // Asking for the page already shown changes nothing; Hide resets the number so that the next
  // Draw is not taken for a repeat.
  if (number == currentpagenumber_) return;
  currentpagenumber_ = number;
  auto page = std::dynamic_pointer_cast<rt::Container>(ChildByName("PAGE"));
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  if (currentpage_) currentpage_->Hide();
  // Cleared before the new page is chosen, so an unknown number or a failed creation leaves no old
  // page behind.
  currentpage_ = nullptr;
  if (page) Util::RemoveChildren(page.get());
  std::string symbol;
  if (number == USER_QUESTIONS) {
    SetCloseBtn("X", rt::Bind(this, &Library::Hide));
    if (UserQuestions::refresh) UserQuestions::InitPage();
    symbol = UserQuestions::SYMBOL;
  } else if (number == USER_QUESTION_EDIT || number == USER_QUESTION_STATS) {
    SetCloseBtn("LEFT", rt::Bind(this, [this] { Draw(USER_QUESTIONS); }));
    symbol = number == USER_QUESTION_EDIT ? UserQuestionEdit::SYMBOL : UserQuestionStats::SYMBOL;
  }
  if (symbol.empty() || !page) return;
  currentpage_ = std::dynamic_pointer_cast<LibraryPage>(syscode::ClassSpace::Create(symbol));
  if (!currentpage_) return;
  page->AddChild(currentpage_);
  Imitation::CollectChildrenAll(page.get());
  currentpage_->Show();
}

void Library::SetCloseBtn(const std::string& icon, std::function<void()> handler) {
  auto close = Child<uibase::VuzoButton>("BTN_CLOSE");
  if (!close) return;
  close->SetIcon(icon);
  close->AddEventClick([handler = std::move(handler)](syscode::TouchEvent&) {
    if (handler) handler();
  });
}

void Library::Hide() {
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  currentpage_ = nullptr;
  currentpagenumber_ = NONE;
  WinMgr::CloseWindow(this);
}

void Library::ArriveData() {
  // The flag lets the window manager be told once per Prepare, however often this is called.
  if (!isdatawaiting) return;
  isdatawaiting = false;
  if (mc) WinMgr::WindowDataArrived(mc.get());
}

// Slot 0 of the table holds the sums over all subjects and slot t holds subject t, so a subject's
// number is its index.
void Library::ProcessThemes(const rt::Value& data) {
  defaultthemeid = 1;
  rt::Value summary = rt::Value::MakeRecord();
  for (const char* counter : Counters()) summary.Set(counter, 0);
  summary.Set("questions", rt::Value::MakeList());
  rt::Value table = rt::Value::MakeList({summary});
  for (int t = 1; t <= THEME_COUNT; ++t) table.Push(rt::Value::MakeRecord({{"questions", rt::Value::MakeList()}}));
  // Subjects in the order of their numbers, whatever order the answer's keys come in; keys that
  // name no subject count nowhere, not even in the summary.
  const rt::Value& stats = data["THEMESTATS"];
  for (int t = 1; t <= THEME_COUNT; ++t) {
    const rt::Value& record = stats[std::to_string(t)];
    if (!record.IsRecord()) continue;
    rt::Value entry = record;
    entry.Set("questions", rt::Value::MakeList());
    // If several subjects are in the sending state, the highest number wins; with none, subject 1
    // stays the default.
    if (Util::NumberVal(record["USQSTATE"]) == STATE_SENDING) defaultthemeid = t;
    for (const char* counter : Counters())
      table.ItemAt(0)->Set(counter, Util::NumberVal((*table.ItemAt(0))[counter]) + Util::NumberVal(record[counter]));
    *table.ItemAt(static_cast<size_t>(t)) = std::move(entry);
  }
  const rt::Value& questions = data["QUESTIONS"];
  for (const rt::Value& question : questions.Items()) {
    const int t = ThemeOf(question["THEMEID"]);
    // Subjects without statistics still have a slot with an empty list, so their questions find a
    // place. A question with no valid subject is dropped.
    if (t > 0) table.ItemAt(static_cast<size_t>(t))->Member("questions").Push(question);
  }
  themes = std::move(table);
  // Rotates the subjects so that the default one comes first: with default 3, tab 1 gets (2 + 0) %
  // THEME_COUNT + 1 = 3, and the last tab wraps round to 2.
  for (int i = 1; i <= THEME_COUNT; ++i) PAGE_THEMES[i] = (defaultthemeid - 1 + i - 1) % THEME_COUNT + 1;
}

int Library::TabState(int tab) {
  if (tab < 1 || tab > THEME_COUNT) return 0;
  // Tabs are positions in the rotated order, so the subject number must be looked up before the
  // table is read.
  return syscode::IntVal(themes[PAGE_THEMES[tab]]["USQSTATE"]);
}

void Library::ShowWarningPanel(const std::string& message, int kind, std::function<void()> callback, bool animate) {
  // While a panel is up, a second message is dropped along with its callback.
  if (!mc || WarningPanel::active) return;
  auto panel = mc->Child<WarningPanel>("WARNING");
  if (!panel) return;
  // The page stands still under the panel: one picture instead of all its parts.
  if (mc->currentpage_) Imitation::Combine(*mc->currentpage_, true);
  panel->Show(message, kind, std::move(callback), animate);
}

void Library::OnLoadQuestion() {
  WinMgr::ShowLoadWait();
  JsQuery::Load(rt::Bind(&LibraryOwner(), [](rt::Value& args) { OnQuestionResult(args[0]); }), rt::Value::MakeList(),
                QuestionQueries::ListQuery(syscode::Config::stoc, PAGE_THEMES[1]));
}

void Library::OnQuestionResult(const rt::Value& result) {
  WinMgr::HideLoadWait();
  if (Refused(result)) {
    if (!mc) return;
    // Without its list the window has nothing to show: it opens with the error, whose OK closes
    // it, so that it holds no later window back. Once open it goes back to the list it had.
    const bool opening = isdatawaiting;
    // This clears isdatawaiting, which is why its value is kept in opening first.
    ArriveData();
    // A weak reference keeps the panel's callback from holding a closed window alive.
    std::weak_ptr<Library> window = mc;
    ShowWarningPanel(Message(result), WarningPanel::ERROR, [window, opening] {
      auto shown = window.lock();
      if (!shown) return;
      if (opening) {
        shown->Hide();
      } else {
        shown->Draw(USER_QUESTIONS);
      }
    });
    return;
  }
  ProcessThemes(result["data"]);
  if (mc) mc->Draw(USER_QUESTIONS);
}

void Library::OnSendQuestion(const std::string& keys, const rt::Value& sent) {
  WinMgr::ShowLoadWait();
  JsQuery::Load(rt::Bind(&LibraryOwner(), [sent](rt::Value& args) { OnSentResult(args[0], sent); }),
                rt::Value::MakeList(), keys);
}

void Library::OnSentResult(const rt::Value& result, const rt::Value& sent) {
  WinMgr::HideLoadWait();
  if (Refused(result)) {
    if (!mc) return;
    std::function<void()> redraw;
    // Only an open editor is redrawn after the error; otherwise the panel gets an empty callback.
    if (mc->currentpage_ && UserQuestionEdit::active) {
      std::weak_ptr<LibraryPage> page = mc->currentpage_;
      redraw = [page] {
        // Checked again because the page may have gone or changed by the time the panel is
        // dismissed.
        if (auto shown = page.lock(); shown && UserQuestionEdit::active) shown->Draw();
      };
    }
    ShowWarningPanel(Message(result), WarningPanel::ERROR, std::move(redraw));
    return;
  }
  // The editor learns of the stored question before the reload, whose answer leads back to the
  // list page.
  UserQuestionEdit::Stored(sent);
  OnLoadQuestion();
}

}  // namespace library
