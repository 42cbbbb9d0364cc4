// The invite window: the player's friends on the social network who do not play yet, narrowed
// by a search and ticked in three columns, and one request that invites the ticked ones, at most
// `MAX_INVITES` at a time. Every friend starts ticked. A friend circle that the simulated social
// network makes up says so above the list.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/value/Value.h"
#include "syscode/platform/Platform.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinProtocol.h"

namespace rt {
class Clip;
}

namespace invite {

class Invite : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "invite.Invite";
  static constexpr const char* AFTER_CLOSE = "Invite_after_close";
  static constexpr int MAX_INVITES = 50;
  static constexpr double ROW = 80;
  static constexpr int COLUMNS = 3;

  static inline std::shared_ptr<Invite> mc;
  static inline rt::Value invitableFriendList = rt::Value::MakeList();
  static inline rt::Value listItems = rt::Value::MakeList();
  static inline rt::Value selectedFriends = rt::Value::MakeList();
  static inline std::string funnelid;
  static inline syscode::WinCallback tutorialCallBack;

  bool selected = false;

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;
  /// The back key closes the window as its close button does, and asks to leave the game where
  /// the window has no close button; the window manager gives it the key only while it is in
  /// front.
  std::optional<bool> CanClose() override;

  void DataReady();
  void FilterItems();
  void DrawItem(rt::Clip& item, int idx);
  void Hide();
  void OnCloseClicked();

  /// Whether the name, as received, holds the search text, both upper-cased alike.
  static bool Matches(const std::string& name, const std::string& search);
  /// The invitation tokens of `selection` in its order, the first `MAX_INVITES` at most.
  static std::vector<std::string> Tokens(const rt::Value& selection);
  /// `selection` with the friend added when absent, else without it.
  static rt::Value Toggled(const rt::Value& selection, const rt::Value& friendrecord);

 private:
  void ClickItem(rt::Clip& item, int idx);
  void OnSelectAll();
  void OnSend();
  void DrawSendButton();
  void DrawSelectedCount();
  void Release();

  bool sent_ = false;
  bool released_ = false;
  syscode::Util::EventHandler search_;
};

}  // namespace invite
