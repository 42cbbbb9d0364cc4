// The mini quiz: a short series of other players' questions, chosen by the web back end, that the
// player answers against the clock, sees the right answer of and then judges. The window shows one
// page at a time in its page holder (the welcome or finish page, or a question page), lays the
// verdict panel and its error panel over it, and runs the queries of the quiz family. Its quiz
// state outlives the window for the whole run of the client.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/loop/Callback.h"
#include "runtime/value/Value.h"
#include "syscode/windows/WinProtocol.h"

namespace uibase {
class ErrorPanel;
}

namespace miniquiz {

class QuizPage;
class CommentPanel;

class MiniQuiz : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "miniquiz.MiniQuiz";
  static constexpr const char* ERROR_PANEL_SYMBOL = "miniquiz.ErrorPanel";
  /// The pages the window makes in its holder: their drawings are parsed ahead with the window's,
  /// on a worker, rather than in the frame of the answer that brings the first question.
  static const std::array<const char*, 3> MAKES;
  /// Seconds of the answer clock on both question pages.
  static constexpr int CLOCKTIMEOUT = 15;
  /// Page numbers; the back end's question types 1 and 2 share them.
  static constexpr int NONE = 0;
  static constexpr int MC = 1;
  static constexpr int GUESS = 2;
  static constexpr int WELCOME = 3;
  static constexpr int FINISH = 4;
  /// Ratings: the player wants the question, or does not.
  static constexpr unsigned RATING_WANTED = 5;
  static constexpr unsigned RATING_UNWANTED = 1;
  /// Error marks of a rating: none, the verdict panel's two kinds, and the two reports.
  static constexpr int MARK_NONE = 0;
  static constexpr int MARK_NONSENSE = 11;
  static constexpr int MARK_OFFENSIVE = 12;
  /// The size of the pages in the layout, by which the guess page finds its target's centre.
  static constexpr double PAGE_WIDTH = 720;
  static constexpr double PAGE_HEIGHT = 460;

  /// The quiz state: the last game's identifier ("-1" before the first), its length and the
  /// questions still open, the current one included.
  static inline std::string gameid = "-1";
  static inline int32_t questioncounter = 0;
  static inline int32_t openquestioncounter = 0;
  static inline std::shared_ptr<MiniQuiz> mc;

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterClose() override;

  /// Shows page `number` (a fresh one unless it is the page shown).
  void Draw(int number);
  /// Closes the window.
  void Hide();
  QuizPage* CurrentPage() const { return currentpage_.get(); }
  int CurrentPageNumber() const { return currentpagenumber_; }

  // The queries of the quiz family and their answers.
  static void OnLoadGameState();
  static void OnGameStateResult(const rt::Value& result);
  static void OnSendAnswer(int32_t answer, const std::string& id, int32_t milliseconds);
  static void OnAnswerResult(const rt::Value& result);
  static void OnSendRating(const std::string& id, unsigned rating, int32_t wrongmark, const std::string& comment);
  static void OnRatingResult(const rt::Value& result);
  static void OnSendAbort();
  static void OnAbortResult(const rt::Value& result);
  /// The never button's message, after which the quiz is aborted.
  static void AskNeverShow();
  static void OnCloseGame();

  static void ShowCommentPanel(bool anim = true);
  static void HideCommentPanel();
  /// Shows the error panel, unless one is shown: a second message is dropped.
  static void ShowErrorPanel(const std::string& message, std::function<void()> callback = {}, bool anim = true);
  static void HideErrorPanel();

  /// The query text of a GET of the family: the path, then the pairs in their order, each name
  /// and value percent-encoded once.
  static std::string QueryPath(const std::vector<std::pair<std::string, std::string>>& pairs);
  /// A whole number read from a peer's text: 0 for a text that is none, held within 32 bits.
  static int32_t WholeNumber(const rt::Value& value);

 private:
  static void Get(const std::vector<std::pair<std::string, std::string>>& pairs,
                  void (*answer)(const rt::Value& result));
  std::shared_ptr<rt::Container> Holder(const char* name) const;
  void CombinePage(bool on);

  std::shared_ptr<QuizPage> currentpage_;
  int currentpagenumber_ = -1;
  std::shared_ptr<CommentPanel> commentpanel_;
  std::shared_ptr<uibase::ErrorPanel> errorpanel_;
};

/// The owner of the quiz's late callbacks, which outlive every window: a late answer finds the
/// window gone and draws nothing.
rt::Owner& QuizOwner();

}  // namespace miniquiz
