/*
 * Shows a reported question as sent by the server and answers with one WRQCONFIRM command. Prepare
 * fills the fields from Sys::tag_wrongq, so that tag has to be in place before the window opens.
 * Typing in COMMENT runs OnCommentChange, which decides whether Report can be pressed. Both
 * buttons send their command and then go through Hide, which detaches the listener and closes the
 * window; AfterClose undoes the alignment and the shared pointer that Prepare set.
 */
#include "wrongquestion/WrongQuestion.h"

#include "runtime/codec/Utf8.h"
#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/Button.h"

namespace wrongquestion {

using syscode::Util;

namespace {

const syscode::WinRegistration<WrongQuestion> WRONG_QUESTION(WrongQuestion::SYMBOL);

}  // namespace

void WrongQuestion::DrawScreen() {
  if (!syscode::WinMgr::WindowOpened(SYMBOL)) syscode::WinMgr::OpenWindow(SYMBOL);
}

// The named child may be the text field itself or a container that holds it as FIELD. Anything
// else, or a missing child, gives null, so callers test the result before use.
std::shared_ptr<rt::TextField> WrongQuestion::Field(const char* name) const {
  const auto child = ChildByName(name);
  if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) return field;
  if (auto holder = std::dynamic_pointer_cast<rt::Container>(child)) return holder->Child<rt::TextField>("FIELD");
  return nullptr;
}

std::shared_ptr<uibase::Button> WrongQuestion::Btn(const char* name) const {
  return std::dynamic_pointer_cast<uibase::Button>(ChildByName(name));
}

void WrongQuestion::Prepare(const std::shared_ptr<syscode::WinProperties>&) {
  mc = std::static_pointer_cast<WrongQuestion>(SharedAs<rt::DisplayObject>());
  Util::StopAllChildrenMov(this);
  const auto report = Btn("BTNREPORT");
  const auto cancel = Btn("BTNCANCEL");
  if (report) {
    report->SetLangAndClick("report", rt::Bind(this, &WrongQuestion::OnReportClick));
    // The comment starts empty, so Report stays disabled until OnCommentChange finds enough text.
    report->SetEnabled(false);
  }
  if (cancel) cancel->SetLangAndClick("cancel", rt::Bind(this, &WrongQuestion::OnCancelClick));
  if (const auto title = Field("TITLE")) syscode::Lang::Set(title, "question_marked_as_wrong");
  if (const auto caption = Field("C_COMMENT")) caption->SetText(syscode::Lang::Get("description") + "\u00a0:");
  if (const auto comment = Field("COMMENT")) {
    comment->SetType(rt::TextType::Input);
    comment->SetMaxChars(MAX_COMMENT);
    comment->SetText("");
    if (syscode::Config::rtl) syscode::Imitation::RTLEditSetup(*comment);
    // The handler is kept in change_ because Hide must pass the same object to remove the
    // listener.
    change_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, &WrongQuestion::OnCommentChange));
    Util::AddEventListener(*comment, rt::events::CHANGE, change_);
  }
  const rt::Value& tag = syscode::Sys::tag_wrongq;
  // A null attribute empties the field, so that no placeholder text stays visible in an answer
  // that is not used.
  const auto put = [this, &tag](const char* field, const char* attribute) {
    if (const auto f = Field(field)) f->SetText(attribute ? Util::StringVal(tag[attribute]) : "");
  };
  put("QUESTION", "QTXT");
  put("A1", "A1");
  qtype = syscode::IntVal(tag["TYPE"]);
  // With any other type only A1 carries text, and A2 to A4 are blanked.
  const bool four = qtype == FOUR_ANSWERS;
  put("A2", four ? "A2" : nullptr);
  put("A3", four ? "A3" : nullptr);
  put("A4", four ? "A4" : nullptr);
  syscode::Aligner::SetAutoAlign(SharedAs<rt::DisplayObject>());
}

std::string WrongQuestion::Comment() const {
  const auto comment = Field("COMMENT");
  if (!comment) return "";
  return syscode::Config::rtl ? syscode::Imitation::GetRTLEditText(*comment) : comment->Text();
}

// With MIN_COMMENT at 5, five characters leave Report disabled and the sixth enables it; deleting
// one disables it again.
void WrongQuestion::OnCommentChange() {
  // Characters, not bytes: three accented letters are three.
  if (const auto report = Btn("BTNREPORT")) report->SetEnabled(rt::Utf8::Length(Comment()) > MIN_COMMENT);
}

void WrongQuestion::OnReportClick() {
  // The comment is the player's own text: made safe for the attribute once, here.
  syscode::Comm::SendCommand("WRQCONFIRM", rt::XmlAttributes{{"MISTAKES", 31}, {"REASON", 1}, {"COMMENT", Comment()}});
  Hide();
}

void WrongQuestion::OnCancelClick() {
  syscode::Comm::SendCommand("WRQCONFIRM", rt::XmlAttributes{{"REASON", 0}, {"MISTAKES", 0}});
  Hide();
}

void WrongQuestion::Hide() {
  // An absent field or an already released handler skips the removal.
  if (const auto comment = Field("COMMENT"); comment && change_)
    Util::RemoveEventListener(*comment, rt::events::CHANGE, change_);
  change_.reset();
  syscode::WinMgr::CloseWindow(this);
}

void WrongQuestion::AfterClose() {
  syscode::Aligner::UnSetAutoAlign(this);
  // Only the window that mc points to clears it, so closing an older instance leaves a newer one
  // registered.
  if (mc.get() == this) mc.reset();
}

}  // namespace wrongquestion
