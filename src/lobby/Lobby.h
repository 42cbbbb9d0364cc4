// The tavern's chat lobby: one chat room shown at a time under a strip of tabs (the main room,
// which every player on the lobby screen shares, then the private rooms, the friendly-game room
// and the clan room), the users of the main chat, the members of the shown room, and an input
// line. The rooms and the main chat's users are static and outlive the window; the server's
// lobby tags reach them through the core while the window is open. A line shows only once the
// server has sent it back.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lobby/MyTimer.h"
#include "runtime/display/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/value/Value.h"
#include "syscode/chat/VuzoChatMessageBuffer.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/widgets/ChatPanel.h"
#include "uibase/widgets/OutOfSight.h"

namespace rt {
class Clip;
class TextField;
}  // namespace rt

namespace uibase {
class List;
}

namespace lobby {

/// A user of the main chat as the server lists it; the level is shown as it came.
struct ChatUser {
  std::string id;
  std::string name;
  std::string xplevel;
};

/// One chat room of the lobby.
struct ChatRoomData {
  static constexpr int MAIN = 0;
  static constexpr int FRIENDLY_GAME = -2;
  static constexpr int CLAN = -3;

  int pch = MAIN;
  /// A line came while another room was shown.
  bool showblinker = false;
  /// Main room: the main chat's users but the player, by friend rank then name; other rooms:
  /// the members the main chat knows, but the player, by name.
  std::vector<ChatUser> users;
  /// A private room's member ids as the server sent them, the player's own included.
  std::vector<std::string> uids;
  std::shared_ptr<syscode::VuzoChatMessageBuffer> buffer;

  bool IsPrivate() const { return pch != MAIN; }
};

class Lobby : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "lobby.Lobby";
  static constexpr int VISIBLE_PRIVATE_TABS = 6;
  static constexpr int CHAT_ROWS = 10;
  /// Typed lines need this many characters once made safe for the server.
  static constexpr size_t MIN_TEXT = 2;
  static constexpr double FLOOD_SECONDS = 3;
  /// New lines are drawn this long after the message that brought them.
  static constexpr int64_t DRAW_DELAY_MS = 1000;
  static constexpr int64_t SHARE_MERGE_MS = 120;
  static constexpr double TAB_GAP = 10;
  static constexpr double TALL_TITLE_Y = -6;
  static constexpr const char* MAIN_PAGE = "1";
  static constexpr int PAGE_MAIN = 1, PAGE_ROOM = 2, PAGE_CLAN = 3;
  static constexpr int HELP_TAB = 5, HELP_SUBTAB = 2;

  static inline std::shared_ptr<Lobby> mc;

  // ---- The rooms, kept for the whole run ----
  static inline std::shared_ptr<ChatRoomData> mainroom;
  static inline std::shared_ptr<ChatRoomData> activeroom;
  static inline std::vector<std::shared_ptr<ChatRoomData>> privaterooms;
  static inline std::map<int, std::shared_ptr<ChatRoomData>> privateroomsbyid;
  /// The main chat's users by id; kept when the window closes, replaced by the next full list.
  static inline std::map<std::string, ChatUser> userlist;
  /// The next new room that the server lists becomes the shown one.
  static inline bool follownewroom = false;
  /// The friendly-game shares folded into one line: until when the current fold takes more, how
  /// many it holds, and where its line stands (in `share_room`'s lines).
  static inline int64_t last_friendlygame_share = 0;
  static inline int friendlygame_share_counter = 0;
  static inline int friendlygame_share_message_id = -1;
  static inline std::weak_ptr<ChatRoomData> share_room;
  /// The position (from 1) in `privaterooms` of the room on the first private tab.
  static inline int firstprivateroom = 1;
  static inline std::string listfilter;
  /// The main room's flood block, shared by every opening.
  static inline MyTimer timer;

  static void Register();
  static void DrawScreen() {}

  static void tagproc_CHATMSG(const rt::Value& tag);
  static void tagproc_HIDEMSG(const rt::Value& tag);
  static void tagproc_MCUL(const rt::Value& tag);
  static void tagproc_PCHATS(const rt::Value& tag);
  static void tagproc_PCHUSERS(const rt::Value& tag);

  /// The friend rank of a user: 4 a friendship asked of the player, 2 a social-network friend,
  /// 1 any other friend record, 0 none.
  static int getfriendvalue(const std::string& id);
  static std::shared_ptr<ChatRoomData> NewChatRoom(int id);
  static void Reset();
  static void AddChatMessage(ChatRoomData& room, const rt::Value& tag);
  static void HideChatMessage(ChatRoomData& room, const rt::Value& tag);
  static void SetActiveRoom(const std::shared_ptr<ChatRoomData>& room);
  static void DrawChatMessages(bool refresh = false);
  /// Names in French order; equal names keep their order.
  static void SortByName(std::vector<ChatUser>& users);

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;
  void Hide();

  void DrawActiveRoom(bool refresh = false);
  void RefreshRoom(const ChatRoomData& room);
  /// Draws the main chat's users anew in the room shown, once the cache knows each of them.
  void DrawUsers();
  void DrawTabs();
  void CorrectFirstPrivate();
  void FilterItems(bool from_event = false);
  void OnSendClick();
  void FloodBlockReady();
  void UpdateScrollBar();
  void ChatAddUser(const std::string& uid, int room = 0);

  bool first = true;
  bool window_opened = false;
  int Page() const;
  std::shared_ptr<rt::TextField> SearchField() const;
  /// The room shown by a private tab (1 to 6), or null.
  std::shared_ptr<ChatRoomData> RoomOfTab(int tab) const;

 private:
  void LockMainRoom();
  void ShowPage(int page);
  void SetUpList(const char* list, const char* area, const char* bar, bool refresh, bool partners);
  void FillPartners(const std::vector<std::string>& ids);
  void SetupTab(rt::Clip& tab, const ChatRoomData& room);
  void OnTabClick(int tab);
  void OnTabCloseClick();
  void DrawItem(rt::Clip& row, int index, bool partners);
  void OnClickItem(int index);
  void OnScroll(double position);
  void OnWheel(rt::Event& event);
  void OnTagsProcessed();
  void OnLobbyEntered();
  void LoadClanMembers(bool refresh);
  void OnClanMembersLoaded(const rt::Value& answer, bool refresh);
  void OnSearchChanged();
  std::shared_ptr<rt::TextField> Input() const;
  std::shared_ptr<uibase::List> CurrentList() const;
  double MaskHeight() const;
  std::vector<std::shared_ptr<rt::Container>> Watched();
  static bool MainRoomLocked();

  const char* current_list_ = nullptr;
  /// The users the current list shows, and the members of the shown room.
  std::vector<ChatUser> shown_;
  std::vector<ChatUser> partners_;
  uibase::ChatPanel panel_;
  /// The users' rows drawn anew show whole, their avatars drawn a few a frame out of sight.
  uibase::OutOfSight drawn_;
  rt::ScopedConnection tagslistener_;
  rt::ScopedConnection friendslistener_;
  rt::Timer drawtimer_;
  syscode::Util::EventHandler searchlistener_;
};

}  // namespace lobby
