// The list test window of the developers: two recycling lists of 999 generated rows side by
// side, one in two columns and one in one, each with its scroll bar, and a button that leads to
// the invitation window. It places itself over every screen, without the window manager; no
// screen of the game opens it.
#pragma once

#include <memory>
#include <string>

#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"

namespace rt {
class Clip;
}

namespace testmodule {

class TestModule : public rt::SymbolClip {
 public:
  static constexpr const char* MODULE = "testmodule";
  static constexpr const char* SYMBOL = "testmodule.TestModule";
  static constexpr int ITEM_COUNT = 999;
  static constexpr const char* INVITE_WINDOW = "invite.Invite";
  static constexpr const char* FUNNEL_ID = "???";

  /// The one live window, or null.
  static inline std::shared_ptr<TestModule> mc;

  /// The items of each list: records with one field `label`.
  rt::Value items1;
  rt::Value items2;

  /// Makes the window when none is live and shows it on top of every screen; the funnel id is
  /// not used.
  static void Show(const std::string& funnelid = FUNNEL_ID);
  /// Takes the live window away and forgets it.
  static void Hide();

  /// The labels "1..." to "999...".
  static rt::Value MakeItems();

 private:
  void Open();
  void BindLists();
  void DrawRow(const rt::Value& items, rt::Clip& row, int index);
  static void OnInvite();
};

}  // namespace testmodule
