// The member page, page 1 for a clan member: the clan's members sorted by the points that its
// three tabs choose (all time, this week, last week), to an admin the friends not yet invited,
// and the clan chat with the clan's history and applications mixed in.
#pragma once

#include <memory>

#include "clan/ClanPage.h"
#include "runtime/value/Value.h"
#include "uibase/widgets/ChatPanel.h"

namespace rt {
class Clip;
class Container;
}  // namespace rt

namespace syscode {
class VuzoChatMessageBuffer;
}

namespace clan {

class MemberList : public ClanPage {
 public:
  static constexpr const char* SYMBOL = "clan.MemberList";
  static constexpr int CHAT_ROWS = 9;
  static constexpr int MIN_CHAT = 2;
  static constexpr int ROW_HEIGHT = 40;
  static constexpr double END_SLACK = 20;
  static constexpr double CHAT_STEP = 22.1;

  static inline bool active = false;
  static inline rt::Value historylines = rt::Value::MakeList();
  static inline int history_n = 0;
  static inline rt::Value applicants = rt::Value::MakeList();
  static inline int applicants_n = 0;
  static inline rt::Value visiblemembers = rt::Value::MakeList();
  static inline rt::Value highlightfriend;

  /// The clan chat's lines: one buffer for the whole run.
  static syscode::VuzoChatMessageBuffer& Buffer();
  /// The member page shown in the open window, or null.
  static MemberList* Shown();
  static void UpdateHighlightFriend();
  /// The record field that a tab shows and sorts on.
  static const char* FieldOf(int tab);

  void Init() override;
  void Show() override;
  void Draw() override;
  void Hide() override;
  int CurrentTab() const { return currenttab_; }

  void DrawChatMessages(bool refresh);
  void UpdateChatScrollBar();
  void UpdateChatPos();
  void ScrollChatToEnd();
  void ShowChatItems();
  rt::Container* ChatPrototype() const;
  /// Sends the typed line on the clan channel when it holds at least 2 characters.
  void SendChat();

 private:
  void DrawList();
  void DrawRow(rt::Clip& row, int index);
  void DrawTabs();
  void OnTab(int tab);
  std::shared_ptr<rt::Container> Chat() const;

  int currenttab_ = 1;
  uibase::ChatPanel panel_;
};

}  // namespace clan
