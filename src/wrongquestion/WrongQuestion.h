// The report of a wrong question: the server sends back a question that the player marked in a
// match, and this window shows it with its answers so that the player can say what is wrong and
// confirm the report, or cancel it. The waiting hall opens it; Report, Cancel and the back key
// close it (the back key sends nothing).
#pragma once

#include <memory>
#include <string>

#include "syscode/imitation/TouchEvent.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinProtocol.h"

namespace rt {
class Event;
class TextField;
}  // namespace rt

namespace uibase {
class Button;
}

namespace wrongquestion {

class WrongQuestion : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "wrongquestion.WrongQuestion";
  static constexpr int MAX_COMMENT = 250;
  /// A comment must be longer than this to be sent.
  static constexpr size_t MIN_COMMENT = 5;
  static constexpr int FOUR_ANSWERS = 1;

  static inline std::shared_ptr<WrongQuestion> mc;

  int qtype = FOUR_ANSWERS;

  /// Opens the window unless it is open.
  static void DrawScreen();

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override {}
  void AfterClose() override;

  void Hide();
  void OnCommentChange();
  void OnReportClick();
  void OnCancelClick();

  std::shared_ptr<rt::TextField> Field(const char* name) const;
  std::shared_ptr<uibase::Button> Btn(const char* name) const;
  /// The comment as typed (its logical text on right-to-left sites).
  std::string Comment() const;

 private:
  syscode::Util::EventHandler change_;
};

}  // namespace wrongquestion
