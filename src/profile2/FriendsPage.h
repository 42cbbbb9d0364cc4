// The friends page of the own profile: the friends with the invitations sent, the invitations
// received, or the players blocked, chosen by three radio buttons and narrowed by a search over
// the names; the character of each list speaks beside it. Each row offers its list's action, and
// a tap on a row opens that player's profile.
#pragma once

#include <memory>
#include <string>

#include "profile2/Profile2Page.h"
#include "syscode/util/Util.h"

namespace rt {
class Clip;
}

namespace profile2 {

class FriendsPage : public Profile2Page {
 public:
  static constexpr double ROW = 37;
  static constexpr int FRIENDS = 1;
  static constexpr int INVITED = 2;
  static constexpr int BLOCKED = 3;

  /// The list shown: `FRIENDS`, `INVITED` or `BLOCKED`.
  int state = FRIENDS;
  /// The rows shown, in order.
  rt::Value filteredFriends = rt::Value::MakeList();

  void Start(rt::Value* userdata) override;
  void Destroy() override;
  void SetState(int shown);
  /// The entries of the friend lists that the list `shown` holds whose name holds `name`, in
  /// French order of their names.
  static rt::Value FilterFriends(const rt::Value& all, int shown, const std::string& name);

 private:
  void SetUp();
  void SetNPC();
  void Filter();
  void DrawFriendLine(rt::Clip& row, int index);
  void OnCancel(const rt::Value& id);
  void OnRowTap(const rt::Value& id);

  bool set_up_ = false;
  syscode::Util::EventHandler change_;
};

}  // namespace profile2
