// The question library: the window in which players send in questions of their own, follow what
// becomes of each and see how every subject fares. It shows one page at a time (the own
// questions, the editor, the statistics) with the warning panel above them; its statics keep the
// subject table built from the last list answer and run the two queries of its web family.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "runtime/loop/Callback.h"
#include "runtime/value/Value.h"
#include "syscode/windows/WinProtocol.h"

namespace library {

class LibraryPage;
class WarningPanel;

class Library : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "library.Library";
  static constexpr int THEME_COUNT = 10;
  static constexpr int NONE = 0;
  static constexpr int USER_QUESTIONS = 1;
  static constexpr int USER_QUESTION_EDIT = 2;
  static constexpr int USER_QUESTION_STATS = 3;
  /// The competition state of a subject that takes new questions.
  static constexpr int STATE_SENDING = 1;

  static inline std::shared_ptr<Library> mc;
  /// Entry 0 sums the counters of every subject; entries 1 to 10 are the subjects, each with the
  /// player's questions of that subject in `questions`.
  static inline rt::Value themes;
  /// The subject that takes new questions; 1 where none does.
  static inline int defaultthemeid = 1;
  /// The subject that each tab shows: the default subject first, then on in rising order.
  static inline std::array<int, THEME_COUNT + 1> PAGE_THEMES = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  static inline bool isdatawaiting = false;
  /// The submission notice comes once a run of the game.
  static inline bool firstwarningshwon = false;

  static void Register();

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;

  /// Shows page `number`; nothing when it is the page shown.
  void Draw(int number);
  /// The close button shows `icon` ("X" or "LEFT") and runs `handler`.
  void SetCloseBtn(const std::string& icon, std::function<void()> handler);
  void Hide();
  LibraryPage* CurrentPage() const { return currentpage_.get(); }
  int CurrentPageNumber() const { return currentpagenumber_; }

  /// The list page is shown: the window, waiting for its first list, may open.
  static void ArriveData();
  /// The subject table from the `data` of a list answer.
  static void ProcessThemes(const rt::Value& data);
  /// The counter fields of a subject record, in the order the statistics show them.
  static const std::array<const char*, 9>& Counters();
  /// The competition state of the subject a tab shows.
  static int TabState(int tab);
  /// Shows the warning panel of that kind, unless one shows: a second request is dropped.
  static void ShowWarningPanel(const std::string& message, int kind, std::function<void()> callback,
                               bool animate = true);
  static void OnSendQuestion(const std::string& keys, const rt::Value& sent);
  static void OnSentResult(const rt::Value& result, const rt::Value& sent);
  static void OnLoadQuestion();
  static void OnQuestionResult(const rt::Value& result);

 private:
  int currentpagenumber_ = NONE;
  std::shared_ptr<LibraryPage> currentpage_;
};

/// The owner of the library statics' late callbacks: answers may outlive every window.
rt::Owner& LibraryOwner();

}  // namespace library
