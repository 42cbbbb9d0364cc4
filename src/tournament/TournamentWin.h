// The tournament window: one tournament on two pages. The promo page announces it (title,
// description, rules, entry conditions, countdown, join button); the waiting page follows a
// joined player through the six steps, the chest, the penalties and the rankings beside the
// tournament's chat on channel "-4". The core hands it the tournament record of every message
// and the chat lines no other window took; the waiting hall opens and closes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/Container.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/widgets/ChatPanel.h"
#include "uibase/widgets/WindowParts.h"

namespace rt {
class Container;
class TextField;
}  // namespace rt

namespace syscode {
class VuzoChatMessageBuffer;
}

namespace tournament {

class TournamentWin : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "tournament.TournamentWin";
  static constexpr const char* CHAT_PCH = "-4";
  static constexpr const char* SKIN = "tournament";
  /// The help's tab and subtab of the tournament.
  static constexpr int HELP_TAB = 1;
  static constexpr int HELP_SUBTAB = 6;
  static constexpr int CHAT_ROWS = 9;
  static constexpr int MIN_CHAT = 2;
  static constexpr int STEPS = 6;
  static constexpr int CHESTS = 7;
  static constexpr int NO_CHEST_FRAME = 15;
  static constexpr int NO_PENALTY_FRAME = 4;
  static constexpr int NOT_PLAYED_FRAME = 4;
  /// The penalty count, step and closing that end the tournament for the player.
  static constexpr int END_PENALTIES = 3;
  /// Players in a running game: three a game.
  static constexpr int SEATS = 3;
  /// The skin pictures get this long to arrive before the window opens.
  static constexpr int64_t SKIN_WAIT_MS = 1500;
  static constexpr int64_t TICK_MS = 1000;
  /// The chat's view jumps to its end within this many default line heights of it.
  static constexpr double NEAR_END_LINES = 4;
  static constexpr double END_SLACK = 20;
  static constexpr double CHAT_STEP = 22.1;

  enum Page : int { PROMO = 1, WAIT = 2 };

  static inline std::shared_ptr<TournamentWin> mc;
  /// Run-long flags of the chat: the first processed message has gone by, the chat was shown.
  static inline bool firstprocessed = false;
  static inline bool chatshown = false;

  /// The chat's lines: one buffer for the whole run.
  static syscode::VuzoChatMessageBuffer& ChatBuffer();

  /// Opens the window when it is not open; an open one follows the tags by itself.
  static void DrawScreen();
  /// Stops following the tags and closes the window when it is open.
  static void Hide();
  static void tagproc_TOURNAMENT(const rt::Value& tag);
  static void tagproc_CHATMSG(const rt::Value& tag);

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;

  const rt::Value& Record() const { return tournament_tag_; }
  int CurrentType() const { return currenttype_; }
  bool Ended() const { return tend_; }

  /// Chooses a page: 1 the promo page, 2 the waiting page with its chat.
  void SetActiveType(int type);
  void DrawPromo();
  void DrawWait();
  void OnJoin();
  void OnClose();
  void OnLeave();
  void SendChat();

 private:
  template <class T = rt::Container>
  std::shared_ptr<T> Part(const std::string& path) const {
    return std::dynamic_pointer_cast<T>(Find(path));
  }
  bool Joined() const;
  bool IsOpen() const;
  void GotoPage(const char* label);
  void ApplySkin();
  void SetUpTabs(bool joined_open);
  void StartCountdown(const char* field);
  void UpdateCountdown();
  void DrawConditions();
  void DrawChat();
  void ActivateChat();
  void UpdateChatScrollBar();
  void UpdateChatPos();
  void ScrollChatToEnd();
  void DrawChatMessages(bool refresh);
  void RefreshChat();
  void OnTagsProcessed();
  void GiveUp();

  const uibase::WindowParts parts_{*this};
  rt::Value tournament_tag_;
  int currenttype_ = PROMO;
  bool opening_ = false;
  bool active_ = false;
  bool tend_ = false;
  int64_t tournamentreftime_ = 0;
  double tournamentremsec_ = 0;
  std::shared_ptr<rt::TextField> tournamentremmov_;
  std::string countdown_;
  double strip_scale_ = 1;
  rt::Timer tournamenttimer_;
  rt::Timer release_;
  rt::ScopedConnection tagsprocessed_;
  uibase::ChatPanel panel_;
};

}  // namespace tournament
