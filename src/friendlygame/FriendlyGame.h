// The friendly-match window: three tabs (set a match up with chosen opponents, browse the open
// rooms, join a room by its four-digit code) and the waiting room of the player's own room with
// its chat. The room the player belongs to comes from the core's `ACTIVESEPROOM` tag, the open
// rooms from the waiting hall's `SEPROOM` tags; the window's static side follows both after every
// server message, also while the window is closed (the invitation mark).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/value/Value.h"
#include "syscode/api/FriendlyGameApi.h"
#include "syscode/api/WindowTagApi.h"
#include "syscode/chat/VuzoChatMessageBuffer.h"
#include "syscode/imitation/TouchEvent.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/widgets/ChatPanel.h"

namespace rt {
class Clip;
class TextField;
}  // namespace rt

namespace uibase {
class List;
class VuzoButton;
}  // namespace uibase

namespace friendlygame {

/// One seat of a room as its tag tells it: the user id ("0" anybody, "-1" robot, "-2" code
/// place), the seat's state ("1" ready, "3" in another game, "4" not confirmed), the name and an
/// invited social-network friend's id.
struct Seat {
  std::string user;
  std::string state;
  std::string name;
  std::string extid;

  static Seat Of(const rt::Value& room, int number);
  bool Player() const;
  bool Free() const { return user == "0" && state == "0"; }
  bool EmptyCode() const { return user == "-2" && state == "0"; }
  bool Ready() const { return user == "-1" || state == "1"; }
};

/// A choice for an opponent seat: a friend, an invitable social-network friend, or one of the
/// three special choices (code place, robot, anybody).
struct Choice {
  std::string id;
  std::string name;
  std::string avatar;
  std::string invite_token;
  std::string xi;
  bool external = false;

  bool Invitable() const { return !invite_token.empty(); }
  /// A real entry: a player or an invitable friend.
  bool Real() const;
};

class FriendlyGame : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "friendlygame.FriendlyGame";
  static constexpr int SUBJECTS = 10;
  static constexpr int CHAT_ROWS = 9;
  static constexpr int WHEELS = 4;
  static constexpr int RULES_NORMAL = 2, RULES_LONG = 1;
  static constexpr int TAB_CREATE = 1, TAB_LIST = 2, TAB_CODE = 3;
  static constexpr int FRAME_CREATE = 1, FRAME_CONFIRM = 4;
  static constexpr int SEAT_COST = 3;
  static constexpr size_t MIN_TEXT = 2;
  static constexpr double ROW_HEIGHT = 40;
  static constexpr const char* CHAT_CHANNEL = "-2";
  static constexpr const char* CLAN_CHANNEL = "-3";
  static constexpr const char* NOTIFICATION = "friendlygameinvite";

  static inline std::shared_ptr<FriendlyGame> mc;

  // ---- State kept for the whole run ----
  /// The room list, this window's own; the list widget is handed a copy after each change.
  static inline rt::Value rooms = rt::Value::MakeList();
  static inline std::string room_code = "0000";
  static inline bool code_sent = false;
  static inline bool code_shared = false;
  static inline std::string lobby_share_msg;
  static inline bool iswaiting = false;
  static inline std::array<std::string, 3> prevstates = {"0", "0", "0"};
  static inline int cost = 0;

  static void Register();
  static void DrawScreen() {}
  static void ClearRooms();
  static void AddRoom(const rt::Value& tag);
  /// Follows the player's room after a server message (`update`: the core's call). True while
  /// the player has a room and the window is not on its list or code tab.
  static bool CheckSeproomWaiting(bool update = false);
  static void ShowNotification();
  static void HideNotification();
  static void tagproc_CHATMSG(const rt::Value& tag);
  static void ShowWaiting();

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  std::optional<bool> CanClose() override;
  void AfterClose() override;
  void Hide();

  void ShowPage(int tab);
  void ShowCreate();
  void ShowRooms();
  void ShowCode();
  void Loaded();
  void SendCode();
  void HideMobileCode();
  void SelectUser(const Choice& choice);
  void StartWaitingChat();
  void SysMsg(const std::string& text);
  void OnSendClick();
  int Tab() const;
  /// The waiting room's chat stands over every page and shows on the waiting pages only.
  void ShowChat(bool shown);
  int Page() const { return CurrentFrame(); }
  bool OnWaitingPage() const { return Page() != FRAME_CREATE && Page() <= FRAME_CONFIRM; }

  /// The chosen opponents (empty for a free seat), and what the creation and the waiting room read.
  std::array<std::optional<Choice>, 2> user_selected;
  std::array<std::optional<Choice>, 2> selected;
  std::string subjects;
  int user_gametype = RULES_NORMAL;
  std::string room_selected = "-1";
  std::shared_ptr<syscode::VuzoChatMessageBuffer> chatbuf;

  /// The wheels of the code page: position and speed in digit steps, whether held.
  struct Wheel {
    double s = 0;
    double v = 0;
    bool down = false;
    bool updown = false;
    bool downdown = false;
  };
  std::array<Wheel, WHEELS> wheels;
  double my = 0;
  int keypressing = 0;
  /// The stage's pointer height, kept from its moves while a wheel is dragged.
  double pointer_y = 0;
  /// One frame of the code wheels.
  void OnNumbersFrame();

 private:
  // Create page
  void FilterItems();
  void DrawItem(rt::Clip& row, int index);
  void ClickItem(int index);
  void OnAdd(int which);
  void OnRemoveClick(int seat);
  void DrawAddButtons();
  void ShowSelected();
  /// The energy seal: the figure on a red seal, or a green one with a tick when it costs nothing.
  void DrawCostStamp();
  void DrawSubjectsForCreate();
  void OnSubjectClick(int button);
  void OnSelectAll();
  void SetSubjects();
  /// Ticks the select-all box while every subject on offer is chosen.
  void DrawSelectAll();
  void DrawRulesForCreate();
  void OnGameTypeClick(int button);
  void OnCreate();
  void SendDirectAdd(const std::vector<Choice>& invited);
  void OnInviteAnswer(const rt::Value& answer);
  void OnAddSeproomResult(int result);
  void AfterAdded();
  void GetExtData();
  void OnExtdataResult(int result, const pugi::xml_node& answer);
  void OnCloseClick();
  // Waiting room
  void DrawWaiting();
  /// The seats that the two seat clips show, by number: the two places after the creator's
  /// for the creator, the creator's and the other place for anyone else.
  static std::array<int, 2> OthersSeats(const std::array<Seat, 3>& seats, bool creator);
  void DrawSeat(rt::Clip& seat, const Seat& s, const rt::Value& room, bool creator);
  void OnStart();
  void OnFriendlyExit();
  void OnFriendlyConfirm();
  void OnFriendlyNo();
  void OnShareClan();
  void DrawChatMessages(bool refresh);
  void UpdateScrollBar();
  void OnScrollBarScroll(double first);
  void HandleMouseWheel(rt::Event& event);
  // List and code pages
  void DrawRoom(rt::Clip& row, int index);
  void ClickRoom(int index);
  void LightSubjects(const rt::Value& room, bool display_only);
  void OnJoinRoom(const std::string& id);
  void OnAcceptRoom();
  void OnGameTagsProcessed();
  void OnTagsProcessed();
  /// The waiting view of the room that an accepted code led into.
  /// Turns the window to the waiting page of the room just entered, with its chat.
  void EnterWaitingPage();
  void ShowCodeRoom();
  void DrawNumber(int wheel);
  static void OnCodeAnswer(int result);

  std::shared_ptr<rt::Clip> Part(const char* name) const;
  uibase::VuzoButton* Button(const char* name) const;
  std::shared_ptr<uibase::List> ListOf(const char* name) const;
  std::shared_ptr<rt::TextField> Input() const;
  double MaskHeight() const;

  std::shared_ptr<syscode::WinProperties> params_;
  std::vector<Choice> friends_;
  std::vector<Choice> invitable_;
  std::vector<std::string> online_;
  std::vector<Choice> listitems_;
  std::vector<Choice> user_invited_;
  bool first_show_ = true;
  bool code_asked_ = false;  ///< a code has gone out and its answer is still to come
  bool wheels_on_ = false;
  /// The player closed the window (its close button or the back key), not the hall.
  bool backtohall_ = false;
  uibase::ChatPanel panel_;
  rt::ScopedConnection tagslistener_;
  rt::ScopedConnection gametagslistener_;
  rt::ScopedConnection frames_;
  syscode::Util::EventHandler upListener_;
  syscode::Util::EventHandler moveListener_;
  syscode::Util::EventHandler searchListener_;
};

}  // namespace friendlygame
