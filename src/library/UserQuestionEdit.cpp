/*
 * Runs the editor page on statics that the list page fills before it switches here: the question,
 * its type and whether it may be changed. Draw sets labels and buttons at once, then attaches
 * clicks, prepares the inputs and fills them in two delayed steps. Typed text lives only in the
 * fields until KeepTypedTexts copies it into the question, so that has to happen before a redraw
 * that should preserve it. Sending hands the finished query and a matching record to Library.
 */
#include "library/UserQuestionEdit.h"

#include "collation/FrenchCollation.h"
#include "library/Library.h"
#include "library/QuestionQueries.h"
#include "library/UserQuestions.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/sound/Sounds.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/VuzoButton.h"

namespace library {

using syscode::Imitation;
using syscode::Lang;
using syscode::Util;

namespace {

constexpr int PLATFORM_DESKTOP = 1;
constexpr int PLATFORM_ANDROID = 2;
constexpr int PLATFORM_IOS = 3;
constexpr const char* DIGITS = "0123456789";
constexpr const char* WRONG_INPUTS[] = {"EDITOR.INPUT_W1", "EDITOR.INPUT_W2", "EDITOR.INPUT_W3"};
constexpr const char* WRONG_FIELDS[] = {"A2", "A3", "A4"};
constexpr int WRONG_COUNT = 3;
constexpr const char* CLICK_SOUND = "click";

std::string Subject(int theme) { return "question_subject_" + std::to_string(theme); }

// A tab number is not a subject number: with 4 as the default subject, tab 1 stands for subject 4.
// The tab has to be from 1 to 10, as entry 0 is no subject.
int CurrentTheme() { return Library::PAGE_THEMES[UserQuestions::currenttab]; }

}  // namespace

// The ID of -1 marks a question not stored yet, which makes Draw label the button for sending and
// not for modifying. State 11 is the one the list page treats as waiting, and so as open to
// change.
rt::Value UserQuestionEdit::NewQuestion() {
  rt::Value q = rt::Value::MakeRecord({{"ID", -1}, {"QSTATE", 11}, {"QTYPE", type}, {"THEMEID", CurrentTheme()}});
  for (const char* field : {"QUESTION", "ANSTIP", "A1", "A2", "A3", "A4", "SOURCE"}) q.Set(field, "");
  return q;
}

// Finds the question by its ID in the subjects' lists, starting at 1 because entry 0 holds the
// sums. A new question has no positive ID, so it returns early and leaves the table alone.
void UserQuestionEdit::Stored(const rt::Value& sent) {
  const double id = Util::NumberVal(sent["ID"]);
  if (id <= 0 || !Library::themes.IsList()) return;
  for (size_t t = 1; t < Library::themes.Size(); ++t) {
    rt::Value* theme = Library::themes.ItemAt(t);
    rt::Value& listed = theme->Member("questions");
    for (size_t i = 0; i < listed.Size(); ++i)
      if (Util::NumberVal(listed[i]["ID"]) == id) *listed.ItemAt(i) = sent;
  }
}

// The cast keeps the subtraction signed: with a limit of 120, a count of 100 gives "(20)" and a
// count of 123 gives "(-3)".
std::string UserQuestionEdit::Counter(const std::string& text, int limit) {
  return "(" + std::to_string(limit - static_cast<int>(collation::CharacterCount(text))) + ")";
}

int UserQuestionEdit::Platform() {
  if (!syscode::Config::mobile) return PLATFORM_DESKTOP;
  return syscode::Config::ios ? PLATFORM_IOS : PLATFORM_ANDROID;
}

// Without a running loop the step runs at once, inside the call. Otherwise its timer is held in
// steps_, which Draw and Hide clear.
void UserQuestionEdit::Later(int64_t ms, std::function<void()> step) {
  if (!rt::Loop::HasCurrent()) return step();
  steps_.push_back(rt::Loop::Current().After(ms, rt::Bind(this, std::move(step))));
}

// A missing question is made here, before Draw reads its ID and texts. It takes its kind and
// subject from the current type and tab, so both have to be set before the page is shown.
void UserQuestionEdit::Show() {
  Util::StopAllChildrenMov(this);
  SetVisible(true);
  active = true;
  UserQuestions::refresh = false;
  if (!question.IsRecord()) question = NewQuestion();
  Draw();
}

void UserQuestionEdit::Draw() {
  // Steps left from an earlier draw go first, so that they don't attach clicks or refill the
  // inputs alongside the new ones.
  steps_.clear();
  // The type doubles as the frame number, 1 for MC and 2 for GUESS. The switch comes before the
  // lookups below, which are meant for the parts of that frame.
  Imitation::GotoFrame(*this, type);
  Imitation::CollectChildrenAll(this);
  // Puts the selector away and points the close button at the list. With true it would call Draw
  // again, without end.
  CloseSelector(false);
  ShowPart("GRAPHICS.MC_BOXES", type == MC);
  ShowPart("GRAPHICS.GUESS_BOXES", type == GUESS);
  for (const char* boxes : {"GRAPHICS.MC_BOXES", "GRAPHICS.GUESS_BOXES"})
    if (auto part = Part(boxes)) part->SetAlpha(editable ? 1 : LOCKED_BOXES_ALPHA);
  if (auto graphics = Part("GRAPHICS")) Imitation::Combine(*graphics, true);

  auto change = Part<uibase::VuzoButton>("BTN_CHANGE");
  auto send = Part<uibase::VuzoButton>("BTN_SEND");
  auto cancel = Part<uibase::VuzoButton>("BTN_CANCEL");
  if (change) {
    change->SetLang("change_subject");
    change->SetEnabled(true);
    change->SetVisible(editable);
  }
  if (send) {
    send->SetLang(Util::NumberVal(question["ID"]) > 0 ? "modify_question" : "send_in_question");
    send->SetEnabled(true);
    send->SetVisible(editable);
  }
  if (cancel) {
    cancel->SetLang(editable ? "cancel" : "close");
    cancel->SetEnabled(true);
  }

  const int theme = CurrentTheme();
  Write("TXT_TYPE", Lang::Get(type == MC ? "multiple_choice_question" : "tip_question"));
  Write("TXT_CSUBJECT", Lang::Get("library_subject+:"));
  Write("TXT_SUBJECT", Lang::Get(Subject(theme)));
  Util::RTLSwap("library_edit_subject", Part("TXT_CSUBJECT").get(), Part("TXT_SUBJECT").get());
  Write("TXT_INFO", Lang::Get("qsubject_info_" + std::to_string(theme)));
  Frame("SUBJECT_ICON", theme);
  Write("TXT_QUESTION", Lang::Get("question+:"));
  Write("TXT_GOOD", Lang::Get("good_answer+:"));
  Write("TXT_SOURCE", Lang::Get("source+:"));
  if (type == MC) {
    Write("TXT_WRONG", Lang::Get("wrong_answers+:"));
    Write("TXT_1", "1:");
    Write("TXT_2", "2:");
    Write("TXT_3", "3:");
  }

  // The two waits are nested so that the inputs are set up before any text goes into them. With
  // STEP_MS at 100, the texts arrive about 200 ms after the draw.
  Later(STEP_MS, [this] {
    if (auto b = Part<uibase::VuzoButton>("BTN_CHANGE"))
      b->AddEventClick(rt::Bind(this, &UserQuestionEdit::OpenSelector));
    if (auto b = Part<uibase::VuzoButton>("BTN_SEND")) b->AddEventClick(rt::Bind(this, &UserQuestionEdit::OnSend));
    if (auto b = Part<uibase::VuzoButton>("BTN_CANCEL"))
      b->AddEventClick(rt::Bind(this, [] {
        // Leaves without KeepTypedTexts, so what was typed since the last copy is dropped.
        if (Library::mc) Library::mc->Draw(Library::USER_QUESTIONS);
      }));
    SetUpInputs();
    Later(STEP_MS, [this] { FillInputs(); });
  });
}

// Makes the inputs typable or, for a locked question, plain text with empty counters and no
// listeners. INPUT_A serves both kinds: it takes free text for the right answer of a multiple
// choice question, but digits alone for a tip.
void UserQuestionEdit::SetUpInputs() {
  changes_.clear();
  auto editor = Part("EDITOR");
  if (editor) Imitation::EnableInput(*editor, editable);
  std::vector<const char*> inputs = {"EDITOR.INPUT_Q", "EDITOR.INPUT_S", "EDITOR.INPUT_A"};
  if (type == MC) inputs.insert(inputs.end(), std::begin(WRONG_INPUTS), std::end(WRONG_INPUTS));
  for (const char* name : inputs) {
    auto field = Field(name);
    if (!field) continue;
    field->SetType(editable ? rt::TextType::Input : rt::TextType::Dynamic);
    if (!editable) continue;
    const std::string input = name;
    field->SetRestrict(type == GUESS && input == "EDITOR.INPUT_A" ? DIGITS : "");
    // The question and its source stop at their limits, which their counters count down to.
    field->SetMaxChars(input == "EDITOR.INPUT_Q"   ? MAX_QUESTION_LENGTH
                       : input == "EDITOR.INPUT_S" ? MAX_SOURCE_LENGTH
                                                   : 0);
    Util::RTLEditSetup(*field);
  }
  if (!editable) {
    Write("CNT_QUESTION", "");
    Write("CNT_SOURCE", "");
    return;
  }
  for (const char* name : {"EDITOR.INPUT_Q", "EDITOR.INPUT_S"})
    if (auto field = Field(name))
      changes_.push_back(field->AddListener(rt::events::CHANGE, rt::Bind(this, &UserQuestionEdit::UpdateCounters)));
}

// Copies the question into the fields, the reverse of KeepTypedTexts; the pairs of input and key
// have to agree in both. The counters are updated directly at the end, so they don't depend on the
// fills raising a change event.
void UserQuestionEdit::FillInputs() {
  auto fill = [this](const char* input, const char* key) {
    if (auto field = Field(input)) {
      Util::SetRTLEditText(*field, Util::StringVal(question[key]));
      field->SetAlpha(editable ? 1 : LOCKED_TEXT_ALPHA);
    }
  };
  fill("EDITOR.INPUT_Q", "QUESTION");
  fill("EDITOR.INPUT_S", "SOURCE");
  fill("EDITOR.INPUT_A", type == MC ? "A1" : "ANSTIP");
  if (type == MC)
    for (int i = 0; i < WRONG_COUNT; ++i) fill(WRONG_INPUTS[i], WRONG_FIELDS[i]);
  if (editable) UpdateCounters();
}

void UserQuestionEdit::UpdateCounters() {
  Write("CNT_QUESTION", Counter(Typed("EDITOR.INPUT_Q"), MAX_QUESTION_LENGTH));
  Write("CNT_SOURCE", Counter(Typed("EDITOR.INPUT_S"), MAX_SOURCE_LENGTH));
}

std::string UserQuestionEdit::Typed(const char* input) const {
  auto field = Field(input);
  return field ? Util::GetRTLEditText(*field) : std::string();
}

// The single answer input is stored under both ANSTIP and A1, and SaveQuery later picks the one
// that fits the type. The wrong answers are read only for multiple choice, whose frame has those
// inputs. A locked question stays as it was.
void UserQuestionEdit::KeepTypedTexts() {
  if (!editable || !question.IsRecord()) return;
  question.Set("QUESTION", Typed("EDITOR.INPUT_Q"));
  const std::string answer = Typed("EDITOR.INPUT_A");
  question.Set("ANSTIP", answer);
  question.Set("A1", answer);
  if (type == MC)
    for (int i = 0; i < WRONG_COUNT; ++i) question.Set(WRONG_FIELDS[i], Typed(WRONG_INPUTS[i]));
  question.Set("SOURCE", Typed("EDITOR.INPUT_S"));
}

void UserQuestionEdit::StopInputs() {
  if (auto editor = Part("EDITOR")) Imitation::EnableInput(*editor, false);
  changes_.clear();
}

// The buttons are disabled first, so that a second click can't send the question again while the
// answer is awaited; the next Draw enables them. The texts are copied before the query is built,
// since it is made from the question and not from the fields.
void UserQuestionEdit::OnSend() {
  for (const char* name : {"BTN_CHANGE", "BTN_SEND", "BTN_CANCEL"})
    if (auto b = Part<uibase::VuzoButton>(name)) b->SetEnabled(false);
  KeepTypedTexts();
  StopInputs();
  SavedQuestion q;
  q.stoc = syscode::Config::stoc;
  q.platform = Platform();
  // A question without a usable ID is sent as -1, the same value NewQuestion gives.
  q.id = syscode::IdVal(question["ID"], -1);
  q.qtype = type;
  q.themeid = CurrentTheme();
  q.question = Util::StringVal(question["QUESTION"]);
  q.source = Util::StringVal(question["SOURCE"]);
  q.a1 = Util::StringVal(question["A1"]);
  q.a2 = Util::StringVal(question["A2"]);
  q.a3 = Util::StringVal(question["A3"]);
  q.a4 = Util::StringVal(question["A4"]);
  q.anstip = Util::StringVal(question["ANSTIP"]);
  // A copy carries the subject and type that the query names, so the record matches what was sent
  // even if the selector changed the subject after the question was opened.
  rt::Value sent = question;
  sent.Set("THEMEID", q.themeid);
  sent.Set("QTYPE", type);
  Library::OnSendQuestion(QuestionQueries::SaveQuery(q), sent);
}

// Typed texts are copied into the question first, because a choice redraws the page and FillInputs
// then writes them back from there.
void UserQuestionEdit::OpenSelector() {
  StopInputs();
  KeepTypedTexts();
  auto selector = Part("SELECTOR_SUBJECT");
  if (!selector) return;
  for (int i = 1; i <= Library::THEME_COUNT; ++i) {
    const std::string button = "SELECTOR_SUBJECT.BTN_" + std::to_string(i);
    Write(button + ".LABEL", Lang::Get(Subject(Library::PAGE_THEMES[i])));
    Frame(button + ".ICON", Library::PAGE_THEMES[i]);
    // The check mark compares tab numbers, while label and icon use the subject behind the tab.
    ShowPart(button + ".RB.CHECK", i == UserQuestions::currenttab);
    if (auto clip = Part(button))
      Imitation::AddEventClick(*clip, rt::Bind(this, [this, i] {
        syscode::Sounds::PlayEffect(CLICK_SOUND);
        // The tab is shared with the list page, so choosing a subject here also changes the tab
        // that page will show.
        UserQuestions::currenttab = i;
        CloseSelector(true);
      }));
  }
  // While the selector is open, the close button leaves only the selector; the redraw brings back
  // the inputs that were stopped above.
  if (Library::mc) Library::mc->SetCloseBtn("LEFT", rt::Bind(this, [this] { CloseSelector(true); }));
  selector->SetVisible(true);
  if (auto back = Part("SELECTOR_SUBJECT.BACK")) Imitation::AddButtonStop(*back);
}

// Gives the close button back its way to the list even when the selector part is missing. A redraw
// is asked for when the player leaves the selector; Draw and Hide pass false.
void UserQuestionEdit::CloseSelector(bool redraw) {
  auto selector = Part("SELECTOR_SUBJECT");
  if (selector) Imitation::DeleteEventGroup(*selector);
  if (Library::mc)
    Library::mc->SetCloseBtn("LEFT", [] {
      if (Library::mc) Library::mc->Draw(Library::USER_QUESTIONS);
    });
  if (selector) selector->SetVisible(false);
  if (redraw) Draw();
}

// Pending steps are dropped before the inputs are stopped, so that none of them sets up clicks or
// inputs on a hidden page.
void UserQuestionEdit::Hide() {
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  steps_.clear();
  CloseSelector(false);
  StopInputs();
  Imitation::DeleteEventGroup(*this);
  SetVisible(false);
  active = false;
}

}  // namespace library
