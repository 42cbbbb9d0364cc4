// The post office: five tabs over the player's friends, the friendship invitations received,
// the blocked players, the inbox and the outbox. Friend tabs are drawn from the friend lists the
// core holds; mail tabs are loaded from the web back end fifty mails at a time. A friend or a
// mail opens the older profile window; mails are marked read and deleted from here.
//
// The mail lists, the tab shown and whether a mail query runs belong to the class: they outlive
// the window and are met again at its next opening.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/TouchEvent.h"
#include "syscode/mail/MailQueries.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/widgets/OutOfSight.h"

namespace rt {
class Clip;
class TextField;
}  // namespace rt

namespace uibase {
class List;
}

namespace postoffice {

class PostOffice : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "postoffice.PostOffice";
  static constexpr const char* FRIENDS = "FRIENDS";
  static constexpr const char* MAILS = "MAILS";
  /// Mails kept from one answer; one more is asked for to learn whether older ones exist.
  static constexpr int LINE_LIMIT = 50;
  static constexpr int TABS = 5;
  static constexpr int FRIEND_TABS = 3;

  static inline std::shared_ptr<PostOffice> mc;
  static inline std::string current_type = FRIENDS;
  static inline int current_page = 1;
  /// The mails loaded for the shown mail tab, and those that pass the search with the older
  /// mails' entry after them.
  static inline rt::Value allmessages = rt::Value::MakeList();
  static inline rt::Value messages = rt::Value::MakeList();
  static inline bool hasmorelines = false;
  /// A mail query is on its way.
  static inline bool loading = false;
  static inline bool windowopened = false;

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;
  void Hide();

  /// Loads the shown mail tab from line `fromindex` and scrolls to `scroll` (rows) when the
  /// answer is drawn; nothing on a friend tab. A query already on its way reloads the shown tab
  /// when it ends instead.
  static void UpdateList(int fromindex = 0, double scroll = 0);
  /// Marks the mail read (flag 1) or deletes it (flag 2); a change asked for while a query runs
  /// is sent when that query ends.
  static void UpdateItem(rt::Value mid, int flag);
  static void OpenMessage(rt::Value mid);
  static void FilterMails(const std::string& filter);
  /// Draws the shown friend tab again; nothing on a mail tab.
  void OnFriendsChanged();

  void SetActivePage(const std::string& type, int page);
  void DrawTabs();
  /// The mailbox of a mail tab.
  static syscode::MailBox BoxOf(int page);

  /// Friend records of the shown friend tab, in display order.
  const rt::Value& FriendRows() const { return mylist_; }
  bool IsEmpty() const { return isempty_; }
  /// True while a page drawn into the open window is kept out of sight until it is whole.
  bool PageWaiting() const { return drawn_.Waiting(); }

 private:
  struct PendingChange {
    int page = 0;
    rt::Value mid;
    int flag = 0;
  };

  void OnTabClick(syscode::TouchEvent& event);
  /// Runs `draw`, a page drawn anew in the open window, whose new parts show once whole.
  void DrawWhole(const std::function<void()>& draw);
  void DrawFriendsPage(int page);
  void FilterFriends(int flag, const std::string& name, bool autodraw = true);
  void DrawListItem(rt::Clip& row, int index);
  /// Brings a row drawn anew to the mirror: at once, or with the page drawn out of sight.
  void UpdateRow(rt::Clip& row);
  void ClickListItem(rt::Clip& row, int index);
  void DrawMailsPage(int page);
  void Clear();
  void DrawMessageListItem(rt::Clip& row, int index);
  void LineClick(rt::Clip& row, int index);
  void LoadMoreClick(syscode::TouchEvent& event);
  void DeleteItemClick(syscode::TouchEvent& event);
  void OnSearchChanged();
  void ShowSearch(bool shown);
  void ListenSearch(rt::TextField& field);
  void StopListening();
  void DrawMailList(double scroll);
  std::shared_ptr<rt::TextField> SearchField() const;
  std::shared_ptr<uibase::List> MailList() const;
  std::shared_ptr<uibase::List> FriendList() const;

  static void ProcessMessages(rt::Value& args);
  static void SendChange(int page, rt::Value mid, int flag);
  static int ShownMailPage();

  static inline std::vector<PendingChange> pending_changes_;
  /// The shown mail tab asked for a load while another query ran.
  static inline bool reload_pending_ = false;
  static inline double reload_scroll_ = 0;

  rt::Value mylist_ = rt::Value::MakeList();
  bool isempty_ = true;
  int currentfilter_ = 0;
  double itemh_ = 0;
  rt::ScopedConnection friendschanged_;
  syscode::Util::EventHandler search_handler_;
  uibase::OutOfSight drawn_;
};

}  // namespace postoffice
